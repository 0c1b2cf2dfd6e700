// The deliverables of a design as file contents and file names (Qt Core); files/native_path
// writes them.
#pragma once

#include <QByteArray>
#include <QString>

#include "design/design_inputs.h"
#include "exports/setting_out.h"

namespace vz {

// A file's contents, or the one Polish message saying why there is none.
struct ExportBytes {
    QByteArray bytes;
    QString error;
};

// The LandXML file of the design as the plan shows it (A as the criteria limit it), its
// alignment named `designName`, dated by SOURCE_DATE_EPOCH when set, else `nowSecs`.
ExportBytes LandXmlExportBytes(const DesignInputs& inputs, const QString& designName,
                               qint64 nowSecs);

// The setting-out table of the design with points every `step` m in `dialect`.
ExportBytes SettingOutExportBytes(const DesignInputs& inputs, int step, CsvDialect dialect);

// The file name offered for an export: the design's name (or "projekt") with `suffix`.
QString SuggestedExportName(const QString& designName, const QString& suffix);

// `path` with `suffix` added when it has no suffix of that name (case-insensitive).
QString WithSuffix(const QString& path, const QString& suffix);

} // namespace vz
