// The run behind RUN, step by step; a failed step is reported and counted, and the run goes on.
#include "Generation.h"

#include "SiteOutput.h"
#include "SiteScripts.h"
#include "TargetSteps.h"
#include "Validation.h"

#include "console/configurations/FieldMapping.h"
#include "console/core/FormReader.h"
#include "console/core/ModMain.h"
#include "console/core/State.h"
#include "console/core/TargetDatabase.h"
#include "console/core/Workflow.h"

#include "common/dialogs/Dialogs.h"
#include "common/system/FileWrite.h"
#include "common/system/FreedMemory.h"
#include "common/crypto/PageCompression.h"
#include "common/text/TagText.h"
#include "common/text/Text.h"
#include "common/text/WorkingFolder.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QSqlQuery>
#include <algorithm>
#include <filesystem>
#include <optional>

namespace console::webfront {

namespace fs = std::filesystem;

namespace {

// A twip is 1/1440 inch, so a screen of 96 dots per inch gives 15 twips to the pixel. Without a
// screen, or with a density of zero, the fixed constant is used.
double Twips(bool horizontal) {
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        const double dpi = horizontal ? s->logicalDotsPerInchX() : s->logicalDotsPerInchY();
        if (dpi > 0)
            return 1440.0 / dpi;
    }
    return common::TwipsPerPixel;
}

// A page of the loaded form as the document holds it, inflated only when it is drawn.
struct StoredPage {
    // The page text as it stands in the document; size goes with it to InflatePageInto when the
    // page is drawn.
    std::string compressed;
    long long size = 0;
};

// Carries one generation from the checks to the closing box. It keeps references to the caller's
// settings and seams, so both must outlive it, and its counters and lists are not reset, so an
// object serves for one Go.
class Run {
public:
    Run(SiteSettings& s, const RunSeams& seams) : s_(s), seams_(seams), site_(s.directory) {}

    // The order of the steps matters: checks and the form come before the folder is touched,
    // templates are held before they are filled in, the add page is drawn before the scripts that
    // follow its lists, and the held files are released before the folder is listed for the access
    // commands. An early return leaves finished false.
    RunResult Go() {
        std::string deleteStar;
        Guard([&] { deleteStar = GetDeleteStar(); });
        Progress(5);
        const long offset = static_cast<long>(common::RoundEven(common::Val(s_.offsetText)));
        // The folder is checked first, and a refusal there skips the mapping questions. Either
        // check has already told the person why and set the progress back to 0.
        if (!FolderChecks() || !MappingChecks())
            return result_;
        // The form is read before anything is wiped or written: a form that its password does not open
        // builds no site (the reader has said why).
        std::vector<StoredPage> pages;
        int lastIndex = 0;
        bool opened = true;
        // The refusal is caught inside the step, so Guard does not count it as a failure and the
        // run stops below. Another exception is counted, and the run goes on with the pages read
        // so far.
        Guard([&] {
            try {
                LoadSampleForm(pages, lastIndex);
            } catch (const FormRefused&) {
                opened = false;
            }
        });
        if (!opened) {
            Progress(0);
            return result_;
        }
        Guard([&] { WipeEarlierSite(); });
        Guard([&] { s_.domain = ReplaceAll(s_.domain, "\\", "/"); });
        Progress(5);
        Guard([&] { HoldTemplates(); });
        Progress(10);
        // The mapping is read once for the scripts and the index table. When that read fails, each step
        // reads it on its own, and so fails and is counted as it would.
        try {
            // When this throws, mapping_ stays empty, which is what the later steps test to choose
            // between the shared rows and a read of their own.
            mapping_ = MatchRows(CurrentConfigID);
        } catch (const std::exception&) {
        }
        Guard([&] {
            site_.Write("DataRetrieve.asp", (mapping_ ? BuildDataRetrieve(*mapping_) : BuildDataRetrieve()) + "\r\n");
        });
        Progress(15);

        // Pictures are handed to the site as they are, not held, since no later step fills
        // anything in them.
        PictureStore pictures(s_.directory, [this](const std::string& name, std::string_view jpeg) {
            site_.Write(name, jpeg);
        });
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
        // The lambda refers to the local lookup, so the options and their copies must not be used
        // after Go returns.
        options.lostFocus = [&validations](const std::string& t, const std::string& f, int row) {
            return validations ? validations->OnLostFocusReference(t, f, row) : GetOnLostFocusReference(t, f, row);
        };
        // This is the add page's state. Its field list drives the submit calls, the lost focus
        // cases and the update script below.
        const RenderState state = MakeDataPages(options, offset, pages, lastIndex);
        // The number shown in the closing box's title is fixed here; later steps do not change it.
        result_.filesCreated = static_cast<int>(site_.Names().size());
        lastFieldList_ = state.fieldList;
        lastCheckBoxList_ = state.checkBoxList;

        // These merges report their own errors and let none reach Guard, so a failed one does not
        // add to the failure count.
        FileMerge(site_, "DataIntro.asp", "[CONFIG_NAME]", "ConfigName");
        // The page holds the data source's password: readable by its owner only.
        site_.OwnerOnly("clientconfig.asp");
        FileMerge(site_, "clientconfig.asp", "[ODBC_DRIVER_NAME]", "ODBC_DSN");
        FileMerge(site_, "clientconfig.asp", "[ODBC_USER_ID]", "ODBC_Logon");
        FileMerge(site_, "clientconfig.asp", "[ODBC_PASSWORD]", "ODBC_Password");
        // Released only after the three merges above, because its text is final from here on.
        Guard([&] { site_.Release("clientconfig.asp"); });
        Progress(35);
        Guard([&] { ParentTablePages(deleteStar); });
        Progress(50);
        // Starts as true so that an exception counts as one failed step and the run goes on. Only
        // a false returned by MakeIndexTable stops the run, and the site's output is then
        // discarded.
        bool indexed = true;
        Guard([&] { indexed = mapping_ ? MakeIndexTable(*mapping_) : MakeIndexTable(); });
        if (!indexed) {
            site_.Discard();
            return result_;
        }
        Guard([&] {
            s_.domain = common::Trim(s_.domain);
            if (!s_.domain.empty() && (s_.domain.back() == '/' || s_.domain.back() == '\\'))
                s_.domain.pop_back();
        });
        Progress(55);
        Guard([&] { site_.Rewrite("DataDelete.asp", {{"[USE_ASTERISK]", GetDeleteStar()}}); });
        Progress(60);
        Guard([&] {
            const std::string calls =
                validations ? validations->SubmitCalls(state.fieldList) : SubmitCalls(state.fieldList);
            site_.Rewrite("DataManage.asp", {{"[CALL_FUNCTIONS]", calls}});
        });
        Progress(65);
        // The cases are built once and put into both pages with entry fields. Both were held by
        // MakeDataPages so that this placeholder could still be filled.
        Guard([&] {
            const std::string cases =
                validations ? validations->LostFocusCases(state.fieldList) : LostFocusCases(state.fieldList);
            site_.Rewrite("DataEntry.asp", {{"[CASE_FUNCTIONS]", cases}});
            site_.Rewrite("DataAdd.asp", {{"[CASE_FUNCTIONS]", cases}});
        });
        // Every text is final: what is still held goes into the folder.
        Guard([&] { site_.ReleaseAll(); });
        Progress(70);
        Guard([&] { SaveSettings(); });
        Progress(75);
        // Must come after ReleaseAll: the access commands are made from the files found in the
        // folder, and a page still held would get none.
        Guard([&] { WebServer(); });
        Progress(80);
        std::string name;
        Guard([&] { name = GetConfigName(); });
        std::string closing = "The data management tool for " + name + " has been built!\r\n\r\n";
        bool samples = false;
        // The later of these texts wins: added samples replace the plain message, and failures
        // replace both. The note about the web server is appended to whichever is left.
        Guard([&] { samples = AddSampleData(); });
        if (samples)
            closing = "Sample data has been added to the " + name +
                      " database so that you can test drive this application and the reports on the next page. "
                      "Feel free to delete the data before your system goes live.\r\n\r\n";
        if (result_.failures > 0)
            closing = "The data management tool for " + name + " was built, but " + std::to_string(result_.failures) +
                      (result_.failures == 1 ? " step" : " steps") + " failed (see Console.log).\r\n\r\n";
        if (!result_.serverCommands.empty())
            closing += "The web server cannot be set up from here: Console.log lists what to do on the machine "
                       "that serves the site.\r\n\r\n";
        Guard([&] { site_.Sync(); });
        Progress(95);
        const QString title = QString::number(result_.filesCreated) + " files created.";
        // Without a web address there is nothing to open, so the box only informs. With one, Yes
        // opens the site's index page, and OpenSiteAddress ignores an address that is not http or
        // https.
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
    SiteOutput site_;
    int percent_ = 0;
    std::string lastFieldList_, lastCheckBoxList_; // the add page's, which the update script follows
    std::optional<std::vector<MatchRow>> mapping_;  // the configuration's mapping rows, read once

    // The percentage is kept even when no progress seam is set, because Guard writes it to the log
    // to show how far the run had come.
    void Progress(int p) {
        percent_ = p;
        if (seams_.progress)
            seams_.progress(p);
    }

    // Runs one step and keeps its exception from ending the run: it is counted, shown and logged.
    // What the step did before it threw stays done. Guards can be nested; an inner one lets the
    // rest of the outer step go on.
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

    // The templates are read into the site's held files: most are filled in by later steps.
    void HoldTemplates() {
        const std::string folder = Templates();
        for (const std::string& name : PlainFiles(folder))
            site_.Hold(name, common::GetFileData(SitePath(folder, name)));
    }

    // The three data pages, drawn form page by form page: each page is inflated once, into one buffer,
    // and drawn for every mode before the next is inflated. A mode whose drawing fails is not written.
    // Returns the add page's state, whose lists the scripts after it follow.
    RenderState MakeDataPages(RenderOptions options, long offset, const std::vector<StoredPage>& pages,
                              int lastIndex) {
        // One of the three pages in the making. open means that everything so far was drawn
        // without an error; a page that is not open is neither drawn further nor written.
        struct DataPage {
            RenderState state;
            std::string text;
            bool open = false;
        } data[3];
        // Add must stay at index 2, because data[2].state is what the method returns.
        const PageMode modes[] = {PageMode::Entry, PageMode::View, PageMode::Add};
        for (int m = 0; m < 3; ++m) {
            data[m].state.mode = modes[m];
            data[m].state.lowestBottom = offset;
            Guard([&] {
                data[m].text = DataPageStart(data[m].state);
                data[m].open = true;
            });
        }
        std::string page;
        // Both limits are needed: lastIndex comes from the list of page sizes, while pages may be
        // shorter when the document lacks one of them.
        for (std::size_t i = 0; i < pages.size() && static_cast<int>(i) < lastIndex; ++i) {
            bool inflated = false;
            Guard([&] {
                common::InflatePageInto(page, pages[i].compressed, pages[i].size);
                inflated = true;
            });
            // A page that cannot be inflated ends the drawing in all modes, since the buffer holds
            // nothing usable for it. Modes still open are written with the form pages drawn before
            // it.
            if (!inflated)
                break;
            // A fresh scan for each form page, shared by the modes that draw it. The pointer is
            // cleared after the modes are done, as the scan ends with this pass of the loop.
            PageScan scan;
            options.scan = &scan;
            for (DataPage& d : data)
                if (d.open)
                    Guard([&] {
                        // Closed before drawing and opened again after it, so an exception in
                        // RenderPage leaves the page closed and its half-drawn text is not
                        // written.
                        d.open = false;
                        // Form pages count from 1 while the vector counts from 0, so pages[0] is
                        // drawn as page 1.
                        RenderPage(d.state, options, static_cast<int>(i + 1), page, lastIndex, d.text);
                        d.open = true;
                    });
            options.scan = nullptr;
            Progress(i == 0 ? 20 : 25);
        }
        for (DataPage& d : data) {
            if (!d.open)
                continue;
            const std::string name = "Data" + ModeName(d.state.mode) + ".asp";
            d.text += DataPageEnd(d.state.mode);
            // The entry and add pages still have placeholders to be filled and are held; the view
            // page is final and is written at once.
            if (d.state.mode != PageMode::View) {
                site_.Hold(name, std::move(d.text));
                continue;
            }
            // A failed write of the view page is shown under its own title and does not pass
            // through Guard, so it is not counted among the failures.
            try {
                site_.Write(name, d.text);
            } catch (const std::exception& e) {
                common::MsgBox(QString::fromStdString(e.what()), common::MsgButtons::OK, common::MsgIcon::Information,
                               "Error 75 in MakeDataPage");
            }
        }
        Progress(30);
        return data[2].state;
    }

    // With clear set, the caller's own directory is emptied, so the refused folder does not stay
    // in the settings. The message is already built by then and may quote the folder.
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
        // Slashes at the end are dropped so that "/srv/wwwroot/" is refused like "/srv/wwwroot",
        // while "/srv/wwwroot/site" passes. A lone "/" is kept.
        while (trimmed.size() > 1 && trimmed.back() == '/')
            trimmed.pop_back();
        if (common::Lower(trimmed).ends_with("/wwwroot")) {
            Refuse("Please Select a directory OTHER THAN WWWROOT.\r\n\r\nUse a subdirectory", {},
                   common::MsgIcon::None, true);
            return false;
        }
        // With the error code a path that cannot be examined counts as not being a directory
        // instead of throwing; these checks run outside Guard.
        std::error_code ec;
        if (!fs::is_directory(d, ec)) {
            Refuse("The directory " + d + " does not exist. If you need to create it, you can do so by pressing the "
                   "''SELECT'' button, followed by the ''Make New Folder Here'' button.",
                   "Directory not found.", common::MsgIcon::Information, true);
            return false;
        }
        return true;
    }

    // The answer decides only whether the mapping page is opened. The result is false either way,
    // so a caller can return it directly to stop the run.
    bool AskMappingPage(const std::string& text) {
        if (common::MsgBox(QString::fromStdString(text), common::MsgButtons::YesNo, common::MsgIcon::Information,
                           "Not so fast...") == common::MsgAnswer::Yes &&
            seams_.goToMappingPage)
            seams_.goToMappingPage();
        Progress(0);
        return false;
    }

    // Asks first whether the form's tables are mapped at all, then whether each mapped table is in
    // the target database. The first one missing ends the check.
    bool MappingChecks() {
        if (!GetUnmappedFormTables().empty())
            return AskMappingPage("The form was not mapped to the database. If so, then all tables were not mapped. "
                                  "Please go back to Page 3 and build ALL of your database tables. Do you want to go "
                                  "there now?");
        const std::string mapped = GetMappedDatabaseTables();
        // A database that cannot be reached says so: its tables are not missing, only out of reach.
        std::string listed;
        try {
            // Caught here and not by Guard: an unreachable database stops the run before anything
            // is changed. Passwords in the driver's message are masked before it is shown.
            listed = TargetTableList(true);
        } catch (const std::exception& e) {
            common::MsgBox(QString::fromStdString("The database for " + GetConfigDSN() +
                                                  " cannot be reached, so its tables cannot be checked:\r\n\r\n" +
                                                  MaskPasswords(e.what()) +
                                                  "\r\n\r\nStart its server, or check the data source named on "
                                                  "Page 2, then try again."),
                           common::MsgButtons::OK, common::MsgIcon::Exclamation, "The Database Cannot Be Reached");
            Progress(0);
            return false;
        }
        std::size_t start = 0;
        // Takes the names that end in a bar: "Client|Visit|" gives Client, then Visit. Each is
        // looked up with a bar on both sides, so Visit is not found in "|VisitNote|".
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
        // A folder without a single .asp file is taken to hold no earlier site, and nothing in it
        // is deleted, not even a picture whose name would match.
        const std::vector<std::string> files = PlainFiles(s_.directory);
        if (std::none_of(files.begin(), files.end(), [](const std::string& n) {
                return common::Lower(n).ends_with(".asp");
            }))
            return;
        // The names come from the templates as they are now, so a file made from a template since
        // removed stays unless a fixed pattern covers it.
        const std::vector<std::string> templates = PlainFiles(Templates());
        for (const std::string& name : files)
            if (IsGeneratedFile(name, templates))
                fs::remove(SitePath(s_.directory, name));
    }

    // Fills pages in page order, still compressed, so pages[0] is PAGE_1. It throws when the
    // configuration has no row.
    void LoadSampleForm(std::vector<StoredPage>& pages, int& lastIndex) {
        QSqlQuery q = RunWorkflow("SELECT SampleForm FROM Configurations WHERE ConfigID = ?", {CurrentConfig()});
        if (!q.next())
            throw DatabaseError("The configuration has no row.");
        const std::string path = ServerDataRoot + "/Templates/" + common::Trim(q.value(0).toString().toStdString());
        // Reader is shared, so text left from a document read earlier is cleared first and cannot
        // be taken for this form's.
        Reader.DocumentText.clear();
        GetWholeDocument(path, GetConfigFormPassword());
        LoadDocHeaderData();
        const std::vector<std::string> sizes = common::SplitBars(Reader.PageSizeList);
        // Entry 0 of the sizes is not a page: three entries give a lastIndex of 2, and sizes[1]
        // and sizes[2] belong to pages 1 and 2.
        lastIndex = static_cast<int>(sizes.size()) - 1;
        for (int n = 1; n <= lastIndex; ++n) {
            const std::string tag = "PAGE_" + std::to_string(n);
            // Reading stops at the first page whose closing tag is not found, so pages has no gaps
            // but may hold fewer than lastIndex entries.
            if (Reader.DocumentText.find("/" + tag) == std::string::npos)
                break;
            pages.push_back({common::GetValue(tag, Reader.DocumentText),
                             common::TruncatedInt64(common::Val(sizes[static_cast<std::size_t>(n)]))});
        }
    }

    // Fills the pages that work on the parent table and builds the update script. It runs after
    // MakeDataPages, whose add page lists the script follows. Without a parent row in the mapping
    // it does nothing, and the placeholders stay.
    void ParentTablePages(const std::string& deleteStar) {
        std::vector<MatchRow> read;
        if (!mapping_)
            read = MatchRows(CurrentConfigID);
        // Refers to the shared rows when there are any, without copying them, and otherwise to the
        // rows just read.
        const std::vector<MatchRow>& mapping = mapping_ ? *mapping_ : read;
        const auto parent = std::find_if(mapping.begin(), mapping.end(), [](const MatchRow& m) { return m.isParent; });
        if (parent == mapping.end())
            return;
        const std::string t = parent->formTable;
        // The key field's name is derived from the table's: table Client gives sw_Client_ID.
        const std::string k = "sw_" + t + "_ID";
        site_.Rewrite("DataSearch.asp", {{"[TABLE_NAME]", t}});
        site_.Rewrite("DataList.asp",
                    {{"[TABLE_NAME]", t},
                     {"[NAV_INDEX]", NavIndexExpression(s_.label[0], s_.label[1], s_.label[2], s_.label[3], s_.label[4], t)}});
        // Has a guard of its own so that a failure in the update script is counted but the delete
        // and intro pages below are still filled.
        Guard([&] {
            const UpdateTemplates parts{Part("UpdateSQL1.txt"), Part("UpdateSQL2.txt"), Part("UpdateAfterParent.txt")};
            site_.Write("DataUpdate.asp",
                        (mapping_ ? BuildDataUpdate(lastFieldList_, lastCheckBoxList_, deleteStar, parts, *mapping_)
                                  : BuildDataUpdate(lastFieldList_, lastCheckBoxList_, deleteStar, parts)) +
                            "\r\n");
        });
        site_.Rewrite("DataDelete.asp", {{"[TABLE_NAME]", t}, {"[TABLE_ID_FIELD]", k}});
        site_.Rewrite("DataIntro.asp", {{"[TABLE_NAME]", t}, {"[TABLE_ID_FIELD]", k}});
    }

    static std::string Part(const std::string& name) {
        return common::GetFileData(SitePath(TemplateFolder("ASP_PARTS"), name));
    }

    // Stores the settings as the run left them, with the normalised address. The labels are page
    // text in Windows-1252 and are converted with FromAnsi, the paths are UTF-8, and the tick for
    // lines is stored as -1 or 0.
    void SaveSettings() {
        RunWorkflow("UPDATE Configurations SET FrontEndDomain = ?, FrontEndTargetDirectory = ?, "
                    "FrontEndListItemPart1 = ?, FrontEndListItemPart2 = ?, FrontEndListItemPart3 = ?, "
                    "FrontEndListItemPart4 = ?, FrontEndListItemPart5 = ?, FrontEndPageOffset = ?, UseFormLines = ? "
                    "WHERE ConfigID = ?",
                    {QString::fromStdString(s_.domain), QString::fromStdString(s_.directory),
                     common::FromAnsi(s_.label[0]), common::FromAnsi(s_.label[1]), common::FromAnsi(s_.label[2]),
                     common::FromAnsi(s_.label[3]), common::FromAnsi(s_.label[4]), common::Val(s_.offsetText),
                     s_.lines ? -1 : 0, CurrentConfig()});
    }

    // A working folder in the home folder means the site is served from this machine.
    void WebServer() {
        // The slash at the end makes the prefix test stop at a folder boundary: "/home/a/" does
        // not match "/home/ab/work".
        const std::string home = QDir::homePath().toStdString() + "/";
        if (common::WorkingFolder().rfind(home, 0) != 0)
            return;
        std::vector<std::string> commands;
        // The one-time set-up steps are left out once this value reads "true"; the access commands
        // are given on each run, as the pages are written anew.
        if (common::Lower(GetIniTableValue("RanIIS7Script")) != "true")
            commands = WebServerSetUpCommands();
        for (const std::string& c : SiteAccessCommands(s_.directory, PlainFiles(s_.directory)))
            commands.push_back(c);
        WriteSysLog("The web server cannot be set up from here. On the machine that serves the site:");
        for (const std::string& c : commands)
            WriteSysLog(c);
        // Go reads this list for the note in the closing box, and the caller gets it with the
        // result.
        result_.serverCommands = commands;
    }
};

} // namespace

// The settings are changed in place, so after the call the caller sees the normalised address, or
// an empty directory when the folder was refused.
RunResult GenerateSite(SiteSettings& settings, const RunSeams& seams) {
    // A run inflates page texts of megabytes and decodes their pictures into images of megabytes.
    common::KeepFreedMemoryForReuse(16 << 20, 32 << 20);
    Run run(settings, seams);
    return run.Go();
}

} // namespace console::webfront
