// Polish text helpers: upper-casing and the Windows-1250 codes the stroke font is indexed by.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vz {

// Upper-cases ASCII letters and the Polish letters (ą→Ą, ć→Ć, ę→Ę, ł→Ł, ń→Ń, ó→Ó,
// ś→Ś, ź→Ź, ż→Ż); every other character, invalid UTF-8 bytes included, stays.
std::string UpperCasePolish(std::string_view utf8);

// Decodes one UTF-8 sequence at text[i] (i < text.size()); returns the code point and advances
// i. An invalid or truncated sequence yields U+FFFD and consumes one byte.
char32_t DecodeUtf8(std::string_view text, std::size_t& i);

// Appends the code point `cp` (at most U+10FFFF) to `out` as UTF-8.
void AppendUtf8(std::string& out, char32_t cp);

// Windows-1250 byte of a Unicode code point; -1 when the code page has none.
int Cp1250FromUnicode(char32_t cp);

// Unicode code point of a Windows-1250 byte (bytes the code page leaves undefined
// map to U+FFFD).
char32_t UnicodeFromCp1250(unsigned char code);

// The Windows-1250 codes of a UTF-8 text, one per character; characters without a
// code, and invalid bytes, become '?' (63).
std::vector<unsigned char> Utf8ToCp1250(std::string_view utf8);
// The same codes written into `out`, as many as it holds; returns how many were written.
std::size_t Utf8ToCp1250(std::string_view utf8, std::span<unsigned char> out);

} // namespace vz
