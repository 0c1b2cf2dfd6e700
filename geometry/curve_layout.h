// The laid-out curve: the circular arc block and the record of the clothoid–arc–clothoid axis.
#pragma once

#include <string>

#include "geometry/clothoid.h"

namespace vz {

// Main points along the axis: PK1 (start of clothoid 1 on tangent 1), PLK (end of clothoid 1,
// start of the arc), SLK (middle of the arc), KLK (end of the arc, end of clothoid 2), KK2
// (outer end of clothoid 2 on tangent 2). Without clothoids the arc starts and ends at its
// tangent points. Point fields ending in U hold the easting u, those ending in V the northing v.

// The circular arc. The point of the arc at angle a is (CentreU + R·sin a, CentreV + R·cos a)
// when RightTurn is set (azimuth, clockwise) and (CentreU − R·sin a, CentreV + R·cos a)
// otherwise (counter-clockwise from +v). The arc runs from ArcStartAngle to ArcEndAngle with
// the angle growing; ArcEndAngle − ArcStartAngle, in [0, π], is its central angle. The start
// angle lies in (−π, π]; use only the start angle plus a difference, the difference and the
// mean.
struct ArcBlock {
    // The geometric case: "5", or "3 1Pion" / "2 2Pion" when tangent 1 / tangent 2 runs
    // north-south; at most 15 characters.
    std::string CaseLabel;
    double ArcStartU = 0; // PLK with clothoids, else the tangent point on tangent 1
    double ArcStartV = 0;
    double ArcEndU = 0; // KLK with clothoids, else the tangent point on tangent 2
    double ArcEndV = 0;
    double ArcMidU = 0; // SLK, the point at the mean of the two arc angles
    double ArcMidV = 0;
    char CentreQuadrant = 0; // the case's letter 'N', 'E', 'S' or 'W'
    double CentreU = 0;
    double CentreV = 0;
    float Radius = 0;
    double ArcStartAngle = 0; // held with 32-bit precision
    double ArcEndAngle = 0;   // held with 32-bit precision
    bool RightTurn = false;   // the curve turns clockwise as drawn
    float ExternalB = 0;      // external distance of the plain arc: |W − plain centre| − R
    float TangentT = 0;       // tangent length of the plain arc: |W − tangent point on tangent 1|
    float ArcLength = 0;      // R·(ArcEndAngle − ArcStartAngle)
    float DeflectionAngle = 0; // turn angle α at the vertex, 0 < α < π (0 without a curve)
    bool operator==(const ArcBlock&) const = default;
};

// The solver's result, completed with stations. Station fields (32-bit) are written by
// AssignStations; all others by the solver. Fields the solver did not set are zero: without
// clothoids the fields from Clothoid1 to Tangent2Length stay zero except AMin and AMax.
struct CurveLayout {
    double VertexU = 0; // the vertex W as the solver used it
    double VertexV = 0;
    float VertexStation = 0;
    bool HasArc = false; // R > 0.1 and a case of the tangent polygon applied
    vz::ArcBlock ArcBlock;
    float ArcStartStation = 0;
    float ArcEndStation = 0;
    float ArcMidStation = 0;
    bool HasClothoids = false; // both clothoids were laid out
    ClothoidElements Clothoid1;
    double Clothoid1EndU = 0; // PLK
    double Clothoid1EndV = 0;
    double Clothoid1StartU = 0; // PK1
    double Clothoid1StartV = 0;
    double AMin = 0; // admissible range of A used for the limiting (zero when it did not run)
    double AMax = 0;
    float Clothoid1StartStation = 0; // PK1
    float Clothoid1EndStation = 0;   // PLK
    bool Clothoid1Mirrored = false;  // clothoid 1 bends to the right of Tangent1Direction
    double Tangent1Direction = 0;    // direction angle of tangent 1, Punkt 1 towards W
    double Tangent1Length = 0;       // distance from W to PK1
    ClothoidElements Clothoid2;
    double Clothoid2EndU = 0; // KLK
    double Clothoid2EndV = 0;
    double Clothoid2StartU = 0; // KK2
    double Clothoid2StartV = 0;
    float Clothoid2EndStation = 0;   // KLK
    float Clothoid2StartStation = 0; // KK2
    bool Clothoid2Mirrored = false;  // clothoid 2 bends to the right of Tangent2Direction
    double Tangent2Direction = 0;    // direction angle from Punkt 2 towards W (may exceed 2π)
    double Tangent2Length = 0;       // distance from W to KK2
    bool operator==(const CurveLayout&) const = default;
};

} // namespace vz
