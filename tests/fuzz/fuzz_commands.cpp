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

void CheckColour(vz::Colour c) {
    if (c != 0 && c != 255 && c != 32768 && c != 65535 && c != 8388608 && c != 16777215) {
        std::fprintf(stderr, "fuzz_commands: pen colour %u is no colour name's\n", c);
        std::abort();
    }
}

[[noreturn]] void NotALine() {
    std::fprintf(stderr, "fuzz_commands: a command drew something else than a line\n");
    std::abort();
}

// Commands draw only lines, in the colours of the colour names: checked as they are drawn, with
// nothing kept.
class CheckingCanvas final : public vz::Canvas {
  public:
    CheckingCanvas(int width, int height) : width_(width), height_(height) {}
    int Width() const override { return width_; }
    int Height() const override { return height_; }
    void SetPenColour(vz::Colour c) override { CheckColour(c); }
    void SetBrushColour(vz::Colour) override { NotALine(); }
    void ClearBrush() override { NotALine(); }
    void MoveTo(vz::Pixel, vz::Pixel) override {}
    void LineTo(vz::Pixel, vz::Pixel) override {}
    void Rectangle(vz::Pixel, vz::Pixel, vz::Pixel, vz::Pixel) override { NotALine(); }
    void Polygon4(const vz::PixelPoint (&)[4]) override { NotALine(); }
    void TextOut(vz::Pixel, vz::Pixel, std::string_view) override { NotALine(); }

  private:
    int width_, height_;
};

// Texts up to this length are drawn on a recording canvas and its record is checked; longer ones
// (hundreds of circles of 360 chords each, whose record would be rebuilt in every execution) on
// the checking canvas.
constexpr std::size_t kRecordedText = 128;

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
    const vz::ScreenMap map(view, width, height);
    if (text.size() <= kRecordedText) {
        vz::RecordingCanvas canvas(width, height);
        vz::RunCommands(vz::DrawContext{canvas, map, glyphs, sep}, text);
        for (const vz::CanvasOp& op : canvas.Ops()) {
            switch (op.kind) {
            case vz::CanvasOp::Kind::PenColour:
                CheckColour(op.colour);
                break;
            case vz::CanvasOp::Kind::MoveTo:
            case vz::CanvasOp::Kind::LineTo:
                break;
            default:
                NotALine();
            }
        }
        (void)canvas.Segments();
    } else {
        CheckingCanvas canvas(width, height);
        vz::RunCommands(vz::DrawContext{canvas, map, glyphs, sep}, text);
    }
    return 0;
}
