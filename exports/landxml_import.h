// LandXML import: the curve groups of a file's alignments and the design one of them sets.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

#include "design/design_inputs.h"
#include "geometry/plane.h"

namespace vz {

// One curve of the file between two straights: clothoid–arc–clothoid, or an arc alone.
// Points are survey coordinates (u the easting Y, v the northing X).
struct LandXmlCurveGroup {
    QString label;           // for the choice: stations, A1, R, A2 (Polish)
    double startStation = 0; // where the curve leaves tangent 1
    double endStation = 0;   // where it joins tangent 2
    PlanPoint p1; // start of the straight before the curve (the curve's start without one)
    PlanPoint w;  // where the two tangents meet
    PlanPoint p2; // end of the straight after the curve (the curve's end without one)
    double p1Station = 0;
    double R = 0;
    double A1 = 0; // 0 for an arc without clothoids
    double A2 = 0;
};

// The curve groups of every alignment of the file, by station, or the one Polish message
// saying why the file cannot be read (not XML, not LandXML, no alignment, units or an element
// this program does not take, elements that do not meet or disagree with the curve a design
// lays into the same tangents by more than 1 mm).
struct LandXmlImportResult {
    std::vector<LandXmlCurveGroup> groups;
    QString error;
};
LandXmlImportResult ImportLandXml(const QByteArray& xml);

// The design a curve group sets: `current` with Punkt 1, W, Punkt 2, R, A1 and A2 of the group
// (texts with the locale separator `sep`). `differences` lists, one per line, what the design
// does not hold as the file has it (an A the criteria limit, the start station); `error` is
// set, and `inputs` empty, when the design would be invalid.
struct LandXmlDesign {
    std::optional<DesignInputs> inputs;
    QString differences;
    QString error;
};
LandXmlDesign DesignFromGroup(const LandXmlCurveGroup& group, const DesignInputs& current,
                              char sep);

// The file's one curve group as a design (for a caller that offers no choice): a file with
// several groups is refused with a message that names them.
LandXmlDesign ImportSingleCurve(const QByteArray& xml, const DesignInputs& current, char sep);

} // namespace vz
