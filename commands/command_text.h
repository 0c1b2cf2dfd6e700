// UTF-8 character stepping and line splitting shared by the command parsers and the interpreter.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace vz {

// Bytes taken by the first character of a UTF-8 text: the whole sequence when it is complete,
// else 1 (a stray byte is one character); 0 for an empty text.
std::size_t Utf8CharLength(std::string_view text);

// The text without its first character (an empty text stays empty).
std::string_view DropOneCharacter(std::string_view text);

// One line of the command text, without its line break, and its length in characters.
struct CommandLine {
    std::string_view text;
    std::size_t characters = 0;
};

// The lines between the breaks "\n" and "\r\n"; a text of k breaks gives k + 1 lines, the
// last one empty when the text ends with a break.
std::vector<CommandLine> SplitCommandLines(std::string_view text);

} // namespace vz
