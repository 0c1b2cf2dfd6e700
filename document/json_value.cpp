// A small strict JSON reader: exact doubles, negative zero kept, byte offsets in its faults.
#include "document/json_value.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "geometry/numtext.h"
#include "geometry/polish_text.h"

namespace vz {

// Scans the members in file order. The parser refuses a key that occurs twice in one object, so
// the first match is the only one. The returned pointer refers into `members` and is invalidated
// by any change to that vector.
const JsonValue* JsonValue::Find(std::string_view key) const {
    for (const auto& [name, value] : members) {
        if (name == key) return &value;
    }
    return nullptr;
}

// Walks one character at a time. The lead byte fixes the length and the allowed range of the
// second byte, and a fault is reported at the lead byte's offset. Example: "\xE0\x80\x80" sets low
// to 0xA0, its second byte 0x80 is below that, so the offset of 0xE0 is returned. Bytes C0, C1, F5
// to FF and a stray continuation byte fall to the final else.
std::size_t FirstInvalidUtf8(std::string_view text) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char c = byte(i);
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        unsigned char low = 0x80, high = 0xBF; // allowed range of the second byte
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            if (c == 0xE0) low = 0xA0;  // no overlong form
            if (c == 0xED) high = 0x9F; // no UTF-16 surrogate
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            if (c == 0xF0) low = 0x90;  // no overlong form
            if (c == 0xF4) high = 0x8F; // nothing beyond U+10FFFF
        } else {
            return i;
        }
        // A sequence cut off by the end of the text is reported at its lead byte too; Run uses
        // CutCharacter to tell this case apart.
        if (i + length > text.size()) return i;
        if (byte(i + 1) < low || byte(i + 1) > high) return i;
        for (std::size_t k = 2; k < length; ++k) {
            if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return i;
        }
        i += length;
    }
    return std::string_view::npos;
}

// Copies byte by byte. Once 40 bytes are out, it stops at the next byte that starts a character,
// so the result may exceed 40 bytes by up to three. Example: 39 ASCII bytes, then "ą", then more
// text: both bytes of "ą" are copied (offsets 39 and 40), the cut falls at offset 41, and "…"
// follows.
std::string QuotedForMessage(std::string_view text) {
    constexpr std::size_t kShown = 40;
    std::string out = "„";
    std::size_t k = 0;
    for (; k < text.size(); ++k) {
        const auto c = static_cast<unsigned char>(text[k]);
        // Cut only before the first byte of a character.
        if (k >= kShown && (c < 0x80 || c >= 0xC0)) break;
        out += c < 0x20 || c == 0x7F ? ' ' : text[k];
    }
    if (k < text.size()) out += "…";
    return out + "”";
}

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Recursive descent over the text; the first fault stops the reading.
class Parser {
  public:
    // Only a view is kept, so the text must outlive Run.
    explicit Parser(std::string_view text) : text_(text) {}

    // The whole text is checked for UTF-8 first, so String can later copy bytes unchecked. Then
    // the BOM and blanks are skipped, exactly one value is read, and only blanks may follow. Empty
    // or blank-only text gives "brak danych".
    std::variant<JsonValue, JsonFault> Run() {
        const std::size_t bad = FirstInvalidUtf8(text_);
        if (bad != std::string_view::npos) {
            // A character cut off by the end of the text is a truncation, not foreign bytes.
            pos_ = CutCharacter(bad) ? text_.size() : bad;
            Fail("bajt, który nie należy do tekstu UTF-8");
            return *fault_;
        }
        // The byte order mark some editors put before UTF-8 text is no part of the data.
        if (text_.substr(0, 3) == kByteOrderMark) pos_ = 3;
        SkipBlanks();
        if (pos_ == text_.size()) {
            Fail("brak danych", true);
            return *fault_;
        }
        JsonValue root;
        // The root starts at depth 0 and each container adds one, so a root object is depth 1 and
        // a 65th nested level is refused.
        if (!Value(root, 0)) return *fault_;
        SkipBlanks();
        if (pos_ != text_.size()) {
            Fail("dalszy tekst po zakończonych danych");
            return *fault_;
        }
        return root;
    }

  private:
    bool AtEnd() const { return pos_ >= text_.size(); }

    // Whether the bytes from `at` to the end are the start of one multi-byte character.
    bool CutCharacter(std::size_t at) const {
        const auto lead = static_cast<unsigned char>(text_[at]);
        const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        if (lead < 0xC2 || lead > 0xF4 || text_.size() - at >= length) return false;
        for (std::size_t k = at + 1; k < text_.size(); ++k) {
            const auto c = static_cast<unsigned char>(text_[k]);
            if (c < 0x80 || c > 0xBF) return false;
        }
        return true;
    }

    // Records the fault at the current position; a fault at the end of the text is a
    // truncation unless the caller knows better.
    bool Fail(std::string what, std::optional<bool> truncated = std::nullopt) {
        JsonFault f;
        f.offset = pos_;
        for (std::size_t k = 0; k < pos_ && k < text_.size(); ++k) {
            if (text_[k] == '\n') {
                ++f.line;
                f.column = 1;
            } else {
                ++f.column;
            }
        }
        f.truncated = truncated.value_or(AtEnd());
        f.what =
            f.truncated ? "dane kończą się przed zamknięciem wszystkich wartości" : std::move(what);
        fault_ = std::move(f);
        return false;
    }

    // Only the four JSON blanks are skipped. Any other byte, such as a form feed, reaches Value
    // and fails there.
    void SkipBlanks() {
        while (!AtEnd() && (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\n' ||
                            text_[pos_] == '\r'))
            ++pos_;
    }

    // A cut word such as "tru" at the end is a truncation, while "trux" fails at the x. Bytes
    // after the word are left to the caller, so "[truex]" fails at the e, where a comma or bracket
    // is expected.
    bool Literal(std::string_view word) {
        for (char c : word) {
            if (AtEnd()) return Fail("");
            if (text_[pos_] != c) return Fail("nieoczekiwany znak");
            ++pos_;
        }
        return true;
    }

    // `kind` is set before reading so the value is typed even when reading fails. "false" relies
    // on `boolean` defaulting to false. Any byte that starts no other value goes to Number, which
    // reports it.
    bool Value(JsonValue& out, int depth) {
        if (AtEnd()) return Fail("");
        switch (text_[pos_]) {
        case '{':
            return Object(out, depth + 1);
        case '[':
            return Array(out, depth + 1);
        case '"':
            out.kind = JsonValue::Kind::String;
            return String(out.text);
        case 't':
            out.kind = JsonValue::Kind::Boolean;
            out.boolean = true;
            return Literal("true");
        case 'f':
            out.kind = JsonValue::Kind::Boolean;
            return Literal("false");
        case 'n':
            out.kind = JsonValue::Kind::Null;
            return Literal("null");
        default: {
            out.kind = JsonValue::Kind::Number;
            const std::size_t start = pos_;
            if (!Number(out.number)) return false;
            // The digits are kept as written: "1.50" keeps its zero, and "-0" keeps its sign, in
            // the text as well as in the double.
            out.text = std::string(text_.substr(start, pos_ - start));
            return true;
        }
        }
    }

    bool Object(JsonValue& out, int depth) {
        // Checked before the brace is consumed, so the offset points at it. A too-deep nesting is
        // never called a truncation.
        if (depth > kMaxJsonDepth) return Fail("zbyt głębokie zagnieżdżenie", false);
        out.kind = JsonValue::Kind::Object;
        ++pos_; // '{'
        SkipBlanks();
        if (!AtEnd() && text_[pos_] == '}') {
            ++pos_;
            return true;
        }
        // Kept in step with `members`. Each entry is the offset of a key's opening quote, so a
        // duplicate fault points at the later key.
        std::vector<std::size_t> keyOffsets;
        for (;;) {
            SkipBlanks();
            if (AtEnd()) return Fail("");
            if (text_[pos_] != '"') return Fail("oczekiwano nazwy pola w cudzysłowie");
            const std::size_t keyAt = pos_;
            keyOffsets.push_back(keyAt);
            std::string key;
            if (!String(key)) return false;
            SkipBlanks();
            if (AtEnd()) return Fail("");
            if (text_[pos_] != ':') return Fail("oczekiwano „:”");
            ++pos_;
            SkipBlanks();
            JsonValue value;
            // The depth is passed on unchanged, since nested containers add their own level.
            if (!Value(value, depth)) return false;
            out.members.push_back({std::move(key), std::move(value)});
            SkipBlanks();
            if (AtEnd()) return Fail("");
            if (text_[pos_] == '}') {
                ++pos_;
                // Duplicates are looked for only once the object is closed, so a cut-off object
                // reports truncation first.
                return UniqueKeys(out, keyOffsets);
            }
            if (text_[pos_] != ',') return Fail("oczekiwano „,” albo „}”");
            ++pos_;
        }
    }

    // A key twice in one object is refused: which of the two holds would be a guess.
    bool UniqueKeys(const JsonValue& object, const std::vector<std::size_t>& keyOffsets) {
        std::vector<std::size_t> order(object.members.size());
        for (std::size_t k = 0; k < order.size(); ++k)
            order[k] = k;
        const auto key = [&](std::size_t k) -> const std::string& { return object.members[k].key; };
        std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return key(a) != key(b) ? key(a) < key(b) : a < b;
        });
        for (std::size_t k = 1; k < order.size(); ++k) {
            if (key(order[k]) == key(order[k - 1])) {
                pos_ = keyOffsets[order[k]];
                return Fail("pole " + QuotedForMessage(key(order[k])) +
                                " powtórzone w jednym obiekcie",
                            false);
            }
        }
        return true;
    }

    // An empty "[]" is handled before the loop. A trailing comma, as in "[1,]", sends "]" to
    // Value, which refuses it as an unexpected character.
    bool Array(JsonValue& out, int depth) {
        if (depth > kMaxJsonDepth) return Fail("zbyt głębokie zagnieżdżenie", false);
        out.kind = JsonValue::Kind::Array;
        ++pos_; // '['
        SkipBlanks();
        if (!AtEnd() && text_[pos_] == ']') {
            ++pos_;
            return true;
        }
        for (;;) {
            SkipBlanks();
            JsonValue item;
            if (!Value(item, depth)) return false;
            out.items.push_back(std::move(item));
            SkipBlanks();
            if (AtEnd()) return Fail("");
            if (text_[pos_] == ']') {
                ++pos_;
                return true;
            }
            if (text_[pos_] != ',') return Fail("oczekiwano „,” albo „]”");
            ++pos_;
        }
    }

    // Four hex digits of a "\u" escape.
    bool Hex4(unsigned& out) {
        out = 0;
        for (int k = 0; k < 4; ++k) {
            if (AtEnd()) return Fail("");
            const char c = text_[pos_];
            unsigned d = 0;
            if (IsDigit(c)) {
                d = static_cast<unsigned>(c - '0');
            } else if (c >= 'a' && c <= 'f') {
                d = static_cast<unsigned>(c - 'a' + 10);
            } else if (c >= 'A' && c <= 'F') {
                d = static_cast<unsigned>(c - 'A' + 10);
            } else {
                return Fail("niepoprawna sekwencja \\u");
            }
            out = out * 16 + d;
            ++pos_;
        }
        return true;
    }

    // Called with pos_ just past the backslash. An unknown escape steps back one byte, so the
    // fault points at the letter after the backslash.
    bool Escape(std::string& out) {
        if (AtEnd()) return Fail("");
        const char c = text_[pos_++];
        switch (c) {
        case '"':
        case '\\':
        case '/':
            out += c;
            return true;
        case 'b':
            out += '\b';
            return true;
        case 'f':
            out += '\f';
            return true;
        case 'n':
            out += '\n';
            return true;
        case 'r':
            out += '\r';
            return true;
        case 't':
            out += '\t';
            return true;
        case 'u':
            break;
        default:
            --pos_;
            return Fail("niepoprawna sekwencja ze znakiem „\\”");
        }
        unsigned cp = 0;
        if (!Hex4(cp)) return false;
        // A low surrogate without a preceding high surrogate is refused.
        if (cp >= 0xDC00 && cp <= 0xDFFF) return Fail("samotna druga połowa pary zastępczej");
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            // A high surrogate must be followed by "\u" and its low half.
            // The text ends here, or within the "\u" of the low half: a truncation.
            if (AtEnd() || (pos_ + 1 >= text_.size() && text_[pos_] == '\\')) return Fail("", true);
            if (text_[pos_] != '\\' || text_[pos_ + 1] != 'u')
                return Fail("samotna pierwsza połowa pary zastępczej");
            pos_ += 2;
            unsigned low = 0;
            if (!Hex4(low)) return false;
            if (low < 0xDC00 || low > 0xDFFF)
                return Fail("samotna pierwsza połowa pary zastępczej");
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        }
        AppendUtf8(out, static_cast<char32_t>(cp));
        return true;
    }

    // Raw bytes below 0x20 must be escaped, while DEL and bytes from 0x80 up are copied as they
    // are, already checked by Run.
    bool String(std::string& out) {
        ++pos_; // '"'
        for (;;) {
            if (AtEnd()) return Fail("");
            const char c = text_[pos_];
            if (c == '"') {
                ++pos_;
                return true;
            }
            if (static_cast<unsigned char>(c) < 0x20)
                return Fail("znak sterujący wewnątrz tekstu w cudzysłowie");
            ++pos_;
            if (c == '\\') {
                if (!Escape(out)) return false;
            } else {
                out += c;
            }
        }
    }

    // -? (0 | [1-9][0-9]*) (. [0-9]+)? ([eE] [+-]? [0-9]+)?, read exactly by the decimal
    // parser of the number fields (with a point).
    bool Number(double& out) {
        // The JSON grammar is checked by hand before conversion, so forms JSON forbids are
        // refused. This covers a leading "+", ".5", "1." and "inf". For "01" only the "0" is read,
        // and the caller then fails at the "1".
        const std::size_t start = pos_;
        const auto digits = [&] {
            const std::size_t from = pos_;
            while (!AtEnd() && IsDigit(text_[pos_]))
                ++pos_;
            return pos_ - from;
        };
        if (!AtEnd() && text_[pos_] == '-') ++pos_;
        if (AtEnd()) return Fail("");
        if (text_[pos_] == '0') {
            ++pos_;
        } else if (digits() == 0) {
            // If nothing has been consumed, the byte starts no value at all; after a "-" a digit
            // is asked for.
            return Fail(pos_ == start ? "nieoczekiwany znak" : "oczekiwano cyfry");
        }
        if (!AtEnd() && text_[pos_] == '.') {
            ++pos_;
            if (AtEnd()) return Fail("");
            if (digits() == 0) return Fail("oczekiwano cyfry po kropce");
        }
        if (!AtEnd() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
            ++pos_;
            if (!AtEnd() && (text_[pos_] == '+' || text_[pos_] == '-')) ++pos_;
            if (AtEnd()) return Fail("");
            if (digits() == 0) return Fail("oczekiwano cyfr wykładnika");
        }
        // from_chars reads the nearest double; past the range of doubles the number-field
        // reader tells an overflow (refused) from an underflow (zero of its sign).
        const auto [end, ec] = std::from_chars(text_.data() + start, text_.data() + pos_, out);
        if (ec == std::errc() && end == text_.data() + pos_) return true;
        const auto value = ParseDecimal(text_.substr(start, pos_ - start), '.');
        if (!value) {
            // The fault points at the number's first byte and is never a truncation, even when the
            // number ends the text.
            pos_ = start;
            return Fail("liczba poza zakresem liczb zmiennoprzecinkowych (±1,8·10³⁰⁸)", false);
        }
        out = *value;
        return true;
    }

    // `pos_` is the byte offset of the next unread byte. `fault_` is set by Fail and returned by
    // Run. Callers return at once on false, so only the first fault is recorded.
    std::string_view text_;
    std::size_t pos_ = 0;
    std::optional<JsonFault> fault_;
};

} // namespace

// A fresh Parser is used for each call, so no state carries over between texts.
std::variant<JsonValue, JsonFault> ParseJson(std::string_view text) {
    return Parser(text).Run();
}

} // namespace vz
