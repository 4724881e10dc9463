#pragma once
// One generation of a configuration's web site: the checks, the copied templates, the data pages and
// scripts, the merged settings, the index table, the sample rows and the closing question.
#include "console/webfrontend/renderer/PageRenderer.h"

#include <QVariant>
#include <functional>
#include <string>
#include <vector>

namespace console::webfront {

class SiteOutput;

// What the run reads of Page 5 (and writes back: a refused folder empties `directory`, the web address
// is normalised).
// The folder and the address are text as the system spells them (UTF-8: a path the file system takes as
// it stands); the list labels go into the site's pages and are page text (Windows-1252).
struct SiteSettings {
    std::string directory;
    std::string domain;
    std::string label[5]; // field, separator, field, separator, field
    std::string offsetText = "-50";
    bool lines = false;
};

struct RunSeams {
    std::function<void()> goToMappingPage;        // Yes to a mapping question
    std::function<void(int percent)> progress;    // the progress bar
};

struct RunResult {
    bool finished = false; // false after a refusal or a stop
    int filesCreated = 0;
    int failures = 0;
    std::vector<std::string> serverCommands; // the web server set-up, to be run by hand
};

// A folder of the site templates below the working folder ("ASP", "ASP_PARTS"), its name matched
// without regard to case.
std::string TemplateFolder(const std::string& sub);

// The current configuration's id as a bound value.
QVariant CurrentConfig();
// A file of a folder ("/" between them once).
std::string SitePath(const std::string& folder, const std::string& name);
// The ordinary files of a folder (no hidden ones), by name.
std::vector<std::string> PlainFiles(const std::string& folder);
// Reads the file (missing: empty), replaces, writes it back followed by CR LF.
void RewriteFile(const std::string& path, const std::vector<std::pair<std::string, std::string>>& replacements);
// A placeholder of a site file replaced by a column of the configuration's row.
void FileMerge(const std::string& folder, const std::string& fileName, const std::string& placeholder,
               const std::string& column);
// The same on a file of the site being generated, held until its text is final.
void FileMerge(SiteOutput& site, const std::string& fileName, const std::string& placeholder, const std::string& column);
// The files of an earlier site that a new generation may delete: names the templates carry, the pages
// and pictures a generation writes, and the reports a publication writes.
bool IsGeneratedFile(const std::string& name, const std::vector<std::string>& templateNames);

// The web server's one-time set-up, as steps in words, and the grants on the site's pages, one command
// line each for the machine that serves the site; they cannot be done from here and are given to the
// person to do there.
std::vector<std::string> WebServerSetUpCommands();
std::vector<std::string> SiteAccessCommands(const std::string& folder, const std::vector<std::string>& fileNames);

// A data page of the state's mode is DataPageStart, then each form page appended by RenderPage with
// that state, then DataPageEnd.
std::string DataPageStart(RenderState& state);
std::string DataPageEnd(PageMode mode);

// The run of RUN; its boxes go through the dialog seam.
RunResult GenerateSite(SiteSettings& settings, const RunSeams& seams = {});

// The closing question's address is opened only when it is http or https.
bool OpenSiteAddress(const std::string& address);

} // namespace console::webfront
