#include "common/system/MountedVolumes.h"

#include <QStorageInfo>

namespace common {

std::vector<Volume> MountedVolumes() {
    std::vector<Volume> list;
    for (const QStorageInfo& s : QStorageInfo::mountedVolumes()) {
        const QString root = s.rootPath();
        // Removable media are mounted below these folders on this system.
        const bool removable =
            root.startsWith("/media/") || root.startsWith("/run/media/") || root.startsWith("/mnt/");
        list.push_back({(root.endsWith('/') ? root : root + "/").toStdString(), removable, s.isReady()});
    }
    return list;
}

} // namespace common
