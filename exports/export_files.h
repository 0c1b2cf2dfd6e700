// The deliverables of a design as file contents and file names (Qt Core); files/native_path
// writes them.
#pragma once

#include <QByteArray>
#include <QString>

#include "design/computed_design.h"
#include "exports/landxml_directions.h"
#include "exports/setting_out.h"

namespace vz {

// A file's contents, or the one Polish message saying why there is none.
struct ExportBytes {
    QByteArray bytes;
    QString error;
};

// The LandXML file of the computed design's exact axis (A as the criteria limit it), its
// alignment named `designName`, dated by SOURCE_DATE_EPOCH when set, else `nowSecs`; its
// directions counted from north in `directions`.
ExportBytes
LandXmlExportBytes(const ComputedDesign& design, const QString& designName, qint64 nowSecs,
                   DirectionConvention directions = DirectionConvention::CounterClockwise);

// The IFC 4.3 file of the computed design's exact axis, its project and alignment named
// `designName`, dated by SOURCE_DATE_EPOCH when set, else `nowSecs`.
ExportBytes IfcExportBytes(const ComputedDesign& design, const QString& designName, qint64 nowSecs);

// The setting-out table of the computed design with points every `step` m in `dialect`.
ExportBytes SettingOutExportBytes(const ComputedDesign& design, int step, CsvDialect dialect);

// The file name offered for an export: the design's name (or "projekt") with `suffix`.
QString SuggestedExportName(const QString& designName, const QString& suffix);
// Where every export dialog starts: that name beside the design file (a design never saved:
// the name alone).
QString SuggestedExportPath(const QString& designFile, const QString& suffix);

// `path` with `suffix` added when it has no suffix of that name (case-insensitive).
QString WithSuffix(const QString& path, const QString& suffix);

} // namespace vz
