// The design file .vzp: saving the inputs of one design and opening them again safely.
#pragma once

#include <QString>
#include <optional>

#include "design/design_inputs.h"

namespace vz {

// A design file larger than this is not read (checked before reading it).
inline constexpr qint64 kMaxDesignFileBytes = 10 * 1024 * 1024;

// Writes `inputs` to `path` as a design file (JSON, UTF-8) through a temporary file that
// replaces `path` only when everything was written, so a failure leaves an existing file as
// it was. Returns an empty string on success, else one Polish message naming the file and
// what went wrong (a value that cannot be stored, a missing folder, no permission, a failed
// write).
QString SaveDesignFile(const QString& path, const DesignInputs& inputs);

// What opening a design file gave: the inputs, or the one message saying why not.
struct DesignFileResult {
    std::optional<DesignInputs> inputs;
    QString error; // Polish, naming the file and the fault; empty when `inputs` is set
};

// Reads the design file `path`; the numbers' texts use the locale's separator `sep`. Only
// a readable regular file of at most kMaxDesignFileBytes holding a complete design of this
// program's format and version gives inputs; anything else gives a message and no inputs.
DesignFileResult OpenDesignFile(const QString& path, char sep);

} // namespace vz
