// The road of one form across the suite, on one X server and by real input events: Plotwright draws a
// text box, a label, a check box and a push button on a new design, saves it and compiles it into a
// form document; Fillwright opens that document, fills it, saves it, returns it by LAN folder and is
// closed; Sortwright takes that return from the LAN folder and stores its rows. After every step the
// windows lie within the screen, every box has the focus above its owner, and each program ends once
// its last window is closed.
#include "tests/screen/Screen.h"

#include "common/text/Ini.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlError>
#include <QSqlRecord>
#include <gtest/gtest.h>

using namespace screentest;

namespace {

constexpr int kEndMs = 20000;

std::string Shown(const XServer& x) {
    return SaveShot(x) + "\n" + x.Tree().toStdString();
}

QByteArray Contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void OnScreen(const XServer& x) {
    EXPECT_EQ(OffScreen(x), std::vector<std::string>{}) << SaveShot(x);
}

// Waits for the window titled `title` that opens over `owner`, and checks it as a person meets it: in
// front of its owner, with the focus, on the screen.
std::optional<Window> OpensOver(const XServer& x, const QString& title, const Window& owner) {
    const auto box = WaitForWindow(x, title);
    EXPECT_TRUE(box) << title.toStdString() << " never came\n" << Shown(x);
    if (!box)
        return box;
    EXPECT_TRUE(WaitUntil([&] { return InFrontOf(x, *box, owner).empty(); }, 10000))
        << ::testing::PrintToString(InFrontOf(x, *box, owner)) << "\n" << SaveShot(x);
    OnScreen(x);
    return box;
}

// --- Plotwright ------------------------------------------------------------------------------------

// The designer with a new design whose form returns to `lan`; its window wide enough for the page and
// the area around it, and the page's sheet on the screen.
struct Designer {
    std::optional<Window> main;
    QRect page;
};

void NewDesign(const XServer& x, const QString& lan, Designer& designer) {
    const auto properties = WaitForWindow(x, "Document Properties");
    ASSERT_TRUE(properties) << Shown(x);
    OnScreen(x);
    EXPECT_TRUE(WaitUntil([&] { return x.Focused() == properties->id; }, 10000)) << SaveShot(x);
    // The paper size: the first one of the list at the top of the first tab.
    x.Click(properties->rect.topLeft() + QPoint(250, 56));
    x.Key("Down Return");
    // The second tab, "Return to...", and on it the box of the LAN folder, the fifth from the top.
    x.Click(properties->rect.topLeft() + QPoint(144, 24));
    x.Click(properties->rect.topLeft() + QPoint(253, 168));
    x.Type(lan);
    // OK, the last of the three buttons along the bottom.
    x.Click(properties->rect.topLeft() +
            QPoint(properties->rect.width() * 5 / 6, properties->rect.height() - 22));
    ASSERT_TRUE(WaitForNoWindow(x, "Document Properties", 15000)) << Shown(x);
    designer.main = WaitForWindow(x, "Form_1");
    ASSERT_TRUE(designer.main) << Shown(x);
    OnScreen(x);
    // Wide enough for the page and the area around it, and wholly on the screen.
    x.Xdo({"windowmove", QString::number(designer.main->id), "0", "0"});
    designer.page = ResizedPage(
        x, designer.main, "Form_1", QSize(1200, 960),
        [](const QImage& shot, const QRect& window) { return PaperIn(shot, window); },
        [](const QRect& page) { return page.height() > 300; });
    ASSERT_GT(designer.page.height(), 300) << "no page to be seen on the canvas\n" << SaveShot(x);
    // Document Properties gave the focus back to the designer.
    EXPECT_TRUE(WaitUntil([&] { return x.Focused() == designer.main->id; }, 10000)) << "not in front\n" << Shown(x);
}

// Picks an insert command from the menu that `menu` opens by the keys `item`, and drags its rectangle
// on the page, `at` from the page's top left corner.
void Draw(const XServer& x, const Designer& designer, const QString& menu, const QString& item, QRect at) {
    PickFromMenu(x, menu, item);
    x.Drag(designer.page.topLeft() + at.topLeft(), designer.page.topLeft() + at.bottomRight());
}

// The creation wizard that the drawing opened: in front of the designer; `keys` answer it.
void AnswerWizard(const XServer& x, const Designer& designer, const QString& title, const QString& keys) {
    const auto wizard = OpensOver(x, title, *designer.main);
    ASSERT_TRUE(wizard);
    x.Key(keys);
    ASSERT_TRUE(WaitForNoWindow(x, title, 15000)) << "the wizard stayed\n" << Shown(x);
    EXPECT_TRUE(WaitUntil([&] { return x.Focused() == designer.main->id; }, 10000)) << SaveShot(x);
}

void DrawFourKinds(const XServer& x, const Designer& designer) {
    // Insert Data Controls > Text Box, the fourth item; its wizard's field name follows the repeating box.
    Draw(x, designer, "alt+d", "Down Down Down Return", QRect(60, 60, 240, 26));
    AnswerWizard(x, designer, "The Most Important Text Box Options", "Tab c i t y alt+f");
    // Insert Art > Label, the second item: no wizard.
    Draw(x, designer, "alt+a", "Down Return", QRect(60, 20, 160, 24));
    OnScreen(x);
    EXPECT_TRUE(WaitUntil([&] { return x.Focused() == designer.main->id; }, 10000)) << SaveShot(x);
    // Insert Data Controls > Check Box, the first item.
    Draw(x, designer, "alt+d", "Return", QRect(60, 110, 160, 24));
    AnswerWizard(x, designer, "The Most Important Check Box Options", "Tab a g r e e d alt+f");

    // Insert Utility Controls > Push Button, the second item. Its wizard refuses a button without a task
    // in a box above the wizard; the task is then picked from the command list, which takes no keys.
    Draw(x, designer, "alt+u", "Down Return", QRect(60, 160, 120, 30));
    const auto wizard = OpensOver(x, "Button Wizard", *designer.main);
    ASSERT_TRUE(wizard);
    x.Type("Save");
    x.Key("alt+f");
    const auto refusal = OpensOver(x, "Not So Fast . . .", *wizard);
    ASSERT_TRUE(refusal);
    x.Key("Return");
    ASSERT_TRUE(WaitForNoWindow(x, "Not So Fast . . .", 10000)) << Shown(x);
    EXPECT_TRUE(WaitUntil([&] { return x.Focused() == wizard->id; }, 10000)) << "the wizard lost the focus\n"
                                                                             << SaveShot(x);
    // The command list below the caption; its list takes the typed start of a command.
    const std::size_t windows = x.Windows().size();
    x.Click(wizard->rect.topLeft() + QPoint(wizard->rect.width() / 2, 78));
    EXPECT_TRUE(WaitUntil([&] { return x.Windows().size() > windows; }, 10000)) << "no list\n" << SaveShot(x);
    x.Type("MenuFileSave");
    x.Key("Return");
    // "Add To List", across the task page below the command's help text.
    x.Click(wizard->rect.topLeft() + QPoint(wizard->rect.width() / 2, 194));
    x.Key("alt+f");
    ASSERT_TRUE(WaitForNoWindow(x, "Button Wizard", 15000)) << "the wizard stayed\n" << Shown(x);
    EXPECT_TRUE(WaitUntil([&] { return x.Focused() == designer.main->id; }, 10000)) << SaveShot(x);
    OnScreen(x);
}

// Saves the design and compiles it; the compile asks for the form document's name in a dialog above
// the designer, whose proposal Enter takes. Gives the form document written.
QString SaveAndCompile(const XServer& x, const Designer& designer, const QString& home) {
    const QString documents = home + "/Documents/VelmoraVeruz/Designer/Documents";
    const QString design = documents + "/Form_1.dsgn";
    const QByteArray unsaved = Contents(design);
    x.Key("alt+f s");
    EXPECT_TRUE(WaitUntil([&] { return Contents(design).size() > unsaved.size(); })) << "not saved\n" << Shown(x);
    // "&Close" comes before "&Compile Velmora Form" on the same letter.
    x.Key("alt+f c c Return");
    const auto saveAs = OpensOver(x, "Save As", *designer.main);
    if (!saveAs)
        return {};
    x.Key("Return");
    EXPECT_TRUE(WaitForNoWindow(x, "Save As", 15000)) << Shown(x);
    QString form;
    EXPECT_TRUE(WaitUntil([&] {
        const QFileInfoList forms = QDir(documents).entryInfoList({"*.kwf"}, QDir::Files);
        if (forms.size() == 1 && forms.front().size() > 0)
            form = forms.front().absoluteFilePath();
        return !form.isEmpty();
    })) << "no form document written\n" << Shown(x);
    EXPECT_TRUE(WaitUntil([&] { return x.Focused() == designer.main->id; }, 10000)) << SaveShot(x);
    OnScreen(x);
    return form;
}

// Closing the designer's window ends it; a question about saving is answered No.
void CloseDesigner(const XServer& x, const Designer& designer, Program& plotwright) {
    x.Close(designer.main->id);
    WaitUntil([&] { return !plotwright.running() || x.Focused() != designer.main->id; }, 5000);
    if (plotwright.running() && x.Focused() != designer.main->id)
        x.Key("alt+n");
    EXPECT_TRUE(plotwright.WaitForEnd(kEndMs)) << Shown(x);
}

// --- Fillwright ------------------------------------------------------------------------------------

// The dark pixels (text, a caret) in the yellow box of a data field that `at` lies in: along the rows
// near `at`, between the first and the last yellow pixel of the row.
int InkInBox(const QImage& shot, QPoint at) {
    int ink = 0;
    for (int y = at.y() - 6; y <= at.y() + 6; ++y) {
        int first = -1, last = -1;
        for (int x = std::max(0, at.x() - 200); x < std::min(shot.width(), at.x() + 200); ++x) {
            const QColor c = shot.pixelColor(x, y);
            if (c.blue() + 30 < c.red() && c.lightness() > 180) {
                first = first < 0 ? x : first;
                last = x;
            }
        }
        for (int x = first + 1; first >= 0 && x < last; ++x)
            ink += shot.pixelColor(x, y).lightness() < 100 ? 1 : 0;
    }
    return ink;
}

// Opens the form, fills its text box and check box, saves it over itself and returns it by the LAN
// folder that it names; closing the reader ends it.
void FillAndReturn(const XServer& x, const QString& form, const QString& home, const QString& lan) {
    const QByteArray compiled = Contents(form);
    Program fillwright(x, FILLWRIGHT_PATH, {form}, home);
    Answer(x, "Adjustment for the vision-impaired.", "alt+n");
    Answer(x, "Option Declined.", "Return");
    const auto main = WaitForWindow(x, QFileInfo(form).fileName());
    ASSERT_TRUE(main) << Shown(x) << fillwright.output().toStdString();
    OnScreen(x);
    EXPECT_TRUE(WaitUntil([&] { return x.Focused() == main->id; }, 10000)) << "not in front\n" << SaveShot(x);

    // The page lies at the top left of the reader's view, below its menu and button bar: the text box
    // and the check box where the designer walk drew them.
    const QPoint page = main->rect.topLeft() + QPoint(0, 45);
    const QPoint textBox = page + QPoint(180, 73);
    x.Click(textBox);
    // Typed once the box edits (its caret shows), and in it before the next click.
    EXPECT_TRUE(WaitUntil([&] { return InkInBox(x.Shot(), textBox) > 0; }, 10000)) << "no caret\n" << SaveShot(x);
    x.Type("Paris");
    EXPECT_TRUE(WaitUntil([&] { return InkInBox(x.Shot(), textBox) > 20; }, 10000)) << "no text\n" << SaveShot(x);
    x.Click(page + QPoint(140, 122));
    x.Key("ctrl+s");
    EXPECT_TRUE(WaitUntil([&] { return Contents(form) != compiled; })) << "not saved\n" << SaveShot(x);
    EXPECT_TRUE(WaitUntil([&] { return x.Focused() == main->id; }, 10000)) << SaveShot(x);

    // The form names one channel, the LAN folder: the return runs at once and its dialog goes by itself.
    x.Key("ctrl+r");
    EXPECT_TRUE(WaitUntil([&] { return QDir(lan).entryList(QDir::Files).size() == 1; }))
        << "nothing returned\n" << Shown(x);
    EXPECT_TRUE(WaitForNoWindow(x, "Please select a return method", 20000)) << "the dialog stayed\n" << SaveShot(x);
    EXPECT_TRUE(WaitUntil([&] { return x.Focused() == main->id; }, 10000)) << "the reader lost the focus\n"
                                                                           << SaveShot(x);
    OnScreen(x);
    x.Close(main->id);
    EXPECT_TRUE(fillwright.WaitForEnd(kEndMs)) << Shown(x);
}

// --- Sortwright ------------------------------------------------------------------------------------

// The rows that `select` gives from the database, each as its values joined by "|".
QStringList Rows(const QString& database, const QString& select) {
    QStringList rows;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "road");
        db.setDatabaseName(database);
        QSqlQuery q(db);
        EXPECT_TRUE(db.open() && q.exec(select)) << select.toStdString() << ": "
                                                 << q.lastError().text().toStdString();
        while (q.next()) {
            QStringList values;
            for (int i = 0; i < q.record().count(); ++i)
                values.append(q.value(i).toString());
            rows.append(values.join('|'));
        }
    }
    QSqlDatabase::removeDatabase("road");
    return rows;
}

// Sortwright, its inbox set to the LAN folder, takes the return on "Run NOW" and stores its rows;
// closing it ends it. Gives its returned-data database.
QString TakeTheReturn(const XServer& x, const QString& home, const QString& lan) {
    const QString working = home + "/Documents/VelmoraVeruz/Processor/";
    QDir().mkpath(working);
    const QString config = working + "config.ini";
    EXPECT_TRUE(QFile::copy(QFileInfo(SORTWRIGHT_PATH).absolutePath() + "/data/config.ini", config));
    QFile::setPermissions(config, QFile::ReadOwner | QFile::WriteOwner);
    for (const auto& [key, value] : {std::pair<const char*, std::string>{"Interval", "0"},
                                     {"Server", "My PC or LAN"},
                                     {"Path", lan.toStdString()}})
        EXPECT_TRUE(common::WriteProfileString(config.toStdString(), "Current", key, value));

    Program sortwright(x, SORTWRIGHT_PATH, {}, home);
    const auto window = WaitForWindow(x, "Sortwright 3.1 -- Tarvelle");
    EXPECT_TRUE(window) << Shown(x) << sortwright.output().toStdString();
    if (!window)
        return {};
    OnScreen(x);
    EXPECT_TRUE(WaitUntil([&] { return x.Focused() == window->id; }, 10000)) << "not in front\n" << SaveShot(x);
    // "Run NOW", the last of the four buttons along the bottom of the fixed window, above its status line.
    x.Click(window->rect.topLeft() + QPoint(window->rect.width() * 7 / 8, window->rect.height() - 46));
    EXPECT_TRUE(WaitUntil([&] { return QDir(working + "ProcessedFiles").entryList(QDir::Files).size() == 1; }))
        << "the return was not filed as processed\n" << Shown(x) << sortwright.output().toStdString();
    EXPECT_EQ(QDir(lan).entryList(QDir::Files), QStringList{});
    OnScreen(x);
    x.Close(window->id);
    EXPECT_TRUE(sortwright.WaitForEnd(kEndMs)) << Shown(x) << sortwright.output().toStdString();
    return working + "ReturnedData.db";
}

}  // namespace

TEST(RoadOnScreen, AFormIsDrawnCompiledFilledReturnedAndStored) {
    XServer x;
    SCREEN_OR_SKIP(x);
    testsupport::TempFolder designerHome, readerHome, processorHome, lan;

    QString form;
    {
        Program plotwright(x, PLOTWRIGHT_PATH, {"-n"}, designerHome.path());
        Designer designer;
        NewDesign(x, lan.path(), designer);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        DrawFourKinds(x, designer);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        form = SaveAndCompile(x, designer, designerHome.path());
        CloseDesigner(x, designer, plotwright);
    }
    ASSERT_FALSE(form.isEmpty());
    FillAndReturn(x, form, readerHome.path(), lan.path());
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    const QString database = TakeTheReturn(x, processorHome.path(), lan.path());
    ASSERT_FALSE(database.isEmpty());
    // One row in the table of the form's workflow and table, with what was typed and checked (true as
    // -1), and the one document that brought it.
    EXPECT_EQ(Rows(database, "SELECT city, agreed FROM Form_1_form_1"), QStringList{"Paris|-1"});
    EXPECT_EQ(Rows(database, "SELECT count(*) FROM sw_StoredDocuments"), QStringList{"1"});
}
