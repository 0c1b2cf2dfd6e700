// Tests of the stroke font: record layout, loading, the generated font file and DrawVectorText.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <vector>

#include <sys/stat.h>

#include "render/pixel.h"
#include "render/qimage_canvas.h"
#include "render/recording_canvas.h"
#include "render/stroke_font.h"
#include "render/tee_canvas.h"

using namespace vz;

namespace {

// Coordinates in font units; MakeGlyph narrows them to bytes, so each must lie in 0..255.
struct Stroke {
    int x1, y1, x2, y2;
};

// Appends the strokes in order, counting them in strokeCount; at most kMaxGlyphStrokes fit in a
// record.
GlyphRecord MakeGlyph(std::initializer_list<Stroke> strokes, float advance) {
    GlyphRecord g;
    g.advance = advance;
    for (const Stroke& s : strokes) {
        const auto k = static_cast<std::size_t>(g.strokeCount++);
        g.startX[k] = static_cast<std::uint8_t>(s.x1);
        g.startY[k] = static_cast<std::uint8_t>(s.y1);
        g.endX[k] = static_cast<std::uint8_t>(s.x2);
        g.endY[k] = static_cast<std::uint8_t>(s.y2);
    }
    return g;
}

// 'A': one stroke (0,0)->(10,20), width 20; ' ': no strokes, width 25; every other code
// (such as 'B') is an empty, never-loaded record.
GlyphTable TestTable() {
    // Value-initialised, so every record starts with no strokes and no advance.
    GlyphTable t{};
    t['A'] = MakeGlyph({{0, 0, 10, 20}}, 20.0f);
    t[' '] = MakeGlyph({}, 25.0f);
    return t;
}

struct Line {
    PixelPoint from, to;
};

// The move/line pairs DrawVectorText issued, in order.
std::vector<Line> Lines(const RecordingCanvas& c) {
    std::vector<Line> out;
    std::optional<PixelPoint> moved;
    for (const CanvasOp& op : c.Ops()) {
        if (op.kind == CanvasOp::Kind::MoveTo) moved = PixelPoint{op.x, op.y};
        if (op.kind == CanvasOp::Kind::LineTo) {
            out.push_back({moved.value_or(PixelPoint{op.x, op.y}), {op.x2, op.y2}});
            moved.reset();
        }
    }
    return out;
}

// A recognisable record k for the loader tests: every field depends on k.
GlyphRecord SyntheticRecord(int k) {
    GlyphRecord g;
    g.strokeCount = k % 151;
    g.advance = static_cast<float>(k) + 0.25f;
    for (std::size_t j = 0; j < kMaxGlyphStrokes; ++j) {
        g.startX[j] = static_cast<std::uint8_t>(k + j);
        g.startY[j] = static_cast<std::uint8_t>(k * 3 + j);
        g.endX[j] = static_cast<std::uint8_t>(k * 5 + j);
        g.endY[j] = static_cast<std::uint8_t>(k * 7 + j);
    }
    return g;
}

// Records are encoded back to back, kGlyphRecordSize bytes each. Any extra bytes after them keep
// the filler 0x5A, so a partial tail is never all zero.
QByteArray SyntheticFile(int records, int extraBytes) {
    QByteArray bytes(static_cast<qsizetype>(records * kGlyphRecordSize + extraBytes), '\x5A');
    for (int k = 0; k < records; ++k)
        EncodeGlyphRecord(SyntheticRecord(k),
                          reinterpret_cast<unsigned char*>(bytes.data()) + k * kGlyphRecordSize);
    return bytes;
}

bool IsInk(QRgb p) {
    // A pixel counts as ink when its gray value is below 128, so dark pen colours on a light
    // bitmap count.
    return qGray(p) < 128;
}

struct InkBox {
    // Starts inverted, so the box stays empty (left > right) until the first ink pixel widens it.
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    bool empty() const { return left > right; }
};

// Bounds are inclusive and clamped to the image, so callers may pass ranges that reach past its
// edges.
InkBox InkIn(const QImage& img, int x1, int x2, int y1, int y2) {
    InkBox b;
    for (int y = std::max(y1, 0); y <= std::min(y2, img.height() - 1); ++y)
        for (int x = std::max(x1, 0); x <= std::min(x2, img.width() - 1); ++x)
            if (IsInk(img.pixel(x, y))) {
                b.left = std::min(b.left, x);
                b.right = std::max(b.right, x);
                b.top = std::min(b.top, y);
                b.bottom = std::max(b.bottom, y);
            }
    return b;
}

// A canvas that draws nothing and asks the drawing routines for the long way: tied to a
// recording canvas, the recording shows what the long way draws.
class LongWayMarker final : public Canvas {
  public:
    int Width() const override { return 1; }
    int Height() const override { return 1; }
    void SetPenColour(Colour) override {}
    void SetBrushColour(Colour) override {}
    void ClearBrush() override {}
    void MoveTo(Pixel, Pixel) override {}
    void LineTo(Pixel, Pixel) override {}
    void Rectangle(Pixel, Pixel, Pixel, Pixel) override {}
    void Polygon4(const PixelPoint (&)[4]) override {}
    void TextOut(Pixel, Pixel, std::string_view) override {}
    // The one answer the drawing routines read to choose their way of turning points.
    bool ComputesEveryPointExactly() const override { return true; }
    using Canvas::LineTo;
    using Canvas::MoveTo;
};

// A bitmap canvas seen through another: it says whether it shows only its pixels, so that the
// same bitmap is drawn with and without leaving out what lies outside it, and it counts lines.
class BitmapThrough final : public Canvas {
  public:
    BitmapThrough(QImageCanvas& bitmap, bool onlyPixels) : c_(bitmap), onlyPixels_(onlyPixels) {}
    int Width() const override { return c_.Width(); }
    int Height() const override { return c_.Height(); }
    void SetPenColour(Colour c) override { c_.SetPenColour(c); }
    void SetBrushColour(Colour c) override { c_.SetBrushColour(c); }
    void ClearBrush() override { c_.ClearBrush(); }
    void MoveTo(Pixel x, Pixel y) override { c_.MoveTo(x, y); }
    // Counts each LineTo before forwarding, so a test can tell whether a label drew anything on
    // this canvas.
    void LineTo(Pixel x, Pixel y) override {
        ++lines;
        c_.LineTo(x, y);
    }
    void Rectangle(Pixel x1, Pixel y1, Pixel x2, Pixel y2) override {
        c_.Rectangle(x1, y1, x2, y2);
    }
    void Polygon4(const PixelPoint (&pts)[4]) override { c_.Polygon4(pts); }
    void TextOut(Pixel x, Pixel y, std::string_view t) override { c_.TextOut(x, y, t); }
    PixelPoint PenPosition() const override { return c_.PenPosition(); }
    // true on the culling canvas, false on the one that must draw every label.
    bool ShowsOnlyItsPixels() const override { return onlyPixels_; }
    using Canvas::LineTo;
    using Canvas::MoveTo;

    // Running count of forwarded LineTo calls; tests read its difference across a call.
    long lines = 0;

  private:
    QImageCanvas& c_;
    bool onlyPixels_;
};

// Besides 32..126 and 176, these are the codes generatedGlyphCoverage expects filled.
// polishLetterComposed_data pairs each of them with a base letter.
const unsigned char kPolishCodes[] = {0xB9, 0xE6, 0xEA, 0xB3, 0xF1, 0xF3, 0x9C, 0x9F, 0xBF,
                                      0xA5, 0xC6, 0xCA, 0xA3, 0xD1, 0xD3, 0x8C, 0x8F, 0xAF};

} // namespace

class TestStrokeFont : public QObject {
    Q_OBJECT

  private:
    // The real font from VZ_FONT_FILE. The placement tests use TestTable instead, so their numbers
    // follow from one known stroke.
    GlyphTable font_{};

  private slots:
    void initTestCase();

    void decodesLittleEndianLayout();
    void loadTable_data();
    void loadTable();

    void strokePlacement_data();
    void strokePlacement();
    void textTurnsWithAngle_data();
    void textTurnsWithAngle();
    void penAdvance_data();
    void penAdvance();
    void originOutsidePaintBox_data();
    void originOutsidePaintBox();
    void drawsAtMost255Characters();
    void strokeCountOutsideFormat_data();
    void strokeCountOutsideFormat();
    void drawsOnlyLinesInCurrentPen();
    void pointAboveOriginWithNegativeFactor();
    void hostileNumbersStayDefined_data();
    void hostileNumbersStayDefined();
    void quickTurnAsTheLongWay_data();
    void quickTurnAsTheLongWay();
    void labelsOutsideTheBitmapLeaveNoTrace();

    void generatedFileLoads();
    void generatedGlyphCoverage();
    void generatedFontMetrics();
    void polishLetterComposed_data();
    void polishLetterComposed();
    void rendersPolishSampleOnImage();
};

void TestStrokeFont::initTestCase() {
    const FontLoadResult r = LoadGlyphTable(VZ_FONT_FILE, font_);
    QVERIFY2(r.ok(), r.message.c_str());
}

// The byte offsets set out the record: a 4-byte signed count at 0, a little-endian float advance
// at 4, then four arrays of 150 bytes, with startX from 8, startY from 158, endX from 308 and endY
// from 458. The record ends at byte 607.
void TestStrokeFont::decodesLittleEndianLayout() {
    unsigned char bytes[kGlyphRecordSize] = {};
    bytes[0] = 3;                                          // strokeCount 3
    const unsigned char adv[4] = {0x00, 0x00, 0x48, 0x41}; // 12.5f
    std::memcpy(bytes + 4, adv, 4);
    bytes[8] = 7;    // startX[0]
    bytes[157] = 17; // startX[149]
    bytes[158] = 9;  // startY[0]
    bytes[308] = 11; // endX[0]
    bytes[458] = 13; // endY[0]
    bytes[607] = 19; // endY[149]
    const GlyphRecord g = DecodeGlyphRecord(bytes);
    QCOMPARE(g.strokeCount, 3);
    QCOMPARE(g.advance, 12.5f);
    QCOMPARE(int(g.startX[0]), 7);
    QCOMPARE(int(g.startX[149]), 17);
    QCOMPARE(int(g.startY[0]), 9);
    QCOMPARE(int(g.endX[0]), 11);
    QCOMPARE(int(g.endY[0]), 13);
    QCOMPARE(int(g.endY[149]), 19);

    // Re-encoding must reproduce every byte, so the encoder writes each position the decoder
    // reads.
    unsigned char again[kGlyphRecordSize];
    EncodeGlyphRecord(g, again);
    QVERIFY(std::memcmp(bytes, again, kGlyphRecordSize) == 0);

    // Read little-endian as a signed 32-bit value, 0xFFFFFFFE is −2.
    bytes[0] = 0xFE; // strokeCount -2: a signed field
    bytes[1] = bytes[2] = bytes[3] = 0xFF;
    QCOMPARE(DecodeGlyphRecord(bytes).strokeCount, -2);
}

// Ok needs at least 256 full records, and anything beyond them is ignored. Fewer gives Short, with
// the full records still read.
void TestStrokeFont::loadTable_data() {
    QTest::addColumn<QString>("kind");      // file, folder, fifo, none
    QTest::addColumn<QByteArray>("folder"); // raw bytes of a subfolder holding the font, or none
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("extraBytes");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("expectedRead");

    const int ok = int(FontLoadStatus::Ok), shortFile = int(FontLoadStatus::Short);
    QTest::newRow("exactly 256 records") << "file" << QByteArray() << 256 << 0 << ok << 256;
    QTest::newRow("300 records: only the first 256 used")
        << "file" << QByteArray() << 300 << 0 << ok << 256;
    QTest::newRow("256 records and a partial one")
        << "file" << QByteArray() << 256 << 100 << ok << 256;
    // 304 extra bytes are half a record: ten full records are read and the tail is dropped.
    QTest::newRow("ten and a half records")
        << "file" << QByteArray() << 10 << 304 << shortFile << 10;
    QTest::newRow("255 records") << "file" << QByteArray() << 255 << 0 << shortFile << 255;
    QTest::newRow("empty file") << "file" << QByteArray() << 0 << 0 << shortFile << 0;
    // 607 bytes are one short of a record, so nothing is read.
    QTest::newRow("less than one record") << "file" << QByteArray() << 0 << 607 << shortFile << 0;
    QTest::newRow("missing file") << "none" << QByteArray() << 0 << 0
                                  << int(FontLoadStatus::Missing) << 0;
    QTest::newRow("folder at the path")
        << "folder" << QByteArray() << 0 << 0 << int(FontLoadStatus::Unreadable) << 0;
    // Opening a FIFO for reading blocks until a writer appears; the loader must answer Unreadable
    // without waiting.
    QTest::newRow("FIFO at the path: refused at once")
        << "fifo" << QByteArray() << 0 << 0 << int(FontLoadStatus::Unreadable) << 0;
    // "Projekt ł" written in ISO-8859-2: the byte 0xB3 is no UTF-8.
    QTest::newRow("folder name not UTF-8")
        << "file" << QByteArray("Projekt \xb3") << 256 << 0 << ok << 256;
    QTest::newRow("FIFO in a folder not UTF-8")
        << "fifo" << QByteArray("\xb3\xea") << 0 << 0 << int(FontLoadStatus::Unreadable) << 0;
}

void TestStrokeFont::loadTable() {
    QFETCH(QString, kind);
    QFETCH(QByteArray, folder);
    QFETCH(int, records);
    QFETCH(int, extraBytes);
    QFETCH(int, status);
    QFETCH(int, expectedRead);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The path as bytes: a folder name need not be valid UTF-8.
    std::string folderPath = QFile::encodeName(dir.path()).toStdString();
    if (!folder.isEmpty()) {
        folderPath += "/" + folder.toStdString();
        // mkdir takes the raw bytes, so the non-UTF-8 name reaches the filesystem unchanged.
        QCOMPARE(::mkdir(folderPath.c_str(), 0700), 0);
    }
    // Names that are no UTF-8 are removed byte for byte (a QString cannot hold them).
    struct RemoveTree {
        std::string path;
        ~RemoveTree() { std::filesystem::remove_all(path); }
    } removeTree{folderPath};
    const std::string path = folderPath + "/Romans.Lzs";
    if (kind == "file") {
        std::ofstream f(path, std::ios::binary);
        const QByteArray bytes = SyntheticFile(records, extraBytes);
        f.write(bytes.constData(), bytes.size());
        QVERIFY(f.good());
    } else if (kind == "folder") {
        QCOMPARE(::mkdir(path.c_str(), 0700), 0);
    } else if (kind == "fifo") {
        QCOMPARE(::mkfifo(path.c_str(), 0600), 0);
    }

    // A table left from earlier: entries the load does not fill must end up empty.
    GlyphTable table{};
    // A non-empty record everywhere, so any entry the loader leaves untouched would show up.
    table.fill(MakeGlyph({{1, 2, 3, 4}}, 9.0f));

    const FontLoadResult r = LoadGlyphTable(path, table);
    QCOMPARE(int(r.status), status);
    QCOMPARE(r.recordsRead, expectedRead);
    // The message is empty exactly when the load is ok. A failure names the path, found by a byte
    // search, so non-UTF-8 paths are covered too.
    QCOMPARE(r.message.empty(), r.ok());
    if (!r.ok()) QVERIFY2(r.message.find(path) != std::string::npos, r.message.c_str());
    // Records below expectedRead must equal SyntheticRecord(k) field for field, and every other
    // record must be empty. For "255 records", entry 255 must be cleared even though the table
    // held a glyph there.
    for (int k = 0; k < kGlyphCount; ++k) {
        const GlyphRecord expected = k < expectedRead ? SyntheticRecord(k) : GlyphRecord{};
        if (!(table[std::size_t(k)] == expected))
            QFAIL(qPrintable(QString("record %1 differs").arg(k)));
    }
}

void TestStrokeFont::strokePlacement_data() {
    QTest::addColumn<float>("sx");
    QTest::addColumn<float>("sy");
    QTest::addColumn<float>("x0");
    QTest::addColumn<float>("y0");
    QTest::addColumn<QList<qlonglong>>("expected"); // move x, y, line x, y

    // With factors 50 a unit is a pixel. The pen starts at 100 + 2 = 102 and the base at 200 − 1 =
    // 199, so (0, 0) lands on (102, 199) and (10, 20) on (112, 179).
    QTest::newRow("factors 50: units are pixels")
        << 50.0f << 50.0f << 100.0f << 200.0f << QList<qlonglong>{102, 199, 112, 179};
    // 25 along scales 10 units to 5 pixels (107), and 40 across scales 20 to 16 (199 − 16 = 183).
    QTest::newRow("factors 25 along, 40 across")
        << 25.0f << 40.0f << 100.0f << 200.0f << QList<qlonglong>{102, 199, 107, 183};
    // pen = trunc(-0.4) + 2 = 2 and base = trunc(-0.4) + 1 = 1, so the ends lie 1.8 and 21.8
    // above the origin; flooring would give pen 1, base 0 and rows 0 and -20.
    QTest::newRow("negative fractional origin truncates toward zero")
        << 50.0f << 50.0f << -0.4f << -0.4f << QList<qlonglong>{2, -1, 12, -21};
    QTest::newRow("fractional origin: pen and base truncated, turning about the origin")
        << 50.0f << 50.0f << 100.7f << 200.7f << QList<qlonglong>{102, 200, 112, 180};
}

void TestStrokeFont::strokePlacement() {
    QFETCH(float, sx);
    QFETCH(float, sy);
    QFETCH(float, x0);
    QFETCH(float, y0);
    QFETCH(QList<qlonglong>, expected);

    RecordingCanvas canvas;
    // TestTable's single stroke for "A", at angle 0 and a paint-box width of 781.
    DrawVectorText(canvas, TestTable(), 781, "A", sx, sy, x0, y0, 0.0f);
    const auto lines = Lines(canvas);
    QCOMPARE(lines.size(), std::size_t(1));
    QCOMPARE((QList<qlonglong>{lines[0].from.x, lines[0].from.y, lines[0].to.x, lines[0].to.y}),
             expected);
}

void TestStrokeFont::textTurnsWithAngle_data() {
    QTest::addColumn<float>("angle");
    // Where the stroke (0,0)->(10,20) at origin (100, 200), factors 50, belongs: the point
    // u along the text, w across it, goes to (x0 + u cos a - w sin a, y0 - u sin a - w cos a)
    // with (u, w) = (2, 1) and (12, 21).
    QTest::newRow("90: text runs upward, ordinates to the left") << 90.0f;
    QTest::newRow("180: text runs leftward, upside down") << 180.0f;
    QTest::newRow("270: text runs downward") << 270.0f;
    QTest::newRow("-90 equals 270") << -90.0f;
    QTest::newRow("45: up and to the right") << 45.0f;
    QTest::newRow("30") << 30.0f;
}

void TestStrokeFont::textTurnsWithAngle() {
    QFETCH(float, angle);
    RecordingCanvas canvas;
    DrawVectorText(canvas, TestTable(), 781, "A", 50.0f, 50.0f, 100.0f, 200.0f, angle);
    const auto lines = Lines(canvas);
    QCOMPARE(lines.size(), std::size_t(1));

    // 3.14159 in place of π moves a point by far less than the one-pixel tolerance.
    const double a = angle * 3.14159 / 180.0;
    auto check = [&](PixelPoint p, double u, double w) {
        const double ex = 100 + u * std::cos(a) - w * std::sin(a);
        const double ey = 200 - u * std::sin(a) - w * std::cos(a);
        // Truncation moves a pixel by less than one toward zero (a value a hair below a
        // whole number drops to the one below).
        QVERIFY2(std::abs(double(p.x) - ex) <= 1.0 && std::abs(double(p.y) - ey) <= 1.0,
                 qPrintable(
                     QString("(%1, %2) expected near (%3, %4)").arg(p.x).arg(p.y).arg(ex).arg(ey)));
    };
    // (2, 1) and (12, 21) are the stroke ends plus the pen offset of 2 along and 1 across from
    // strokePlacement.
    check(lines[0].from, 2, 1);
    check(lines[0].to, 12, 21);
}

void TestStrokeFont::penAdvance_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<float>("sx");
    QTest::addColumn<float>("advanceOfA");
    QTest::addColumn<qlonglong>("lastStartX"); // x of the start of the last drawn stroke
    QTest::addColumn<int>("strokes");

    // Each character advances trunc(sx · advance / 50) + trunc(sx / 50): here 20 + 1 = 21, so the
    // second A starts at 102 + 21 = 123.
    QTest::newRow("sx 50: width 20 plus gap 1") << "AA" << 50.0f << 20.0f << 123LL << 2;
    // 2.5 × 20 / 50 = 1, and 2.5 / 50 = 0.05 truncates to 0, so the second A starts at 103.
    QTest::newRow("sx 2.5: gap 0, width 20 advances 1 pixel")
        << "AA" << 2.5f << 20.0f << 103LL << 2;
    // 75 * 20.6 / 50 = 30.9 -> 30 and 75 / 50 = 1.5 -> 1: 31, where trunc(32.4) would be 32.
    QTest::newRow("width and gap truncated separately") << "AA" << 75.0f << 20.6f << 133LL << 2;
    // The space advances 25 + 1 = 26 pixels and draws nothing, so the one stroke starts at 128.
    QTest::newRow("space moves the pen without drawing") << " A" << 50.0f << 20.0f << 128LL << 1;
    // With sx 100 the gap is 2. Each empty B record has zero advance and moves the pen by the gap
    // alone: 102 + 2 + 2 = 106.
    QTest::newRow("unloaded glyph moves by the gap only") << "BBA" << 100.0f << 20.0f << 106LL << 1;
    // penAdvance gives C a NaN advance and D an infinite one; each then moves by the gap alone, so
    // A again starts at 106.
    QTest::newRow("non-finite advance counts as 0") << "CDA" << 100.0f << 20.0f << 106LL << 1;
    // The UTF-8 pair for Ł becomes code 0xA3, which penAdvance gives advance 20 and no strokes: A
    // starts at 123 and is the only stroke.
    QTest::newRow("a two-byte letter is one glyph")
        << QStringLiteral(u"ŁA") << 50.0f << 20.0f << 123LL << 1;
    // ж has no code, so it takes the '?' record, also advance 20 without strokes: A again starts
    // at 123.
    QTest::newRow("a character without a code draws the '?' glyph")
        << QStringLiteral(u"жA") << 50.0f << 20.0f << 123LL << 1;
}

void TestStrokeFont::penAdvance() {
    QFETCH(QString, text);
    QFETCH(float, sx);
    QFETCH(float, advanceOfA);
    QFETCH(qlonglong, lastStartX);
    QFETCH(int, strokes);

    GlyphTable table = TestTable();
    table['A'].advance = advanceOfA;
    table['C'].advance = std::numeric_limits<float>::quiet_NaN();
    table['D'].advance = std::numeric_limits<float>::infinity();
    table['?'] = MakeGlyph({}, 20.0f);
    table[0xA3] = MakeGlyph({}, 20.0f); // Ł

    RecordingCanvas canvas;
    // toStdString gives UTF-8, so the two-byte rows exercise DrawVectorText's decoding of
    // multibyte characters.
    DrawVectorText(canvas, table, 781, text.toStdString(), sx, 50.0f, 100.0f, 200.0f, 0.0f);
    const auto lines = Lines(canvas);
    QCOMPARE(int(lines.size()), strokes);
    QCOMPARE(qlonglong(lines.back().from.x), lastStartX);
}

void TestStrokeFont::originOutsidePaintBox_data() {
    QTest::addColumn<float>("x0");
    QTest::addColumn<int>("strokes");
    // Nothing is drawn when x0 is −1 or less, width or more, or NaN. Any x0 from −0.99 to width −
    // 1 draws all three strokes, even where they run past the right edge.
    const int width = 300;
    QTest::newRow("x0 = -1: nothing, though the text would reach into view") << -1.0f << 0;
    QTest::newRow("x0 = width: nothing") << float(width) << 0;
    QTest::newRow("x0 far to the left: nothing") << -1e30f << 0;
    QTest::newRow("x0 NaN: nothing") << std::numeric_limits<float>::quiet_NaN() << 0;
    QTest::newRow("x0 just right of -1 draws everything") << -0.99f << 3;
    QTest::newRow("x0 = width - 1 draws beyond the paint box") << float(width - 1) << 3;
}

void TestStrokeFont::originOutsidePaintBox() {
    QFETCH(float, x0);
    QFETCH(int, strokes);
    RecordingCanvas canvas(300, 200);
    DrawVectorText(canvas, TestTable(), 300, "AAA", 50.0f, 50.0f, x0, 100.0f, 0.0f);
    QCOMPARE(int(Lines(canvas).size()), strokes);
    // Each drawn stroke is exactly one move and one line; nothing else is issued.
    QCOMPARE(canvas.Ops().size(), std::size_t(2 * strokes));
}

void TestStrokeFont::drawsAtMost255Characters() {
    RecordingCanvas canvas;
    // At 2.5 each A advances 1 pixel, so all 256 would fit within 781, yet only the first 255 are
    // drawn.
    DrawVectorText(canvas, TestTable(), 781, std::string(256, 'A'), 2.5f, 2.5f, 10.0f, 100.0f,
                   0.0f);
    QCOMPARE(Lines(canvas).size(), std::size_t(255));
}

void TestStrokeFont::strokeCountOutsideFormat_data() {
    QTest::addColumn<int>("strokeCount");
    QTest::addColumn<int>("drawn");
    // The count a record gives is clamped to 0..150 before any stroke is read.
    QTest::newRow("150 strokes, the most a record holds") << 150 << 150;
    QTest::newRow("151 clamped to 150") << 151 << 150;
    QTest::newRow("a huge count clamped to 150") << std::numeric_limits<int>::max() << 150;
    QTest::newRow("0 draws nothing") << 0 << 0;
    QTest::newRow("negative draws nothing") << -5 << 0;
    QTest::newRow("most negative draws nothing") << std::numeric_limits<int>::min() << 0;
}

void TestStrokeFont::strokeCountOutsideFormat() {
    QFETCH(int, strokeCount);
    QFETCH(int, drawn);

    GlyphTable table{};
    // Stroke k runs from (k, 0) to (k, 10), so the number of lines drawn shows how many entries
    // were read.
    for (std::size_t k = 0; k < kMaxGlyphStrokes; ++k) {
        table['A'].startX[k] = table['A'].endX[k] = static_cast<std::uint8_t>(k);
        table['A'].endY[k] = 10;
    }
    table['A'].strokeCount = strokeCount;
    table['A'].advance = 20.0f;

    RecordingCanvas canvas;
    DrawVectorText(canvas, table, 781, "AA", 50.0f, 50.0f, 100.0f, 200.0f, 0.0f);
    const auto lines = Lines(canvas);
    // Two A's give twice the clamped count.
    QCOMPARE(int(lines.size()), 2 * drawn);
}

void TestStrokeFont::drawsOnlyLinesInCurrentPen() {
    RecordingCanvas canvas;
    canvas.SetPenColour(kAxisColour);
    // Clear empties the log after the colour is set, so the checks see only the text's operations:
    // moves and lines drawn in the caller's pen, which is left unchanged.
    canvas.Clear();
    DrawVectorText(canvas, font_, 781, "Pik=12,50 ŁÓDŹ", 10.0f, 16.0f, 50.0f, 100.0f, 30.0f);
    QVERIFY(!canvas.Ops().empty());
    for (const CanvasOp& op : canvas.Ops())
        QVERIFY(op.kind == CanvasOp::Kind::MoveTo || op.kind == CanvasOp::Kind::LineTo);
    for (const Segment& s : canvas.Segments())
        QCOMPARE(s.colour, kAxisColour);
    QCOMPARE(canvas.PenColour(), kAxisColour);
}

void TestStrokeFont::pointAboveOriginWithNegativeFactor() {
    // With sx = -50 the abscissa 2 lands exactly on the origin's column (dx = 0): the
    // points there turn like those beside them, so at angle 0 they stay where they are.
    GlyphTable table{};
    table['A'] = MakeGlyph({{2, 0, 2, 20}}, 20.0f);
    RecordingCanvas canvas;
    DrawVectorText(canvas, table, 781, "A", -50.0f, 50.0f, 100.0f, 200.0f, 0.0f);
    // At angle 0 with sx = −50, both ends sit on column 100, and the rows keep the usual
    // placement: 200 − 1 and 199 − 20.
    QCOMPARE(canvas.Log(), (std::vector<std::string>{"move 100 199", "line 100 179"}));
}

void TestStrokeFont::hostileNumbersStayDefined_data() {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const float big = std::numeric_limits<float>::max();
    QTest::addColumn<float>("sx");
    QTest::addColumn<float>("sy");
    QTest::addColumn<float>("y0");
    QTest::addColumn<float>("angle");
    // Rows without NaN allow each coordinate to be either kNoPixel or within ±kPixelLimit.
    QTest::addColumn<bool>("allNaN"); // every point comes out as "no pixel"

    QTest::newRow("sx NaN") << nan << 50.0f << 200.0f << 0.0f << true;
    QTest::newRow("sy NaN") << 50.0f << nan << 200.0f << 0.0f << true;
    QTest::newRow("y0 NaN") << 50.0f << 50.0f << nan << 0.0f << true;
    QTest::newRow("angle NaN") << 50.0f << 50.0f << 200.0f << nan << true;
    QTest::newRow("sx infinite") << inf << 50.0f << 200.0f << 0.0f << false;
    QTest::newRow("factors at the float maximum") << big << big << 200.0f << 0.0f << false;
    QTest::newRow("factors at minus the float maximum") << -big << -big << 200.0f << 0.0f << false;
    QTest::newRow("y0 huge") << 50.0f << 50.0f << 1e30f << 0.0f << false;
    QTest::newRow("y0 minus infinity") << 50.0f << 50.0f << -inf << 0.0f << false;
}

void TestStrokeFont::hostileNumbersStayDefined() {
    QFETCH(float, sx);
    QFETCH(float, sy);
    QFETCH(float, y0);
    QFETCH(float, angle);
    QFETCH(bool, allNaN);

    RecordingCanvas canvas;
    DrawVectorText(canvas, font_, 781, "ŁUK Pik=12,50", sx, sy, 100.0f, y0, angle);
    // The text still issues operations when every point is undefined, so the loop below has
    // entries to check.
    QVERIFY(!canvas.Ops().empty());
    for (const CanvasOp& op : canvas.Ops()) {
        // A LineTo reports its end in x2, y2; a move reports its point in x, y.
        const Pixel x = op.kind == CanvasOp::Kind::LineTo ? op.x2 : op.x;
        const Pixel y = op.kind == CanvasOp::Kind::LineTo ? op.y2 : op.y;
        if (allNaN) {
            QCOMPARE(x, kNoPixel);
            QCOMPARE(y, kNoPixel);
        } else {
            QVERIFY(x == kNoPixel || std::abs(x) <= kPixelLimit);
            QVERIFY(y == kNoPixel || std::abs(y) <= kPixelLimit);
        }
    }
}

void TestStrokeFont::quickTurnAsTheLongWay_data() {
    QTest::addColumn<float>("scale");    // the view's metres per 1000 pixels: the label size
    QTest::addColumn<float>("fraction"); // of the origin's pixel (callers pass whole pixels)
    // Four scales by two fractions make eight rows, each drawing 600 labels.
    for (float scale : {5.0f, 60.0f, 500.0f, 5000.0f}) {
        for (float fraction : {0.0f, 0.37f}) {
            QTest::addRow("scale %g, origin +%g", double(scale), double(fraction))
                << scale << fraction;
        }
    }
}

void TestStrokeFont::quickTurnAsTheLongWay() {
    // Labels as the report writes them (factors 25/scale × 50 along, × 80 across), at many
    // origins and angles: each stroke point turned the quick way lands on the pixel the long
    // way gives it, also where the turned value lies a hair from a whole number. A label that
    // falls within one pixel is that pixel's one stroke: it paints the same set of strokes.
    QFETCH(float, scale);
    QFETCH(float, fraction);
    // sx = 1250/scale and sy = 2000/scale: 250 and 400 at scale 5, down to 0.25 and 0.4 at scale
    // 5000.
    const float sx = float(25.0L / scale * 50), sy = float(25.0L / scale * 80);
    const char* texts[] = {"X=5800123,45", "Pik=1234,56", "y1 = 6500000,00", "ŁÓDŹ ąęśćżń"};
    RecordingCanvas quick(2000, 2000), exact(2000, 2000);
    LongWayMarker marker;
    // Draws reach the exact recording through the tee, tied to the marker that asks for the long
    // way, so exact holds the long way's strokes.
    TeeCanvas longWay(exact, marker);
    // Sorted and de-duplicated, so the two ways may order or repeat strokes differently and still
    // compare equal.
    const auto strokes = [](const RecordingCanvas& canvas) {
        std::vector<std::array<Pixel, 4>> set;
        for (const Segment& s : canvas.Segments())
            set.push_back({s.a.x, s.a.y, s.b.x, s.b.y});
        std::sort(set.begin(), set.end());
        set.erase(std::unique(set.begin(), set.end()), set.end());
        return set;
    };
    std::size_t ops = 0;
    for (int k = 0; k < 600; ++k) {
        // The angle steps about 2.099 degrees from −360 and reaches about 897 at k = 599. Origins
        // cycle with steps 97 and 61 through x 37..1936 and y 11..1960.
        const float angle = -360.0f + 1.2345f * float(k) * 1.7f;
        const float x0 = float(37 + (k * 97) % 1900) + fraction;
        const float y0 = float(11 + (k * 61) % 1950) + fraction;
        const char* text = texts[k % 4];
        quick.Clear();
        exact.Clear();
        DrawVectorText(quick, font_, 2000, text, sx, sy, x0, y0, angle);
        DrawVectorText(longWay, font_, 2000, text, sx, sy, x0, y0, angle);
        QVERIFY2(strokes(quick) == strokes(exact), qPrintable(QString("label %1").arg(k)));
        // The pen must end on the same pixel both ways, since later drawing continues from it.
        QVERIFY(quick.PenPosition().x == exact.PenPosition().x &&
                quick.PenPosition().y == exact.PenPosition().y);
        ops += exact.Ops().size();
    }
    // Guards against runs where almost nothing was drawn and the equalities held trivially.
    QVERIFY(ops > 10000);
}

void TestStrokeFont::labelsOutsideTheBitmapLeaveNoTrace() {
    // Labels of every size and angle placed in and around a bitmap, just past each edge
    // included: the bitmap is the same pixel for pixel, and the pen ends where it did, whether
    // or not the labels wholly outside it are drawn. Many are left out.
    const int width = 300, height = 200;
    QImageCanvas leftOut(width, height), drawn(width, height);
    // culling says it shows only its pixels, so DrawVectorText may leave out labels wholly
    // outside; every says it does not, so every label is drawn on it.
    BitmapThrough culling(leftOut, true), every(drawn, false);
    long labelsLeftOut = 0;
    // Origins on, next to and beyond each edge, whole pixels and between them; labels square
    // to the bitmap and at other angles.
    const float xs[] = {-0.63f, 0, 1, 2, 3, 150, 296, 297, 298, 299, 299.37f};
    const float ys[] = {-60, -20, -3, -1, -0.63f, 0, 1, 100, 197, 198, 199, 200.37f, 201, 203, 260};
    int k = 0;
    for (const float angle : {0.0f, 90.0f, 180.0f, 270.0f, 33.3f, -123.4f, 301.7f}) {
        for (const float size : {0.7f, 2.5f, 9.0f, 40.0f}) {
            for (const float x0 : xs) {
                for (const float y0 : ys) {
                    // k is incremented before use, so the three texts cycle starting with the
                    // second.
                    const char* text = std::array{"KŁK2", "X=5800123,45", "i=-2,0%"}[++k % 3];
                    for (BitmapThrough* c : {&culling, &every}) {
                        // Multiplying k by 2654435761 and keeping 24 bits spreads colours across
                        // labels, so a label drawn in only one bitmap shows as different pixels.
                        c->SetPenColour(static_cast<Colour>(k * 2654435761u & 0xFFFFFF));
                        // Both pens start at (0, 0), so the position check below sees only this
                        // label's effect.
                        c->MoveTo(0, 0);
                    }
                    const long before = culling.lines, everyBefore = every.lines;
                    DrawVectorText(culling, font_, width, text, size, size * 1.6f, x0, y0, angle);
                    DrawVectorText(every, font_, width, text, size, size * 1.6f, x0, y0, angle);
                    // A label counts as left out when culling drew no line while every drew at
                    // least one.
                    labelsLeftOut += culling.lines == before && every.lines > everyBefore;
                    QVERIFY2(culling.PenPosition().x == every.PenPosition().x &&
                                 culling.PenPosition().y == every.PenPosition().y,
                             qPrintable(QString("label %1").arg(k)));
                }
            }
            // Compared once per angle and size, after all origins; equal bitmaps mean nothing left
            // out had a pixel inside.
            QVERIFY2(leftOut.Image() == drawn.Image(),
                     qPrintable(QString("angle %1, size %2").arg(angle).arg(size)));
        }
    }
    // More than 300 left out shows the leaving-out path actually ran.
    QVERIFY2(labelsLeftOut > 300, qPrintable(QString::number(labelsLeftOut)));
}

void TestStrokeFont::generatedFileLoads() {
    // 155648 bytes are 256 records of the 608 bytes laid out in decodesLittleEndianLayout.
    QCOMPARE(QFileInfo(VZ_FONT_FILE).size(), qint64(155648));
    GlyphTable table{};
    const FontLoadResult r = LoadGlyphTable(VZ_FONT_FILE, table);
    QVERIFY(r.ok());
    QCOMPARE(r.recordsRead, 256);
}

void TestStrokeFont::generatedGlyphCoverage() {
    // Codes 32..126, every code in kPolishCodes, and 176 must be filled; every other code must be
    // an empty record.
    std::vector<bool> expected(256, false);
    for (int c = 32; c <= 126; ++c)
        expected[std::size_t(c)] = true;
    for (unsigned char c : kPolishCodes)
        expected[c] = true;
    expected[176] = true; // degree sign

    for (int c = 0; c < 256; ++c) {
        const GlyphRecord& g = font_[std::size_t(c)];
        const QByteArray where = "code " + QByteArray::number(c);
        if (!expected[std::size_t(c)]) {
            QVERIFY2(g == GlyphRecord{}, where.constData());
            continue;
        }
        // A filled record has a positive, finite advance and no more strokes than a record holds.
        QVERIFY2(g.advance > 0 && std::isfinite(g.advance), where.constData());
        QVERIFY2(g.strokeCount <= kMaxGlyphStrokes, where.constData());
        // The space has no strokes; every other filled glyph has at least one.
        if (c == ' ')
            QCOMPARE(g.strokeCount, 0);
        else
            QVERIFY2(g.strokeCount > 0, where.constData());
        for (int k = 0; k < g.strokeCount; ++k) {
            const auto s = std::size_t(k);
            // No stroke may start and end on the same point.
            QVERIFY2(g.startX[s] != g.endX[s] || g.startY[s] != g.endY[s], where.constData());
        }
    }
}

void TestStrokeFont::generatedFontMetrics() {
    // Lowest and highest ordinate over a glyph's strokes; a glyph without strokes gives (255, 0).
    auto yRange = [&](unsigned char c) {
        const GlyphRecord& g = font_[c];
        int lo = 255, hi = 0;
        for (int k = 0; k < g.strokeCount; ++k) {
            const auto s = std::size_t(k);
            lo = std::min({lo, int(g.startY[s]), int(g.endY[s])});
            hi = std::max({hi, int(g.startY[s]), int(g.endY[s])});
        }
        return std::pair{lo, hi};
    };
    // Capitals about 50 units tall, standing on a common baseline above the descenders.
    const auto [hLo, hHi] = yRange('H');
    // H spans 48 to 52 units, and its lowest ordinate serves as the baseline.
    QVERIFY2(hHi - hLo >= 48 && hHi - hLo <= 52, qPrintable(QString::number(hHi - hLo)));
    // E, x and 1 stand on the same baseline as H.
    QCOMPARE(yRange('E').first, hLo);
    QCOMPARE(yRange('x').first, hLo);
    QCOMPARE(yRange('1').first, hLo);
    // Ordinate 0 is the lowest descender.
    QCOMPARE(yRange('g').first, 0);
    QCOMPARE(yRange('p').first, 0);
    // Across every glyph with strokes, the lowest ordinate is exactly 0.
    int lowest = 255;
    for (int c = 0; c < 256; ++c)
        if (font_[std::size_t(c)].strokeCount > 0)
            lowest = std::min(lowest, yRange(std::uint8_t(c)).first);
    QCOMPARE(lowest, 0);
    // x-height between baseline and cap line, 'W' wider than 'i'.
    const int xTop = yRange('x').second;
    // The top of x lies more than 20 units above the baseline and more than 10 below H's top.
    QVERIFY(xTop > hLo + 20 && xTop < hHi - 10);
    QVERIFY(font_['W'].advance > 2 * font_['i'].advance);
}

void TestStrokeFont::polishLetterComposed_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("base");
    // "above" covers acutes and dots, "below" the ogonek, and "across" the bar of ł and Ł.
    QTest::addColumn<QString>("mark"); // above, below, across

    struct Row {
        const char* name;
        int code;
        char base;
        const char* mark;
    };
    const Row rows[] = {
        {"ą from a", 0xB9, 'a', "below"},  {"ć from c", 0xE6, 'c', "above"},
        {"ę from e", 0xEA, 'e', "below"},  {"ł from l", 0xB3, 'l', "across"},
        {"ń from n", 0xF1, 'n', "above"},  {"ó from o", 0xF3, 'o', "above"},
        {"ś from s", 0x9C, 's', "above"},  {"ź from z", 0x9F, 'z', "above"},
        {"ż from z", 0xBF, 'z', "above"},  {"Ą from A", 0xA5, 'A', "below"},
        {"Ć from C", 0xC6, 'C', "above"},  {"Ę from E", 0xCA, 'E', "below"},
        {"Ł from L", 0xA3, 'L', "across"}, {"Ń from N", 0xD1, 'N', "above"},
        {"Ó from O", 0xD3, 'O', "above"},  {"Ś from S", 0x8C, 'S', "above"},
        {"Ź from Z", 0x8F, 'Z', "above"},  {"Ż from Z", 0xAF, 'Z', "above"},
    };
    for (const Row& r : rows)
        QTest::newRow(r.name) << r.code << int(r.base) << QString(r.mark);
}

void TestStrokeFont::polishLetterComposed() {
    QFETCH(int, code);
    QFETCH(int, base);
    QFETCH(QString, mark);

    const GlyphRecord& g = font_[std::size_t(code)];
    const GlyphRecord& b = font_[std::size_t(base)];
    // A composed letter must differ from its base, have more strokes than it and advance by
    // exactly as much.
    QVERIFY(!(g == b));
    QVERIFY(g.strokeCount > b.strokeCount);
    QCOMPARE(g.advance, b.advance);
    // The base letter unchanged, then the diacritic.
    for (int k = 0; k < b.strokeCount; ++k) {
        const auto s = std::size_t(k);
        QVERIFY(g.startX[s] == b.startX[s] && g.startY[s] == b.startY[s] &&
                g.endX[s] == b.endX[s] && g.endY[s] == b.endY[s]);
    }
    // Bounding box of the base letter's strokes.
    int baseLoY = 255, baseHiY = 0, baseLoX = 255, baseHiX = 0;
    for (int k = 0; k < b.strokeCount; ++k) {
        const auto s = std::size_t(k);
        baseLoY = std::min({baseLoY, int(b.startY[s]), int(b.endY[s])});
        baseHiY = std::max({baseHiY, int(b.startY[s]), int(b.endY[s])});
        baseLoX = std::min({baseLoX, int(b.startX[s]), int(b.endX[s])});
        baseHiX = std::max({baseHiX, int(b.startX[s]), int(b.endX[s])});
    }
    // Bounding box of the added strokes only, those after the base's count.
    int loY = 255, hiY = 0, loX = 255, hiX = 0;
    for (int k = b.strokeCount; k < g.strokeCount; ++k) {
        const auto s = std::size_t(k);
        loY = std::min({loY, int(g.startY[s]), int(g.endY[s])});
        hiY = std::max({hiY, int(g.startY[s]), int(g.endY[s])});
        loX = std::min({loX, int(g.startX[s]), int(g.endX[s])});
        hiX = std::max({hiX, int(g.startX[s]), int(g.endX[s])});
    }
    if (mark == "above") {
        QVERIFY2(loY > baseHiY, "the acute or dot starts above the letter");
        // Horizontally the mark stays between the base's left edge and 6 units past its right
        // edge.
        QVERIFY(loX >= baseLoX && hiX <= baseHiX + 6);
    } else if (mark == "below") {
        // The mark lies wholly at or below the base's lowest ordinate and reaches right of its
        // middle.
        QVERIFY2(loY < baseLoY && hiY <= baseLoY, "the ogonek hangs below the baseline");
        QVERIFY2(hiX > (baseLoX + baseHiX) / 2, "the ogonek sits on the right half");
    } else {
        // The stroke crosses the stem (the leftmost vertical of l and L) inside its height.
        int stemX = -1;
        for (int k = 0; k < b.strokeCount; ++k)
            if (b.startX[std::size_t(k)] == b.endX[std::size_t(k)]) {
                stemX = b.startX[std::size_t(k)];
                break;
            }
        QVERIFY(stemX >= 0);
        QVERIFY(loX < stemX && hiX > stemX);
        QVERIFY(loY > baseLoY && hiY < baseHiY);
    }
}

void TestStrokeFont::rendersPolishSampleOnImage() {
    const QString text = QStringLiteral(u"ŁUK Pik=12,50");
    const float factor = 40.0f; // capitals 40 pixels tall
    const int x0 = 20, y0 = 90;

    QImageCanvas canvas(600, 120);
    canvas.SetPenColour(kBlack);
    DrawVectorText(canvas, font_, 600, text.toStdString(), factor, factor, float(x0), float(y0),
                   0.0f);
    const QImage image = canvas.Image().copy();
    image.save(QString(VZ_TEST_BINARY_DIR) + "/actual_stroke_font_sample.png");

    // Pixels per font unit and the rows of the lowest descender, baseline and cap line.
    const double unit = factor / 50.0;
    // The same placement as strokePlacement: the base row is y0 − 1, and each ordinate goes up 0.8
    // pixels.
    auto rowOf = [&](int ordinate) { return y0 - 1 - ordinate * unit; };
    // The baseline ordinate is H's lowest ordinate, as in generatedFontMetrics.
    const int baselineOrdinate = [&] {
        int lo = 255;
        const GlyphRecord& h = font_['H'];
        for (int k = 0; k < h.strokeCount; ++k)
            lo = std::min({lo, int(h.startY[std::size_t(k)]), int(h.endY[std::size_t(k)])});
        return lo;
    }();
    // The cap line lies 50 units, or 40 pixels, above the baseline.
    const double baseline = rowOf(baselineOrdinate), capLine = rowOf(baselineOrdinate + 50);

    // Walk the characters: each has its cell from its pen position.
    const std::vector<unsigned char> codes = {0xA3, 'U', 'K', ' ', 'P', 'i', 'k',
                                              '=',  '1', '2', ',', '5', '0'};
    // Cells follow penAdvance's rule: the pen starts at x0 + 2 and moves trunc(0.8 · advance) +
    // trunc(0.8) per character, so the gap is 0 at this factor.
    int pen = x0 + 2;
    std::vector<int> cellStart;
    for (unsigned char c : codes) {
        cellStart.push_back(pen);
        pen += int(factor * font_[c].advance / 50) + int(factor / 50);
    }
    cellStart.push_back(pen);

    // All ink lies within the text's cells and between the lowest descender and the tallest glyph.
    const InkBox all = InkIn(image, 0, image.width() - 1, 0, image.height() - 1);
    QVERIFY(!all.empty());
    QVERIFY(all.left >= cellStart.front() && all.right <= cellStart.back());
    // All ink lies at or above row y0 − 1 (ordinate 0) and no higher than ordinate 80.
    QVERIFY(all.bottom <= y0 - 1 && all.top >= rowOf(80));

    for (std::size_t i = 0; i < codes.size(); ++i) {
        const InkBox cell = InkIn(image, cellStart[i], cellStart[i + 1] - 1, 0, image.height() - 1);
        const QByteArray where = "character " + QByteArray::number(int(i));
        if (codes[i] == ' ') {
            QVERIFY2(cell.empty(), where.constData());
            continue;
        }
        QVERIFY2(!cell.empty(), where.constData());
        // The comma reaches more than 2 pixels below the baseline, '=' is not checked, and every
        // other character's lowest ink lies within 1.5 pixels of the baseline.
        if (codes[i] == ',') {
            QVERIFY2(cell.bottom > baseline + 2, "the comma reaches below the baseline");
        } else if (codes[i] != '=') {
            QVERIFY2(std::abs(cell.bottom - baseline) <= 1.5,
                     where.constData()); // stands on the baseline
        }
        // The top ink of each capital lies within 1.5 pixels of the cap line.
        if (codes[i] >= 'A' && codes[i] <= 'Z')
            QVERIFY2(std::abs(cell.top - capLine) <= 1.5, where.constData());
    }

    // Ł: the stem is a vertical line from the cap line to the baseline, crossed by a bar
    // that reaches left of it halfway up.
    const GlyphRecord& l = font_[0xA3];
    int stem = -1;
    for (int k = 0; k < l.strokeCount && stem < 0; ++k)
        if (l.startX[std::size_t(k)] == l.endX[std::size_t(k)]) stem = l.startX[std::size_t(k)];
    QVERIFY(stem >= 0);
    // The stem's column is the cell start plus the stem ordinate times 0.8, truncated.
    const int stemX = cellStart[0] + int(stem * unit);
    // Every row from 2 pixels below the cap line to 2 above the baseline must have ink within one
    // pixel of the stem column.
    for (double y = capLine + 2; y < baseline - 2; y += 1.0) {
        const InkBox near = InkIn(image, stemX - 1, stemX + 1, int(y), int(y));
        QVERIFY2(!near.empty(), qPrintable(QString("stem of Ł missing at row %1").arg(y)));
    }
    // The bar needs ink more than 2 pixels left of the stem, more than 8 pixels below the cap line
    // and more than 4 above the baseline.
    const InkBox bar = InkIn(image, cellStart[0], stemX - 3, int(capLine + 3), int(baseline - 3));
    QVERIFY2(!bar.empty(), "the bar of Ł reaches left of the stem");
    QVERIFY(bar.top > capLine + 8 && bar.bottom < baseline - 4);

    // '=': two horizontal bars with a gap between them.
    const int eqMid = (cellStart[7] + cellStart[8]) / 2;
    int runs = 0;
    bool inInk = false;
    for (int y = 0; y < image.height(); ++y) {
        const bool ink = IsInk(image.pixel(eqMid, y));
        if (ink && !inInk) ++runs;
        inInk = ink;
    }
    QCOMPARE(runs, 2);

    // Turned by 90 degrees the same text runs upward: its ink box is the first one turned.
    QImageCanvas turned(200, 640);
    turned.SetPenColour(kBlack);
    DrawVectorText(turned, font_, 200, text.toStdString(), factor, factor, 150.0f, 620.0f, 90.0f);
    const QImage up = turned.Image().copy();
    up.save(QString(VZ_TEST_BINARY_DIR) + "/actual_stroke_font_sample_90.png");
    const InkBox t = InkIn(up, 0, up.width() - 1, 0, up.height() - 1);
    QVERIFY(!t.empty());
    // The turned box's height matches the first box's width within 2 pixels, and its width matches
    // the first box's height.
    QVERIFY(std::abs((t.bottom - t.top) - (all.right - all.left)) <= 2);
    QVERIFY(std::abs((t.right - t.left) - (all.bottom - all.top)) <= 2);
    // The gap from the origin to the first ink along the text, the 2-pixel pen offset, carries
    // over to the turned text.
    QVERIFY(std::abs((620 - t.bottom) - (all.left - x0)) <= 2);  // starts 2 pixels along
    QVERIFY(std::abs((150 - t.right) - (y0 - all.bottom)) <= 2); // descenders toward the right
}

QTEST_GUILESS_MAIN(TestStrokeFont)
#include "test_stroke_font.moc"
