#pragma once
// One folder listing of the FTP client: entries in the order the server gave them, found by position
// (from 1) or by name, names compared without regard to case.
#include <QDateTime>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace reader {

// Attribute bits of a listed entry.
enum DirAttribute : long {
    AttrReadOnly = 0x1,
    AttrHidden = 0x2,
    AttrSystem = 0x4,
    AttrDirectory = 0x10,
    AttrArchive = 0x20,
    AttrNormal = 0x80,
    AttrTemporary = 0x100,
    AttrCompressed = 0x800,
    AttrOffline = 0x1000,
};

struct cDirItem {
    bool ReadOnly = false, Hidden = false, System = false, Directory = false, Archive = false, Normal = false,
         Temporary = false, Compressed = false, Offline = false;
    QDateTime CreationTime, LastAccessTime, LastWriteTime; // local time
    std::int32_t FileSize = 0;
    std::string Filename;
};

class cDirList {
public:
    // Throws std::invalid_argument when the name is listed already.
    cDirItem& Add(long attributes, const QDateTime& creation, const QDateTime& lastAccess,
                  const QDateTime& lastWrite, std::int32_t fileSize, const std::string& fileName);
    // By position from 1, or by name; nullptr when there is no such entry.
    const cDirItem* Item(int index) const;
    const cDirItem* Item(const std::string& name) const;
    int Count() const { return static_cast<int>(items_.size()); }
    void Clear();

    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::vector<std::unique_ptr<cDirItem>> items_;
    std::unordered_map<std::string, cDirItem*> byName_; // lower-case names
};

} // namespace reader
