// Fuzz target of the command language: any text run on a recording canvas under any view.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "commands/RysKomendami.h"
#include "render/recording_canvas.h"
#include "render/stroke_font.h"
#include "render/view_transform.h"

namespace {

// The first bytes of the input choose the view: a flag byte (bit 0 the separator, bits 1-2
// how the view is chosen), two bytes of size and, for a raw view, the scale and the centre as
// three floats in the bytes from the fourth on; what follows is the command text.
constexpr std::size_t kHeaderSize = 1 + 2 + 3 * sizeof(float);

float ReadFloat(const std::uint8_t* p) {
    float f;
    std::memcpy(&f, p, sizeof f);
    return f;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Short inputs run on the factory view; longer ones take theirs from the first bytes.
    vz::ViewTransform view{500, 0, 0};
    char sep = ',';
    int width = 781, height = 908;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    if (size >= kHeaderSize) {
        const std::uint8_t flags = data[0];
        sep = (flags & 1) ? '.' : ',';
        switch ((flags >> 1) & 3) {
        case 0: // the factory view
            break;
        case 1: // a zoom and a centre of moderate size
            view.scale = 0.01f + static_cast<float>(data[1]) * 40.0f;
            view.centreU = static_cast<float>(static_cast<std::int8_t>(data[2])) * 25.0f;
            view.centreV = static_cast<float>(static_cast<std::int8_t>(data[3])) * 25.0f;
            break;
        default: // any bits, NaN and infinities included
            view.scale = ReadFloat(data + 3);
            view.centreU = ReadFloat(data + 3 + sizeof(float));
            view.centreV = ReadFloat(data + 3 + 2 * sizeof(float));
            break;
        }
        width = 1 + data[1] * 8;
        height = 1 + data[2] * 8;
        text.remove_prefix(kHeaderSize);
    }
    // The glyphs are not used by the commands; the context needs a table.
    static const vz::GlyphTable glyphs{};
    vz::RecordingCanvas canvas(width, height);
    const vz::DrawContext ctx{canvas, vz::ScreenMap(view, width, height), glyphs, sep};
    vz::RunCommands(ctx, text);

    // What was drawn: only pen colours, moves and lines, the colours those of the names.
    for (const vz::CanvasOp& op : canvas.Ops()) {
        switch (op.kind) {
        case vz::CanvasOp::Kind::PenColour:
            if (op.colour != 0 && op.colour != 255 && op.colour != 32768 && op.colour != 65535 &&
                op.colour != 8388608 && op.colour != 16777215) {
                std::fprintf(stderr, "fuzz_commands: pen colour %u is no colour name's\n", op.colour);
                std::abort();
            }
            break;
        case vz::CanvasOp::Kind::MoveTo:
        case vz::CanvasOp::Kind::LineTo:
            break;
        default:
            std::fprintf(stderr, "fuzz_commands: a command drew something else than a line\n");
            std::abort();
        }
    }
    (void)canvas.Segments();
    canvas.Clear();
    return 0;
}
