// A small ISO 10303-21 (STEP physical file) writer: numbered entity instances and their values.
#include "exports/step_writer.h"

#include <charconv>

#include "geometry/polish_text.h"

namespace vz::step {

namespace {

// Upper-case hexadecimal digits of `value`, `digits` of them.
std::string Hex(unsigned long value, int digits) {
    static const char* kDigits = "0123456789ABCDEF";
    std::string out(static_cast<std::size_t>(digits), '0');
    // Fills from the last digit leftwards, shifting four bits out per digit: Hex(0x142, 4) gives
    // "0142"; bits above the requested digits are dropped.
    for (int i = digits - 1; i >= 0; --i, value >>= 4) {
        out[static_cast<std::size_t>(i)] = kDigits[value & 0xF];
    }
    return out;
}

} // namespace

std::string Real(double value) {
    if (value == 0) return "0."; // also −0
    char buf[64];
    // Without a format argument, to_chars writes the shortest digits that read back to the same
    // double, independent of the locale, e.g. "1e-05" or "1250.25".
    const auto [end, error] = std::to_chars(buf, buf + sizeof buf, value);
    if (error != std::errc{}) return "0.";
    std::string digits(buf, end);
    // ISO 10303-21 wants a point in the mantissa and an upper-case E.
    const std::size_t e = digits.find('e');
    // With no exponent, substr(0, npos) keeps the whole text, so "3" becomes "3."; "1e-05" splits
    // into "1" and "E-05", giving "1.E-05".
    std::string mantissa = digits.substr(0, e);
    const std::string exponent = e == std::string::npos ? "" : "E" + digits.substr(e + 1);
    if (mantissa.find('.') == std::string::npos) mantissa += '.';
    return mantissa + exponent;
}

std::string String(std::string_view utf8) {
    std::string out = "'";
    std::string wide; // characters awaiting their \X2\ or \X4\ run
    bool wideIsX4 = false;
    const auto flush = [&] {
        if (wide.empty()) return;
        out += (wideIsX4 ? "\\X4\\" : "\\X2\\") + wide + "\\X0\\";
        wide.clear();
    };
    std::size_t i = 0;
    while (i < utf8.size()) {
        char32_t cp = DecodeUtf8(utf8, i);
        // Surrogate values and values past U+10FFFF are written as U+FFFD instead.
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
        if (cp >= 0x20 && cp <= 0x7E) {
            flush();
            if (cp == '\'')
                out += "''";
            else if (cp == '\\')
                out += "\\\\";
            else
                out += static_cast<char>(cp);
            continue;
        }
        const bool x4 = cp > 0xFFFF;
        if (x4 != wideIsX4) flush();
        wideIsX4 = x4;
        wide += Hex(cp, x4 ? 8 : 4);
    }
    flush();
    return out + "'";
}

std::string Ref(int id) {
    return "#" + std::to_string(id);
}

std::string Enum(std::string_view name) {
    return "." + std::string(name) + ".";
}

std::string Integer(long long value) {
    return std::to_string(value);
}

std::string Typed(std::string_view type, const std::string& value) {
    return std::string(type) + "(" + value + ")";
}

std::string List(const std::vector<std::string>& items) {
    std::string out = "(";
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) out += ',';
        out += items[i];
    }
    return out + ")";
}

std::string List(std::initializer_list<std::string> items) {
    return List(std::vector<std::string>(items));
}

std::string Args(std::initializer_list<std::string_view> values) {
    std::string out;
    for (const std::string_view v : values) {
        if (!out.empty()) out += ',';
        out += v;
    }
    return out;
}

int Data::Add(std::string_view type, std::string_view args) {
    // Ids count up from 1 for each Data object, so a returned id can be passed to Ref in the
    // arguments of instances added later.
    const int id = next_++;
    text_ += "#" + std::to_string(id) + "=" + std::string(type) + "(" + std::string(args) + ");\n";
    return id;
}

std::string File(const Header& h, const Data& data) {
    std::string out = "ISO-10303-21;\nHEADER;\n";
    out += "FILE_DESCRIPTION(" + List({String(h.description)}) + ",'2;1');\n";
    // FILE_NAME has seven fields: name, time stamp, author and organization as one-element lists
    // holding an empty string, preprocessor, originating system, and an empty authorization.
    out += "FILE_NAME(" +
           Args({String(h.name), String(h.timeStamp), List({String("")}), List({String("")}),
                 String(h.preprocessor), String(h.originatingSystem), String("")}) +
           ");\n";
    out += "FILE_SCHEMA(" + List({String(h.schema)}) + ");\nENDSEC;\nDATA;\n";
    out += data.Text();
    out += "ENDSEC;\nEND-ISO-10303-21;\n";
    return out;
}

} // namespace vz::step
