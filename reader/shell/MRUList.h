#pragma once
// The recent-file list: newest first, at most 30 entries of a title and a file (a document path or a
// web address). It lives in config.ini [MRU] under the keys "1" to "30"; titles are not stored.
#include <string>
#include <vector>

namespace reader {

class MRUList {
public:
    static constexpr int kMaxEntries = 30;
    static constexpr int kMenuSlots = 10;

    // Parallel lists; element 0 is position 1.
    std::vector<std::string> MRUTitles, MRUFiles;

    // Puts the entry on top; the same file (any case) and every other "http:" entry below go.
    void Add(const std::string& title, const std::string& file, bool killTopFile);
    // Reads keys 1..30, stopping at the first empty one; local entries whose file is gone are dropped.
    void Load(const std::string& iniFile);
    // Writes the list and removes the keys beyond it up to 40; false when the file could not be written.
    bool Save(const std::string& iniFile) const;
    // Removes the first stored entry equal to the name (exactly) from the file and from memory.
    void Delete(const std::string& iniFile, const std::string& name);

    struct Slot {
        std::string caption, file;
    };
    // The file entries that the File menu shows, at most ten, each file once.
    std::vector<Slot> MenuSlots() const;
    // The web-address entries that the address box offers.
    std::vector<std::string> AddressEntries() const;

    static bool IsWebTitle(const std::string& title);
};

} // namespace reader
