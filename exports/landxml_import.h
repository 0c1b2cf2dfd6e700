// LandXML import: the XML read into plain values with Qt, its curve groups, and the design one
// of them sets.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "design/design_inputs.h"
#include "exports/landxml_curves.h"

namespace vz {

// A LandXML file larger than this is not read.
inline constexpr qint64 kMaxLandXmlBytes = 50 * 1024 * 1024;

// The curve groups of every alignment of the file, by station, or the one Polish message
// saying why the file cannot be read: not XML, not LandXML, or what CurveGroupsOf
// (exports/landxml_curves.h) finds in its values. Only the XML is read here, with Qt.
// `route`: the file is a route this program wrote; its groups are the route's curves.
// `summary` and `warnings`: what the import reports of a file it takes (the directions'
// convention, the largest deviation; direction attributes that do not fit). Numbers in every
// text with the interface's separator `sep`.
struct LandXmlImportResult {
    std::vector<LandXmlCurveGroup> groups;
    QString error;
    bool route = false;
    QStringList summary;
    QStringList warnings;
    double tolerance = 0;        // m: the file's own precision
    double largestDeviation = 0; // m: of a main point from the curve laid into its tangents
};
LandXmlImportResult ImportLandXml(const QByteArray& xml, char sep);

// The design a curve group sets: `current` with Punkt 1, W, Punkt 2, R, A1 and A2 of the group
// and its station of Punkt 1 as the start station (texts with the locale separator `sep`),
// and the file's design speed (p following it) where it gives one. A file's A outside the
// criteria's range switches "Kryteria: tylko sprawdzaj A" on, so that the design keeps the
// file's R and A; `notes` says so and names the speed taken. `differences` lists, one per
// line, what the design does not hold as the file has it (an A beyond W6, a start station
// below 0 or beyond 10 000 km); `error` is set, and `inputs` empty, when the design would be
// invalid.
struct LandXmlDesign {
    std::optional<DesignInputs> inputs;
    QStringList notes;
    QString differences;
    QString error;
};
LandXmlDesign DesignFromGroup(const LandXmlCurveGroup& group, const DesignInputs& current,
                              char sep);

// The route whose curves are `groups` (a file this program wrote: LandXmlImportResult::route):
// `current` with Punkt 1 the first group's p1, a vertex at every group's tangents' meeting
// point with its R, A1 and A2 (the arc cross-fall and widening of `current`'s first vertex at
// the vertices after it), Punkt 2 the last group's p2 and the start station the first
// group's p1Station; numbers to the file's 1 µm (texts with the locale separator `sep`). The
// design speed is the largest the file gives the route's curves; an A outside the range
// switches "Kryteria: tylko sprawdzaj A" on (`notes`), as DesignFromGroup does.
// `differences` lists an A the design does not take as given; `error` is set, and `inputs`
// empty, when the design would be invalid.
LandXmlDesign DesignFromRoute(const std::vector<LandXmlCurveGroup>& groups,
                              const DesignInputs& current, char sep);

// The file's one curve group as a design (for a caller that offers no choice): a file with
// several groups is refused with a message that names them.
LandXmlDesign ImportSingleCurve(const QByteArray& xml, const DesignInputs& current, char sep);

// The import's report of a file taken: its summary and the design's notes, then its warnings
// and the design's differences, one per line.
QString ImportReport(const LandXmlImportResult& found, const LandXmlDesign& design);

} // namespace vz
