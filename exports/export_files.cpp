// The deliverables of a design as file contents and file names (Qt Core).
#include "exports/export_files.h"

#include <QFileInfo>
#include <cstdlib>

#include "design/design.h"
#include "exports/design_axis.h"
#include "exports/landxml.h"

namespace vz {

namespace {

const char* kInvalid = "Projekt jest niepoprawny: popraw pole zaznaczone na czerwono, "
                       "a potem eksportuj.";

QByteArray Bytes(const std::string& s) {
    return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace

ExportBytes LandXmlExportBytes(const DesignInputs& inputs, const QString& designName,
                               qint64 nowSecs) {
    const auto axis = ExactAxisOf(inputs, ComputeAxis(inputs, false));
    if (!axis) return {{}, kInvalid};
    const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
    const LandXmlMeta meta{
        (designName.isEmpty() ? QString("projekt") : designName).toStdString(), "Vuzazoz", "3.0",
        ExportTimeFor(epoch ? std::optional<std::string_view>(epoch) : std::nullopt, nowSecs)};
    return {Bytes(WriteLandXml(*axis, meta)), {}};
}

ExportBytes SettingOutExportBytes(const DesignInputs& inputs, int step, CsvDialect dialect) {
    if (!IsSettingOutStep(step))
        return {{}, "Odstęp punktów musi wynosić 5, 10, 20, 25 albo 50 m."};
    const auto axis = ExactAxisOf(inputs, ComputeAxis(inputs, false));
    if (!axis) return {{}, kInvalid};
    const std::vector<SettingOutRow> rows = SettingOutRows(*axis, step);
    if (rows.empty()) {
        return {{},
                QString("Oś jest za długa na tabelę tyczenia z punktami co %1 m "
                        "(ponad milion punktów).")
                    .arg(step)};
    }
    return {Bytes(WriteSettingOutCsv(rows, dialect)), {}};
}

QString SuggestedExportName(const QString& designName, const QString& suffix) {
    const QString base = QFileInfo(designName).completeBaseName();
    return (base.isEmpty() ? QString("projekt") : base) + "." + suffix;
}

QString WithSuffix(const QString& path, const QString& suffix) {
    if (QFileInfo(path).suffix().compare(suffix, Qt::CaseInsensitive) == 0) return path;
    return path + "." + suffix;
}

} // namespace vz
