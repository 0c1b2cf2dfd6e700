// Stroke font: decoding and loading the glyph records, and drawing text with them.
#include "render/stroke_font.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <numbers>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "geometry/polish_text.h"
#include "geometry/short_pi.h"
#include "render/pixel.h"

namespace vz {

namespace {

// Field offsets inside a record.
constexpr std::size_t kStrokeCountAt = 0;
constexpr std::size_t kAdvanceAt = 4;
constexpr std::size_t kStartXAt = 8;
constexpr std::size_t kStartYAt = kStartXAt + kMaxGlyphStrokes;
constexpr std::size_t kEndXAt = kStartYAt + kMaxGlyphStrokes;
constexpr std::size_t kEndYAt = kEndXAt + kMaxGlyphStrokes;
static_assert(kEndYAt + kMaxGlyphStrokes == kGlyphRecordSize);

// Closes the font file when the loading ends, however it ends.
struct FileDescriptor {
    int fd;
    ~FileDescriptor() { ::close(fd); }
};

// Reads up to `size` bytes, retrying interrupted and partial reads; fewer only at the end of
// the file or on an error (then `error` is set).
std::size_t ReadFully(int fd, unsigned char* into, std::size_t size, bool& error) {
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = ::read(fd, into + got, size - got);
        if (n > 0) {
            got += static_cast<std::size_t>(n);
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            error = true;
            break;
        }
    }
    return got;
}
static_assert(kGlyphRecordSize == 608 && kGlyphFileSize == 155648);

// One degree with the short pi: 3.14159 / 180. Text angles are converted with it.
constexpr long double kShortDegree = kOneDegreeShortDecimal;

std::uint32_t ReadLe32(const unsigned char* p) {
    return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) |
           (std::uint32_t{p[3]} << 24);
}

void WriteLe32(std::uint32_t v, unsigned char* p) {
    for (int k = 0; k < 4; ++k)
        p[k] = static_cast<unsigned char>(v >> (8 * k));
}

// An extended value rounded to 32 bits; beyond the float range it becomes an infinity
// (a plain conversion would be undefined there).
float ToSingle(long double v) {
    constexpr long double kMax = std::numeric_limits<float>::max();
    if (v > kMax) return std::numeric_limits<float>::infinity();
    if (v < -kMax) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(v);
}

// arctan(dy / dx). A point straight above or below the origin (dx = 0, reachable only with
// a negative factor) gets the angle of the points just right of the origin, so it turns
// with them; with dy = 0 as well the radius is 0 and the angle does not matter.
double ArcTanOfRatio(double dy, double dx) {
    if (dx == 0.0) {
        if (dy < 0.0) return std::numbers::pi / 2;
        if (dy > 0.0) return -std::numbers::pi / 2;
        return 0.0;
    }
    return std::atan(dy / dx);
}

// Turns the pixel point (px, py) about the origin (x0, y0) by theta; this mirrors the
// ordinates and rotates by theta - 90 degrees, and truncates the result to pixels.
// The angle and its sine and cosine are taken in double precision: r, φ and the results
// are 32-bit, so the extended-precision functions (several times slower) gave the same pixels
// in two million trials.
PixelPoint TurnAboutOrigin(float x0, float y0, float theta, float px, float py) {
    const long double dx = static_cast<long double>(x0) - px;
    const long double dy = static_cast<long double>(y0) - py;
    const float r = ToSingle(std::sqrt(dx * dx + dy * dy));
    const float phi = ToSingle(ArcTanOfRatio(static_cast<double>(dy), static_cast<double>(dx)));
    const double a = static_cast<double>(static_cast<long double>(theta) + phi);
    const float tx = ToSingle(x0 + r * static_cast<long double>(std::sin(a)));
    const float ty = ToSingle(y0 + r * static_cast<long double>(std::cos(a)));
    return {TruncToPixel(tx), TruncToPixel(ty)};
}

// The stroke points of one label turned about its origin as TurnAboutOrigin turns them, with
// one sine and cosine of theta for the whole label. A point right of the origin (every glyph
// point of a label with positive factors) lies at u = px − x0, w = py − y0 from it, and
// turning it by r, φ = arctan(dy / dx) gives, by the angle-sum formulas,
//   x0 + r·sin(θ + φ) = x0 + u·sin θ + w·cos θ,   y0 + r·cos(θ + φ) = y0 + u·cos θ − w·sin θ.
// TurnAboutOrigin rounds r and φ to 32 bits (together under 2.6·2^-24·r), takes the sines in
// double precision and sums in extended precision; the quick way sums in doubles. Both land
// within `Reach` of the exact value, and each is then rounded to 32 bits and truncated, which
// changes its pixel only within 2^-24·|value| below a whole number (above it for negatives).
// A value farther than both from every whole number has the same pixel either way; a nearer
// one, or anything unusual (NaN, huge values, a point not right of the origin), is turned the
// long way.
class LabelTurn {
  public:
    LabelTurn(float x0, float y0, float theta, bool exact) : x0_(x0), y0_(y0), theta_(theta) {
        quick_ = !exact && std::isfinite(x0) && std::isfinite(y0) && std::fabs(x0) < 0x1p22f &&
                 std::fabs(y0) < 0x1p22f && std::fabs(theta) < 64.0f;
        if (!quick_) return;
        sin_ = std::sin(static_cast<double>(theta));
        cos_ = std::cos(static_cast<double>(theta));
        perPixel_ = 2.6 * 0x1p-24 + (3.0 + std::fabs(static_cast<double>(theta))) * 0x1p-47;
    }

    PixelPoint operator()(float px, float py) const {
        if (quick_) {
            const double u = static_cast<double>(px) - x0_, w = static_cast<double>(py) - y0_;
            const double reach = std::fabs(u) + std::fabs(w);
            PixelPoint p;
            const double tx = x0_ + (u * sin_ + w * cos_), ty = y0_ + (u * cos_ - w * sin_);
            if (u > 0 && reach < 0x1p22 && SurePixel(tx, tx, reach, p.x) &&
                SurePixel(ty, ty, reach, p.y)) {
                return p;
            }
        }
        return TurnAboutOrigin(x0_, y0_, theta_, px, py);
    }

    // The one pixel that every point of the box [xl, xh] × [yl, yh] turns into, when that is
    // certain. The turn is affine, so over the box each turned coordinate spans the range of
    // its four corners; when that whole range lies farther than the error bound of its
    // farthest point from every whole number, each point of the box has that same pixel.
    bool SureCell(float xl, float xh, float yl, float yh, PixelPoint& cell) const {
        TurnedBox box;
        return Turn(xl, xh, yl, yh, box) && SurePixel(box.x[0], box.x[1], box.reach, cell.x) &&
               SurePixel(box.y[0], box.y[1], box.reach, cell.y);
    }

    // True when every point of the box [xl, xh] × [yl, yh] surely turns into a pixel outside
    // the bitmap [0, width) × [0, height), all beyond one of its edges: the box's turned range
    // lies past that edge by more than the error bound (a coordinate in (−1, 0) is still
    // column or row 0).
    bool SureOutside(float xl, float xh, float yl, float yh, int width, int height) const {
        TurnedBox box;
        if (!Turn(xl, xh, yl, yh, box)) return false;
        const double t = std::max(
            {std::fabs(box.x[0]), std::fabs(box.x[1]), std::fabs(box.y[0]), std::fabs(box.y[1])});
        const double margin = Margin(box.reach, t);
        return box.x[1] + margin <= -1.0 || box.x[0] - margin >= width ||
               box.y[1] + margin <= -1.0 || box.y[0] - margin >= height;
    }

  private:
    // The turned ranges of a box's coordinates and its farthest reach from the origin.
    struct TurnedBox {
        double x[2] = {HUGE_VAL, -HUGE_VAL}, y[2] = {HUGE_VAL, -HUGE_VAL};
        double reach = 0;
    };

    // The turn is affine, so over the box each turned coordinate spans the range of its four
    // corners. False where the quick turn does not hold (the long way decides each point).
    bool Turn(float xl, float xh, float yl, float yh, TurnedBox& box) const {
        if (!quick_ || !(xl > x0_) || !(xh >= xl) || !(yh >= yl)) return false;
        const double u[2] = {static_cast<double>(xl) - x0_, static_cast<double>(xh) - x0_};
        const double w[2] = {static_cast<double>(yl) - y0_, static_cast<double>(yh) - y0_};
        box.reach = u[1] + std::max(std::fabs(w[0]), std::fabs(w[1]));
        if (!(box.reach < 0x1p22)) return false;
        for (const double a : u) {
            for (const double b : w) {
                const double x = x0_ + (a * sin_ + b * cos_), y = y0_ + (a * cos_ - b * sin_);
                box.x[0] = std::min(box.x[0], x), box.x[1] = std::max(box.x[1], x);
                box.y[0] = std::min(box.y[0], y), box.y[1] = std::max(box.y[1], y);
            }
        }
        return true;
    }

    // The error bound of a turned coordinate of magnitude up to t at `reach` from the origin,
    // with the 32-bit rounding of the long way; the last term covers the rounding of a
    // range's own ends.
    double Margin(double reach, double t) const {
        const double error =
            reach * perPixel_ + (std::fabs(x0_) + std::fabs(y0_) + reach) * 0x1p-50;
        return error + 0x1p-24 * (t + error + 1.0) + (t + reach) * 0x1p-44;
    }

    // The pixel of the turned coordinates [lo, hi], true when it is one and certain: both
    // lie farther than the error bound from every whole number, on the same side of it.
    bool SurePixel(double lo, double hi, double reach, Pixel& pixel) const {
        const double margin = Margin(reach, std::max(std::fabs(lo), std::fabs(hi)));
        const double below = std::floor(lo);
        if (!(lo - below > margin && below + 1.0 - hi > margin)) return false;
        pixel = static_cast<Pixel>(std::trunc(lo));
        return true;
    }

    float x0_, y0_, theta_;
    bool quick_ = false;
    double sin_ = 0, cos_ = 0;
    double perPixel_ = 0; // the error bound per pixel of reach from the origin
};

// A whole-pixel pen step; a NaN step (NaN factor, whose strokes are all skipped) moves by 0.
Pixel PenStep(long double v) {
    const Pixel p = TruncToPixel(v);
    return p == kNoPixel ? 0 : p;
}

// c / 50 in extended precision for every font unit c of a record.
const std::array<long double, 256>& FactorsOfUnits() {
    static const std::array<long double, 256> factors = [] {
        std::array<long double, 256> q{};
        for (std::size_t c = 0; c < q.size(); ++c)
            q[c] = static_cast<long double>(c) / kFontUnitsPerFactor;
        return q;
    }();
    return factors;
}

// The smallest and largest font unit among the first `used` starts and ends of a glyph's
// strokes (abscissae or ordinates).
std::pair<std::uint8_t, std::uint8_t>
UnitRange(const std::array<std::uint8_t, kMaxGlyphStrokes>& starts,
          const std::array<std::uint8_t, kMaxGlyphStrokes>& ends, std::size_t used) {
    const auto [s1, s2] = std::minmax_element(starts.begin(), starts.begin() + used);
    const auto [e1, e2] = std::minmax_element(ends.begin(), ends.begin() + used);
    return {std::min(*s1, *e1), std::max(*s2, *e2)};
}

// Font units c at factor f from the pen position: pen + c / 50 * f, rounded to 32 bits.
float Place(Pixel pen, std::uint8_t c, float f) {
    return ToSingle(static_cast<long double>(pen) + FactorsOfUnits()[c] * f);
}

void ResetFrom(GlyphTable& table, int first) {
    for (int k = first; k < kGlyphCount; ++k)
        table[static_cast<std::size_t>(k)] = GlyphRecord{};
}

} // namespace

int GlyphRecord::UsedStrokes() const {
    return std::clamp<std::int32_t>(strokeCount, 0, kMaxGlyphStrokes);
}

float GlyphRecord::UsedAdvance() const {
    return std::isfinite(advance) ? advance : 0.0f;
}

GlyphRecord DecodeGlyphRecord(const unsigned char* bytes) {
    GlyphRecord g;
    g.strokeCount = static_cast<std::int32_t>(ReadLe32(bytes + kStrokeCountAt));
    g.advance = std::bit_cast<float>(ReadLe32(bytes + kAdvanceAt));
    std::memcpy(g.startX.data(), bytes + kStartXAt, kMaxGlyphStrokes);
    std::memcpy(g.startY.data(), bytes + kStartYAt, kMaxGlyphStrokes);
    std::memcpy(g.endX.data(), bytes + kEndXAt, kMaxGlyphStrokes);
    std::memcpy(g.endY.data(), bytes + kEndYAt, kMaxGlyphStrokes);
    return g;
}

void EncodeGlyphRecord(const GlyphRecord& glyph, unsigned char* bytes) {
    WriteLe32(static_cast<std::uint32_t>(glyph.strokeCount), bytes + kStrokeCountAt);
    WriteLe32(std::bit_cast<std::uint32_t>(glyph.advance), bytes + kAdvanceAt);
    std::memcpy(bytes + kStartXAt, glyph.startX.data(), kMaxGlyphStrokes);
    std::memcpy(bytes + kStartYAt, glyph.startY.data(), kMaxGlyphStrokes);
    std::memcpy(bytes + kEndXAt, glyph.endX.data(), kMaxGlyphStrokes);
    std::memcpy(bytes + kEndYAt, glyph.endY.data(), kMaxGlyphStrokes);
}

FontLoadResult LoadGlyphTable(const std::string& path, GlyphTable& table) {
    FontLoadResult result;
    auto fail = [&](FontLoadStatus status, std::string message) {
        ResetFrom(table, result.recordsRead);
        result.status = status;
        result.message = std::move(message);
        return result;
    };

    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (status.type() == std::filesystem::file_type::not_found)
        return fail(FontLoadStatus::Missing, "Brak pliku czcionki: " + path);
    if (status.type() == std::filesystem::file_type::directory)
        return fail(FontLoadStatus::Unreadable,
                    "Nie można odczytać pliku czcionki: " + path + " (to jest folder)");

    // Opened without blocking and read only when it is a regular file: a FIFO or a device
    // at the path would otherwise hold the start-up forever waiting for a writer.
    errno = 0;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        // In the user's language, as every message of the program.
        const std::string reason = err == EACCES || err == EPERM
                                       ? std::string("brak uprawnień do odczytu")
                                       : "błąd systemu nr " + std::to_string(err);
        return fail(FontLoadStatus::Unreadable,
                    "Nie można odczytać pliku czcionki: " + path + " (" + reason + ")");
    }
    const FileDescriptor file{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        return fail(FontLoadStatus::Unreadable,
                    "Nie można odczytać pliku czcionki: " + path + " (to nie jest zwykły plik)");

    std::vector<unsigned char> record(kGlyphRecordSize);
    bool readError = false;
    while (result.recordsRead < kGlyphCount) {
        const std::size_t got = ReadFully(fd, record.data(), kGlyphRecordSize, readError);
        if (got != kGlyphRecordSize) break;
        table[static_cast<std::size_t>(result.recordsRead)] = DecodeGlyphRecord(record.data());
        ++result.recordsRead;
    }
    if (result.recordsRead == kGlyphCount) return result;
    if (readError)
        return fail(FontLoadStatus::Unreadable,
                    "Nie można odczytać pliku czcionki: " + path + " (błąd odczytu)");
    return fail(FontLoadStatus::Short, "Plik czcionki jest niepełny: " + path + " (odczytano " +
                                           std::to_string(result.recordsRead) + " z " +
                                           std::to_string(kGlyphCount) + " znaków)");
}

void DrawVectorText(Canvas& canvas, const GlyphTable& glyphs, int paintBoxWidth,
                    std::string_view utf8Text, float sx, float sy, float x0, float y0,
                    float angle) {
    // Only the horizontal position of the origin decides; a NaN origin has no position.
    if (std::isnan(x0) || x0 <= -1.0f || static_cast<long double>(x0) >= paintBoxWidth) return;

    const float theta = ToSingle((static_cast<long double>(angle) + 90.0L) * kShortDegree);
    // The first glyph starts 2 pixels right of the origin, the baseline 1 pixel below it.
    // x0 lies in (-1, width), so pen starts small; a NaN y0 makes every point NaN, and
    // NaN points are skipped by the canvas.
    Pixel pen = TruncToPixel(x0) + 2;
    const Pixel base = TruncToPixel(y0) + 1;

    const LabelTurn turn(x0, y0, theta, canvas.ComputesEveryPointExactly());
    std::array<unsigned char, kMaxVectorTextLength> codes;
    const std::size_t count = Utf8ToCp1250(utf8Text, codes);

    // The pen of each glyph, and the box of every stroke point before the turn. Place grows
    // with its font unit for a factor of 0 or more, so each glyph's extreme units bound it.
    std::array<Pixel, kMaxVectorTextLength> pens;
    float xl = HUGE_VALF, xh = -HUGE_VALF, yl = HUGE_VALF, yh = -HUGE_VALF;
    bool strokes = false;
    for (std::size_t i = 0; i < count; ++i) {
        pens[i] = pen;
        const GlyphRecord& g = glyphs[codes[i]];
        const auto used = static_cast<std::size_t>(g.UsedStrokes());
        if (used > 0) {
            strokes = true;
            const auto [x1, x2] = UnitRange(g.startX, g.endX, used);
            const auto [y1, y2] = UnitRange(g.startY, g.endY, used);
            xl = std::min(xl, Place(pen, x1, sx)), xh = std::max(xh, Place(pen, x2, sx));
            yl = std::min(yl, Place(base, y1, sy)), yh = std::max(yh, Place(base, y2, sy));
        }
        // Scaled width and the gap of one fiftieth of sx, each truncated on its own. Each
        // step is within +-2 * kPixelLimit, and the pen is held within +-kPixelLimit, far
        // beyond any bitmap, so the sum never overflows.
        const long double width =
            static_cast<long double>(sx) * g.UsedAdvance() / kFontUnitsPerFactor;
        const long double gap = static_cast<long double>(sx) / kFontUnitsPerFactor;
        pen = std::clamp(pen + PenStep(width) + PenStep(gap), -kPixelLimit, kPixelLimit);
    }
    if (!strokes) return;

    // A text far too small to read, whose every stroke would start and end in one pixel, is
    // that pixel: every one of its strokes would paint it alone.
    PixelPoint cell;
    if (std::isfinite(sx) && std::isfinite(sy) && sx >= 0 && sy >= 0 &&
        turn.SureCell(xl, xh, yl, yh, cell)) {
        canvas.MoveTo(cell);
        canvas.LineTo(cell);
        return;
    }
    // A text wholly outside a bitmap that shows nothing else leaves no pixel: only the pen
    // ends where the last stroke would have ended it.
    if (canvas.ShowsOnlyItsPixels() &&
        turn.SureOutside(xl, xh, yl, yh, canvas.Width(), canvas.Height())) {
        for (std::size_t i = count; i-- > 0;) {
            const GlyphRecord& g = glyphs[codes[i]];
            const auto used = static_cast<std::size_t>(g.UsedStrokes());
            if (used == 0) continue;
            canvas.MoveTo(
                turn(Place(pens[i], g.endX[used - 1], sx), Place(base, g.endY[used - 1], sy)));
            break;
        }
        return;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const GlyphRecord& g = glyphs[codes[i]];
        const int used = g.UsedStrokes();
        // A stroke that starts where the previous one ended (the strokes of a polyline)
        // reuses that end's turned point: the same inputs give the same pixel.
        int lastX = -1, lastY = -1;
        PixelPoint lastEnd{};
        for (int k = 0; k < used; ++k) {
            const auto s = static_cast<std::size_t>(k);
            const PixelPoint start =
                g.startX[s] == lastX && g.startY[s] == lastY
                    ? lastEnd
                    : turn(Place(pens[i], g.startX[s], sx), Place(base, g.startY[s], sy));
            lastEnd = turn(Place(pens[i], g.endX[s], sx), Place(base, g.endY[s], sy));
            lastX = g.endX[s];
            lastY = g.endY[s];
            canvas.MoveTo(start);
            canvas.LineTo(lastEnd);
        }
    }
}

} // namespace vz
