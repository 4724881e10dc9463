/*
 * Collects the files of a site by name and writes them into one folder. Text can wait in memory,
 * passing from Hold through Rewrite to Release, which hands it to Write; final text can go to
 * Write directly. Write records each name for Discard and sets a flag for Sync. OwnerOnly has to
 * come before its file is written, because the mode is chosen then.
 */
#include "SiteOutput.h"

#include "Generation.h"

#include "common/system/FileWrite.h"
#include "common/text/TagText.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

namespace console::webfront {

SiteOutput::SiteOutput(std::string folder) : folder_(std::move(folder)) {}

void SiteOutput::Write(const std::string& name, std::string_view bytes) {
    const std::string path = SitePath(folder_, name);
    // Dropped before the write, so a failing write loses the held text too; ReleaseAll relies on
    // this to get past a file that cannot be written.
    held_.erase(name);
    std::string error;
    if (!common::TryWriteFileUnflushed(path, bytes, &error, ownerOnly_.contains(name) ? 0600 : common::kUsualMode))
        throw std::runtime_error(error);
    written_.insert(name);
    unsynced_ = true;
}

void SiteOutput::Discard() {
    held_.clear();
    for (const std::string& name : written_) {
        std::error_code ec;
        std::filesystem::remove(SitePath(folder_, name), ec);
    }
    written_.clear();
}

void SiteOutput::OwnerOnly(const std::string& name) {
    ownerOnly_.insert(name);
}

void SiteOutput::Hold(const std::string& name, std::string bytes) {
    held_[name] = std::move(bytes);
}

void SiteOutput::Rewrite(const std::string& name, const std::vector<std::pair<std::string, std::string>>& replacements) {
    auto it = held_.find(name);
    if (it == held_.end())
        it = held_.emplace(name, common::GetFileData(SitePath(folder_, name))).first;
    for (const auto& [what, with] : replacements)
        it->second = ReplaceAll(std::move(it->second), what, with);
    it->second += "\r\n";
}

void SiteOutput::Release(const std::string& name) {
    const auto it = held_.find(name);
    if (it == held_.end())
        return;
    // Write erases the map entry before it uses its arguments, so the text is moved out first and
    // the name copied, in case it refers to the entry's own key.
    const std::string bytes = std::move(it->second);
    Write(std::string(name), bytes);
}

void SiteOutput::ReleaseAll() {
    std::string firstError;
    while (!held_.empty()) {
        try {
            const std::string name = held_.begin()->first;
            Release(name);
        } catch (const std::exception& e) {
            if (firstError.empty())
                firstError = e.what();
        }
    }
    if (!firstError.empty())
        throw std::runtime_error(firstError);
}

std::vector<std::string> SiteOutput::Names() const {
    std::vector<std::string> names = PlainFiles(folder_);
    // Collected apart, because the binary search needs names to stay sorted during the loop.
    std::vector<std::string> more;
    for (const auto& [name, bytes] : held_)
        if (!name.empty() && name[0] != '.' && !std::binary_search(names.begin(), names.end(), name))
            more.push_back(name);
    names.insert(names.end(), more.begin(), more.end());
    std::sort(names.begin(), names.end());
    return names;
}

void SiteOutput::Sync() {
    if (!unsynced_)
        return;
    std::string error;
    if (common::SyncFileSystemOf(folder_, &error) != 0)
        throw std::runtime_error(error);
    // Reached only on success, so after a failure the next call tries again.
    unsynced_ = false;
}

} // namespace console::webfront
