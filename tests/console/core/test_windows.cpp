// Every window Routewright opens, opened in turn as a person opens it: its texts fit their controls at
// the default font, its controls lie inside it, and every box belongs to the window that opened it.
#include "tests/console/core/ConsoleFixture.h"
#include "tests/support/WindowCheck.h"

#include "console/configurations/frmMerge.h"
#include "console/configurations/frmPage03.h"
#include "console/core/Pickers.h"
#include "console/core/Workflow.h"
#include "console/core/frmPage01.h"
#include "console/returnscripts/frmAddNewOrUpdate.h"
#include "console/returnscripts/frmFunctions.h"
#include "console/returnscripts/frmMail.h"
#include "console/returnscripts/frmPage04.h"
#include "console/returnscripts/frmPickers.h"
#include "console/webfrontend/frmAttributes.h"
#include "console/webfrontend/frmPage05.h"
#include "console/webreports/frmPage06.h"
#include "console/webreports/frmSelectFields.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using consoletest::ConsoleTest;

namespace {

class Windows : public ConsoleTest {};

std::shared_ptr<QWidget> Held(QWidget* w) {
    return std::shared_ptr<QWidget>(w, [](QWidget*) {});
}

std::shared_ptr<QWidget> Shown(std::shared_ptr<QWidget> w) {
    w->show();
    return w;
}

} // namespace

TEST_F(Windows, EveryWindowShowsItsTextsWholeAndEveryBoxHasAnOwner) {
    console::configs::RegisterConfigurationPages();
    console::scripts::RegisterPage04();
    console::webfront::RegisterPage05();
    console::reports::RegisterPage06();
    ASSERT_EQ(StartWithDatabase(), 0);
    consoletest::Flush();
    common::DialogScript dialogs;
    dialogs.onUnanswered = [](const common::DialogRequest&) {}; // boxes after a closed window say no
    const auto page = [](int n) { return console::modContainer::FindPage(n); };
    const auto clicked = [page](int n, const char* button) {
        return [page, n, button]() -> std::shared_ptr<QWidget> {
            QPushButton* b = page(n) ? page(n)->findChild<QPushButton*>(button) : nullptr;
            EXPECT_NE(b, nullptr) << button;
            if (b)
                b->click();
            return nullptr;
        };
    };
    // The next page, as its Next button leads there.
    const auto next = [page](int n) {
        return [page, n]() -> std::shared_ptr<QWidget> {
            console::modContainer::GoNextPage(page(n - 1));
            consoletest::Flush();
            return page(n) ? Held(page(n)) : nullptr;
        };
    };
    const auto opens = [](std::function<void()> open) {
        return [open]() -> std::shared_ptr<QWidget> {
            open();
            return nullptr;
        };
    };
    // Some windows open only with a database or a server this test has none of: they are made as their
    // page makes them, over that page while it is the one shown.
    std::vector<testsupport::WindowRow> rows = {
        {"page 1", [page] { return Held(page(1)); }},
        {"the remote folder picker (page 1)",
         [page] {
             // A drive whose listing is recorded: the picker lists it and stays open however soon its list
             // is built (with none it asks for a path and closes).
             console::RunWorkflow("INSERT INTO INI (PROPERTY_NAME, PROPERTY_VALUE) VALUES ('D:LastUpdatedBeganOn', "
                                  "'x'), ('D:LastUpdatedEndedOn', '2026-12-01')");
             return Shown(std::make_shared<console::frmRemoteDirectory>(page(1)));
         }},
        {"the splash window (page 1, About)", clicked(1, "cmdAbout")},
        {"the FTP settings (page 1, Edit, the FTP button)",
         [clicked] {
             clicked(1, "cmdEditSettings")();
             return clicked(1, "cmdEditFTP")();
         }},
        {"the service monitor", opens([] { console::modContainer::ShowServiceMonitor(); })},
        {"the folder picker", opens([page] {
             QLineEdit box(page(1));
             console::PickFolderInto(&box);
         })},
        {"page 2", next(2)},
        {"page 3", next(3)},
        {"the write-to-a-form wizard (page 3)",
         [page] { return Shown(std::make_shared<console::configs::frmMerge>(page(3))); }},
        {"page 4", next(4)},
        {"the functions window (page 4)", opens([page] { console::scripts::RunFunctionsDialog(page(4)); })},
        {"the mail dialog of a rule (page 4)",
         [page] { return Shown(std::make_shared<console::scripts::frmEmail>(page(4))); }},
        {"the form mail dialog of a rule (page 4)",
         [page] { return Shown(std::make_shared<console::scripts::frmFormMail>(page(4))); }},
        {"the address book (page 4)",
         [page] { return Shown(std::make_shared<console::scripts::frmImportEmail>(page(4))); }},
        {"the add-or-update choice (page 4)",
         [page] { return Shown(std::make_shared<console::scripts::frmAddNewOrUpdate>(page(4))); }},
        {"the calendar of a value (page 4)",
         [page] {
             auto* value = page(4)->findChild<QComboBox*>();
             return Shown(std::make_shared<console::scripts::frmCalendar>(value, page(4)));
         }},
        {"the clock of a value (page 4)",
         [page] {
             auto* value = page(4)->findChild<QComboBox*>();
             return Shown(std::make_shared<console::scripts::frmTime>(value, page(4)));
         }},
        {"page 5", next(5)},
        {"the attributes of a web page (page 5)",
         [page] { return Shown(std::make_shared<console::webfront::frmAttributes>(page(5))); }},
        {"page 6", next(6)},
        {"the field picker of a report table (page 6)",
         [page] {
             const console::reports::TableEntry orders{"Orders", "Orders", "", "", "", ""};
             return Shown(std::make_shared<console::reports::frmSelectFields>(
                 0, orders, [] { return std::vector<std::string>{"OrderId", "CustomerName"}; }, page(6)));
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(testsupport::OpenedWindowFindings(row), std::vector<std::string>{});
    }
}
