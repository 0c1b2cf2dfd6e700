// The drawing surface: the few raster operations every plan layer draws with.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vz {

// Platform colour number 0x00BBGGRR.
using Colour = std::uint32_t;

constexpr Colour kBlack = 0;
constexpr Colour kBackground = 15132390; // 0xE6E6E6
constexpr Colour kGridColour = 11842780; // RGB 220, 180, 180
constexpr Colour kYellow = 65535;
constexpr Colour kAxisColour = 6579450;      // RGB 250, 100, 100
constexpr Colour kCrossFallColour = 3289650; // RGB 50, 50, 50
constexpr Colour kSlopeColour = 8421504;     // grey 128
constexpr Colour kNavy = 8388608;
constexpr Colour kRed = 255;

// A pixel position. 64-bit so that extreme zooms never overflow; positions that
// came from NaN carry kNoPixel and are skipped by every back end.
using Pixel = std::int64_t;
constexpr Pixel kNoPixel = INT64_MIN;

struct PixelPoint {
    Pixel x = 0;
    Pixel y = 0;
};

// Semantics every back end keeps:
// - pen and brush persist until changed; setting a brush colour makes a clear brush solid;
// - LineTo draws from the current position up to but not including its end pixel;
// - Rectangle outlines with the pen and fills x1..x2-1, y1..y2-1;
// - Polygon4 is closed, outlined with the pen and filled with the brush;
// - TextOut puts the top left of the text at (x, y) in the fixed canvas font, filling
//   the text cell with the brush colour only while the brush is solid.
class Canvas {
  public:
    virtual ~Canvas() = default;

    virtual int Width() const = 0;
    virtual int Height() const = 0;

    virtual void SetPenColour(Colour c) = 0;
    virtual void SetBrushColour(Colour c) = 0;
    virtual void ClearBrush() = 0;

    virtual void MoveTo(Pixel x, Pixel y) = 0;
    virtual void LineTo(Pixel x, Pixel y) = 0;
    virtual void Rectangle(Pixel x1, Pixel y1, Pixel x2, Pixel y2) = 0;
    virtual void Polygon4(const PixelPoint (&pts)[4]) = 0;
    virtual void TextOut(Pixel x, Pixel y, std::string_view utf8) = 0;

    // The current position (the end of the last move or line); {kNoPixel, kNoPixel} from a
    // canvas that does not keep one.
    virtual PixelPoint PenPosition() const { return {kNoPixel, kNoPixel}; }

    // True for a back end that asks the drawing routines to skip their quick ways (which give
    // the same pixels wherever they are sure of them) and compute every point the long way:
    // the reference pictures the quick ways are checked against.
    virtual bool ComputesEveryPointExactly() const { return false; }

    // True for a back end whose only output is its bitmap [0, Width) × [0, Height), with lines
    // one pixel wide: what lies wholly outside it leaves no trace, and a drawing routine may
    // leave it out as long as the pen ends where the lines would have left it.
    virtual bool ShowsOnlyItsPixels() const { return false; }

    // Lines from the current position through pts[0] … pts[n − 1] in turn, as n LineTo calls
    // draw them; a back end may draw them in one go.
    virtual void PolylineTo(const PixelPoint* pts, std::size_t n) {
        for (std::size_t k = 0; k < n; ++k)
            LineTo(pts[k].x, pts[k].y);
    }

    // The same through the pixels (xs[k], ys[k]), for routines that compute them as 32-bit
    // columns and rows.
    virtual void PolylineToPixels(const std::int32_t* xs, const std::int32_t* ys, std::size_t n) {
        for (std::size_t k = 0; k < n; ++k)
            LineTo(xs[k], ys[k]);
    }

    void MoveTo(PixelPoint p) { MoveTo(p.x, p.y); }
    void LineTo(PixelPoint p) { LineTo(p.x, p.y); }
};

} // namespace vz
