// A path's own bytes as text: for one-line messages, and checked as UTF-8.
#include "files/path_text.h"

namespace vz {

// Expects `at` < s.size(). The lead byte sets the length: below 0x80 one byte, C2…DF two, E0…EF
// three, F0…F4 four. C0, C1, bytes above F4, a continuation byte 80…BF and a sequence cut off by
// the end all give 0. For example, "\xC5\x82" gives 2, while a lone "\xB3" gives 0.
std::size_t Utf8CharLength(std::string_view s, std::size_t at) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = byte(at);
    if (c < 0x80) return 1;
    std::size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
    if (c < 0xC2 || c > 0xF4 || at + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        if ((byte(at + k) & 0xC0) != 0x80) return 0;
    }
    // The continuation-byte check passed, so with n ≥ 2 this second byte exists.
    const unsigned char second = byte(at + 1);
    if (c == 0xE0 && second < 0xA0) return 0;  // overlong
    if (c == 0xED && second >= 0xA0) return 0; // a surrogate
    if (c == 0xF0 && second < 0x90) return 0;  // overlong
    if (c == 0xF4 && second >= 0x90) return 0; // beyond U+10FFFF
    return n;
}

// A rejected byte gives one U+FFFD and the scan moves on by one byte. Newline, tab, other ASCII
// controls and DEL become a blank, which keeps the message on one line.
std::string PathForMessage(std::string_view path) {
    std::string out;
    for (std::size_t k = 0; k < path.size();) {
        const std::size_t n = Utf8CharLength(path, k);
        if (n == 0) {
            out += "\xEF\xBF\xBD"; // U+FFFD
            ++k;
            continue;
        }
        const auto c = static_cast<unsigned char>(path[k]);
        if (n == 1 && (c < 0x20 || c == 0x7F))
            out += ' ';
        else
            out.append(path.substr(k, n));
        k += n;
    }
    return out;
}

} // namespace vz
