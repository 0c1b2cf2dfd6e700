// The design file .vzp: saving the inputs of one design and opening them again safely.
#include "document/design_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <variant>

#include "document/design_json.h"

namespace vz {

namespace {

QString FileName(const QString& path) {
    return QStringLiteral("„%1”").arg(QDir::toNativeSeparators(path));
}

QString SaveFault(const QString& path, const QString& reason) {
    return QStringLiteral("Nie można zapisać pliku %1: %2.").arg(FileName(path), reason);
}

QString OpenFault(const QString& path, const QString& reason) {
    return QStringLiteral("Nie można otworzyć pliku %1: %2.").arg(FileName(path), reason);
}

DesignFileResult Refused(const QString& path, const QString& reason) {
    return {std::nullopt, OpenFault(path, reason)};
}

// Why a file cannot be written, in the user's words.
QString WriteFailure(const QString& path, QFileDevice::FileError error) {
    const QFileInfo folder(QFileInfo(path).absolutePath());
    if (!folder.exists())
        return QStringLiteral("folder %1 nie istnieje").arg(FileName(folder.filePath()));
    if (!folder.isDir())
        return QStringLiteral("%1 nie jest folderem").arg(FileName(folder.filePath()));
    if (QFileInfo(path).isDir()) return QStringLiteral("pod tą nazwą jest folder");
    if (error == QFileDevice::PermissionsError)
        return QStringLiteral("brak uprawnień do zapisu w folderze %1")
            .arg(FileName(folder.filePath()));
    return QStringLiteral("zapis się nie powiódł (dysk pełny albo niedostępny)");
}

} // namespace

QString SaveDesignFile(const QString& path, const DesignInputs& inputs) {
    const EncodedDesign encoded = EncodeDesign(inputs);
    if (!encoded.error.empty()) return SaveFault(path, QString::fromStdString(encoded.error));

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return SaveFault(path, WriteFailure(path, file.error()));
    const auto size = static_cast<qint64>(encoded.json.size());
    if (file.write(encoded.json.data(), size) != size || !file.commit())
        return SaveFault(path, WriteFailure(path, file.error()));
    return {};
}

DesignFileResult OpenDesignFile(const QString& path, char sep) {
    const QFileInfo info(path);
    if (!info.exists()) return Refused(path, QStringLiteral("plik nie istnieje"));
    if (info.isDir()) return Refused(path, QStringLiteral("to jest folder, nie plik"));
    // Only a regular file: a pipe or a device could block the reading or never end.
    if (!info.isFile()) return Refused(path, QStringLiteral("to nie jest zwykły plik"));
    if (info.size() > kMaxDesignFileBytes)
        return Refused(
            path,
            QStringLiteral("plik ma %1 bajtów, więcej niż dopuszczalne 10 MB").arg(info.size()));

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return Refused(path, file.error() == QFileDevice::OpenError ||
                                     file.error() == QFileDevice::PermissionsError
                                 ? QStringLiteral("brak uprawnień do odczytu")
                                 : QStringLiteral("odczyt się nie powiódł"));
    }
    // The file may have grown since it was measured: never read more than the limit.
    const QByteArray bytes = file.read(kMaxDesignFileBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return Refused(path, QStringLiteral("odczyt się nie powiódł"));
    if (bytes.size() > kMaxDesignFileBytes)
        return Refused(path, QStringLiteral("plik jest większy niż dopuszczalne 10 MB"));

    auto decoded = DecodeDesign(std::string_view(bytes.constData(), bytes.size()), sep);
    if (auto* reason = std::get_if<std::string>(&decoded))
        return Refused(path, QString::fromStdString(*reason));
    return {std::move(std::get<DesignInputs>(decoded)), {}};
}

} // namespace vz
