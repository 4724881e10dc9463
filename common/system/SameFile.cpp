/*
 * Compares two paths once links and relative parts are resolved.
 */
#include "common/system/SameFile.h"

#include <QFileInfo>

namespace common {

bool IsSameExistingFile(const QString& own, const QString& path) {
    if (own.isEmpty())
        return false;
    const QFileInfo held(own), other(path);
    // A missing file's canonical path is empty, so without exists() two missing files would match.
    return held.exists() && held.canonicalFilePath() == other.canonicalFilePath();
}

} // namespace common
