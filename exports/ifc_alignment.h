// IFC 4.3 export of the road axis: an IfcAlignment with its horizontal layout, its 'Axis' curve
// and its start station.
#pragma once

#include <string>
#include <vector>

#include "exports/export_time.h"
#include "geometry/exact_alignment.h"

namespace vz {

// What the file says besides the geometry.
struct IfcMeta {
    std::string name;     // the project's and the alignment's name (UTF-8)
    std::string fileName; // the header's file name (UTF-8)
    std::string applicationName;
    std::string applicationVersion;
    ExportTime time; // the header's moment (see ExportTimeFor)
};

// The axis as the file holds it: its elements in the order of the stations, each starting
// where the one before ends; its named main points; the station where it starts.
struct IfcAxis {
    std::vector<AlignmentElement> elements; // never empty
    std::vector<MainPoint> mainPoints;
    double startStation = 0;
};

IfcAxis IfcAxisOf(const ExactAlignment& axis);

// The ISO 10303-21 file (schema IFC4X3_ADD2) of the axis: an IfcProject in metres and radians
// with a 'Model' context and its 'Axis' subcontext; an IfcAlignment aggregated to it, nesting
// an IfcAlignmentHorizontal of one IfcAlignmentSegment per element (LINE, CLOTHOID,
// CIRCULARARC) and a last one of zero length, and nesting the start station as an
// IfcReferent of type STATION with Pset_Stationing; the alignment's 'Axis'/'Curve2D'
// representation, an IfcCompositeCurve of IfcCurveSegments over IfcLine, IfcClothoid and
// IfcCircle whose last segment has zero length and is DISCONTINUOUS.
//
// IFC x is the easting and y the northing (PlanPoint u, v), in full double precision;
// directions are radians counter-clockwise from +x; a radius of 0 is infinite, positive for
// a left turn, negative for a right one; the clothoid constant is signed by the change of
// curvature, and a clothoid starts on its parent curve at the arc length where the parent
// has its start curvature (an exit clothoid runs from −L to 0). GlobalIds come from the
// geometry and the start station: the same axis and meta always give the same bytes.
std::string WriteIfcAlignment(const IfcAxis& axis, const IfcMeta& meta);

} // namespace vz
