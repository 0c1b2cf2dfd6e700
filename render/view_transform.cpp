// The view transform between plan coordinates and pixels of the paint box, and the design's extents.
#include "render/view_transform.h"

#include "render/pixel.h"

namespace vz {

Pixel ScreenMap::PlanUToScreenX(float u) const {
    long double x = static_cast<long double>(width_) * 0.5L +
                    (static_cast<long double>(u) - view_.centreU) * 1000.0L / view_.scale;
    return TruncToPixel(x);
}

Pixel ScreenMap::PlanVToScreenY(float v) const {
    long double y = static_cast<long double>(height_) * 0.5L -
                    (static_cast<long double>(v) - view_.centreV) * 1000.0L / view_.scale;
    return TruncToPixel(y);
}

float ScreenMap::ScreenXToPlanU(long long column) const {
    long double u = (static_cast<long double>(column) - static_cast<long double>(width_) * 0.5L) *
                        view_.scale / 1000.0L +
                    view_.centreU;
    return static_cast<float>(u);
}

float ScreenMap::ScreenYToPlanV(long long heightAboveBottom) const {
    long double v = (static_cast<long double>(heightAboveBottom) -
                     static_cast<long double>(height_) * 0.5L) *
                        view_.scale / 1000.0L +
                    view_.centreV;
    return static_cast<float>(v);
}

PlanExtents ComputeExtents(const PlanPoint (&gridPoints)[3], const PlanPoint& arcCentre) {
    const float us[4] = {static_cast<float>(gridPoints[0].u), static_cast<float>(gridPoints[1].u),
                         static_cast<float>(gridPoints[2].u), static_cast<float>(arcCentre.u)};
    const float vs[4] = {static_cast<float>(gridPoints[0].v), static_cast<float>(gridPoints[1].v),
                         static_cast<float>(gridPoints[2].v), static_cast<float>(arcCentre.v)};
    PlanExtents e{us[0], vs[0], us[0], vs[0]};
    for (int k = 1; k < 4; ++k) {
        if (us[k] > e.maxU) e.maxU = us[k];
        if (vs[k] > e.maxV) e.maxV = vs[k];
        if (us[k] < e.minU) e.minU = us[k];
        if (vs[k] < e.minV) e.minV = vs[k];
    }
    return e;
}

} // namespace vz
