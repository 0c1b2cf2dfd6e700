// The station probe: the axis point, direction and coordinates at the scroll bar's station.
#include "app/okregi.h"

#include <QScrollBar>
#include <algorithm>
#include <cmath>

#include "app/paint_box.h"
#include "app/widget_text.h"
#include "geometry/numtext.h"
#include "geometry/short_pi.h"
#include "render/draw_context.h"
#include "ui_okregi.h"

namespace vz {

// The probe is drawn over the plan's bitmap as an overlay; the plan itself is not redrawn.
void TWspPlan::ScrollBar1Change() {
    auto& f = *ui_;
    const int position = f.ScrollBar1->value();
    const Alignment& a = adopted_.design.alignment;
    const ScreenMap map(state_.view, f.Rys->width(), f.Rys->height());
    const PlanPoint P = PointAtStation(a, position);
    const float theta = DirectionAtStation(a, position);
    // Turned a quarter turn from the direction, the probe crosses the axis: 10 m either side of P,
    // 20 m long.
    const double across = static_cast<double>(theta) - kHalfPiShort;
    const PlanPoint from{P.u - 10 * std::cos(across), P.v - 10 * std::sin(across)};
    const PlanPoint to{P.u + 10 * std::cos(across), P.v + 10 * std::sin(across)};
    // Points far off screen are held to ±100000 px so they fit an int.
    auto clampPx = [](Pixel v) { return static_cast<int>(std::clamp<Pixel>(v, -100000, 100000)); };
    PaintBoxOverlay overlay;
    overlay.probe = true;
    const PixelPoint a0 = map.ToScreen(from), a1 = map.ToScreen(to);
    overlay.probeFrom = QPoint(clampPx(a0.x), clampPx(a0.y));
    overlay.probeTo = QPoint(clampPx(a1.x), clampPx(a1.y));
    const char sep = state_.sep;
    // The scroll bar counts from the design's base station: base 1000 and position 250 show
    // 1250.00.
    overlay.texts.push_back(
        {QPoint(200, 30),
         QStringLiteral("  pik = ") +
             Q(FormatMask(static_cast<long double>(adopted_.design.stationBase) + position,
                          "##0.00", sep))});
    overlay.texts.push_back(
        {QPoint(200, 50),
         QStringLiteral("  kat = ") +
             Q(FormatMask(static_cast<long double>(theta) * 180 / kPiShortExt, "##0.00", sep))});
    const PlanPoint& o = state_.origin;
    // X is formatted from the v coordinate and Y from u, each through SurveyCoordinate with the
    // origin.
    overlay.texts.push_back(
        {QPoint(200, 70),
         QStringLiteral(" X = ") + Q(FormatMask(SurveyCoordinate(P.v, o.v), "##0.00", sep)) +
             QStringLiteral("; Y = ") + Q(FormatMask(SurveyCoordinate(P.u, o.u), "##0.00", sep))});
    f.Rys->CopyBitmapWithOverlay(overlay);
}

} // namespace vz
