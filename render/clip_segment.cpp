// Cutting a line segment to a rectangle (Liang–Barsky).
#include "render/clip_segment.h"

namespace vz {

bool ClipSegment(long double& ax, long double& ay, long double& bx, long double& by, long double x0,
                 long double y0, long double x1, long double y1) {
    long double t0 = 0, t1 = 1;
    const long double dx = bx - ax, dy = by - ay;
    // Edge k keeps the points with p[k]·t <= q[k]: left, right, top, bottom.
    const long double p[4] = {-dx, dx, -dy, dy};
    const long double q[4] = {ax - x0, x1 - ax, ay - y0, y1 - ay};
    for (int k = 0; k < 4; ++k) {
        if (p[k] == 0) {
            if (q[k] < 0) return false; // parallel to the edge and outside it
            continue;
        }
        const long double t = q[k] / p[k];
        if (p[k] < 0) {
            if (t > t1) return false;
            if (t > t0) t0 = t;
        } else {
            if (t < t0) return false;
            if (t < t1) t1 = t;
        }
    }
    const long double sx = ax, sy = ay;
    ax = sx + t0 * dx;
    ay = sy + t0 * dy;
    bx = sx + t1 * dx;
    by = sy + t1 * dy;
    return true;
}

} // namespace vz
