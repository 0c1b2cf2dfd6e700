// LandXML 1.2 export of the road axis: one alignment of the lines, clothoids and arcs of the
// whole route, and its points.
#pragma once

#include <string>

#include "exports/export_time.h"
#include "exports/landxml_directions.h"
#include "geometry/exact_alignment.h"

namespace vz {

// What the file says besides the geometry.
struct LandXmlMeta {
    std::string alignmentName;   // the Alignment's name (UTF-8)
    std::string applicationName; // the program writing the file
    std::string applicationVersion;
    ExportTime time; // the file's date and time (see ExportTimeFor)
    // How dir, dirStart and dirEnd count from north: the schema's way (counter-clockwise), or
    // clockwise for programs that read surveyors' azimuths.
    DirectionConvention directions = DirectionConvention::CounterClockwise;
};

// The LandXML 1.2 document (UTF-8) of the axis: Units (metres, radians), Application,
// CgPoints (P1, the vertices — W, or W1 … Wn —, P2 and the main points named with their vertex
// number), and one Alignment from the start station whose CoordGeom lists every element of the
// route in order with its station (a tangent of no length between two curves is left out). Points
// are written "northing easting" (X Y of the plan), numbers in fixed notation with a decimal point
// whatever the locale, radii of the tangent side of a clothoid as INF. The same axis and meta
// always give the same bytes.
std::string WriteLandXml(const ExactAlignment& axis, const LandXmlMeta& meta);

// A direction of the file from a direction angle of the plan (radians counter-clockwise
// from east): LandXML counts directions counter-clockwise from north (its Units element
// documents "Horizontal directions … are measured counter-clockwise from 0 degrees =
// north"), so it is the angle less π/2, in [0, 2π).
double LandXmlDirection(double directionAngle);

} // namespace vz
