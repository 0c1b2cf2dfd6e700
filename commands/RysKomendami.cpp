// The command interpreter: reads the typed command text line by line and draws lines, circles and
// pen colours.
#include "commands/RysKomendami.h"

#include <optional>
#include <string>
#include <vector>

#include "commands/command_text.h"
#include "geometry/plane.h"
#include "geometry/polish_text.h"
#include "render/pixel.h"
#include "render/plan_drawing.h"

namespace vz {

namespace {

// What one run remembers from line to line: the end point of the last line that gave one
// and the last circle, for the commands that leave them out.
struct RunMemory {
    std::optional<PlanPoint> lastLineEnd;
    std::optional<CircleCommand> lastCircle;
};

void ReadLine(const LineCommand& cmd, RunMemory& memory, CommandProgram& program) {
    if (!cmd.valid) return;
    if (!cmd.secondPointMissing) memory.lastLineEnd = PlanPoint{cmd.y2, cmd.x2};
    if (!cmd.firstPointMissing) {
        program.push_back({CommandStep::Kind::MoveTo, PlanPoint{cmd.y1, cmd.x1}, 0, 0});
    }
    if (memory.lastLineEnd)
        program.push_back({CommandStep::Kind::LineTo, *memory.lastLineEnd, 0, 0});
}

void ReadCircle(const CircleCommand& cmd, RunMemory& memory, CommandProgram& program) {
    if (!cmd.valid) return;
    if (!cmd.repeatsLast) memory.lastCircle = cmd;
    if (!memory.lastCircle) return;
    const CircleCommand& c = *memory.lastCircle;
    program.push_back({CommandStep::Kind::Circle, PlanPoint{c.y, c.x}, c.radius, 0});
}

// True when both pixels lie beyond the same edge of a W × H paint box: the line between
// them paints nothing there. Pixels of NaN have no side.
bool BeyondOneEdge(PixelPoint a, PixelPoint b, Pixel W, Pixel H) {
    if (a.x == kNoPixel || a.y == kNoPixel || b.x == kNoPixel || b.y == kNoPixel) return false;
    return (a.x < 0 && b.x < 0) || (a.x >= W && b.x >= W) || (a.y < 0 && b.y < 0) ||
           (a.y >= H && b.y >= H);
}

} // namespace

CommandProgram ReadCommandProgram(std::string_view text, char sep) {
    const std::vector<CommandLine> lines = SplitCommandLines(text);
    // Characters left to read, each line break counted as two (carriage return and line
    // feed): the loop stops once one character or none is left, so a last line of one
    // character is never interpreted.
    long long left = 2 * static_cast<long long>(lines.size() - 1);
    for (const CommandLine& line : lines)
        left += static_cast<long long>(line.characters);

    CommandProgram program;
    RunMemory memory;
    for (std::size_t i = 0; left > 1 && i < lines.size(); ++i) {
        const std::string upper = UpperCasePolish(lines[i].text);
        const char letter = upper.empty() ? '\0' : upper.front();
        if (letter == 'L') {
            ReadLine(ParseLineCommand(upper, sep), memory, program);
        } else if (letter == 'K') {
            const ColourCommand cmd = ParseColourCommand(upper);
            if (cmd.valid)
                program.push_back({CommandStep::Kind::Colour, PlanPoint{}, 0, cmd.colour});
        } else if (letter == 'O') {
            ReadCircle(ParseCircleCommand(upper, sep), memory, program);
        }
        left -= static_cast<long long>(lines[i].characters) + 2;
    }
    return program;
}

void DrawCommandProgram(const DrawContext& ctx, const CommandProgram& program) {
    Canvas& canvas = ctx.canvas;
    const Pixel W = ctx.map.Width(), H = ctx.map.Height();
    // The pen position once a step has set it; before that it is where earlier layers left it.
    std::optional<PixelPoint> pen;
    for (const CommandStep& step : program) {
        switch (step.kind) {
        case CommandStep::Kind::Colour:
            canvas.SetPenColour(step.colour);
            break;
        case CommandStep::Kind::MoveTo: {
            const PlanPoint at = ctx.ToLocal(step.point);
            pen = ctx.ToScreen(at);
            ctx.MoveTo(at);
            break;
        }
        case CommandStep::Kind::LineTo: {
            const PlanPoint at = ctx.ToLocal(step.point);
            const PixelPoint to = ctx.ToScreen(at);
            // Through the context: a line with an end beyond the pixel range keeps its course.
            if (pen && BeyondOneEdge(*pen, to, W, H)) {
                ctx.MoveTo(at);
            } else {
                ctx.LineTo(at);
            }
            pen = to;
            break;
        }
        case CommandStep::Kind::Circle: {
            // A full turn from azimuth 2π down to 0: the circle starts and ends at its top point.
            const PlanPoint centre = ctx.ToLocal(step.point);
            pen = DrawFullCircle(ctx, static_cast<float>(centre.u), static_cast<float>(centre.v),
                                 static_cast<float>(step.radius));
            break;
        }
        }
    }
}

void RunCommands(const DrawContext& ctx, std::string_view text) {
    DrawCommandProgram(ctx, ReadCommandProgram(text, ctx.sep));
}

} // namespace vz
