// Parsing of the command lines "L", "O" and "K" into their records, and UTF-8 character counting.
#include <array>
#include <optional>
#include <string>

#include "commands/RysKomendami.h"
#include "commands/command_text.h"
#include "geometry/numtext.h"

namespace vz {

namespace {

struct NamedColour {
    std::string_view name;
    Colour colour;
};

// Names as they compare after upper-casing; the yellow ones cover the usual misspellings
// of "żółty" without one or both diacritics on the first two letters.
constexpr std::array<NamedColour, 15> kColourNames = {{
    {"ŻÓŁTY", 65535},
    {"ŻOŁTY", 65535},
    {"ZOŁTY", 65535},
    {"ZÓŁTY", 65535},
    {"CZERWONY", 255},
    {"RED", 255},
    {"NIEBIESKI", 8388608},
    {"NAVY", 8388608},
    {"ZIELONY", 32768},
    {"GREEN", 32768},
    {"BIAŁY", 16777215},
    {"BIALY", 16777215},
    {"WHITE", 16777215},
    {"CZARNY", 0},
    {"BLACK", 0},
}};

std::string WithoutSpaces(std::string_view line) {
    std::string out;
    out.reserve(line.size());
    for (char ch : line) {
        if (ch != ' ') out += ch;
    }
    return out;
}

// Reads the number whose text runs up to the first `delimiter` and drops the text through
// that delimiter. False, with `value` and `rest` untouched, when the delimiter is missing or
// the text is no number.
bool ReadNumberUpTo(std::string_view& rest, char delimiter, char sep, double& value) {
    const std::size_t end = rest.find(delimiter);
    if (end == std::string_view::npos) return false;
    const std::optional<double> parsed =
        ParseDecimal(NormaliseSeparators(rest.substr(0, end), sep), sep);
    if (!parsed) return false;
    value = *parsed;
    rest.remove_prefix(end + 1);
    return true;
}

// Reads "X,Y)" (the "(" already dropped): X up to the first ",", Y up to the next ")".
bool ReadPoint(std::string_view& rest, char sep, double& x, double& y) {
    return ReadNumberUpTo(rest, ',', sep, x) && ReadNumberUpTo(rest, ')', sep, y);
}

bool StartsWithParen(std::string_view rest) {
    return !rest.empty() && rest.front() == '(';
}

} // namespace

LineCommand ParseLineCommand(std::string_view line, char sep) {
    LineCommand cmd;
    cmd.valid = true;
    const std::string packed = WithoutSpaces(line);
    std::string_view rest = DropOneCharacter(packed);
    if (StartsWithParen(rest)) {
        rest.remove_prefix(1);
        if (!ReadPoint(rest, sep, cmd.x1, cmd.y1)) {
            cmd.valid = false;
            return cmd;
        }
        cmd.firstPointMissing = false;
    }
    // The separator c between the points; a "(" right after the first point is taken as c,
    // so "L(0,0)(10,10)" gives no second point.
    rest = DropOneCharacter(rest);
    if (StartsWithParen(rest)) {
        rest.remove_prefix(1);
        if (!ReadPoint(rest, sep, cmd.x2, cmd.y2)) {
            cmd.valid = false;
            return cmd;
        }
        cmd.secondPointMissing = false;
    }
    return cmd;
}

CircleCommand ParseCircleCommand(std::string_view line, char sep) {
    CircleCommand cmd;
    cmd.valid = true;
    const std::string packed = WithoutSpaces(line);
    std::string_view rest = DropOneCharacter(packed);
    if (!StartsWithParen(rest)) {
        cmd.repeatsLast = true;
        return cmd;
    }
    rest.remove_prefix(1);
    if (!ReadPoint(rest, sep, cmd.x, cmd.y)) {
        cmd.valid = false;
        return cmd;
    }
    rest = DropOneCharacter(rest); // c, usually the "," of O(X,Y),R
    const std::optional<double> radius = ParseDecimal(NormaliseSeparators(rest, sep), sep);
    if (!radius) {
        cmd.valid = false;
        return cmd;
    }
    cmd.radius = *radius;
    return cmd;
}

ColourCommand ParseColourCommand(std::string_view line) {
    ColourCommand cmd;
    const std::string packed = WithoutSpaces(line);
    std::string_view rest = DropOneCharacter(packed);
    if (!StartsWithParen(rest)) return cmd;
    rest.remove_prefix(1);
    const std::size_t close = rest.find(')');
    const std::string_view name =
        close == std::string_view::npos ? std::string_view() : rest.substr(0, close);
    for (const NamedColour& entry : kColourNames) {
        if (entry.name == name) {
            cmd.colour = entry.colour;
            cmd.valid = true;
            break;
        }
    }
    return cmd;
}

} // namespace vz
