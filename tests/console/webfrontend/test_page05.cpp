// Page 5's window keys and its leaving: an apostrophe never reaches a box, Escape opens the help, NEXT
// PAGE stores the settings and CLOSE ends the program without them; the target folder and the address
// keep what was typed.
#include "Mapping.h"
#include "tests/console/core/ConsoleFixture.h"
#include "tests/support/WindowCheck.h"

#include "console/webfrontend/frmPage05.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace consoletest;
using namespace webfronttest;
namespace wf = console::webfront;

namespace {

// Drives page 5 of the console with simulated keys and clicks, then checks the widgets, the stored
// Configurations row or the dialogs that were asked. SetUp has to start with a database, add the
// configuration and map the tables before the page is created, because the tests expect the page
// to show that data. Tests reach the page through one shared pointer, which has to be looked up
// again after moving between pages. What a box shows and what is stored are checked separately,
// since several ways of leaving the page differ only in whether they store.
class PageFive : public ConsoleTest {
protected:
    void SetUp() override {
        ConsoleTest::SetUp();
        // A fatal failure here also keeps the test body from running, so no test goes on to use a
        // null page.
        ASSERT_EQ(StartWithDatabase(), 0);
        AddConfiguration("Orders", "Lite", "SQLite");
        // Orders has 0 grid rows and Items has 2, so Customer and Amount are single fields while
        // Qty belongs to a grid.
        MapTable("Orders", {{"Customer", "L"}, {"Amount", "I"}}, 0, true);
        MapTable("Items", {{"Qty", "I"}}, 2, false);
        wf::RegisterPage05();
        // The cast is unchecked and holds only while page number 5 creates a frmPage05; the tests
        // need that type to reach the widgets.
        page = static_cast<wf::frmPage05*>(console::CreatePage(5));
        page->show();
    }
    // Reads the row itself instead of the box, so a text that was typed but not stored is noticed.
    // A missing row gives "(no row)", which can't be confused with the empty string a NULL address
    // gives.
    static QString StoredDomain() {
        QSqlQuery q = console::RunWorkflow("SELECT FrontEndDomain FROM Configurations WHERE ConfigID = ?",
                                           {QVariant(static_cast<qlonglong>(console::CurrentConfigID))});
        return q.next() ? q.value(0).toString() : "(no row)";
    }
    wf::frmPage05* page = nullptr;
};

} // namespace

TEST_F(PageFive, AnApostropheReachesNoBoxAndEscapeOpensTheHelp) {
    // The label lists hold the single fields only, by table and name.
    QComboBox* label = page->cboFormFields[0];
    // The count is asserted first because the two lines after it read entries 0 and 1.
    ASSERT_EQ(label->count(), 6);
    EXPECT_EQ(label->itemText(0), "Amount");
    EXPECT_EQ(label->itemText(1), "Customer");
    // The combo boxes are tested through their inner line edits, the widgets that take the typed
    // keys.
    QWidget* boxes[] = {page->txtDomain, label->lineEdit(), page->txtFormFields[0], page->cboOffset->lineEdit()};
    for (QWidget* box : boxes) {
        SCOPED_TRACE(box->objectName().toStdString());
        auto* edit = qobject_cast<QLineEdit*>(box);
        ASSERT_TRUE(edit);
        edit->clear();
        // Two keys are sent so that "O" has to remain: a box refusing all typing would end empty,
        // and one letting the apostrophe through would hold both characters.
        QTest::keyClicks(edit, "O'");
        EXPECT_EQ(edit->text(), "O");
    }
    // Nothing typed above may have opened the help, so the one entry counted below comes from
    // Escape.
    ASSERT_TRUE(helpOpened.empty());
    QTest::keyClick(page->txtDomain, Qt::Key_Escape);
    EXPECT_EQ(helpOpened.size(), 1u);
}

TEST_F(PageFive, ANewConfigurationShowsTheStartingOffset) {
    // The fixture's configuration is added without naming the offset, as Page 2 adds one.
    QSqlQuery q = console::RunWorkflow("SELECT FrontEndPageOffset FROM Configurations WHERE ConfigID = ?",
                                       {QVariant(static_cast<qlonglong>(console::CurrentConfigID))});
    ASSERT_TRUE(q.next());
    // The column is NULL, so the -50 in the box is supplied while the page is shown and isn't read
    // from the row.
    EXPECT_TRUE(q.value(0).isNull());
    EXPECT_EQ(page->cboOffset->currentText(), "-50");
}

TEST_F(PageFive, NextPageStoresTheSettingsAndCloseDoesNot) {
    page->txtDomain->setText("http://localhost/orders");
    QTest::mouseClick(page->bttnNext, Qt::LeftButton);
    Flush();
    EXPECT_EQ(StoredDomain(), "http://localhost/orders");

    console::modContainer::GoPriorPage(console::modContainer::FindPage(6));
    Flush();
    // After going back, the page is looked up by its number instead of trusting the pointer from
    // SetUp, which may not be the page now on show.
    page = static_cast<wf::frmPage05*>(console::modContainer::FindPage(5));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->txtDomain->text(), "http://localhost/orders");
    // This text differs from the stored one, so if CLOSE stored the box, the last check would read
    // "changed".
    page->txtDomain->setText("http://localhost/changed");
    QTest::mouseClick(page->bttnClose, Qt::LeftButton);
    EXPECT_TRUE(console::ProgramEnded());
    EXPECT_EQ(StoredDomain(), "http://localhost/orders");
}

TEST_F(PageFive, AnyOtherCloseStoresTheSettingsAndKeepsThePageOpen) {
    page->txtDomain->setText("http://localhost/kept");
    // QWidget::close returns false when the page refuses the close event; the address is stored
    // all the same.
    EXPECT_FALSE(page->close());
    EXPECT_TRUE(page->isVisible());
    EXPECT_EQ(StoredDomain(), "http://localhost/kept");
}

TEST_F(PageFive, FieldValidationOpensTheDialogOverThePage) {
    QStringList shown;
    // The handler is set before the click because a modal dialog keeps the click from returning
    // until something closes it.
    WhenModal("frmAttributes", [&](QWidget* w) {
        shown << w->windowTitle();
        w->findChild<QPushButton*>("cmdClose")->click();
    });
    QTest::mouseClick(page->cmdValidation, Qt::LeftButton);
    // Comparing the whole list checks the title and also that the dialog opened exactly once.
    EXPECT_EQ(shown, QStringList({"Field Attributes"}));
}

TEST_F(PageFive, TheTargetFolderAndTheAddressKeepWhatWasTyped) {
    const QString site = tmp.path() + "/site", other = tmp.path() + "/other";
    ASSERT_TRUE(QDir().mkpath(site) && QDir().mkpath(other));
    // The expected starting folder depends on the machine: the web root where that directory
    // exists, otherwise the Database folder of the test server.
    const QString start = QFileInfo("/var/www/html").isDir() ? QString("/var/www/html")
                                                             : QString::fromStdString(server + "/Database");
    // A folder is typed into STEP 1; SELECT opens there and Cancel keeps it.
    QTest::keyClicks(page->txtDirectory, site);
    EXPECT_EQ(page->txtDirectory->text(), site);
    {
        common::DialogScript script;
        // An empty optional plays the person pressing Cancel in the folder picker.
        script.answer(std::optional<QString>());
        QTest::mouseClick(page->cmdSelectDir, Qt::LeftButton);
        ASSERT_EQ(script.asked().size(), 1u);
        EXPECT_EQ(script.asked()[0].value, site);
    }
    EXPECT_EQ(page->txtDirectory->text(), site);
    EXPECT_EQ(page->txtDomain->text(), "http://localhost/site"); // an empty address is derived
    // A derived address follows the next folder; a typed one stays.
    struct Case {
        QString typedDomain, chosen, domain;
    };
    const QString accented = tmp.path() + QString::fromUtf8("/café");
    ASSERT_TRUE(QDir().mkpath(accented));
    // The cases build on each other and their order matters. The first two find an address that
    // was derived from the previous folder, so it changes with the new one; the third types an
    // address first, and that one survives the choice of folder. The loop leaves the site folder
    // and the typed address for the checks after it.
    for (const Case& c : {Case{"", other, "http://localhost/other"},
                          Case{"", accented, QString::fromUtf8("http://localhost/café")},
                          Case{"https://example.org/mine", site, "https://example.org/mine"}}) {
        SCOPED_TRACE(c.chosen.toStdString());
        if (!c.typedDomain.isEmpty())
            page->txtDomain->setText(c.typedDomain);
        common::DialogScript script;
        script.answer(std::optional<QString>(c.chosen));
        QTest::mouseClick(page->cmdSelectDir, Qt::LeftButton);
        EXPECT_EQ(page->txtDirectory->text(), c.chosen);
        EXPECT_EQ(page->txtDomain->text(), c.domain);
    }
    EXPECT_FALSE(page->close());
    QSqlQuery q =
        console::RunWorkflow("SELECT FrontEndTargetDirectory FROM Configurations WHERE ConfigID = ?",
                             {QVariant(static_cast<qlonglong>(console::CurrentConfigID))});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), site);
    EXPECT_EQ(StoredDomain(), "https://example.org/mine");
    // With the box empty the picker opens at the web root or where the workflow database is.
    page->txtDirectory->clear();
    common::DialogScript script;
    script.answer(std::optional<QString>());
    QTest::mouseClick(page->cmdSelectDir, Qt::LeftButton);
    ASSERT_EQ(script.asked().size(), 1u);
    EXPECT_EQ(script.asked()[0].value, start);
    EXPECT_EQ(page->txtDirectory->text(), "");
}

TEST_F(PageFive, EachBoxOfTheRecordLabelHasALabel) {
    // The order of this array is the order of the expected captions below.
    QWidget* boxes[] = {page->cboFormFields[0], page->txtFormFields[0], page->cboFormFields[1],
                        page->txtFormFields[1], page->cboFormFields[2]};
    QStringList labels;
    for (QWidget* box : boxes) {
        QString text;
        for (QLabel* l : page->findChildren<QLabel*>())
            if (l->buddy() == box && l->isVisible())
                text = l->text();
        // A box without a visible label adds an empty string, so the other captions keep their
        // positions and the mismatch shows which box lacks one.
        labels << text;
    }
    EXPECT_EQ(labels, (QStringList{"Field 1", "Separator", "Field 2", "Separator", "Field 3"}));
}

// In the page's fixed size every caption and button shows whole, and so does each hint beside a box.
TEST_F(PageFive, EveryTextAndHintShowsWhole) {
    // Text and widget widths are measured only once the window is exposed and its pending events
    // are handled, so that the layout has settled.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page));
    QApplication::processEvents();
    EXPECT_EQ(testsupport::WindowFindings(page), std::vector<std::string>{});
    for (QLineEdit* hint : {page->txtExample1, page->txtExample2}) {
        // The text must leave at least 6 pixels of the contents width free: 200 pixels of room
        // admit a hint up to 194 wide.
        EXPECT_LE(hint->fontMetrics().horizontalAdvance(hint->text()), hint->contentsRect().width() - 6)
            << hint->text().toStdString() << " in " << hint->width() << " pixels";
    }
}
