// The plan on a page at a true scale with frame, north arrow, scale bar and title; PDF; PNG.
#include "app/plan_print.h"

#include <QBuffer>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QPolygonF>
#include <QPrinter>
#include <algorithm>
#include <cmath>

#include "app/plan_labels.h"
#include "app/plan_series.h"
#include "commands/RysKomendami.h"
#include "design/draw_plan.h"
#include "files/file_write.h"
#include "files/native_path.h"
#include "geometry/numtext.h"
#include "render/plan_drawing.h"
#include "render/qimage_canvas.h"
#include "render/qpainter_canvas.h"

namespace vz {

namespace {

constexpr double kMarginMm = 10;            // the page margins
constexpr double kTitleStripMm = 24;        // the strip under the plan: scale bar and title block
constexpr double kLineWidthMm = 0.18;       // plan lines
constexpr double kFrameWidthMm = 0.35;      // frame and title block
constexpr double kScreenDpi = 96;           // the screen whose pixels the report's layout counts
const QColor kMatchLineColour(190, 0, 190); // match lines of a series and their numbers

// Device units per millimetre of paper at `dpi` units per inch.
double UnitsPerMm(double dpi) {
    return dpi / 25.4;
}

// The plan of the sheet's computed design drawn through a canvas whose pixels are the
// device's units, with its command objects when the plan shows them; its labels go to
// `labels` when given (paper), else onto the canvas as the screen shows them.
void DrawPlanOnCanvas(Canvas& canvas, const PlanSheet& sheet, const ViewTransform& view,
                      LabelSink* labels = nullptr) {
    const ComputedDesign& cd = sheet.design;
    const Design& d = cd.design;
    DrawContext ctx{canvas, ScreenMap(view, canvas.Width(), canvas.Height()), sheet.glyphs,
                    sheet.sep, d.origin};
    ctx.labels = labels;
    std::optional<CommandProgram> commands;
    if (cd.inputs.switches.commands) commands = ReadCommandProgram(cd.inputs.commands, sheet.sep);
    DrawPlan(ctx, PlanScene{d, cd.slopes, commands ? &*commands : nullptr, GridExtents(d)},
             cd.inputs.switches);
}

// The north arrow: a slim arrow pointing up (north, the plan's X) with the letter N above it.
void DrawNorthArrow(QPainter& p, QPointF base, double mm) {
    const double h = 14 * mm, w = 4 * mm;
    QPainterPath arrow;
    arrow.moveTo(base.x(), base.y() - h);
    arrow.lineTo(base.x() + w / 2, base.y());
    arrow.lineTo(base.x(), base.y() - 0.3 * h);
    arrow.lineTo(base.x() - w / 2, base.y());
    arrow.closeSubpath();
    p.setBrush(Qt::black);
    p.drawPath(arrow);
    p.setBrush(Qt::NoBrush);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(static_cast<int>(std::lround(4 * mm)));
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRectF(base.x() - 4 * mm, base.y() - h - 6 * mm, 8 * mm, 5.5 * mm),
               Qt::AlignHCenter | Qt::AlignBottom, QStringLiteral("N"));
}

// A length for the scale bar: the longest of the round lengths that is at most 100 mm on
// paper and fits into `roomMm`.
double ScaleBarMetres(int scale, double roomMm) {
    const double limit = std::min(100.0, roomMm);
    double best = 1;
    for (double m : {1.0, 2.0, 5.0, 10.0, 20.0, 25.0, 50.0, 100.0, 200.0, 250.0, 500.0, 1000.0})
        if (m * 1000 / scale <= limit + 1e-9) best = m;
    return best;
}

// The scale bar: five alternate black and white fields with 0 and the length under its ends.
void DrawScaleBar(QPainter& p, QPointF leftBottom, double mm, int scale, double roomMm) {
    const double metres = ScaleBarMetres(scale, roomMm);
    const double length = metres * 1000 / scale * mm; // device units on paper
    const double h = 2 * mm;
    const QPointF top(leftBottom.x(), leftBottom.y() - 5 * mm);
    for (int k = 0; k < 5; ++k) {
        const QRectF field(top.x() + k * length / 5, top.y(), length / 5, h);
        p.setBrush(k % 2 == 0 ? QBrush(Qt::black) : QBrush(Qt::white));
        p.drawRect(field);
    }
    p.setBrush(Qt::NoBrush);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(static_cast<int>(std::lround(2.5 * mm)));
    p.setFont(font);
    const double textTop = top.y() + h + 0.5 * mm;
    p.drawText(QRectF(top.x() - 5 * mm, textTop, 10 * mm, 3.5 * mm),
               Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("0"));
    p.drawText(QRectF(top.x() + length - 10 * mm, textTop, 20 * mm, 3.5 * mm),
               Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("%1 m").arg(metres));
}

// The title block at the bottom right: what the sheet shows, the design file, date and scale.
void DrawTitleBlock(QPainter& p, QRectF box, double mm, const PlanSheet& sheet, int scale,
                    const QString& heading) {
    p.drawRect(box);
    const double row = box.height() / 4;
    for (int k = 1; k < 4; ++k)
        p.drawLine(QLineF(box.left(), box.top() + k * row, box.right(), box.top() + k * row));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(static_cast<int>(std::lround(3 * mm)));
    const QString file = sheet.fileName.isEmpty() ? QStringLiteral("(bez nazwy)")
                                                  : QFileInfo(sheet.fileName).fileName();
    const QString rows[4] = {
        heading,
        QStringLiteral("Plik: %1").arg(file),
        QStringLiteral("Data: %1").arg(sheet.date.toString(QStringLiteral("dd.MM.yyyy"))),
        QStringLiteral("Skala 1:%1").arg(scale),
    };
    for (int k = 0; k < 4; ++k) {
        font.setBold(k == 0);
        p.setFont(font);
        const QRectF cell(box.left() + 2 * mm, box.top() + k * row, box.width() - 4 * mm, row);
        p.drawText(cell, Qt::AlignLeft | Qt::AlignVCenter, rows[k]);
    }
}

QPen FramePen(double mm) {
    QPen pen(Qt::black);
    pen.setWidthF(kFrameWidthMm * mm);
    return pen;
}

// The whole route's axis (of a route of several vertices, whose plan draws its first curve)
// as a polyline in the axis colour: points of the exact axis every 2 m, in the local frame.
void DrawRouteAxis(QPainter& p, const ComputedDesign& cd, const ScreenMap& map, double mm) {
    const ExactAlignment* axis = cd.design.route ? cd.ExactAxis() : nullptr;
    if (!axis) return;
    const std::vector<PlanPoint> points = AxisPolyline(cd);
    QPen pen(ToQColor(kAxisColour));
    pen.setWidthF(kLineWidthMm * mm);
    p.setPen(pen);
    // Only the pieces near the page are handed to the device.
    const QRectF near(-1e6, -1e6, 2e6 + map.Width(), 2e6 + map.Height());
    QPolygonF run;
    for (const PlanPoint& pt : points) {
        const PixelPoint d = map.ToScreen(pt);
        const QPointF q(static_cast<qreal>(d.x), static_cast<qreal>(d.y));
        if (d.x != kNoPixel && near.contains(q)) {
            run << q;
            continue;
        }
        if (run.size() > 1) p.drawPolyline(run);
        run.clear();
    }
    if (run.size() > 1) p.drawPolyline(run);
}

// A small text on the sheet, its box kept as taken.
void PutText(QPainter& p, const QFont& font, QPointF baseline, const QString& text,
             Qt::Alignment align, std::vector<QRectF>& taken) {
    const QFontMetricsF m(font, p.device());
    const double w = m.horizontalAdvance(text);
    const QPointF at(align & Qt::AlignRight ? baseline.x() - w : baseline.x(), baseline.y());
    p.setFont(font);
    p.drawText(at, text);
    taken.emplace_back(at.x(), at.y() - m.ascent(), w, m.height());
}

// The neighbour's number beside a match line, on the sheet's side of it, pointing across the
// line: at the line's middle, or slid along it to the nearest place clear of other texts.
void PutMatchText(QPainter& p, const QFont& font, const QLineF& line, QSizeF plot, double mm,
                  const QString& number, std::vector<QRectF>& taken) {
    const QFontMetricsF m(font, p.device());
    const bool upright = std::abs(line.dx()) < std::abs(line.dy()); // a line up the sheet
    const QPointF mid = line.center();
    QString text;
    QPointF offset; // from the line to the text's baseline start
    if (upright) {
        const bool east = mid.x() > plot.width() / 2; // the neighbour lies east
        text = east ? QStringLiteral("Arkusz %1 →").arg(number)
                    : QStringLiteral("← Arkusz %1").arg(number);
        offset = {east ? -1.5 * mm - m.horizontalAdvance(text) : 1.5 * mm, m.ascent() / 2};
    } else {
        const bool south = mid.y() > plot.height() / 2;
        text = south ? QStringLiteral("↓ Arkusz %1").arg(number)
                     : QStringLiteral("↑ Arkusz %1").arg(number);
        offset = {-m.horizontalAdvance(text) / 2, south ? -1.5 * mm : 1.5 * mm + m.ascent()};
    }
    const QSizeF size(m.horizontalAdvance(text), m.height());
    const QPointF along = (line.p2() - line.p1()) / std::max(1.0, line.length());
    const QRectF inside(QPointF(0, 0), plot);
    for (int k = 0; k < 40; ++k) {
        const double shift = (k % 2 == 0 ? 1 : -1) * ((k + 1) / 2) * 6 * mm;
        const QPointF at = mid + along * shift + offset;
        const QRectF box(QPointF(at.x(), at.y() - m.ascent()), size);
        if (!inside.contains(box)) continue;
        if (std::any_of(taken.begin(), taken.end(),
                        [&](const QRectF& t) { return t.intersects(box); }))
            continue;
        PutText(p, font, at, text, Qt::AlignLeft, taken);
        return;
    }
}

// A series sheet's additions: the match lines with the neighbours' numbers on their side,
// and the survey coordinates of the field's top right and bottom left corners.
void DrawSeriesMarks(QPainter& p, const PlanSheet& sheet, const SeriesPlace& place,
                     const ScreenMap& map, QSizeF plot, double mm, std::vector<QRectF>& taken) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(static_cast<int>(std::lround(2.5 * mm / 0.73)));
    QPen match(kMatchLineColour);
    match.setWidthF(0.35 * mm);
    match.setStyle(Qt::DashLine);
    std::vector<QLineF> lines;
    for (const SeriesPlace::Match& m : place.matches) {
        const PixelPoint a = map.ToScreen(m.a), b = map.ToScreen(m.b);
        lines.emplace_back(QPointF(double(a.x), double(a.y)), QPointF(double(b.x), double(b.y)));
        p.setPen(match);
        p.drawLine(lines.back());
    }
    auto corner = [&](Pixel x, Pixel y) {
        const long double u = SurveyCoordinate(static_cast<double>(map.ColumnToPlanU(x)),
                                               sheet.design.design.origin.u);
        const long double v =
            SurveyCoordinate(static_cast<double>(map.RowToPlanV(y)), sheet.design.design.origin.v);
        return QStringLiteral("X=%1 Y=%2")
            .arg(QString::fromStdString(FormatMask(v, "0.00", sheet.sep)),
                 QString::fromStdString(FormatMask(u, "0.00", sheet.sep)));
    };
    const Pixel w = static_cast<Pixel>(plot.width()), h = static_cast<Pixel>(plot.height());
    p.setPen(Qt::black);
    PutText(p, font, QPointF(plot.width() - 22 * mm, 4 * mm), corner(w, 0), Qt::AlignRight, taken);
    PutText(p, font, QPointF(1.5 * mm, plot.height() - 1.5 * mm), corner(0, h), Qt::AlignLeft,
            taken);
    // The numbers after the fixed texts, so that they keep clear of them.
    p.setPen(kMatchLineColour);
    for (std::size_t i = 0; i < lines.size(); ++i)
        PutMatchText(p, font, lines[i], plot, mm,
                     QStringLiteral("%1/%2").arg(place.matches[i].neighbour).arg(place.count),
                     taken);
    p.setPen(Qt::black);
}

} // namespace

QString PaperName(QPageSize::PageSizeId paper) {
    for (const PaperChoice& c : kPrintPapers)
        if (c.id == paper) return QString::fromLatin1(c.name);
    return QPageSize::name(paper);
}

QString ScaleChoicesText() {
    QStringList list;
    for (int n : kPrintScales)
        list << QStringLiteral("1:%1").arg(n);
    return list.join(QStringLiteral(", "));
}

QString PaperChoicesText() {
    QStringList list;
    for (const PaperChoice& c : kPrintPapers)
        list << QString::fromLatin1(c.name);
    return list.join(QStringLiteral(", "));
}

std::vector<PlanPoint> AxisPolyline(const ComputedDesign& cd) {
    std::vector<PlanPoint> points;
    const ExactAlignment* axis = cd.ExactAxis();
    if (!axis) return points;
    const PlanPoint origin = cd.design.origin;
    const double start = axis->StartStation(), length = axis->Length();
    // Every 2 m, no more than 500 000 points.
    const long long n =
        std::max(1LL, static_cast<long long>(std::ceil(length / std::max(2.0, length / 500000))));
    points.reserve(static_cast<std::size_t>(n) + 1);
    for (long long k = 0; k <= n; ++k) {
        const double s = k == n ? axis->EndStation() : start + length * double(k) / double(n);
        points.push_back(LocalPoint(axis->PointAt(s), origin));
    }
    return points;
}

int PlotHeight(const QPaintDevice& device) {
    const double mm = UnitsPerMm(device.logicalDpiX());
    return std::max(1, static_cast<int>(device.height() - kTitleStripMm * mm));
}

void DrawSheetFrame(QPainter& painter, const PlanSheet& sheet, int scale, const QString& heading) {
    QPaintDevice* device = painter.device();
    const double mm = UnitsPerMm(device->logicalDpiX());
    const int width = device->width(), height = device->height();
    const int plotHeight = std::max(1, static_cast<int>(height - kTitleStripMm * mm));
    painter.setPen(FramePen(mm));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(0, 0, width, height));
    painter.drawLine(QLineF(0, plotHeight, width, plotHeight));
    DrawNorthArrow(painter, QPointF(width - 10 * mm, 22 * mm), mm);
    painter.setPen(FramePen(mm));
    const QRectF title(width - 110 * mm, plotHeight + 2 * mm, 108 * mm,
                       kTitleStripMm * mm - 4 * mm);
    // The scale bar stays left of the title block, its length label included.
    DrawScaleBar(painter, QPointF(8 * mm, height - 8 * mm), mm, scale,
                 (title.left() - 8 * mm) / mm - 14);
    DrawTitleBlock(painter, title, mm, sheet, scale, heading);
}

PlanBox DesignBox(const Design& design, const SlopeState& slopes, bool withSlopes) {
    const Alignment& a = design.alignment;
    PlanBox box{a.p1.u, a.p1.u, a.p1.v, a.p1.v};
    auto take = [&box](const PlanPoint& p) {
        if (!std::isfinite(p.u) || !std::isfinite(p.v)) return;
        box.minU = std::min(box.minU, p.u);
        box.maxU = std::max(box.maxU, p.u);
        box.minV = std::min(box.minV, p.v);
        box.maxV = std::max(box.maxV, p.v);
    };
    take(a.w);
    take(a.p2);
    if (withSlopes) {
        for (const SlopeSegment& s : slopes.segments) {
            take(s.a);
            take(s.b);
        }
    }
    return box;
}

QPageLayout PageLayoutOf(const PrintOptions& options) {
    return QPageLayout(QPageSize(options.paper), options.orientation,
                       QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm),
                       QPageLayout::Millimeter);
}

QSizeF PlotAreaMm(const QPageLayout& layout) {
    const QRectF paint = layout.paintRect(QPageLayout::Millimeter);
    return {paint.width(), std::max(0.0, paint.height() - kTitleStripMm)};
}

bool FitsAtScale(const PlanBox& box, const PlanPoint& centre, QSizeF areaMm, int scale) {
    // Half the area's sides in metres of the plan.
    const double halfU = areaMm.width() / 2 * scale / 1000;
    const double halfV = areaMm.height() / 2 * scale / 1000;
    return box.minU >= centre.u - halfU && box.maxU <= centre.u + halfU &&
           box.minV >= centre.v - halfV && box.maxV <= centre.v + halfV;
}

std::optional<int> LargestFittingScale(const PlanBox& box, const PlanPoint& centre, QSizeF areaMm) {
    for (int scale : kPrintScales)
        if (FitsAtScale(box, centre, areaMm, scale)) return scale;
    return std::nullopt;
}

void DrawPlanSheet(QPainter& painter, const PlanSheet& sheet, int scale, const SeriesPlace* place) {
    QPaintDevice* device = painter.device();
    const double dpi = device->logicalDpiX();
    const double mm = UnitsPerMm(dpi);
    const int width = device->width(), height = device->height();
    const int plotHeight = std::max(1, static_cast<int>(height - kTitleStripMm * mm));

    if (sheet.design.Computed()) {
        // One device unit is 25.4/dpi mm on paper, that × scale / 1000 m in the field; the
        // view counts metres per 1000 units.
        ViewTransform view;
        view.scale = static_cast<float>(25.4 * scale / dpi);
        view.centreU = static_cast<float>(sheet.centre.u);
        view.centreV = static_cast<float>(sheet.centre.v);
        painter.save();
        painter.setClipRect(QRect(0, 0, width, plotHeight));
        QPainterCanvas canvas(painter, width, plotHeight, dpi / kScreenDpi, kLineWidthMm * mm);
        TextBoxesCanvas texts(canvas);
        const ScreenMap map(view, width, plotHeight);
        PaperLabels labels(map, QRectF(0, 0, width, plotHeight), mm, scale);
        DrawPlanOnCanvas(texts, sheet, view, &labels);
        DrawRouteAxis(painter, sheet.design, map, mm);
        std::vector<QRectF> taken = texts.Boxes();
        if (place)
            DrawSeriesMarks(painter, sheet, *place, map, QSizeF(width, plotHeight), mm, taken);
        labels.Draw(painter, taken);
        painter.restore();
    }
    const QString heading =
        place ? QStringLiteral("Plan trasy – arkusz %1/%2").arg(place->number).arg(place->count)
              : QStringLiteral("Plan łuku: klotoida – łuk kołowy – klotoida");
    DrawSheetFrame(painter, sheet, scale, heading);
}

PlanBox SheetBox(const PlanSheet& sheet) {
    return PrintedBox(sheet.design);
}

PlanBox PrintedBox(const ComputedDesign& cd) {
    PlanBox box = DesignBox(cd.design, cd.slopes, cd.inputs.switches.slopes);
    if (!cd.design.route) return box;
    // A route: its whole axis, which the page draws beyond the first curve.
    for (const PlanPoint& p : AxisPolyline(cd)) {
        box.minU = std::min(box.minU, p.u), box.maxU = std::max(box.maxU, p.u);
        box.minV = std::min(box.minV, p.v), box.maxV = std::max(box.maxV, p.v);
    }
    return box;
}

QString SheetFitError(const PlanSheet& sheet, const PrintOptions& options) {
    if (!sheet.design.Computed()) return QString::fromUtf8(kInvalidDesignMessage);
    const PlanBox box = SheetBox(sheet);
    if (!FitsAtScale(box, sheet.centre, PlotAreaMm(PageLayoutOf(options)), options.scale))
        return QStringLiteral("Plan nie mieści się na arkuszu w skali 1:%1.").arg(options.scale);
    return {};
}

QString WritePlanPdf(QIODevice& device, const PlanSheet& sheet, const PrintOptions& options) {
    if (QString error =
            options.series ? SeriesError(sheet.design, options) : SheetFitError(sheet, options);
        !error.isEmpty())
        return error;
    QPdfWriter writer(&device);
    writer.setResolution(1200);
    writer.setPageLayout(PageLayoutOf(options));
    writer.setTitle(QStringLiteral("Plan łuku"));
    writer.setCreator(QStringLiteral("Vuzazoz"));
    QPainter painter;
    if (!painter.begin(&writer)) return QStringLiteral("Nie można zapisać pliku PDF.");
    QString error;
    if (options.series)
        error = DrawSeries(writer, painter, sheet, options);
    else
        DrawPlanSheet(painter, sheet, options.scale);
    painter.end();
    return error;
}

QString WritePlanPdf(const QString& path, const PlanSheet& sheet, const PrintOptions& options) {
    // Drawn into memory first: a plan that does not fit, or a drawing that fails, leaves the
    // file as it was; then written whole or not at all.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (QString error = WritePlanPdf(buffer, sheet, options); !error.isEmpty()) return error;
    return WriteFileReplacing(path, buffer.data());
}

QString PrintPlan(QPrinter& printer, const PlanSheet& sheet, int scale) {
    if (!sheet.design.Computed()) return QString::fromUtf8(kInvalidDesignMessage);
    // The print dialog may have changed the paper: the plan must still fit the page as it is.
    const PlanBox box = SheetBox(sheet);
    if (!FitsAtScale(box, sheet.centre, PlotAreaMm(printer.pageLayout()), scale))
        return QStringLiteral("Na wybranym arkuszu plan nie mieści się w skali 1:%1. Nic nie "
                              "wydrukowano.")
            .arg(scale);
    QPainter painter;
    if (!painter.begin(&printer)) return QStringLiteral("Nie można rozpocząć drukowania.");
    DrawPlanSheet(painter, sheet, scale);
    painter.end();
    return {};
}

QSize PlanImageSize(int viewWidth, int viewHeight, int dpi, double paperWidthMm) {
    viewWidth = std::clamp(viewWidth, 1, 20000);
    viewHeight = std::clamp(viewHeight, 1, 20000);
    if (dpi <= 0 || !(paperWidthMm > 0)) return {viewWidth, viewHeight};
    // The same part of the plan on more pixels: the width of the paper at dpi, the height in
    // the view's proportion.
    const int width =
        std::clamp(static_cast<int>(std::lround(paperWidthMm / 25.4 * dpi)), 1, 20000);
    const int height =
        std::clamp(static_cast<int>(std::lround(double(width) * viewHeight / viewWidth)), 1, 20000);
    return {width, height};
}

QString PlanImageFault(QSize size) {
    const double bytes = 4.0 * size.width() * size.height();
    if (bytes <= static_cast<double>(kMaxOutputBytes)) return {};
    return QStringLiteral("Obraz miałby %1 × %2 pikseli (%3 w pamięci), więcej niż dopuszczalne "
                          "%4. Wybierz mniejszą rozdzielczość albo szerokość.")
        .arg(size.width())
        .arg(size.height())
        .arg(QString::fromStdString(SizeText(bytes)),
             QString::fromStdString(SizeText(static_cast<double>(kMaxOutputBytes))));
}

QImage RenderPlanImage(const PlanSheet& sheet, const ViewTransform& view, int viewWidth,
                       int viewHeight, int dpi, double paperWidthMm) {
    const bool computed = sheet.design.Computed();
    viewWidth = std::clamp(viewWidth, 1, 20000);
    viewHeight = std::clamp(viewHeight, 1, 20000);
    if (dpi <= 0 || !(paperWidthMm > 0)) {
        // The screen's own drawing, pixel for pixel.
        QImageCanvas canvas(viewWidth, viewHeight);
        canvas.SetPenColour(kBlack);
        canvas.SetBrushColour(kBackground);
        canvas.Rectangle(0, 0, viewWidth, viewHeight);
        if (computed) DrawPlanOnCanvas(canvas, sheet, view);
        DrawAxisArrows(canvas, viewHeight);
        QImage image = canvas.Image().copy();
        const int dotsPerMetre = static_cast<int>(std::lround(kScreenDpi / 0.0254));
        image.setDotsPerMeterX(dotsPerMetre);
        image.setDotsPerMeterY(dotsPerMetre);
        return image;
    }
    const QSize size = PlanImageSize(viewWidth, viewHeight, dpi, paperWidthMm);
    const int width = size.width(), height = size.height();
    ViewTransform fine = view;
    fine.scale = static_cast<float>(double(view.scale) * viewWidth / width);
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    const int dotsPerMetre = static_cast<int>(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    QPainter painter(&image);
    // The view enlarged: its texts, arrows and lines grow with the picture.
    const double unit = double(width) / viewWidth;
    QPainterCanvas canvas(painter, width, height, unit, std::max(1.0, unit));
    canvas.SetPenColour(kBlack);
    canvas.SetBrushColour(kBackground);
    canvas.Rectangle(0, 0, width, height);
    if (computed) DrawPlanOnCanvas(canvas, sheet, fine);
    // The axis arrows in the corner at the screen's size, as the view shows them.
    painter.scale(unit, unit);
    const int screenHeight = std::max(1, static_cast<int>(height / unit));
    QPainterCanvas arrows(painter, std::max(1, static_cast<int>(width / unit)), screenHeight, 1, 1);
    DrawAxisArrows(arrows, screenHeight);
    painter.end();
    return image;
}

} // namespace vz
