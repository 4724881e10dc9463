/*
 * Keeps the recently opened documents, newest first, in two parallel vectors where one index means
 * the same entry in both, so each insertion or removal must touch both. Add reorders the vectors
 * in memory only; Save writes them to numbered keys of the settings file, and Load rebuilds them
 * from those keys. The menu and the address list are views computed from the vectors on request:
 * local entries go to the one, web addresses to the other.
 */
#include "reader/shell/MRUList.h"

#include "reader/shell/WebFetch.h"
#include "reader/shell/modMain.h"

#include "common/text/Ini.h"
#include "common/text/Text.h"

#include <QFileInfo>

namespace reader {

namespace {

constexpr const char* kSection = "MRU";

bool FileFound(const std::string& path) {
    const QFileInfo info(QString::fromStdString(path));
    return !path.empty() && info.exists() && info.isFile();
}

} // namespace

bool MRUList::IsWebTitle(const std::string& title) {
    return title.find(":/") != std::string::npos || common::Lower(title).find("www.") != std::string::npos;
}

// With `killTopFile` the new entry takes the place of the newest one instead of pushing it down.
void MRUList::Add(const std::string& title, const std::string& file, bool killTopFile) {
    modMain::WriteSysLog("Begin Add to MRU List " + AddressForLog(title) + " --- " + AddressForLog(file));
    if (killTopFile && !MRUFiles.empty()) {
        MRUTitles.erase(MRUTitles.begin());
        MRUFiles.erase(MRUFiles.begin());
    }
    MRUTitles.insert(MRUTitles.begin(), title);
    MRUFiles.insert(MRUFiles.begin(), file);
    const std::string lowered = common::Lower(file);
    // Runs from the back to index 1, so erasing shifts no entry still to be checked and the new
    // one at 0 stays: with three entries k is 2, then 1. An older entry goes when it names the
    // same file in any case, or holds "http:".
    for (std::size_t k = MRUFiles.size(); k-- > 1;) {
        const std::string other = common::Lower(MRUFiles[k]);
        if (other == lowered || other.find("http:") != std::string::npos) {
            MRUTitles.erase(MRUTitles.begin() + static_cast<std::ptrdiff_t>(k));
            MRUFiles.erase(MRUFiles.begin() + static_cast<std::ptrdiff_t>(k));
        }
    }
    // Cut only after the duplicates are gone, so reopening a listed file pushes no other entry
    // out.
    if (MRUFiles.size() > kMaxEntries) {
        MRUTitles.resize(kMaxEntries);
        MRUFiles.resize(kMaxEntries);
    }
    modMain::WriteSysLog("End Add to MRU List");
}

void MRUList::Load(const std::string& iniFile) {
    MRUTitles.clear();
    MRUFiles.clear();
    for (int n = 1; n <= kMaxEntries; ++n) {
        std::string value = common::ReadProfileString(iniFile, kSection, std::to_string(n), {}, 0);
        for (std::size_t p; (p = value.find("\\\\")) != std::string::npos;)
            value.erase(p, 1);
        // The first empty key ends the list, so the keys must be numbered without gaps.
        if (value.empty())
            break;
        // A stored path is read by its Linux meaning: "/" starts a local path, a scheme a web address.
        const bool web = IsWebTitle(value);
        // A web address is kept unchecked; a local path stays only while its file exists.
        if (web || ((value.front() == '/' || value.find('\\') != std::string::npos) && FileFound(value))) {
            MRUTitles.push_back(value);
            MRUFiles.push_back(value);
        }
    }
}

bool MRUList::Save(const std::string& iniFile) const {
    bool ok = true;
    // The write stands before `&& ok`, so one failure doesn't stop the later entries from being
    // written.
    for (std::size_t k = 0; k < MRUFiles.size(); ++k)
        ok = common::WriteProfileString(iniFile, kSection, std::to_string(k + 1), MRUFiles[k]) && ok;
    // Clears keys left from a longer list, which Load would read back as entries.
    for (std::size_t k = MRUFiles.size() + 1; k <= 40; ++k)
        common::DeleteProfileKey(iniFile, kSection, std::to_string(k));
    if (!ok)
        modMain::WriteSysLog("Error in Add to MRU List:the recent-file list could not be written");
    return ok;
}

void MRUList::Delete(const std::string& iniFile, const std::string& name) {
    for (int n = 1; n <= kMaxEntries; ++n) {
        if (common::ReadProfileString(iniFile, kSection, std::to_string(n), {}, 0) != name)
            continue;
        if (static_cast<std::size_t>(n) <= MRUFiles.size()) {
            MRUTitles.erase(MRUTitles.begin() + n - 1);
            MRUFiles.erase(MRUFiles.begin() + n - 1);
        }
        // This leaves a gap in the numbering until Save writes the remaining entries from 1 again.
        common::DeleteProfileKey(iniFile, kSection, std::to_string(n));
        break;
    }
}

std::vector<MRUList::Slot> MRUList::MenuSlots() const {
    std::vector<Slot> entries;
    std::string shown;
    for (std::size_t k = 0; k < MRUFiles.size() && entries.size() < kMenuSlots; ++k) {
        // Web entries are passed over without using up a menu slot.
        if (IsWebTitle(MRUTitles[k]))
            continue;
        const std::string lowered = common::Lower(MRUFiles[k]);
        if (shown.find(lowered) != std::string::npos)
            continue;
        shown += lowered + "|";
        const QFileInfo info(QString::fromStdString(MRUTitles[k]));
        const std::string caption = FileFound(MRUTitles[k]) ? info.fileName().toStdString()
                                                             : modMain::GetFileTitle(MRUTitles[k]);
        entries.push_back({caption, MRUFiles[k]});
    }
    return entries;
}

std::vector<std::string> MRUList::AddressEntries() const {
    std::vector<std::string> out;
    for (const std::string& title : MRUTitles) {
        if (!IsWebTitle(title))
            continue;
        bool have = false;
        for (const std::string& o : out)
            have = have || common::Lower(o) == common::Lower(title);
        // The newest spelling of an address wins, as the titles run from newest to oldest.
        if (!have)
            out.push_back(title);
    }
    return out;
}

} // namespace reader
