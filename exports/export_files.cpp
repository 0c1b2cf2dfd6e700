// The deliverables of a design as file contents and file names (Qt Core).
#include "exports/export_files.h"

#include <QDir>
#include <QFileInfo>
#include <cstdlib>

#include "exports/ifc_alignment.h"
#include "exports/landxml.h"

namespace vz {

namespace {

QByteArray Bytes(const std::string& s) {
    // The bytes are copied exactly as they are, so the UTF-8 text of the writers stays UTF-8.
    return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}

// The name a file gives the design: its own, or "projekt" for a new one.
std::string NameOf(const QString& designName) {
    return (designName.isEmpty() ? QString("projekt") : designName).toStdString();
}

// The moment a file records: SOURCE_DATE_EPOCH when set, else `nowSecs`.
ExportTime FileTime(qint64 nowSecs) {
    // getenv gives null when the variable is not set, which becomes nullopt; ExportTimeFor handles
    // a value that is set but not a valid number by falling back to nowSecs.
    const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
    return ExportTimeFor(epoch ? std::optional<std::string_view>(epoch) : std::nullopt, nowSecs);
}

} // namespace

ExportBytes LandXmlExportBytes(const ComputedDesign& design, const QString& designName,
                               qint64 nowSecs, DirectionConvention directions) {
    const ExactAlignment* axis = design.ExactAxis();
    // Without an exact axis there is nothing to write, so the bytes stay empty and the shared
    // invalid-design message is returned.
    if (!axis) return {{}, kInvalidDesignMessage};
    const LandXmlMeta meta{NameOf(designName), "Vuzazoz", "3.0", FileTime(nowSecs), directions};
    return {Bytes(WriteLandXml(*axis, meta)), {}};
}

ExportBytes IfcExportBytes(const ComputedDesign& design, const QString& designName,
                           qint64 nowSecs) {
    const ExactAlignment* axis = design.ExactAxis();
    if (!axis) return {{}, kInvalidDesignMessage};
    const std::string name = NameOf(designName);
    // The name is used twice: as the project name, and with ".ifc" added as the file name.
    const IfcMeta meta{name, name + ".ifc", "Vuzazoz", "3.0", FileTime(nowSecs)};
    return {Bytes(WriteIfcAlignment(IfcAxisOf(*axis), meta)), {}};
}

ExportBytes SettingOutExportBytes(const ComputedDesign& design, int step, CsvDialect dialect) {
    // The step is checked before the axis, so a bad step gets its own message even when the design
    // is invalid.
    if (!IsSettingOutStep(step))
        return {{}, "Odstęp punktów musi wynosić 5, 10, 20, 25 albo 50 m."};
    const ExactAlignment* axis = design.ExactAxis();
    if (!axis) return {{}, kInvalidDesignMessage};
    const std::vector<SettingOutRow> rows = SettingOutRows(*axis, step);
    // An empty row list is reported as an axis too long for points at this step, and the message
    // names the step.
    if (rows.empty()) {
        return {{},
                QString("Oś jest za długa na tabelę tyczenia z punktami co %1 m "
                        "(ponad milion punktów).")
                    .arg(step)};
    }
    return {Bytes(WriteSettingOutCsv(rows, dialect)), {}};
}

QString SuggestedExportName(const QString& designName, const QString& suffix) {
    // completeBaseName drops the directory and only the last suffix: "/d/most.v2.vzz" gives
    // "most.v2".
    const QString base = QFileInfo(designName).completeBaseName();
    return (base.isEmpty() ? QString("projekt") : base) + "." + suffix;
}

QString SuggestedExportPath(const QString& designFile, const QString& suffix) {
    const QString name = SuggestedExportName(designFile, suffix);
    // A design never saved gets the bare name; otherwise the name is placed in the design file's
    // directory.
    return designFile.isEmpty() ? name : QFileInfo(designFile).dir().filePath(name);
}

QString WithSuffix(const QString& path, const QString& suffix) {
    // A path that already has the suffix in any case, such as "plan.DXF" for "dxf", is kept.
    // Otherwise the suffix is appended, so "plan.txt" becomes "plan.txt.dxf".
    if (QFileInfo(path).suffix().compare(suffix, Qt::CaseInsensitive) == 0) return path;
    return path + "." + suffix;
}

} // namespace vz
