// The run behind RUN, step by step; a failed step is reported and counted, and the run goes on.
#include "Generation.h"

#include "SiteScripts.h"
#include "TargetSteps.h"
#include "Validation.h"

#include "console/configurations/FieldMapping.h"
#include "console/core/FormReader.h"
#include "console/core/ModMain.h"
#include "console/core/State.h"
#include "console/core/TargetDatabase.h"
#include "console/core/Workflow.h"

#include "common/Dialogs.h"
#include "common/FileWrite.h"
#include "common/PageCompression.h"
#include "common/TagText.h"
#include "common/Text.h"
#include "common/WorkingFolder.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QSqlQuery>
#include <algorithm>
#include <filesystem>
#include <optional>

namespace console::webfront {

namespace fs = std::filesystem;

namespace {

double Twips(bool horizontal) {
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        const double dpi = horizontal ? s->logicalDotsPerInchX() : s->logicalDotsPerInchY();
        if (dpi > 0)
            return 1440.0 / dpi;
    }
    return common::TwipsPerPixel;
}

class Run {
public:
    Run(SiteSettings& s, const RunSeams& seams) : s_(s), seams_(seams) {}

    RunResult Go() {
        std::string deleteStar;
        Guard([&] { deleteStar = GetDeleteStar(); });
        Progress(5);
        const long offset = static_cast<long>(common::RoundEven(common::Val(s_.offsetText)));
        if (!FolderChecks() || !MappingChecks())
            return result_;
        Guard([&] { WipeEarlierSite(); });
        Guard([&] { s_.domain = ReplaceAll(s_.domain, "\\", "/"); });
        Progress(5);
        Guard([&] {
            if (!common::CopyFolderFiles(Templates(), s_.directory))
                throw std::runtime_error("A template file could not be copied into " + s_.directory + ".");
        });
        std::vector<std::string> pages;
        int lastIndex = 0;
        Guard([&] { LoadSampleForm(pages, lastIndex); });
        Progress(10);
        Guard([&] { common::WriteFileAtomically(SitePath(s_.directory, "DataRetrieve.asp"), BuildDataRetrieve() + "\r\n"); });
        Progress(15);

        PictureStore pictures(s_.directory);
        RenderOptions options;
        options.drawLines = s_.lines;
        options.twipsPerPixelX = Twips(true);
        options.twipsPerPixelY = Twips(false);
        options.pictures = &pictures;
        // The ticks are read once for the three pages and the script lines after them. When that read
        // fails, each question is asked on its own, so each step fails and is counted as it would.
        std::optional<ValidationLookup> validations;
        try {
            validations.emplace();
        } catch (const std::exception&) {
        }
        options.lostFocus = [&validations](const std::string& t, const std::string& f, int row) {
            return validations ? validations->OnLostFocusReference(t, f, row) : GetOnLostFocusReference(t, f, row);
        };
        RenderState state;
        for (PageMode mode : {PageMode::Entry, PageMode::View, PageMode::Add}) {
            state.mode = mode;
            state.pageTop = 0;
            state.lowestBottom = offset;
            if (mode != PageMode::Entry)
                state.fieldList.clear();
            Guard([&] { MakeDataPage(state, options, s_.directory, pages, lastIndex); });
            Progress(mode == PageMode::Entry ? 20 : mode == PageMode::View ? 25 : 30);
        }
        result_.filesCreated = static_cast<int>(PlainFiles(s_.directory).size());
        lastFieldList_ = state.fieldList;
        lastCheckBoxList_ = state.checkBoxList;

        const std::string& dir = s_.directory;
        FileMerge(dir, "DataIntro.asp", "[CONFIG_NAME]", "ConfigName");
        FileMerge(dir, "clientconfig.asp", "[ODBC_DRIVER_NAME]", "ODBC_DSN");
        FileMerge(dir, "clientconfig.asp", "[ODBC_USER_ID]", "ODBC_Logon");
        FileMerge(dir, "clientconfig.asp", "[ODBC_PASSWORD]", "ODBC_Password");
        // The page holds the data source's password: readable by its owner only.
        QFile::setPermissions(QString::fromStdString(SitePath(dir, "clientconfig.asp")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        Progress(35);
        Guard([&] { ParentTablePages(deleteStar); });
        Progress(50);
        bool indexed = true;
        Guard([&] { indexed = MakeIndexTable(); });
        if (!indexed)
            return result_;
        Guard([&] {
            s_.domain = common::Trim(s_.domain);
            if (!s_.domain.empty() && (s_.domain.back() == '/' || s_.domain.back() == '\\'))
                s_.domain.pop_back();
        });
        Progress(55);
        Guard([&] { RewriteFile(SitePath(dir, "DataDelete.asp"), {{"[USE_ASTERISK]", GetDeleteStar()}}); });
        Progress(60);
        Guard([&] {
            const std::string calls =
                validations ? validations->SubmitCalls(state.fieldList) : SubmitCalls(state.fieldList);
            RewriteFile(SitePath(dir, "DataManage.asp"), {{"[CALL_FUNCTIONS]", calls}});
        });
        Progress(65);
        Guard([&] {
            const std::string cases =
                validations ? validations->LostFocusCases(state.fieldList) : LostFocusCases(state.fieldList);
            RewriteFile(SitePath(dir, "DataEntry.asp"), {{"[CASE_FUNCTIONS]", cases}});
            RewriteFile(SitePath(dir, "DataAdd.asp"), {{"[CASE_FUNCTIONS]", cases}});
        });
        Progress(70);
        Guard([&] { SaveSettings(); });
        Progress(75);
        Guard([&] { WebServer(); });
        Progress(80);
        std::string name;
        Guard([&] { name = GetConfigName(); });
        std::string closing = "The data management tool for " + name + " has been built!\r\n\r\n";
        bool samples = false;
        Guard([&] { samples = AddSampleData(); });
        if (samples)
            closing = "Sample data has been added to the " + name +
                      " database so that you can test drive this application and the reports on the next page. "
                      "Feel free to delete the data before your system goes live.\r\n\r\n";
        if (result_.failures > 0)
            closing = "The data management tool for " + name + " was built, but " + std::to_string(result_.failures) +
                      (result_.failures == 1 ? " step" : " steps") + " failed (see Console.log).\r\n\r\n";
        if (!result_.serverCommands.empty())
            closing += "The web server cannot be set up from here: run the commands listed in Console.log by hand "
                       "on the server.\r\n\r\n";
        Progress(95);
        const QString title = QString::number(result_.filesCreated) + " files created.";
        if (!s_.domain.empty()) {
            if (common::MsgBox(QString::fromStdString(closing + "Would you like to go to " + s_.domain + "?"),
                               common::MsgButtons::YesNo, common::MsgIcon::None, title) == common::MsgAnswer::Yes)
                OpenSiteAddress(s_.domain + "/index.asp");
        } else {
            common::MsgBox(QString::fromStdString(closing), common::MsgButtons::OK, common::MsgIcon::None, title);
        }
        Progress(100);
        result_.finished = true;
        return result_;
    }

private:
    SiteSettings& s_;
    const RunSeams& seams_;
    RunResult result_;
    int percent_ = 0;
    std::string lastFieldList_, lastCheckBoxList_; // the add page's, which the update script follows

    void Progress(int p) {
        percent_ = p;
        if (seams_.progress)
            seams_.progress(p);
    }

    void Guard(const std::function<void()>& step) {
        try {
            step();
        } catch (const std::exception& e) {
            ++result_.failures;
            common::MsgBox(QString::fromStdString(e.what()), common::MsgButtons::OK, common::MsgIcon::Information,
                           "Error in cmdRUN_Click");
            WriteSysLog(std::string("Error in cmdRUN_Click: ") + e.what() + "\r\n at " + std::to_string(percent_) +
                        "% through the process.");
        }
    }

    static std::string Templates() {
        return TemplateFolder("ASP");
    }

    void Refuse(const std::string& text, const std::string& title, common::MsgIcon icon, bool clear) {
        common::MsgBox(QString::fromStdString(text), common::MsgButtons::OK, icon, QString::fromStdString(title));
        if (clear)
            s_.directory.clear();
        Progress(0);
    }

    bool FolderChecks() {
        const std::string& d = s_.directory;
        if (d.empty()) {
            Refuse("Please select a directory. If you need to create a directory, than create it and select it.",
                   "Not so fast...", common::MsgIcon::Information, false);
            return false;
        }
        std::string trimmed = d;
        while (trimmed.size() > 1 && trimmed.back() == '/')
            trimmed.pop_back();
        if (common::Lower(trimmed).ends_with("/wwwroot")) {
            Refuse("Please Select a directory OTHER THAN WWWROOT.\r\n\r\nUse a subdirectory", {},
                   common::MsgIcon::None, true);
            return false;
        }
        std::error_code ec;
        if (!fs::is_directory(d, ec)) {
            Refuse("The directory " + d + " does not exist. If you need to create it, you can do so by pressing the "
                   "''SELECT'' button, followed by the ''Make New Folder Here'' button.",
                   "Directory not found.", common::MsgIcon::Information, true);
            return false;
        }
        return true;
    }

    bool AskMappingPage(const std::string& text) {
        if (common::MsgBox(QString::fromStdString(text), common::MsgButtons::YesNo, common::MsgIcon::Information,
                           "Not so fast...") == common::MsgAnswer::Yes &&
            seams_.goToMappingPage)
            seams_.goToMappingPage();
        Progress(0);
        return false;
    }

    bool MappingChecks() {
        if (!GetUnmappedFormTables().empty())
            return AskMappingPage("The form was not mapped to the database. If so, then all tables were not mapped. "
                                  "Please go back to Page 3 and build ALL of your database tables. Do you want to go "
                                  "there now?");
        const std::string mapped = GetMappedDatabaseTables();
        const std::string listed = ListTargetTables(true);
        std::size_t start = 0;
        for (std::size_t bar; (bar = mapped.find('|', start)) != std::string::npos; start = bar + 1) {
            const std::string t = mapped.substr(start, bar - start);
            if (!t.empty() && listed.find("|" + t + "|") == std::string::npos)
                return AskMappingPage("This interface requires the table, " + t +
                                      ", which does not yet exist in the database for " + GetConfigDSN() +
                                      ". Please go back to Page 3 and build ALL of your database tables. Do you want "
                                      "to go there now?");
        }
        return true;
    }

    // Only what a generation or a report publication writes goes; the person's own files stay.
    void WipeEarlierSite() {
        const std::vector<std::string> files = PlainFiles(s_.directory);
        if (std::none_of(files.begin(), files.end(), [](const std::string& n) {
                return common::Lower(n).ends_with(".asp");
            }))
            return;
        const std::vector<std::string> templates = PlainFiles(Templates());
        for (const std::string& name : files)
            if (IsGeneratedFile(name, templates))
                fs::remove(SitePath(s_.directory, name));
    }

    void LoadSampleForm(std::vector<std::string>& pages, int& lastIndex) {
        QSqlQuery q = RunWorkflow("SELECT SampleForm FROM Configurations WHERE ConfigID = ?", {CurrentConfig()});
        if (!q.next())
            throw DatabaseError("The configuration has no row.");
        const std::string path = ServerDataRoot + "/Templates/" + common::Trim(q.value(0).toString().toStdString());
        Reader.DocumentText.clear();
        GetWholeDocument(path);
        LoadDocHeaderData();
        std::vector<std::string> sizes;
        std::size_t start = 0;
        const std::string& list = Reader.PageSizeList;
        for (;;) {
            const std::size_t bar = list.find('|', start);
            sizes.push_back(list.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
            if (bar == std::string::npos)
                break;
            start = bar + 1;
        }
        lastIndex = static_cast<int>(sizes.size()) - 1;
        // Every page is inflated once; the three data pages render from these texts.
        for (int n = 1; n <= lastIndex; ++n) {
            const std::string tag = "PAGE_" + std::to_string(n);
            if (Reader.DocumentText.find("/" + tag) == std::string::npos)
                break;
            pages.push_back(common::DecompressPage(common::GetValue(tag, Reader.DocumentText),
                                                   static_cast<long long>(common::Val(sizes[static_cast<std::size_t>(n)]))));
        }
    }

    void ParentTablePages(const std::string& deleteStar) {
        const std::vector<MatchRow> mapping = MatchRows(CurrentConfigID);
        const auto parent = std::find_if(mapping.begin(), mapping.end(), [](const MatchRow& m) { return m.isParent; });
        if (parent == mapping.end())
            return;
        const std::string t = parent->formTable;
        const std::string k = "sw_" + t + "_ID";
        const std::string& dir = s_.directory;
        RewriteFile(SitePath(dir, "DataSearch.asp"), {{"[TABLE_NAME]", t}});
        RewriteFile(SitePath(dir, "DataList.asp"),
                    {{"[TABLE_NAME]", t},
                     {"[NAV_INDEX]", NavIndexExpression(s_.label[0], s_.label[1], s_.label[2], s_.label[3], s_.label[4], t)}});
        Guard([&] {
            common::WriteFileAtomically(
                SitePath(dir, "DataUpdate.asp"),
                BuildDataUpdate(lastFieldList_, lastCheckBoxList_, deleteStar,
                                {Part("UpdateSQL1.txt"), Part("UpdateSQL2.txt"), Part("UpdateAfterParent.txt")}) +
                    "\r\n");
        });
        RewriteFile(SitePath(dir, "DataDelete.asp"), {{"[TABLE_NAME]", t}, {"[TABLE_ID_FIELD]", k}});
        RewriteFile(SitePath(dir, "DataIntro.asp"), {{"[TABLE_NAME]", t}, {"[TABLE_ID_FIELD]", k}});
    }

    static std::string Part(const std::string& name) {
        return common::GetFileData(SitePath(TemplateFolder("ASP_PARTS"), name));
    }

    void SaveSettings() {
        RunWorkflow("UPDATE Configurations SET FrontEndDomain = ?, FrontEndTargetDirectory = ?, "
                    "FrontEndListItemPart1 = ?, FrontEndListItemPart2 = ?, FrontEndListItemPart3 = ?, "
                    "FrontEndListItemPart4 = ?, FrontEndListItemPart5 = ?, FrontEndPageOffset = ?, UseFormLines = ? "
                    "WHERE ConfigID = ?",
                    {QString::fromStdString(s_.domain), QString::fromStdString(s_.directory),
                     QString::fromStdString(s_.label[0]), QString::fromStdString(s_.label[1]),
                     QString::fromStdString(s_.label[2]), QString::fromStdString(s_.label[3]),
                     QString::fromStdString(s_.label[4]), common::Val(s_.offsetText), s_.lines ? -1 : 0, CurrentConfig()});
    }

    // A working folder in the home folder means the site is served from this machine.
    void WebServer() {
        const std::string home = QDir::homePath().toStdString() + "/";
        if (common::WorkingFolder().rfind(home, 0) != 0)
            return;
        std::vector<std::string> commands;
        if (common::Lower(GetIniTableValue("RanIIS7Script")) != "true")
            commands = WebServerSetUpCommands();
        for (const std::string& c : SiteAccessCommands(s_.directory, PlainFiles(s_.directory)))
            commands.push_back(c);
        WriteSysLog("The web server set-up cannot run here; run these commands on the server:");
        for (const std::string& c : commands)
            WriteSysLog(c);
        result_.serverCommands = commands;
    }
};

} // namespace

RunResult GenerateSite(SiteSettings& settings, const RunSeams& seams) {
    Run run(settings, seams);
    return run.Go();
}

} // namespace console::webfront
