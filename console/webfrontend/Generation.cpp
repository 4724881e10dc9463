/*
 * Holds the pieces one site generation is put together from: finding and listing template files,
 * filling placeholders from the configuration's row, telling generated files from others, the
 * access commands, and the start and end of a data page. File work goes through SitePath, and the
 * lookups in the configuration's row bind CurrentConfig, so they follow whichever configuration is
 * current at the time of the call. Both FileMerge forms share Merge and differ only in where the
 * changed text goes. DataPageStart also resets part of the state that the drawing of the page then
 * builds on.
 */
#include "Generation.h"

#include "SiteOutput.h"
#include "SiteScripts.h"
#include "TargetSteps.h"
#include "Validation.h"

#include "console/core/FormReader.h"
#include "console/core/ModMain.h"
#include "console/core/State.h"
#include "console/core/TargetDatabase.h"
#include "console/core/Workflow.h"

#include "common/dialogs/Dialogs.h"
#include "common/system/FileWrite.h"
#include "common/crypto/PageCompression.h"
#include "common/text/TagText.h"
#include "common/text/Text.h"
#include "common/text/WorkingFolder.h"

#include <QDesktopServices>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUrl>
#include <filesystem>
#include <functional>
#include <set>

namespace console::webfront {

namespace fs = std::filesystem;

namespace {

std::string Part(const std::string& name) {
    return common::GetFileData(SitePath(TemplateFolder("ASP_PARTS"), name));
}

// Compares without regard to case, provided prefix and suffix are given in lower case. The length
// test keeps the two from overlapping: "rpt.asp" just fits "rpt" and ".asp" with nothing between
// them.
bool Matches(const std::string& name, const std::string& prefix, const std::string& suffix) {
    const std::string l = common::Lower(name);
    return l.size() >= prefix.size() + suffix.size() && l.rfind(prefix, 0) == 0 &&
           l.compare(l.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The column name never enters the SQL text: the whole row is read and the column is looked up in
// the record. No row gives an empty text, while an unknown column or a Null throws.
std::string ConfigColumn(const std::string& column) {
    if (!IsSafeName(column))
        throw DatabaseError("The column " + column + " cannot be read.");
    QSqlQuery q = RunWorkflow("SELECT * FROM Configurations WHERE ConfigID = ?", {CurrentConfig()});
    if (!q.next())
        return {};
    const int at = q.record().indexOf(QString::fromStdString(column));
    if (at < 0)
        throw DatabaseError("Item cannot be found in the collection corresponding to the requested name or ordinal.");
    if (q.value(at).isNull())
        throw DatabaseError("Invalid use of Null");
    return q.value(at).toString().toStdString();
}

} // namespace

std::string TemplateFolder(const std::string& sub) {
    // The seed folders keep their own spelling; they are found without regard to case.
    auto find = [](const std::string& folder, const std::string& name) {
        // With the error code a folder that cannot be listed gives no entries instead of an
        // exception, and the path is then returned as it was spelled.
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(folder, ec))
            if (e.is_directory(ec) && common::Lower(e.path().filename().string()) == common::Lower(name))
                return e.path().string();
        return SitePath(folder, name);
    };
    // Resolves one level at a time, since the case of either folder name may differ on disk.
    return find(find(common::WorkingFolder(), "WebFrontEnds"), sub);
}

QVariant CurrentConfig() {
    return QVariant(static_cast<qlonglong>(CurrentConfigID));
}

// An empty folder gives the bare name, so the result is then relative: "" and "a.asp" give
// "a.asp", "/srv" and "a.asp" give "/srv/a.asp".
std::string SitePath(const std::string& folder, const std::string& name) {
    return folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
}

std::vector<std::string> PlainFiles(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
        if (e.is_regular_file(ec) && e.path().filename().string()[0] != '.')
            names.push_back(e.path().filename().string());
    // A directory is listed in no fixed order; sorting makes each run treat the files in the same
    // order.
    std::sort(names.begin(), names.end());
    return names;
}

// The pairs are applied in turn to the whole text, so a later placeholder is also replaced inside
// a value put in by an earlier one. Each call adds another CR LF at the end.
void RewriteFile(const std::string& path, const std::vector<std::pair<std::string, std::string>>& replacements) {
    std::string text = common::GetFileData(path);
    for (const auto& [what, with] : replacements)
        text = ReplaceAll(text, what, with);
    common::WriteFileAtomically(path, text + "\r\n");
}

namespace {

// Runs `rewrite` with the placeholder and the configuration's value for it; nothing without a row.
void Merge(const std::string& placeholder, const std::string& column,
           const std::function<void(const std::vector<std::pair<std::string, std::string>>&)>& rewrite) {
    // Errors end here: they are reported under "FileMerge" and do not reach the caller, who cannot
    // tell that the placeholder is still there.
    try {
        QSqlQuery q = RunWorkflow("SELECT ConfigID FROM Configurations WHERE ConfigID = ?", {CurrentConfig()});
        if (!q.next())
            return;
        const std::string value = ConfigColumn(column);
        rewrite({{placeholder, value}});
    } catch (const std::exception& e) {
        ReportHandlerError("FileMerge", e.what());
    }
}

} // namespace

void FileMerge(const std::string& folder, const std::string& fileName, const std::string& placeholder,
               const std::string& column) {
    Merge(placeholder, column, [&](const auto& replacements) { RewriteFile(SitePath(folder, fileName), replacements); });
}

void FileMerge(SiteOutput& site, const std::string& fileName, const std::string& placeholder, const std::string& column) {
    Merge(placeholder, column, [&](const auto& replacements) { site.Rewrite(fileName, replacements); });
}

// Decides what may be deleted from the person's folder, so a pattern added here widens what a new
// run removes.
bool IsGeneratedFile(const std::string& name, const std::vector<std::string>& templateNames) {
    const std::string l = common::Lower(name);
    for (const std::string& t : templateNames)
        if (common::Lower(t) == l)
            return true;
    static const std::set<std::string> pages = {"dataretrieve.asp", "dataentry.asp", "dataview.asp", "dataadd.asp",
                                                "dataupdate.asp"};
    // "bitmap_" takes up positions 0 to 6, so the search from 7 asks for a second underscore:
    // "bitmap_2_1.jpg" counts as generated, "bitmap_2.jpg" does not.
    return pages.count(l) || Matches(name, "pagebackimage_", ".jpg") ||
           (Matches(name, "bitmap_", ".jpg") && name.find('_', 7) != std::string::npos) ||
           Matches(name, "rpt", ".asp") || Matches(name, "rpb", ".asp");
}

std::vector<std::string> WebServerSetUpCommands() {
    return {"The site's pages are ASP pages: the machine that serves them needs a web server that runs them, "
            "which this system does not bring; set it up there once, as follows.",
            "Let it run the site's pages under an account of their own without a user profile, which may read "
            "the site's folder and write only its own temporary folder.",
            "Keep script errors from the browser (scriptErrorSentToBrowser off): they go to the server's log.",
            "Allow parent paths (\"..\") in the pages' include files (enableParentPaths on)."};
}

namespace {

// A path as a shell takes it, whatever it holds.
std::string ShellQuoted(const std::string& path) {
    // A single quote cannot stand inside single quotes, so the quoting is closed, an escaped quote
    // added and the quoting reopened: a'b becomes 'a'\''b'.
    std::string out = "'";
    for (char c : path)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

} // namespace

// Folder and name are joined before quoting, so the command holds one quoted path. Names that do
// not end in "asp", in either case, get no command.
std::vector<std::string> SiteAccessCommands(const std::string& folder, const std::vector<std::string>& fileNames) {
    std::vector<std::string> out;
    const std::string base = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    // The web server's account (www-data on Debian) reads and runs the pages, and changes none of them.
    for (const std::string& name : fileNames)
        if (name.size() >= 3 && common::Lower(name.substr(name.size() - 3)) == "asp")
            out.push_back("setfacl -m u:www-data:rx " + ShellQuoted(base + name));
    return out;
}

// Call it before the first RenderPage of a page. For a configuration named Clients the key field
// is sw_Clients_ID; without a row the placeholders stay and the key is empty.
std::string DataPageStart(RenderState& state) {
    std::string top = state.mode == PageMode::Add
                          ? Part("AddTop.txt")
                          : Part("EntryTop.txt") + "\r\n<!---#include file=\"DataRetrieve.asp\"-->\r\n\r\n";
    std::string key;
    QSqlQuery q = RunWorkflow("SELECT ConfigName FROM Configurations WHERE ConfigID = ?", {CurrentConfig()});
    if (q.next()) {
        const std::string name = q.value(0).toString().toStdString();
        key = "sw_" + name + "_ID";
        top = ReplaceAll(ReplaceAll(top, "[TABLE_NAME]", name), "[TABLE_ID_FIELD]", key);
    }
    // A new record has no id yet, so the add page sends an empty one in both the address and the
    // hidden field.
    const std::string item = state.mode == PageMode::Add ? "" : ValueBlock("vItemID");
    std::string out = top + "<form name=\"Main\" method=\"POST\" action=\"DataUpdate.asp?id=" + item + "\">\r\n" +
                      "<input type=\"hidden\" name=\"" + key + "\" value=\"" + item + "\">\r\n";
    out += "\r\n";
    state.checkBoxList.clear();
    state.tabIndexBase = 0;
    return out;
}

std::string DataPageEnd(PageMode mode) {
    return mode != PageMode::View ? "</form>\r\n</body>\r\n</html>\r\n" : "";
}

bool OpenSiteAddress(const std::string& address) {
    const QUrl url(QString::fromStdString(address));
    if (url.scheme() != "http" && url.scheme() != "https")
        return false;
    return QDesktopServices::openUrl(url);
}

} // namespace console::webfront
