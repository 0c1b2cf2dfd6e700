// A small writer of DXF R12 (AC1009) drawings: layers, lines, arcs, circles, 2D polylines, texts.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vz::dxf {

// A point of the drawing in metres: x the easting, y the northing.
struct Point {
    double x = 0;
    double y = 0;
};

// Where a text's insertion point sits on the text: horizontally and against its lines.
enum class HAlign { Left = 0, Centre = 1, Right = 2 };
enum class VAlign { Baseline = 0, Bottom = 1, Middle = 2, Top = 3 };

// Formats a number as DXF writes it: fixed notation with a point, the shortest digits that
// read back as the same double, never an exponent, whatever the locale. For finite values: the
// writer leaves out an entity with any other.
std::string FormatNumber(double value);

// Turns a name into a valid R12 layer name: upper-case ASCII letters, digits, '$', '-' and
// '_', at most 31 characters; every other character becomes '_'. An empty name becomes "0".
std::string LayerName(std::string_view name);

// Collects the layers and entities of one drawing and writes the whole file. Texts are
// taken in UTF-8 and written in Windows-1250 ($DWGCODEPAGE ANSI_1250). An entity with a
// coordinate, radius, height or angle that is not finite is not written; skipped() counts them.
class Writer {
  public:
    // Declares a layer with its CAD colour number (1..255); declaring a name again changes
    // its colour. Entities on an undeclared layer declare it with colour 7.
    void AddLayer(std::string_view name, int colour);

    void Line(std::string_view layer, Point a, Point b);
    // The arc runs counter-clockwise from startDeg to endDeg, degrees from east.
    void Arc(std::string_view layer, Point centre, double radius, double startDeg, double endDeg);
    void Circle(std::string_view layer, Point centre, double radius);
    // An open 2D polyline through the points (at least two).
    void Polyline(std::string_view layer, const std::vector<Point>& points);
    // A single-line text; rotation in degrees counter-clockwise from east.
    void Text(std::string_view layer, Point at, double height, double rotationDeg,
              std::string_view utf8, HAlign h = HAlign::Left, VAlign v = VAlign::Baseline);

    int skipped() const { return skipped_; }

    // Entities beyond `bytes` of entity text are no longer kept, only counted: a drawing too
    // large to be written never fills the memory. Size() tells how large the whole file would
    // be, Oversized() whether entities were left out for the limit.
    void SetSizeLimit(std::size_t bytes) { limit_ = bytes; }
    double Size() const;
    bool Oversized() const { return dropped_ > 0; }

    // The complete file: header with the drawing's extents, tables, entities, end of file.
    std::string Document() const;

  private:
    struct LayerEntry {
        std::string name;
        int colour = 7;
    };
    const std::string& UseLayer(std::string_view name);
    // Ends an entity whose text began at `mark` of entities_: kept within the limit, else
    // counted and taken back.
    void Keep(std::size_t mark);
    void Extend(Point p);
    void Extend(Point centre, double radius, double startDeg, double endDeg);

    std::vector<LayerEntry> layers_;
    std::string entities_;
    double minX_ = 0, minY_ = 0, maxX_ = 0, maxY_ = 0;
    bool hasExtents_ = false;
    int skipped_ = 0;
    std::size_t limit_ = static_cast<std::size_t>(-1);
    double dropped_ = 0; // bytes of the entities left out for the limit
};

} // namespace vz::dxf
