/*
 * Keeps one listing in two structures that must change together: a vector that owns the entries in
 * arrival order, and a map from folded name to a bare pointer at the same entry. Add fills both
 * and Clear empties both, while each lookup reads one of them. Entries are allocated singly, so
 * references handed out survive later growth of the vector and end with Clear.
 */
#include "reader/return/cDirList.h"

#include <QString>
#include <stdexcept>

namespace reader {

namespace {
std::string Key(const std::string& name) {
    return QString::fromLatin1(name).toLower().toLatin1().toStdString();
}
} // namespace

cDirItem& cDirList::Add(long a, const QDateTime& creation, const QDateTime& lastAccess, const QDateTime& lastWrite,
                        std::int32_t fileSize, const std::string& fileName) {
    const std::string key = Key(fileName);
    // Tested before anything is stored, so a refused duplicate, such as README.TXT after
    // readme.txt, leaves the list unchanged.
    if (byName_.count(key))
        throw std::invalid_argument("This key is already associated with an element of this collection");
    auto item = std::make_unique<cDirItem>();
    item->ReadOnly = a & AttrReadOnly;
    item->Hidden = a & AttrHidden;
    item->System = a & AttrSystem;
    item->Directory = a & AttrDirectory;
    item->Archive = a & AttrArchive;
    item->Normal = a & AttrNormal;
    item->Temporary = a & AttrTemporary;
    item->Compressed = a & AttrCompressed;
    item->Offline = a & AttrOffline;
    item->CreationTime = creation;
    item->LastAccessTime = lastAccess;
    item->LastWriteTime = lastWrite;
    item->FileSize = fileSize;
    item->Filename = fileName;
    cDirItem& added = *item;
    byName_[key] = item.get();
    items_.push_back(std::move(item));
    return added;
}

const cDirItem* cDirList::Item(int index) const {
    // Position 1 is index 0; both 0 and Count() + 1 give nullptr.
    if (index < 1 || index > Count())
        return nullptr;
    return items_[static_cast<std::size_t>(index - 1)].get();
}

const cDirItem* cDirList::Item(const std::string& name) const {
    const auto it = byName_.find(Key(name));
    return it == byName_.end() ? nullptr : it->second;
}

void cDirList::Clear() {
    byName_.clear();
    items_.clear();
}

} // namespace reader
