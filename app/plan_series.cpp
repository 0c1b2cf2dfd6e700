// The series of sheets along the route: laid out over the corridor, an overview page with the
// sheets' outlines and numbers, then each sheet with its match lines.
#include "app/plan_series.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPolygonF>
#include <QPrinter>
#include <algorithm>
#include <cmath>

#include "render/qimage_canvas.h"

namespace vz {

namespace {

constexpr double kCorridorMarginM = 30; // roadside and labels beyond the carriageway's edge

// The round scales an overview may take beyond the listed ones.
constexpr int kOverviewScales[] = {20000,  25000,  50000,   100000,  200000,
                                   250000, 500000, 1000000, 2000000, 5000000};

// The fields of all sheets together (local frame, m).
PlanBox SeriesBox(const SheetSeries& series) {
    // The bounds start inverted so the first field sets all four; with no sheets they stay
    // infinite and a centre taken from them is not a number.
    PlanBox box{INFINITY, -INFINITY, INFINITY, -INFINITY};
    for (const SheetField& f : series.sheets) {
        // A field spans its centre plus and minus its half sizes: centre u 100 with halfU 60
        // covers u 40 to 160.
        box.minU = std::min(box.minU, f.centre.u - f.halfU);
        box.maxU = std::max(box.maxU, f.centre.u + f.halfU);
        box.minV = std::min(box.minV, f.centre.v - f.halfV);
        box.maxV = std::max(box.maxV, f.centre.v + f.halfV);
    }
    return box;
}

// The overview: the axis, every sheet's outline with its number, at a scale that fits.
void DrawOverview(QPainter& painter, const PlanSheet& sheet, const SheetSeries& series, int scale) {
    QPaintDevice* device = painter.device();
    const double dpi = device->logicalDpiX();
    const double mm = dpi / 25.4;
    const int width = device->width();
    const int plotHeight = PlotHeight(*device);
    const PlanBox box = SeriesBox(series);
    ViewTransform view;
    // A device pixel is 25.4 / dpi paper millimetres, times the scale's denominator: at 1:50000
    // and 300 dpi that gives about 4233.
    view.scale = static_cast<float>(25.4 * scale / dpi);
    view.centreU = static_cast<float>((box.minU + box.maxU) / 2);
    view.centreV = static_cast<float>((box.minV + box.maxV) / 2);
    const ScreenMap map(view, width, plotHeight);
    auto at = [&map](const PlanPoint& p) {
        const PixelPoint d = map.ToScreen(p);
        return QPointF(static_cast<qreal>(d.x), static_cast<qreal>(d.y));
    };
    painter.save();
    painter.setClipRect(QRect(0, 0, width, plotHeight));
    QPolygonF axis;
    for (const PlanPoint& p : AxisPolyline(sheet.design))
        axis << at(p);
    QPen axisPen(ToQColor(kAxisColour));
    // Line widths are given in millimetres: at 300 dpi mm is about 11.8 px, so the axis is about
    // 4.1 px wide.
    axisPen.setWidthF(0.35 * mm);
    painter.setPen(axisPen);
    painter.drawPolyline(axis);
    QPen outline(Qt::black);
    outline.setWidthF(0.18 * mm);
    const int count = static_cast<int>(series.sheets.size());
    for (int i = 0; i < count; ++i) {
        const SheetField& f = series.sheets[static_cast<std::size_t>(i)];
        const QRectF r(at({f.centre.u - f.halfU, f.centre.v + f.halfV}),
                       at({f.centre.u + f.halfU, f.centre.v - f.halfV}));
        painter.setPen(outline);
        painter.drawRect(r);
        QFont font(QStringLiteral("DejaVu Sans"));
        // The label's cap height is 15% of the outline's drawn height, held to 1.2–4 mm: a 100 px
        // outline at 300 dpi gives 15 px, inside 14.2–47.2 px.
        const double cap = std::clamp(r.height() * 0.15, 1.2 * mm, 4 * mm);
        // The pixel size is the cap height over 0.73, at least 1: 15 px gives 20.5, rounded to 21.
        font.setPixelSize(std::max(1, static_cast<int>(std::lround(cap / 0.73))));
        painter.setFont(font);
        // Numbers count from 1 and name the total: the third of twelve sheets reads 3/12.
        painter.drawText(r, Qt::AlignCenter, QStringLiteral("%1/%2").arg(i + 1).arg(count));
    }
    painter.restore();
    DrawSheetFrame(painter, sheet, scale,
                   QStringLiteral("Plan trasy – skorowidz %1 arkuszy").arg(count));
}

} // namespace

double SeriesCorridor(const Design& design) {
    // A negative widening counts as none: halfWidth 3.5 with widening 0.8 gives 34.3 m, with
    // widening -0.5 gives 33.5 m.
    return design.halfWidth + std::max(0.0, design.widening) + kCorridorMarginM;
}

namespace {

// The series on plot areas of `area` mm.
std::optional<SheetSeries> SeriesIn(const ComputedDesign& design, QSizeF area,
                                    const PrintOptions& options, std::size_t& count) {
    count = 0;
    if (!design.Computed()) return std::nullopt;
    // Metres of ground per millimetre of paper: at 1:2000 a 180 × 260 mm area covers 360 × 520 m
    // and a 10 mm overlap is 20 m.
    const double metresPerMm = options.scale / 1000.0;
    const SeriesRequest request{area.width() * metresPerMm, area.height() * metresPerMm,
                                options.overlapMm * metresPerMm, SeriesCorridor(design.design)};
    return LayOutSheets(AxisPolyline(design), request, count);
}

} // namespace

std::optional<SheetSeries> SeriesOf(const ComputedDesign& design, const PrintOptions& options,
                                    std::size_t& count) {
    // The plot area comes from the options' page layout; DrawSeries lays the series out again on
    // the device's own page, so the two can differ in sheets.
    return SeriesIn(design, PlotAreaMm(PageLayoutOf(options)), options, count);
}

QString SeriesError(const ComputedDesign& design, const PrintOptions& options) {
    if (!design.Computed()) return QString::fromUtf8(kInvalidDesignMessage);
    std::size_t count = 0;
    if (SeriesOf(design, options, count)) return {};
    // A failure within the sheet limit is not one of count, so it is put down to the overlap on
    // this paper.
    if (count <= kMaxSeriesSheets)
        return QStringLiteral("Zakładka arkuszy %1 mm jest za duża dla arkusza %2.")
            .arg(options.overlapMm)
            .arg(PaperName(options.paper));
    QString text = QStringLiteral("Seria miałaby %1 arkuszy %2 w skali 1:%3, więcej niż %4.")
                       .arg(count)
                       .arg(PaperName(options.paper))
                       .arg(options.scale)
                       .arg(kMaxSeriesSheets);
    // Each listed scale with a larger denominator than the chosen one is tried in kPrintScales
    // order, and the first whose series can be made is suggested with its sheet count.
    for (int n : kPrintScales) {
        if (n <= options.scale) continue;
        PrintOptions smaller = options;
        smaller.scale = n;
        std::size_t fewer = 0;
        if (SeriesOf(design, smaller, fewer))
            return text + QStringLiteral(" Wybierz mniejszą skalę, np. 1:%1 (%2 arkuszy).")
                              .arg(n)
                              .arg(fewer);
    }
    return text + QStringLiteral(" Wybierz mniejszą skalę albo większy arkusz.");
}

int OverviewScale(const SheetSeries& series, QSizeF areaMm) {
    const PlanBox box = SeriesBox(series);
    const PlanPoint centre{(box.minU + box.maxU) / 2, (box.minV + box.maxV) / 2};
    // The first listed, then round, scale at which the box fits wins; if none fits, the last round
    // scale, 1:5000000, is returned even so.
    for (int n : kPrintScales)
        if (FitsAtScale(box, centre, areaMm, n)) return n;
    for (int n : kOverviewScales)
        if (FitsAtScale(box, centre, areaMm, n)) return n;
    return kOverviewScales[std::size(kOverviewScales) - 1];
}

QString DrawSeries(QPagedPaintDevice& device, QPainter& painter, const PlanSheet& sheet,
                   const PrintOptions& options) {
    // The sheets as the device's page holds them (a printer may keep wider margins).
    const QSizeF area = PlotAreaMm(device.pageLayout());
    std::size_t count = 0;
    const std::optional<SheetSeries> series = SeriesIn(sheet.design, area, options, count);
    if (!series) return SeriesError(sheet.design, options);
    // The overview takes the page the painter already has, so each sheet below first asks for a
    // new one.
    DrawOverview(painter, sheet, *series, OverviewScale(*series, area));
    const int total = static_cast<int>(series->sheets.size());
    for (int i = 0; i < total; ++i) {
        if (!device.newPage()) return QStringLiteral("Nie można dodać strony.");
        const SheetField& f = series->sheets[static_cast<std::size_t>(i)];
        SeriesPlace place{i + 1, total, {}};
        // Each match line joins two sheets and is listed on both, each pointing to the other's
        // 1-based number: a line of sheet 1 with neighbour 2, counted from 0, marks sheet 2 with 3
        // and sheet 3 with 2.
        for (const MatchLine& m : series->matchLines) {
            if (m.sheet == static_cast<std::size_t>(i))
                place.matches.push_back({m.a, m.b, static_cast<int>(m.neighbour) + 1});
            else if (m.neighbour == static_cast<std::size_t>(i))
                place.matches.push_back({m.a, m.b, static_cast<int>(m.sheet) + 1});
        }
        const PlanSheet page{sheet.design, f.centre,     sheet.fileName,
                             sheet.date,   sheet.glyphs, sheet.sep};
        DrawPlanSheet(painter, page, options.scale, &place);
    }
    return {};
}

QString PrintSeries(QPrinter& printer, const PlanSheet& sheet, const PrintOptions& options) {
    if (!sheet.design.Computed()) return QString::fromUtf8(kInvalidDesignMessage);
    std::size_t count = 0;
    // Checked before begin so that a series that cannot be made starts no print job, on the same
    // printer layout DrawSeries will use.
    if (!SeriesIn(sheet.design, PlotAreaMm(printer.pageLayout()), options, count))
        return SeriesError(sheet.design, options);
    QPainter painter;
    if (!painter.begin(&printer)) return QStringLiteral("Nie można rozpocząć drukowania.");
    const QString error = DrawSeries(printer, painter, sheet, options);
    // Ended also when DrawSeries failed, so the painter is not left active on the printer.
    painter.end();
    return error;
}

} // namespace vz
