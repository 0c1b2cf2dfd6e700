// A path's own bytes as text: for one-line messages, and checked as UTF-8.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vz {

// The length of the well-formed UTF-8 character at `at` of `s` (no overlong form, no
// surrogate, nothing beyond U+10FFFF), or 0 when the byte there starts none.
std::size_t Utf8CharLength(std::string_view s, std::size_t at);

// The path's bytes for a one-line message: bytes that are no UTF-8 become U+FFFD, control
// characters blanks.
std::string PathForMessage(std::string_view path);

} // namespace vz
