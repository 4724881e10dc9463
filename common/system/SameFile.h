#pragma once
// Whether a path leads to a file that a program already holds as its own.
#include <QString>

namespace common {

// True when `own` exists and `path` leads to that very file, by whatever spelling or link: a Save
// onto the file a document came from or was last saved to writes without asking.
bool IsSameExistingFile(const QString& own, const QString& path);

} // namespace common
