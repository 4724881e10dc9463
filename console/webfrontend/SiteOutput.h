#pragma once
// The files of one generated site. A file that later steps of the run still fill in is held here until
// its text is final, so each file is written once. Every file goes in whole (under a temporary name,
// then renamed) without a flush of its own: the site is output that a run makes again, and Sync()
// puts everything written on the disk at once at the end of the run.
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace console::webfront {

class SiteOutput {
public:
    explicit SiteOutput(std::string folder);

    // Writes a file now; a held text of that name is dropped. Throws std::runtime_error.
    void Write(const std::string& name, std::string_view bytes);
    // The file is written readable and writable by its owner only, from its first byte on.
    void OwnerOnly(const std::string& name);
    // Keeps a file's text for the steps that still fill it in.
    void Hold(const std::string& name, std::string bytes);
    // Replaces every occurrence in the held text (a file not held is read from the folder, a missing
    // one is empty) and ends it with CR LF, as RewriteFile does on the disk.
    void Rewrite(const std::string& name, const std::vector<std::pair<std::string, std::string>>& replacements);
    // Writes one held file (nothing when it is not held). Throws std::runtime_error.
    void Release(const std::string& name);
    // Writes every held file; after a failure the rest are still written, then the first is thrown.
    void ReleaseAll();
    // The ordinary files of the folder once everything held is written, by name.
    std::vector<std::string> Names() const;
    // Forgets what is held and removes every file written so far: a run that stops leaves no part of
    // a site behind.
    void Discard();
    // Puts every file written so far, and the folder, on the disk. Throws std::runtime_error.
    void Sync();

private:
    std::string folder_;
    std::map<std::string, std::string> held_;
    std::set<std::string> ownerOnly_;
    std::set<std::string> written_;
    bool unsynced_ = false; // a file was written since the last Sync()
};

} // namespace console::webfront
