// Every window Tallywright opens, opened in turn as a person opens it: its texts fit their controls at
// the default font, its controls lie inside it, and every box belongs to the window that opened it.
#include "tests/resume/reporter/ReporterFixture.h"
#include "tests/support/WindowCheck.h"

#include "resume/frmSplash.h"

#include <QComboBox>

using testreporter::Reporter;

namespace {

// Shows a window and hands it back in one expression, so that a row can build, show and return it
// with a single return statement.
std::shared_ptr<QWidget> Shown(std::shared_ptr<QWidget> w) {
    w->show();
    return w;
}

} // namespace

// Goes through the rows with one main window, so their order matters: the note row picks "Bo Lee"
// from the list that the Get Resumes row leaves, and the chooser row first returns to the menu.
TEST_F(Reporter, EveryWindowShowsItsTextsWholeAndEveryBoxHasAnOwner) {
    dialogs.onUnanswered = [](const common::DialogRequest&) {}; // boxes after a closed window say no
    const auto clicked = [this](const char* caption) {
        // Returns null because the click opens the window through the main window, which leaves
        // the row nothing of its own to hand over.
        return [this, caption]() -> std::shared_ptr<QWidget> {
            Click(caption);
            return nullptr;
        };
    };
    const std::vector<testsupport::WindowRow> rows = {
        {"the splash window",
         [] { return Shown(std::make_shared<resume::frmSplash>()); },
         {{"frmSplash", "the program's first window: no other is open to own it"}}},
        {"the settings window (Options)", clicked("Options")},
        {"the ODBC logon (Options, ODBC, the connection button)",
         [this] {
             // Has to be set up before the click on Options, because that click doesn't return
             // until the modal settings window is closed.
             testsupport::WhenModal("frmParameters", [](QWidget* w) {
                 Pick(testsupport::Child<QComboBox>(w, "cboDatabaseType"), "ODBC");
                 testsupport::Child<QPushButton>(w, "cmdGetDB")->click();
                 // Closes the settings window without saving; otherwise the click on Options below
                 // would never return.
                 static_cast<QDialog*>(w)->done(QDialog::Rejected);
             });
             Click("Options");
             return std::shared_ptr<QWidget>();
         },
         {},
         "frmODBCLogon"},
        {"the intake window (Get Resumes)", clicked("Get Resumes")},
        {"the note window (a resume, Add Note)",
         [this] {
             ClickEntry("Bo Lee");
             Click("Add Note");
             return std::shared_ptr<QWidget>();
         }},
        {"the capabilities chooser (Reports, its entry)",
         [this] {
             Click("Return to Menu");
             Click("Reports");
             ClickEntry("Computer Capabilities by Prod. Type");
             return std::shared_ptr<QWidget>();
         }},
        {"a report preview",
         [this] {
             window->ShowReport("RptEducation", "Schools", "SELECT * FROM qRptEducation");
             return std::shared_ptr<QWidget>();
         }},
        {"the main window", [this] { return std::shared_ptr<QWidget>(window.get(), [](QWidget*) {}); }},
        // Last: a start that ends lets the program's connection go.
        {"the settings window asked for at start-up",
         [this] {
             // With no connection string stored, the start has to ask for the settings first.
             common::WriteProfileString(data + "config.ini", "Database", "ConnectString", "");
             // Null means that the start gave up, here because the settings window was closed
             // without a usable connection.
             EXPECT_EQ(resume::StartTallywright(program, data, 1), nullptr);
             return std::shared_ptr<QWidget>();
         },
         {},
         "frmParameters"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Comparing with an empty list instead of counting makes a failure print every finding of
        // the row.
        EXPECT_EQ(testsupport::OpenedWindowFindings(row), std::vector<std::string>{});
    }
}
