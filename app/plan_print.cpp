// The plan on a page at a true scale with frame, north arrow, scale bar and title; PDF; PNG.
#include "app/plan_print.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QPrinter>
#include <algorithm>
#include <cmath>

#include "commands/RysKomendami.h"
#include "design/draw_plan.h"
#include "files/file_write.h"
#include "files/native_path.h"
#include "render/plan_drawing.h"
#include "render/qimage_canvas.h"
#include "render/qpainter_canvas.h"

namespace vz {

namespace {

constexpr double kMarginMm = 10;       // the page margins
constexpr double kTitleStripMm = 24;   // the strip under the plan: scale bar and title block
constexpr double kLineWidthMm = 0.18;  // plan lines
constexpr double kFrameWidthMm = 0.35; // frame and title block
constexpr double kScreenDpi = 96;      // the screen whose pixels the report's layout counts

// Device units per millimetre of paper at `dpi` units per inch.
double UnitsPerMm(double dpi) {
    return dpi / 25.4;
}

// The plan of the sheet's computed design drawn through a canvas whose pixels are the
// device's units, with its command objects when the plan shows them.
void DrawPlanOnCanvas(Canvas& canvas, const PlanSheet& sheet, const ViewTransform& view) {
    const ComputedDesign& cd = sheet.design;
    const Design& d = cd.design;
    const DrawContext ctx{canvas, ScreenMap(view, canvas.Width(), canvas.Height()), sheet.glyphs,
                          sheet.sep, d.origin};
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
void DrawTitleBlock(QPainter& p, QRectF box, double mm, const PlanSheet& sheet, int scale) {
    p.drawRect(box);
    const double row = box.height() / 4;
    for (int k = 1; k < 4; ++k)
        p.drawLine(QLineF(box.left(), box.top() + k * row, box.right(), box.top() + k * row));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(static_cast<int>(std::lround(3 * mm)));
    const QString file = sheet.fileName.isEmpty() ? QStringLiteral("(bez nazwy)")
                                                  : QFileInfo(sheet.fileName).fileName();
    const QString rows[4] = {
        QStringLiteral("Plan łuku: klotoida – łuk kołowy – klotoida"),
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

} // namespace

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

void DrawPlanSheet(QPainter& painter, const PlanSheet& sheet, int scale) {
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
        DrawPlanOnCanvas(canvas, sheet, view);
        painter.restore();
    }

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
    DrawTitleBlock(painter, title, mm, sheet, scale);
}

PlanBox SheetBox(const PlanSheet& sheet) {
    const ComputedDesign& cd = sheet.design;
    return DesignBox(cd.design, cd.slopes, cd.inputs.switches.slopes);
}

QString SheetFitError(const PlanSheet& sheet, const PrintOptions& options) {
    if (!sheet.design.Computed()) return QString::fromUtf8(kInvalidDesignMessage);
    const PlanBox box = SheetBox(sheet);
    if (!FitsAtScale(box, sheet.centre, PlotAreaMm(PageLayoutOf(options)), options.scale))
        return QStringLiteral("Plan nie mieści się na arkuszu w skali 1:%1.").arg(options.scale);
    return {};
}

QString WritePlanPdf(QIODevice& device, const PlanSheet& sheet, const PrintOptions& options) {
    if (QString error = SheetFitError(sheet, options); !error.isEmpty()) return error;
    QPdfWriter writer(&device);
    writer.setResolution(1200);
    writer.setPageLayout(PageLayoutOf(options));
    writer.setTitle(QStringLiteral("Plan łuku"));
    writer.setCreator(QStringLiteral("Vuzazoz"));
    QPainter painter;
    if (!painter.begin(&writer)) return QStringLiteral("Nie można zapisać pliku PDF.");
    DrawPlanSheet(painter, sheet, options.scale);
    painter.end();
    return {};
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
