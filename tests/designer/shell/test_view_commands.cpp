// The menus that arm insert modes, keep options in config.ini, open help and About, and set the page
// background, each driven by its item.
#include "tests/designer/shell/ShellFixture.h"

#include "designer/canvas/ActiveControl.h"
#include "designer/canvas/CanvasContext.h"
#include "designer/canvas/DesignCanvas.h"
#include "designer/canvas/InsertTool.h"
#include "designer/elements/ButtonControls.h"
#include "designer/properties/PropertiesWindowHost.h"
#include "designer/properties/frmCtlProps.h"
#include "designer/shell/frmHelp.h"
#include "designer/shell/frmSplash.h"
#include "designer/support/Help.h"

#include "common/richtext/Contrast.h"
#include "common/text/Ini.h"

#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QScrollArea>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace {

using shelltest::Field;
using shelltest::ReadAll;

// Triggers the main window's menu and toolbar items by name and checks what they leave behind: the
// current insert tool, a value in config.ini, pixels of the canvas drawing, the path of a help
// page, or the page header's picture. The window, the scripted dialogs and the working folder come
// from the shared fixture, and most tests open a design with a field or a button first so that the
// command has a page to act on. Help requests go to a replaced opener that collects paths, and a
// file dialog needs its answer queued before the item that asks for it is triggered.
class ViewCommands : public shelltest::ShellTest {
protected:
    // Reads the file in the working folder and not the window's own state, so a passing check
    // means the option was written at the moment the item was triggered.
    std::string Setting(const char* key) const {
        return common::ReadProfileString(working + "config.ini", "GENERAL", key);
    }
};

TEST_F(ViewCommands, InsertItemsAndToolbarButtonsArmTheirModeOnce) {
    OpenDesign({{Field("TextBox", "A", "T", 0)}});
    using designer::InsertTool;
    using K = common::page::Kind;
    // Names starting with "mnu" are menu items, the rest are toolbar buttons, and both routes must
    // arm the same tool: "mnuText" and "TextBox" both expect the text box tool. "Arrow" stands
    // last, so it has to put the pointer back while another mode is still armed.
    const std::pair<const char*, const InsertTool&> items[] = {
        {"mnuCheckBox", InsertTool::For(K::CheckBox)},    {"mnuDropDownBox", InsertTool::For(K::DropDownBox)},
        {"mnuGrid", InsertTool::For(K::GridBox)},         {"mnuText", InsertTool::For(K::TextBox)},
        {"mnuBitmap", InsertTool::For(K::Bitmap)},        {"mnuLabel", InsertTool::For(K::LabelBox)},
        {"mnuFreeLine", InsertTool::For(K::FreeLine)},    {"mnuLine", InsertTool::For(K::StraightLine)},
        {"mnuRichText", InsertTool::For(K::RichTextBox)}, {"mnuArtShape", InsertTool::For(K::ArtShape)},
        {"mnuGraphicSignBox", InsertTool::Signature()},   {"mnuPushButton", InsertTool::For(K::PushButton)},
        {"mnuMultiSelect", InsertTool::MultiSelect()},    {"TextBox", InsertTool::For(K::TextBox)},
        {"DropDownBox", InsertTool::For(K::DropDownBox)}, {"CheckBox", InsertTool::For(K::CheckBox)},
        {"LabelBox", InsertTool::For(K::LabelBox)},       {"PushButton", InsertTool::For(K::PushButton)},
        {"MultiSelect", InsertTool::MultiSelect()},       {"Arrow", InsertTool::Pointer()}};
    for (const auto& [name, tool] : items) {
        Trigger(name);
        // Nothing is reset between rows, so each item must replace the mode that the row before it
        // armed.
        EXPECT_EQ(designer::GetInsertTool().Name(), tool.Name()) << name;
        EXPECT_EQ(window->cursor().shape(), tool.IsPointer() ? Qt::ArrowCursor : Qt::CrossCursor) << name;
        // An armed mode is shown by the cursor alone. A button that stayed pressed after its click
        // would fail here, whichever row had pressed it.
        for (QAction* b : window->tbToolBar->actions())
            EXPECT_FALSE(b->isChecked()) << name;
    }
}

TEST_F(ViewCommands, OptionsAndLayoutAidsAreKeptInConfigIni) {
    OpenDesign({{Field("TextBox", "A", "T", 0)}});
    struct Case {
        const char* item;
        const char* key;
        const char* value;
    };
    // Rows that share a key follow each other on purpose: DotDensity becomes "10" and must then be
    // overwritten with "0". That is why the loop checks a value straight after its item and not at
    // the end. Turning an aid off writes a value of its own ("0", "none").
    const Case cases[] = {{"mnuViewDot10", "DotDensity", "10"},        {"mnuViewDot0", "DotDensity", "0"},
                          {"mnuViewLinesCenter", "RuleLines", "quadrants"}, {"mnuViewLinesNone", "RuleLines", "none"},
                          {"mnuPasteStraightDown", "PasteStyle", "Vertical"},
                          {"mnuPasteAutoIncrement", "PasteAutoIncrementRow", "True"},
                          {"mnuOracleWarning", "OracleWarning", "True"}};
    for (const Case& c : cases) {
        Trigger(c.item);
        EXPECT_EQ(Setting(c.key), c.value) << c.item;
    }
    // No row names this key. It is checked after the dot rows and then the line rows have run, and
    // the later group has to be the one it records.
    EXPECT_EQ(Setting("LayoutGrid"), "lines");
    // A new window reads them back.
    window = std::make_unique<designer::frmMain>();
    // The new window was fully built before the assignment destroyed the old one, so these options
    // must have reached config.ini when they were picked; saving them as the old window closes
    // would be too late.
    EXPECT_TRUE(window->mnuPasteStraightDown->isChecked());
    // The two paste styles exclude each other: reading back "Vertical" has to clear this item as
    // well as check the other.
    EXPECT_FALSE(window->mnuPasteDownAndRight->isChecked());
    EXPECT_TRUE(window->mnuPasteAutoIncrement->isChecked());
    EXPECT_TRUE(window->mnuOracleWarning->isChecked());
}

TEST_F(ViewCommands, LayoutAidsChosenInTheViewMenuAreDrawnUnderTheElements) {
    window->show();
    OpenDesign({{Field("TextBox", "A", "T", 0)}});
    // Pixels are compared exactly. The drawing is transparent wherever no aid covers it, so an aid
    // that has been switched off must leave transparency and not white.
    const QColor dot(Qt::black), rule(200, 200, 200), none(Qt::transparent);
    struct Case {
        const char* item;
        std::vector<std::pair<QPoint, QColor>> pixels;
    };
    // The rows run in order on one page, and the `none` points also catch marks left by an earlier
    // row. With density 10 a dot stands at (10,20) but not at (10,15), as 15 is no multiple of 10;
    // density 25 must then remove (10,20). Inch lines fall on multiples of 90, so (7,180) is on
    // the second one. Centimetre lines start at 36, and 90 is not a multiple of that, so (90,7)
    // must be empty again.
    const Case cases[] = {
        {"mnuViewDot10", {{{0, 0}, dot}, {{10, 20}, dot}, {{5, 5}, none}, {{10, 15}, none}}},
        {"mnuViewDot25", {{{25, 50}, dot}, {{10, 20}, none}}},
        {"mnuViewDot0", {{{0, 0}, none}, {{25, 50}, none}}},
        {"mnuViewLinesInches", {{{90, 7}, rule}, {{7, 180}, rule}, {{45, 45}, none}, {{25, 50}, none}}},
        {"mnuViewLinesCentimeters", {{{36, 7}, rule}, {{45, 45}, none}, {{90, 7}, none}}},
        {"mnuViewLinesNone", {{{36, 7}, none}, {{0, 0}, none}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        Trigger(c.item);
        const QImage& drawing = window->Canvas().Drawing();
        // Equal sizes make a surface position and a drawing pixel the same point, and the minimum
        // height below keeps the lowest probe, y = 180, inside the image.
        ASSERT_EQ(drawing.size(), window->Surface().size());
        ASSERT_GE(drawing.height(), 200) << drawing.width() << "x" << drawing.height();
        for (const auto& [at, colour] : c.pixels)
            EXPECT_EQ(drawing.pixelColor(at), colour) << at.x() << "," << at.y();
    }
    // The centre lines run through the middle of the page.
    Trigger("mnuViewLinesCenter");
    const QImage& drawing = window->Canvas().Drawing();
    // The first point lies on the vertical centre line near the top, the second on the horizontal
    // one near the left edge. The quarter point checked after them touches neither.
    EXPECT_EQ(drawing.pixelColor(drawing.width() / 2, 7), rule);
    EXPECT_EQ(drawing.pixelColor(7, drawing.height() / 2), rule);
    EXPECT_EQ(drawing.pixelColor(drawing.width() / 4, drawing.height() / 4), none);
}

// The page is drawn as paper in its own colour on the darker area around it, also after a new colour.
TEST_F(ViewCommands, ThePageShowsItsOwnColourOnTheDarkerAreaAroundIt) {
    window->resize(1300, 800);
    window->show();
    OpenDesign({{Field("TextBox", "A", "T", 0)}});
    designer::frmDesign& surface = window->Surface();
    ASSERT_TRUE(surface.isVisible());
    // Both points are converted to window coordinates because the picture taken below covers the
    // whole window. The x of -8 in the next point is 8 pixels left of the page, in the area around
    // it.
    const QPoint onPage = surface.mapTo(window.get(), QPoint(surface.width() - 13, 33));
    const QPoint besidePage = surface.mapTo(window.get(), QPoint(-8, 20));
    // Guards the probes: if the layout left no room beside the page, or pushed the page's right
    // edge out of the window, the colours below would be read from the wrong place.
    ASSERT_GE(besidePage.x(), window->canvasArea->x());
    ASSERT_TRUE(window->rect().contains(onPage));
    // These colour numbers hold red in the lowest byte and blue in the highest. 0x0080FF is
    // therefore red 255, green 128, blue 0, which is orange and not a shade of blue.
    const struct {
        long oleColour;
        QColor shown;
    } cases[] = {{16777215, Qt::white}, {0x0080FF, QColor(255, 128, 0)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown.name().toStdString());
        page().SetBackColor(c.oleColour);
        const QImage shot = window->grab().toImage();
        EXPECT_EQ(shot.pixelColor(onPage), c.shown);
        const QColor around = shot.pixelColor(besidePage);
        EXPECT_NE(around, c.shown);
        EXPECT_LT(around.lightness(), 128);
    }
}

// A push button on the page has no text colour of its own: its caption reads on whatever face it has.
TEST_F(ViewCommands, APushButtonsCaptionReadsOnItsFace) {
    window->show();
    OpenDesign({{shelltest::Button("")}});
    designer::AXButton* button = nullptr;
    // Hidden buttons on the surface are passed over, so the one tested is a button the user can
    // see.
    for (designer::AXButton* b : window->Surface().findChildren<designer::AXButton*>())
        if (b->isVisible())
            button = b;
    ASSERT_NE(button, nullptr);
    // Light and dark faces are mixed so that no fixed caption colour can pass: white and black
    // need opposite captions, 0x800000 is a dark blue and 0x00FFFF a yellow.
    for (long long face : {designer::kSysButtonFace, 16777215LL, 0LL, 0x800000LL, 0x00FFFFLL}) {
        SCOPED_TRACE(face);
        button->SetBackColor(face);
        const QPalette p = button->bttn->palette();
        // 4.5 to 1 is the WCAG minimum for text of normal size.
        EXPECT_GE(common::ContrastRatio(p.color(QPalette::ButtonText), p.color(QPalette::Button)), 4.5)
            << p.color(QPalette::ButtonText).name().toStdString() << " on "
            << p.color(QPalette::Button).name().toStdString();
    }
}

TEST_F(ViewCommands, HelpOpensTheTopicPageAndAboutShowsTheSplashWithItsCloseButton) {
    std::vector<QString> pages;
    designer::SetHelpOpener([&](const QString& path) { pages.push_back(path); });
    Trigger("mnuHelpContents");
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0], QString::fromStdString(program + "plotwright_menus.html"));
    designer::frmHelp help;
    EXPECT_TRUE(help.ShowPage(pages[0]));
    // The file is in the program folder, yet the help window must refuse it because it is not a
    // help page.
    EXPECT_FALSE(help.ShowPage(QString::fromStdString(program + "config.ini")));

    Trigger("mnuHelpAbout");
    designer::frmSplash* about = window->findChild<designer::frmSplash*>(QStringLiteral("frmSplash"));
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(about->isVisible());
    EXPECT_FALSE(about->isModal());
    // With the timer stopped the window does not close by itself, so the visible close button is
    // the way out.
    EXPECT_FALSE(about->tmr->isActive());
    EXPECT_TRUE(about->bttnClose->isVisible());
    EXPECT_TRUE(designer::GetStartUpFlag());
    about->bttnClose->click();
    EXPECT_FALSE(about->isVisible());
}

TEST_F(ViewCommands, F1OpensThePageOfWhatIsActive) {
    std::vector<QString> pages;
    designer::SetHelpOpener([&](const QString& path) { pages.push_back(path); });
    OpenDesign({{Field("TextBox", "A", "T", 0), Field("CheckBox", "B", "T", 0)}});
    window->show();
    designer::PageControls& pc = page().PageControls();
    designer::frmDesign& s = window->Surface();
    // The collection's first element gives its vbIndex, and that index finds the live widget in
    // the surface's control array. F1 has to be sent to this widget.
    QWidget* const text = &s.txt()(pc.TextBoxes().Item(1)->vbIndex());
    QWidget* const check = &s.chk()(pc.CheckBoxes().Item(1)->vbIndex());
    struct Case {
        const char* what;
        QWidget* press; // pressed first, then F1 goes to it
        QPoint at;
        const char* page;
    };
    const Case cases[] = {
        {"a text box", text, {5, 5}, "plotwright_control_textbox.html"},
        {"a check box", check, {3, 3}, "plotwright_control_checkbox.html"},
        {"the page", &s, {700, 900}, "plotwright_control_form.html"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pages.clear();
        QTest::mouseClick(c.press, Qt::LeftButton, {}, c.at);
        QTest::keyClick(c.press, Qt::Key_F1);
        // The list is emptied before the click and its last entry is compared, so what counts is
        // the page the key press ended on.
        ASSERT_FALSE(pages.empty());
        EXPECT_EQ(QFileInfo(pages.back()).fileName(), QString::fromLatin1(c.page));
        EXPECT_TRUE(QFileInfo::exists(pages.back()));
    }

    // F1 on a property's name in the Properties window.
    QTest::mouseClick(text, Qt::LeftButton, {}, {5, 5});
    Trigger("mnuProperties");
    designer::frmCtlProps* props = window->PropertiesWindow().Window();
    ASSERT_NE(props, nullptr);
    pages.clear();
    QTest::keyClick(props->txtProp[1], Qt::Key_F1);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(QFileInfo(pages[0]).fileName(), QStringLiteral("plotwright_properties.html"));
    EXPECT_TRUE(QFileInfo::exists(pages[0]));
    // The opener installed above writes into this test's local list, so it is replaced before the
    // list goes out of scope.
    designer::SetHelpOpener([](const QString&) {});
}

TEST_F(ViewCommands, ABackgroundPictureIsKeptByteForByteAndCleared) {
    OpenDesign({{Field("TextBox", "A", "T", 0)}});
    QImage picture(8, 6, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const std::string file = working + "Graphics/back.bmp";
    ASSERT_TRUE(picture.save(QString::fromStdString(file), "BMP"));

    // The answer is queued first because the file dialog is asked for while the menu item is still
    // running.
    dialogs.answer(std::optional<QString>(QString::fromStdString(file)));
    Trigger("mnuInsertBackground");
    // The header must hold the file's own bytes. Decoding the picture and encoding it again could
    // show the same image and still fail here.
    EXPECT_EQ(page().Header.BackImage, ReadAll(file));
    EXPECT_TRUE(page().IsDirty());
    EXPECT_FALSE(window->Surface().Picture().isNull());

    // Clearing has to empty both the stored bytes and the picture on the surface; with one of them
    // left, the page and its display would disagree.
    Trigger("mnuClearBackgroundImage");
    EXPECT_EQ(page().Header.BackImage, "");
    EXPECT_TRUE(window->Surface().Picture().isNull());
}

} // namespace
