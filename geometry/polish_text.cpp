// Polish text helpers: upper-casing and the Windows-1250 codes the stroke font is indexed by.
#include "geometry/polish_text.h"

#include <array>

namespace vz {

namespace {

// Unicode code points of the Windows-1250 bytes 0x80..0xFF (U+FFFD where undefined).
constexpr std::array<char32_t, 128> kUpperHalf = {
    0x20AC, 0xFFFD, 0x201A, 0xFFFD, 0x201E, 0x2026, 0x2020, 0x2021, 0xFFFD, 0x2030, 0x0160, 0x2039,
    0x015A, 0x0164, 0x017D, 0x0179, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0xFFFD, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, 0x00A0, 0x02C7, 0x02D8, 0x0141,
    0x00A4, 0x0104, 0x00A6, 0x00A7, 0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x0105, 0x015F, 0x00BB,
    0x013D, 0x02DD, 0x013E, 0x017C, 0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E, 0x0110, 0x0143, 0x0147, 0x00D3,
    0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7, 0x010D, 0x00E9, 0x0119, 0x00EB,
    0x011B, 0x00ED, 0x00EE, 0x010F, 0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

char32_t UpperPolish(char32_t cp) {
    if (cp >= U'a' && cp <= U'z') return cp - 32;
    switch (cp) {
    case U'ą':
        return U'Ą';
    case U'ć':
        return U'Ć';
    case U'ę':
        return U'Ę';
    case U'ł':
        return U'Ł';
    case U'ń':
        return U'Ń';
    case U'ó':
        return U'Ó';
    case U'ś':
        return U'Ś';
    case U'ź':
        return U'Ź';
    case U'ż':
        return U'Ż';
    default:
        return cp;
    }
}

} // namespace

// Reads the sequence length from the lead byte: 110xxxxx starts two bytes, 1110xxxx three and
// 11110xxx four, and each continuation byte adds 6 bits. For example, ł as 0xC5 0x82 gives 0x05,
// then (0x05 << 6) | 0x02 = U+0142.
char32_t DecodeUtf8(std::string_view text, std::size_t& i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char b0 = byte(i);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int len = 0;
    char32_t cp = 0;
    if ((b0 & 0xE0) == 0xC0) {
        len = 2;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4;
        cp = b0 & 0x07;
    } else {
        ++i;
        return 0xFFFD;
    }
    // A truncated or broken sequence consumes only its lead byte, so the bytes after it are
    // decoded again as characters of their own.
    if (i + static_cast<std::size_t>(len) > text.size()) {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k < len; ++k) {
        unsigned char b = byte(i + static_cast<std::size_t>(k));
        if ((b & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    i += static_cast<std::size_t>(len);
    return cp;
}

// Picks the byte count from the code point's range. For example, U+0142 is below 0x800, so it is
// written as 0xC0 | 0x05 = 0xC5, then 0x80 | 0x02 = 0x82.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Reserving the input size is enough for most text, because each Polish pair keeps its UTF-8
// length (ł and Ł both take two bytes).
std::string UpperCasePolish(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        std::size_t start = i;
        char32_t cp = DecodeUtf8(utf8, i);
        // U+FFFD from a one-byte step over a byte ≥ 0x80 means invalid input, so the raw byte is
        // copied. A real U+FFFD in the text takes three bytes and goes through the normal path.
        if (cp == 0xFFFD && i == start + 1 && static_cast<unsigned char>(utf8[start]) >= 0x80) {
            out += utf8[start]; // keep a stray byte as it was
            continue;
        }
        AppendUtf8(out, UpperPolish(cp));
    }
    return out;
}

// Searches the 128 table entries in order, so the result is the first byte that maps to cp.
int Cp1250FromUnicode(char32_t cp) {
    if (cp < 0x80) return static_cast<int>(cp);
    // Returns before the search, because the table holds U+FFFD for every undefined byte and a
    // match there would give an undefined code.
    if (cp == 0xFFFD) return -1;
    for (std::size_t k = 0; k < kUpperHalf.size(); ++k) {
        if (kUpperHalf[k] == cp) return static_cast<int>(0x80 + k);
    }
    return -1;
}

char32_t UnicodeFromCp1250(unsigned char code) {
    return code < 0x80 ? char32_t{code} : kUpperHalf[code - 0x80];
}

std::vector<unsigned char> Utf8ToCp1250(std::string_view utf8) {
    // A character takes at least one byte, so the text's length bounds the codes.
    std::vector<unsigned char> out(utf8.size());
    // The span overload writes one code per character, and resize trims the vector to that count.
    // For example, "łą" is 4 bytes but gives 2 codes.
    out.resize(Utf8ToCp1250(utf8, out));
    return out;
}

std::size_t Utf8ToCp1250(std::string_view utf8, std::span<unsigned char> out) {
    std::size_t n = 0;
    std::size_t i = 0;
    // Stops when out is full, and any text left over is dropped. Invalid bytes decode to U+FFFD,
    // which maps to -1 and is written as '?'.
    while (i < utf8.size() && n < out.size()) {
        const int code = Cp1250FromUnicode(DecodeUtf8(utf8, i));
        out[n++] = code < 0 ? static_cast<unsigned char>('?') : static_cast<unsigned char>(code);
    }
    return n;
}

} // namespace vz
