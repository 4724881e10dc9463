/*
 * Tries the module's file name beside the program, then the build path, and returns the first
 * entry function found.
 */
#include "common/system/ModuleEntry.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>

namespace common {

void (*ModuleEntry(const QString& builtPath, const char* entryName, std::string* failure))() {
    std::string reasons;
    for (const QString& path : {QCoreApplication::applicationDirPath() + '/' + QFileInfo(builtPath).fileName(),
                                builtPath}) {
        // Destroying a QLibrary does not unload the library, so the returned pointer outlives
        // `module`.
        QLibrary module(path);
        if (module.load())
            if (QFunctionPointer entry = module.resolve(entryName))
                return entry;
        // Reached when loading or resolving failed.
        reasons += (reasons.empty() ? "" : "; ") + module.errorString().toStdString();
    }
    if (failure)
        *failure = reasons;
    return nullptr;
}

} // namespace common
