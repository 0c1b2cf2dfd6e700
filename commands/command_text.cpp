// UTF-8 character stepping and line splitting of the command text.
#include "commands/command_text.h"

#include "commands/RysKomendami.h"

namespace vz {

std::size_t Utf8CharLength(std::string_view text) {
    if (text.empty()) return 0;
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t len = 1;
    // The lead byte's high bits pick the length: 110xxxxx gives two bytes, 1110xxxx three,
    // 11110xxx four; any other byte, a stray continuation byte included, counts as one.
    if ((lead & 0xE0) == 0xC0) {
        len = 2;
    } else if ((lead & 0xF0) == 0xE0) {
        len = 3;
    } else if ((lead & 0xF8) == 0xF0) {
        len = 4;
    }
    // A sequence cut short by the end of the text, or broken by a following byte that is not
    // 10xxxxxx, counts as its lead byte alone.
    if (len > text.size()) return 1;
    for (std::size_t k = 1; k < len; ++k) {
        if ((static_cast<unsigned char>(text[k]) & 0xC0) != 0x80) return 1;
    }
    return len;
}

std::string_view DropOneCharacter(std::string_view text) {
    text.remove_prefix(Utf8CharLength(text));
    return text;
}

std::size_t CharacterCount(std::string_view utf8) {
    std::size_t count = 0;
    // Each step drops at least one byte, so the loop ends; "ŁA" (three bytes) counts 2.
    while (!utf8.empty()) {
        utf8 = DropOneCharacter(utf8);
        ++count;
    }
    return count;
}

std::vector<CommandLine> SplitCommandLines(std::string_view text) {
    std::vector<CommandLine> lines;
    for (;;) {
        const std::size_t br = text.find('\n');
        std::string_view line = text.substr(0, br);
        // A "\r" is dropped only before a "\n": "A\r\nB\r" gives "A" and "B\r".
        if (br != std::string_view::npos && !line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(CommandLine{line, CharacterCount(line)});
        if (br == std::string_view::npos) break;
        text.remove_prefix(br + 1);
    }
    return lines;
}

} // namespace vz
