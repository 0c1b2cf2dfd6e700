// A small strict JSON reader: exact doubles, negative zero kept, byte offsets in its faults.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vz {

struct JsonMember;

// One JSON value. Objects keep their members in file order; a key occurs once.
struct JsonValue {
    enum class Kind { Null, Boolean, Number, String, Array, Object };
    Kind kind = Kind::Null;
    bool boolean = false;
    double number = 0;
    std::string text; // a string's UTF-8 text; a number's digits as the file writes them
    std::vector<JsonValue> items;
    std::vector<JsonMember> members;

    // The member named `key` of an object, or nullptr.
    const JsonValue* Find(std::string_view key) const;
};

// One member of an object: its key and its value.
struct JsonMember {
    std::string key;
    JsonValue value;
};

// Why a text is not one JSON value: where (byte offset from the start, line and column
// counted from 1, the column in bytes), what, and whether the text ended before the value
// was complete (a truncated file rather than a malformed one).
struct JsonFault {
    std::size_t offset = 0;
    std::size_t line = 1;
    std::size_t column = 1;
    std::string what; // Polish, lower case, no full stop
    bool truncated = false;
};

// Nesting deeper than this is refused, so a hostile file cannot exhaust the stack.
inline constexpr int kMaxJsonDepth = 64;

// Reads `text` as exactly one JSON value with nothing but white space around it (and a UTF-8
// byte order mark before it, as some editors write). Numbers are
// read as the nearest double (a magnitude beyond the double range is a fault, one below its
// smallest step reads as zero of its sign); strings must be UTF-8 and may hold "\u" escapes,
// surrogate pairs included; a repeated key in one object is a fault.
std::variant<JsonValue, JsonFault> ParseJson(std::string_view text);

// `text` (UTF-8) in Polish quotes for a one-line message: control characters become blanks
// and a text longer than 40 bytes is cut after whole characters and ends with "…".
std::string QuotedForMessage(std::string_view text);

// The offset of the first byte of `text` that does not belong to well-formed UTF-8 (no
// overlong forms, no surrogates, nothing beyond U+10FFFF), or npos.
std::size_t FirstInvalidUtf8(std::string_view text);

} // namespace vz
