// The command interpreter: reads the typed command text line by line and draws lines, circles and pen colours.
#include "commands/RysKomendami.h"

#include <optional>
#include <string>
#include <vector>

#include "commands/command_text.h"
#include "geometry/plane.h"
#include "geometry/polish_text.h"
#include "render/plan_drawing.h"

namespace vz {

namespace {

// 2π as the arc routine takes it for a full turn.
constexpr float kFullTurn = 6.28318f;

// What one run remembers from line to line: the end point of the last line that gave one
// and the last circle, for the commands that leave them out.
struct RunMemory {
    std::optional<PlanPoint> lastLineEnd;
    std::optional<CircleCommand> lastCircle;
};

// Command points are survey coordinates; they are drawn at their place in the local frame.
void RunLine(const DrawContext& ctx, const LineCommand& cmd, RunMemory& memory) {
    if (!cmd.valid) return;
    if (!cmd.secondPointMissing) memory.lastLineEnd = ctx.ToLocal(PlanPoint{cmd.y2, cmd.x2});
    if (!cmd.firstPointMissing) ctx.MoveTo(ctx.ToLocal(PlanPoint{cmd.y1, cmd.x1}));
    if (memory.lastLineEnd) ctx.LineTo(*memory.lastLineEnd);
}

void RunCircle(const DrawContext& ctx, const CircleCommand& cmd, RunMemory& memory) {
    if (!cmd.valid) return;
    if (!cmd.repeatsLast) memory.lastCircle = cmd;
    if (!memory.lastCircle) return;
    const CircleCommand& c = *memory.lastCircle;
    const PlanPoint centre = ctx.ToLocal(PlanPoint{c.y, c.x});
    // A full turn from azimuth 2π down to 0: the circle starts and ends at its top point.
    DrawArcCounterClockwise(ctx, static_cast<float>(centre.u), static_cast<float>(centre.v),
                            static_cast<float>(c.radius), 0.0f, kFullTurn);
}

} // namespace

void RunCommands(const DrawContext& ctx, std::string_view text) {
    const std::vector<CommandLine> lines = SplitCommandLines(text);
    // Characters left to read, each line break counted as two (carriage return and line
    // feed): the loop stops once one character or none is left, so a last line of one
    // character is never interpreted.
    long long left = 2 * static_cast<long long>(lines.size() - 1);
    for (const CommandLine& line : lines) left += static_cast<long long>(line.characters);

    RunMemory memory;
    for (std::size_t i = 0; left > 1 && i < lines.size(); ++i) {
        const std::string upper = UpperCasePolish(lines[i].text);
        const char letter = upper.empty() ? '\0' : upper.front();
        if (letter == 'L') {
            RunLine(ctx, ParseLineCommand(upper, ctx.sep), memory);
        } else if (letter == 'K') {
            const ColourCommand cmd = ParseColourCommand(upper);
            if (cmd.valid) ctx.canvas.SetPenColour(cmd.colour);
        } else if (letter == 'O') {
            RunCircle(ctx, ParseCircleCommand(upper, ctx.sep), memory);
        }
        left -= static_cast<long long>(lines[i].characters) + 2;
    }
}

} // namespace vz
