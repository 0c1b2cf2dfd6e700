// The design file .vzp: saving the inputs of one design and opening them again safely.
#include "document/design_file.h"

#include <variant>

#include "document/design_json.h"
#include "files/native_path.h"

namespace vz {

namespace {

// Wraps the path as shown to the user in Polish quotation marks, so that the save and the open
// messages name the file the same way.
QString FileName(const QString& path) {
    return QStringLiteral("„%1”").arg(PathForDisplay(path));
}

QString SaveFault(const QString& path, const QString& reason) {
    return QStringLiteral("Nie można zapisać pliku %1: %2.").arg(FileName(path), reason);
}

DesignFileResult Refused(const QString& path, const QString& reason) {
    return {std::nullopt,
            QStringLiteral("Nie można otworzyć pliku %1: %2.").arg(FileName(path), reason)};
}

} // namespace

QString SaveDesignFile(const QString& path, const DesignInputs& inputs) {
    // Encoding runs before anything is written, so a value that cannot be stored refuses the save
    // and leaves an existing file untouched; otherwise the message from WriteFileReplacing is
    // returned as it stands.
    const EncodedDesign encoded = EncodeDesign(inputs);
    if (!encoded.error.empty()) return SaveFault(path, QString::fromStdString(encoded.error));
    return WriteFileReplacing(path, QByteArray::fromStdString(encoded.json));
}

DesignFileResult OpenDesignFile(const QString& path, char sep) {
    // The size limit goes to the reader, which refuses a larger file with its own fault text.
    const InputFile file = ReadInputFile(path, kMaxDesignFileBytes);
    if (!file.fault.isEmpty()) return Refused(path, file.fault);
    auto decoded = DecodeDesign(
        std::string_view(file.bytes.constData(), static_cast<std::size_t>(file.bytes.size())), sep);
    if (auto* reason = std::get_if<std::string>(&decoded))
        return Refused(path, QString::fromStdString(*reason));
    // On success the error stays empty, as DesignFileResult requires when inputs are set.
    return {std::move(std::get<DesignInputs>(decoded)), {}};
}

} // namespace vz
