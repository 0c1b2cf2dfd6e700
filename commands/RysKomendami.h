// Drawing commands typed by the user: the "L", "O" and "K" lines, their parsing and their drawing
// on the plan.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "geometry/plane.h"
#include "render/canvas.h"
#include "render/draw_context.h"

namespace vz {

// Points in commands are written X before Y: X is the northing (plan v, drawn upward), Y the
// easting (plan u, drawn to the right), both in metres, as in the grid of survey points.
// X is read up to the first ",", Y up to the next ")", so only Y and R may carry a decimal
// comma; every "." and "," of a number stands for the decimal separator.

// "L" [ "(" X1 "," Y1 ")" ] c [ "(" X2 "," Y2 ")" ] — a line from the first point, or from the
// pen position, to the second point; c is one skipped character.
struct LineCommand {
    double y1 = 0;
    double x1 = 0;
    double y2 = 0;
    double x2 = 0;
    bool valid = false;             // false when a number failed to parse or lacked its delimiter
    bool firstPointMissing = true;  // no "(" right after the letter: the line starts at the pen
    bool secondPointMissing = true; // no "(" after c: the line ends at the last line's end point
};

// "O" "(" X "," Y ")" c R — a full circle; a bare "O" repeats the last circle of the run.
struct CircleCommand {
    double y = 0;
    double x = 0;
    double radius = 0;
    bool valid = false;       // false when a number failed to parse or lacked its delimiter
    bool repeatsLast = false; // no "(" right after the letter
};

// "K" "(" name ")" — the pen colour for the lines and circles that follow.
struct ColourCommand {
    Colour colour = 0;
    bool valid = false; // false unless the name is one of the colour names
};

// The parsers take one line already upper-cased, starting with its letter (which they skip
// whatever it is); they remove the spaces themselves. `sep` is the locale's decimal separator.
// Values read before a failure stay in the returned record; nothing after it is read.
LineCommand ParseLineCommand(std::string_view line, char sep);
CircleCommand ParseCircleCommand(std::string_view line, char sep);
ColourCommand ParseColourCommand(std::string_view line);

// Number of characters (code points) of a UTF-8 text; a byte that starts no valid sequence
// counts as one character.
std::size_t CharacterCount(std::string_view utf8);

// One drawing step of a command text, in survey coordinates (drawn at their place in the
// local frame: DrawContext::origin is subtracted in double precision), with the points and circles
// that a line takes from earlier lines already filled in.
struct CommandStep {
    enum class Kind { Colour, MoveTo, LineTo, Circle };
    Kind kind = Kind::MoveTo;
    PlanPoint point;   // MoveTo, LineTo: the point; Circle: the centre (u = Y, v = X)
    double radius = 0; // Circle
    Colour colour = 0; // Colour
};

// The steps of a whole command text, read once and drawn by every redraw.
using CommandProgram = std::vector<CommandStep>;

// Interprets the command text (lines separated by "\n" or "\r\n") into its drawing steps.
// Lines that are not commands, or do not parse, give no step. A last line of one character
// with no line break after it is not interpreted.
CommandProgram ReadCommandProgram(std::string_view text, char sep);

// Draws the steps on ctx.canvas, starting from the canvas's pen colour and position as they
// are. A line or a circle that lies wholly beyond one edge of the paint box only moves the
// pen to where its drawing would have left it; circles take one chord per pixel or so of
// their size on the screen (DrawFullCircle).
void DrawCommandProgram(const DrawContext& ctx, const CommandProgram& program);

// Reads and draws a command text in one go.
void RunCommands(const DrawContext& ctx, std::string_view text);

} // namespace vz
