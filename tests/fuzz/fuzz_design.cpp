// Fuzz target of the whole design: solver, stations, slopes, ramps and every drawing layer of a
// redraw, on any doubles for the points, R, A1, A2 and the roadside inputs.
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "design/design_validation.h"
#include "geometry/criteria.h"
#include "geometry/numtext.h"
#include "geometry/solver.h"
#include "geometry/stationing.h"
#include "render/draw_context.h"
#include "render/plan_drawing.h"
#include "render/report.h"
#include "render/stroke_font.h"
#include "render/view_transform.h"
#include "roadside/SkarpyObliczenieRysowanie.h"
#include "roadside/crossfall.h"
#include "roadside/curbs.h"
#include "roadside/ramps.h"
#include "tests/support/typed_texts.h"

namespace {

using namespace vz;

// Reads the input from the front; past its end every byte is zero. Each number starts with a
// byte choosing its kind, so a seed can hold exact doubles and the fuzzer can still reach the
// special values quickly:
//   0: 8 bytes, the bits of a double (NaN, infinities, denormals, anything);
//   1: 4 bytes, the bits of a float;
//   2: 2 bytes, a signed integer in centimetres (collinear and coincident points come easily);
//   3: 1 byte, an index into a table of awkward values.
class Reader {
  public:
    Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    std::uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }

    double Number() {
        switch (Byte() % 4) {
        case 0:
            return Raw<double, std::uint64_t>();
        case 1:
            return static_cast<double>(Raw<float, std::uint32_t>());
        case 2: {
            const auto lo = Byte();
            const auto hi = Byte();
            return static_cast<std::int16_t>(lo | hi << 8) / 100.0;
        }
        default: {
            static const double kAwkward[] = {0.0,
                                              -0.0,
                                              0.01,
                                              0.1,
                                              1,
                                              -1,
                                              2,
                                              1e-300,
                                              4.9e-324,
                                              FLT_MIN,
                                              FLT_MAX,
                                              -FLT_MAX,
                                              DBL_MAX,
                                              -DBL_MAX,
                                              1e7,
                                              -1e7,
                                              1e15,
                                              1e30,
                                              1e38,
                                              3e38,
                                              0.0099999,
                                              0.0100001,
                                              std::numeric_limits<double>::infinity(),
                                              -std::numeric_limits<double>::infinity(),
                                              std::numeric_limits<double>::quiet_NaN(),
                                              120,
                                              100,
                                              3.5,
                                              50,
                                              0.5,
                                              1e-7,
                                              6.28318};
            return kAwkward[Byte() % (sizeof kAwkward / sizeof kAwkward[0])];
        }
        }
    }

  private:
    template <typename T, typename Bits> T Raw() {
        Bits bits = 0;
        for (std::size_t k = 0; k < sizeof(Bits); ++k)
            bits |= static_cast<Bits>(Byte()) << (8 * k);
        T value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }

    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

// A canvas that only counts what it is asked to draw.
class CountingCanvas final : public Canvas {
  public:
    CountingCanvas(int width, int height) : width_(width), height_(height) {}
    int Width() const override { return width_; }
    int Height() const override { return height_; }
    void SetPenColour(Colour) override { ++calls_; }
    void SetBrushColour(Colour) override { ++calls_; }
    void ClearBrush() override { ++calls_; }
    void MoveTo(Pixel, Pixel) override { ++calls_; }
    void LineTo(Pixel, Pixel) override { ++calls_; }
    void Rectangle(Pixel, Pixel, Pixel, Pixel) override { ++calls_; }
    void Polygon4(const PixelPoint (&)[4]) override { ++calls_; }
    void TextOut(Pixel, Pixel, std::string_view utf8) override { calls_ += 1 + utf8.size(); }
    std::size_t Calls() const { return calls_; }

  private:
    int width_, height_;
    std::size_t calls_ = 0;
};

// The stroke font of the build tree, or, when it is missing, a few strokes in every glyph.
const GlyphTable& Glyphs() {
    static const GlyphTable table = [] {
        GlyphTable t{};
        if (LoadGlyphTable(VZ_FONT_FILE, t).ok()) return t;
        for (int c = 0; c < kGlyphCount; ++c) {
            GlyphRecord& g = t[static_cast<std::size_t>(c)];
            g.strokeCount = 3;
            g.advance = 20.0f + static_cast<float>(c % 7);
            for (int k = 0; k < 3; ++k) {
                g.startX[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(5 * k);
                g.startY[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(c);
                g.endX[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(20 - 5 * k);
                g.endY[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(255 - c);
            }
        }
        return t;
    }();
    return table;
}

// A number as the user would type it into an edit: shortest round trip, the locale's separator.
std::string Typed(double v, char sep) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return NormaliseSeparators(buf, sep);
}

float F(double v) {
    return static_cast<float>(v);
}

// Reports whether the main window would have let this design through its validation, so that a
// finding can be told apart from inputs the program never solves.
void Describe(bool accepted) {
    static const bool verbose = std::getenv("VZ_FUZZ_VERBOSE") != nullptr;
    if (verbose)
        std::fprintf(stderr, "fuzz_design: the main window %s these points and R, A1, A2\n",
                     accepted ? "accepts" : "rejects");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Reader in(data, size);
    const std::uint8_t f0 = in.Byte();
    const std::uint8_t f1 = in.Byte();
    const std::uint8_t f2 = in.Byte();
    const char sep = (f0 & 1) ? '.' : ',';
    const bool cut = f0 & 2;
    const bool roof1 = !(f0 & 4);
    const bool roof2 = !(f0 & 8);
    ReportOptions options;
    options.pointCoordinates = f0 & 16;
    options.arcCoordinates = f0 & 32;
    options.arcStations = f0 & 64;
    const bool rawSlopeTexts = f0 & 128;
    const auto startShape = static_cast<SlopeEnd>(f1 & 3);
    const auto endShape = static_cast<SlopeEnd>((f1 >> 2) & 3);

    // The grid: Punkt 1, Punkt W, Punkt 2 as (u, v) = (Y, X).
    PlanPoint p[3];
    for (PlanPoint& q : p) {
        q.u = in.Number();
        q.v = in.Number();
    }
    const double R = in.Number(), A1 = in.Number(), A2 = in.Number();
    CriteriaInput c;
    c.V = F(in.Number());
    c.R = F(R);
    c.k = F(in.Number());
    c.p = F(in.Number());
    c.b = F(in.Number());
    c.i = F(in.Number());
    c.Hmin = F(in.Number());
    c.Hmax = F(in.Number());
    c.useW1 = c.useW6 = true;
    c.useW2 = f1 & 16;
    c.useW3 = f1 & 32;
    c.useW4 = f1 & 64;
    c.useW5 = f1 & 128;
    const double halfWidth = in.Number() * 0.5;
    const double widening = in.Number();
    double slope[5];
    for (double& s : slope)
        s = in.Number();
    const double crossFall1 = in.Number(), crossFall2 = in.Number(), spLuk = in.Number();
    const double station = in.Number();

    {
        auto t = [sep](double v) { return ReadValidatedInput(Typed(v, sep), sep); };
        DesignInputs d;
        d.point1 = {t(p[0].v), t(p[0].u)};
        d.vertex = {t(p[1].v), t(p[1].u)};
        d.point2 = {t(p[2].v), t(p[2].u)};
        d.radius = t(R);
        d.widening = t(widening);
        d.width = t(halfWidth * 2);
        d.a1 = t(A1);
        d.a2 = t(A2);
        d.speed = t(c.V);
        d.k = t(c.k);
        d.b = t(c.b);
        d.crossFall = t(c.i);
        d.hmin = t(c.Hmin);
        d.hmax = t(c.Hmax);
        d.rampGradient = t(c.p);
        Describe(FirstInvalidInput(d) == DesignField::None);
    }

    // The design update of every recompute and redraw.
    const SolverResult solved =
        SolveTransitionCurve(F(p[0].u), F(p[0].v), F(p[1].u), F(p[1].v), F(p[1].u), F(p[1].v),
                             F(p[2].u), F(p[2].v), F(R), F(A1), F(A2), c, [](std::string_view) {});
    if (solved.criteriaEvaluated) c.gamma = solved.layout.ArcBlock.DeflectionAngle;
    const Alignment a = ExtendTangentEnds(AssignStations(solved.layout, p[0], p[1], p[2], 0.0));
    (void)PointAtStation(a, station);
    (void)DirectionAtStation(a, station);

    // The slopes, read from their edits.
    std::string texts[5];
    for (int k = 0; k < 5; ++k) {
        if (rawSlopeTexts) {
            // A short text of the input's own bytes: typing that is no number takes the fallback.
            const std::size_t n = in.Byte() % 6;
            for (std::size_t j = 0; j < n; ++j)
                texts[k] += static_cast<char>(in.Byte());
        } else {
            texts[k] = Typed(slope[k], sep);
        }
    }
    const SlopeInputs slopeInputs =
        ReadSlopeInputs(SlopeTexts{texts[0], texts[1], texts[2], texts[3], texts[4]}, halfWidth,
                        widening, cut, startShape, endShape, sep);
    SlopeState slopes;
    RecomputeSlopeLines(a, slopeInputs, slopes);

    // The redraw on a small paint box (the window's is 781 × 908: the same drawing paths, fewer
    // grid nodes and slope segments on the bitmap per input), with the view the input asks for.
    const int W = 320, H = 240;
    PlanPoint grid[3] = {p[0], p[1], p[2]};
    const PlanExtents e =
        ComputeExtents(grid, PlanPoint{a.layout.ArcBlock.CentreU, a.layout.ArcBlock.CentreV});
    ViewTransform view{500, 0, 0};
    switch (f2 % 3) {
    case 0: { // "Wszystko": the extents fill the paint box
        view.centreU = F(e.minU + (static_cast<long double>(e.maxU) - e.minU) * 0.5L);
        view.centreV = F(e.minV + (static_cast<long double>(e.maxV) - e.minV) * 0.5L);
        const float su = F((static_cast<long double>(e.maxU) - e.minU) * 1000 / (W - 50));
        const float sv = F((static_cast<long double>(e.maxV) - e.minV) * 1000 / (H - 50));
        const float s = su > sv ? su : sv;
        if (std::isnormal(s) && s > 0) view.scale = s;
        break;
    }
    case 1: // the factory view
        break;
    default: { // zoomed anywhere; the window keeps only a normal positive scale
        const float s = F(in.Number());
        if (std::isnormal(s) && s > 0) view.scale = s;
        view.centreU = F(in.Number());
        view.centreV = F(in.Number());
        break;
    }
    }
    CountingCanvas canvas(W, H);
    const DrawContext ctx{canvas, ScreenMap(view, W, H), Glyphs(), sep};
    canvas.SetPenColour(kGridColour);
    DrawGridCrosses(ctx, e.minU, e.maxU, e.minV, e.maxV, 50, 2);
    canvas.SetPenColour(kYellow);
    ctx.MoveTo(a.p1);
    ctx.LineTo(a.w);
    ctx.LineTo(a.p2);
    // The criteria display: the range for the deflection angle of this design.
    c.gamma = a.layout.ArcBlock.DeflectionAngle;
    const CriteriaRange range = EvaluateCriteria(c);
    (void)FormatMask(range.Amin, "###########0.00", sep);
    (void)FormatMask(range.Amax, "###########0.00", sep);
    (void)FormatMask(c.gamma, "####0.00###", sep);
    DrawAlignmentCurve(ctx, a.layout, kAxisColour, kAxisColour);
    DrawElementReport(ctx, a, BuildElementReport(a.layout), options);
    DrawCurbs(ctx, a, halfWidth, widening);
    DrawSlopes(ctx, slopes.segments, kSlopeColour);
    const std::string cf1 = Typed(crossFall1, sep), cf2 = Typed(crossFall2, sep);
    const CrossSection before = ReadCrossSection(roof1, cf1, cf1, sep);
    const CrossSection after = ReadCrossSection(roof2, cf2, cf2, sep);
    const float i = ArcCrossFall(F(spLuk), a.layout.ArcBlock.RightTurn);
    const float ramp = F(0.5 * halfWidth);
    const RampRecord ramps =
        ComputeRamps(a.layout, ramp, ramp, before.left, before.right, i, after.left, after.right);
    DrawRamps(ctx, a, ramps, before.left, before.right, i, after.left, after.right, halfWidth,
              widening);
    DrawEndCrossFallSymbols(ctx, a, halfWidth, before.left, before.right, after.left, after.right);
    DrawAxisArrows(canvas, H);
    return 0;
}
