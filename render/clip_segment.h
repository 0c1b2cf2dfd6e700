// Cutting a line segment to a rectangle (Liang–Barsky), for the canvas back ends.
#pragma once

namespace vz {

// Cuts the segment a → b to the rectangle [x0, x1] × [y0, y1]: with a + t·(b − a) for t in
// [0, 1], each edge bounds t from below where the segment enters and from above where it
// leaves; the ends move to the bounds found. False when nothing is left (then a and b are as
// they were).
bool ClipSegment(long double& ax, long double& ay, long double& bx, long double& by, long double x0,
                 long double y0, long double x1, long double y1);

} // namespace vz
