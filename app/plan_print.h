// The plan on paper at a true scale: the page with its title block, PDF, printing and PNG.
#pragma once

#include <QDate>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <optional>
#include <vector>

#include "design/computed_design.h"
#include "render/stroke_font.h"
#include "render/view_transform.h"

class QIODevice;
class QPaintDevice;
class QPainter;
class QPrinter;
class QWidget;

namespace vz {

// The scales a plan is printed at (the denominators of 1:n), largest scale first.
inline constexpr int kPrintScales[] = {250, 500, 1000, 2000, 5000, 10000};

// The papers a plan is printed on, smallest first, with their names.
struct PaperChoice {
    QPageSize::PageSizeId id;
    const char* name;
};
inline constexpr PaperChoice kPrintPapers[] = {{QPageSize::A4, "A4"},
                                               {QPageSize::A3, "A3"},
                                               {QPageSize::A2, "A2"},
                                               {QPageSize::A1, "A1"},
                                               {QPageSize::A0, "A0"}};
QString PaperName(QPageSize::PageSizeId paper);
// The listed scales and papers as a user reads them: "1:250, 1:500, …", "A4, A3, …".
QString ScaleChoicesText();
QString PaperChoicesText();

struct PrintOptions {
    int scale = 500; // denominator of 1:n
    QPageSize::PageSizeId paper = QPageSize::A4;
    QPageLayout::Orientation orientation = QPageLayout::Landscape;
    bool series = false;   // a series of sheets along the route rather than one sheet
    double overlapMm = 20; // the strip neighbouring sheets of a series share, mm on paper
};

// One sheet: the computed design, centred on `centre` (plan point in the design's local frame,
// the view's centre), with the texts of the title block.
struct PlanSheet {
    const ComputedDesign& design;
    PlanPoint centre;
    QString fileName; // the design file's name, empty for a design not yet saved
    QDate date;
    const GlyphTable& glyphs;
    char sep; // the locale's decimal separator
};

// The design's extents in its local frame: the tangent polygon (the axis lies within it) and,
// when the plan shows them, the slope lines.
struct PlanBox {
    double minU = 0, maxU = 0, minV = 0, maxV = 0;
};
PlanBox DesignBox(const Design& design, const SlopeState& slopes, bool withSlopes);

// The part of a page the plan is drawn in (mm): the printable area above the title strip.
QSizeF PlotAreaMm(const QPageLayout& layout);
QPageLayout PageLayoutOf(const PrintOptions& options);

// Whether the box, centred on `centre`, lies within an area of the given size (mm on paper)
// at 1:scale: a half side of the area holds half·scale/1000 m of the plan.
bool FitsAtScale(const PlanBox& box, const PlanPoint& centre, QSizeF areaMm, int scale);
// The largest listed scale (smallest denominator) at which the box fits; none when no scale
// does.
std::optional<int> LargestFittingScale(const PlanBox& box, const PlanPoint& centre, QSizeF areaMm);

// A sheet's place in a series: its number of all, and the lines it meets its neighbours on
// (plan points, local frame) with their numbers.
struct SeriesPlace {
    struct Match {
        PlanPoint a, b;
        int neighbour = 0; // the neighbour's number, 1…count
    };
    int number = 0; // 1…count
    int count = 0;
    std::vector<Match> matches;
};

// The route's axis in the local frame as a polyline of points every 2 m along it (at most
// 500 000), from its start station to its end; empty when the design is not computed.
std::vector<PlanPoint> AxisPolyline(const ComputedDesign& design);

// The height of the plan area on a page device (device units): the page above the title strip.
int PlotHeight(const QPaintDevice& device);

// The page around the plan: frame, the line above the title strip, north arrow, scale bar at
// 1:scale and the title block headed `heading`.
void DrawSheetFrame(QPainter& painter, const PlanSheet& sheet, int scale, const QString& heading);

// Draws the sheet onto a painter active on a page device (PDF writer or printer) whose origin
// is the printable area's top left: frame, plan at 1:scale in vector lines with its labels
// placed for paper, north arrow, scale bar and title block; a sheet of a series (`place`)
// adds its number, its match lines and the survey coordinates of two corners of its field.
// Device units are taken at the device's logical resolution.
void DrawPlanSheet(QPainter& painter, const PlanSheet& sheet, int scale,
                   const SeriesPlace* place = nullptr);

// Writes the sheet as a one-page PDF at 1200 units per inch; an empty text when written, else
// what went wrong (Polish, for the user). A plan that does not fit is refused, never shrunk.
QString WritePlanPdf(const QString& path, const PlanSheet& sheet, const PrintOptions& options);
// The same onto an open device (a file, a buffer).
QString WritePlanPdf(QIODevice& device, const PlanSheet& sheet, const PrintOptions& options);
// Why the sheet cannot be drawn at the options' scale and paper; empty when it can.
QString SheetFitError(const PlanSheet& sheet, const PrintOptions& options);
// The box of what a page draws of the design: the tangent polygon, the slopes when the plan
// shows them and, of a route of several vertices, its whole axis.
PlanBox PrintedBox(const ComputedDesign& design);
// The box of the sheet's design (PrintedBox).
PlanBox SheetBox(const PlanSheet& sheet);

// Prints the sheet on the printer's page as it is set up; an empty text when printed, else
// what went wrong. A plan that does not fit the printer's page at 1:scale is not printed.
QString PrintPlan(QPrinter& printer, const PlanSheet& sheet, int scale);

// The size in pixels of the view as an image (see RenderPlanImage): the view's own size, or
// `paperWidthMm` at `dpi` across and the view's proportion down; either side at most 20 000.
QSize PlanImageSize(int viewWidth, int viewHeight, int dpi, double paperWidthMm);

// Why the view is not made an image of `size` pixels: its bitmap, held whole before it is
// compressed (4 bytes a pixel), would pass the 200 MB of any export. Empty when it fits.
QString PlanImageFault(QSize size);

// The view as an image: at the view's size in pixels with the screen's drawing (96 dpi), or,
// with `dpi` > 0, `paperWidthMm` wide at that resolution showing the same part of the plan;
// the resolution is written into the image (dots per metre).
QImage RenderPlanImage(const PlanSheet& sheet, const ViewTransform& view, int viewWidth,
                       int viewHeight, int dpi = 0, double paperWidthMm = 0);

// The file menu's exports of a computed design: each asks for its options and the file, and
// tells the user what did not work. `designFile` names the design in the title block and
// where the file dialog starts.
// The PDF export and the print ask for one sheet or a series; `lastFolder` (the folder last
// used) is where a design without a file starts and what a chosen file sets.
void ExportPdfInteractive(QWidget* parent, const ComputedDesign& design, const ViewTransform& view,
                          const QString& designFile, const GlyphTable& glyphs, char sep,
                          QString& lastFolder);
void PrintInteractive(QWidget* parent, const ComputedDesign& design, const ViewTransform& view,
                      const QString& designFile, const GlyphTable& glyphs, char sep,
                      QString& lastFolder);
// The PDF a print to file or the export offers: the design's folder and name ("_arkusze" added
// for a series), or for a design without a file "projekt" in the last folder used (else the
// home folder).
QString SuggestedPdfPath(const QString& designFile, const QString& lastFolder, bool series);
void ExportDxfInteractive(QWidget* parent, const ComputedDesign& design, const QString& designFile,
                          char sep);
void ExportPngInteractive(QWidget* parent, const ComputedDesign& design, const ViewTransform& view,
                          int viewWidth, int viewHeight, const QString& designFile,
                          const GlyphTable& glyphs, char sep);

} // namespace vz
