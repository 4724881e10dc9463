// Routewright's help pages say what their window is for, what each of its steps and buttons does, by the
// words the window shows, and what a person does next; the start page leads to every page's help.
#include "tests/console/core/ConsoleFixture.h"

#include "console/core/ModMain.h"

#include <QFile>
#include <QRegularExpression>
#include <QTextDocumentFragment>
#include <gtest/gtest.h>
#include <vector>

using consoletest::ConsoleTest;

namespace {

// A page that can't be opened comes back as an empty string, which the test turns into a failure
// for that topic. Latin-1 maps each byte to one character, so decoding can't fail.
QString Page(const std::string& topic) {
    QFile f(console::HelpPagePath(topic));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(f.readAll());
}

// Gives the words as a reader sees them: tags are dropped, entities resolved and line breaks in
// the source collapsed, so a caption wrapped over two source lines still matches.
QString Text(const QString& html) {
    return QTextDocumentFragment::fromHtml(html).toPlainText();
}

} // namespace

// Each topic is checked for length, for the captions listed with it and for its "What next" part;
// afterwards the start page is checked for links.
TEST_F(ConsoleTest, EachHelpPageSaysWhatItsWindowsStepsDoAndWhatComesNext) {
    const struct {
        const char* topic;
        // The comparison is case-sensitive, so "SAVE" and "Save" are different captions here and
        // must be spelled as the help page spells them.
        std::vector<const char*> words; // the window's own captions, each explained
    } pages[] = {
        {"start", {"Please locate the database file: Workflow.db", "Goodbye"}},
        {"central_settings",
         {"Edit Settings", "Save Settings", "Undo Edits", "Get", "SMTP Server Address", "POP 3 Server Address",
          "Console Info.", "Retarget", "Repair DB"}},
        {"configurations",
         {"Add Configuration", "Select a Form", "View", "Is Form Password-Protected?", "ODBC Data Source Name",
          "Database Brand", "Returner Identification Fields", "Edit", "Save", "Delete", "Undo"}},
        {"field_mapping",
         {"Step 1", "Step 2", "Step 3", "Make/Map the Table from Step 1", "Press here to link your selected fields",
          "Unlink Selected Item"}},
        {"return_scripts",
         {"Add New Return", "Delete Return", "Add New Step", "Delete Step", "Add New Condition", "Add New Action",
          "Target of Action"}},
        {"web_front_end",
         {"STEP 1", "STEP 2", "STEP 3", "STEP 4", "STEP 5", "SELECT", "Add Lines", "Page Vertical Offset",
          "Field Validation", "RUN"}},
        {"web_reports",
         {"Add New Report", "SAVE", "Delete", "Preview", "Publish", "Add a Table for this Report", "Pick Fields",
          "Finished Adding Fields"}},
        {"ftp_parameters",
         {"MANDATORY", "OPTIONAL", "Click here for more options", "Return to Mandatory Settings", "FTP Address",
          "Remote File Directory"}},
        {"folder_picker", {"Make New Folder Here"}},
        {"server_folder_picker", {"Make a New Directory"}},
        {"service_monitor",
         {"Copy Log File", "Refresh", "Suspend", "Resume", "Rebuild Server Directory Tree", "Abbreviated", "Verbose"}},
    };
    // The empty topic gives the page whose links are checked at the end. It is kept as raw HTML
    // because link targets are lost in the plain text.
    const QString index = Page("");
    for (const auto& p : pages) {
        SCOPED_TRACE(p.topic);
        const QString html = Page(p.topic);
        // An ASSERT ends the whole test, so topics after an absent or empty page are not looked at
        // in that run.
        ASSERT_FALSE(html.isEmpty());
        const QString text = Text(html);
        // More than its title: a page of its own, not a line naming it.
        EXPECT_GE(text.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts).size(), 60) << text.toStdString();
        for (const char* w : p.words)
            EXPECT_TRUE(text.contains(w)) << w;
        EXPECT_TRUE(text.contains("What next")) << text.toStdString();
    }
    // Not every topic above has to be linked from here, only these six. For field_mapping the name
    // looked for is "routewright-system_field_mapping.html".
    for (const char* topic : {"central_settings", "configurations", "field_mapping", "return_scripts", "web_front_end",
                              "web_reports"})
        EXPECT_TRUE(index.contains(QString("routewright-system_%1.html").arg(topic))) << topic;
}
