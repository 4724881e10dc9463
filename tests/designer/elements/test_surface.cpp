// The design surface's control arrays and typing, the page object's own rows and settings, and the
// tab list.
#include "tests/designer/elements/PagePopulate.h"

#include "common/dialogs/Dialogs.h"
#include "common/text/Text.h"
#include "common/page/Description.h"
#include "designer/elements/FaceLabel.h"
#include "designer/elements/TabNumber.h"
#include "designer/elements/TakeBack.h"

#include <functional>
#include <vector>

#include <QTest>

using namespace pagetest;

using SurfaceTest = PageFixture;

TEST_F(SurfaceTest, ControlArraysKeepTheirTemplateAndRefuseATakenIndex) {
    page();
    designer::ControlArray<designer::AXTextBox>& txt = surface.txt();
    EXPECT_EQ(txt.Count(), 1);
    EXPECT_EQ(txt.UBound(), 0);
    txt.Load(1);
    txt.Load(4);
    EXPECT_THROW(txt.Load(4), designer::ControlAlreadyLoaded);
    EXPECT_THROW(txt.Unload(0), std::invalid_argument);
    EXPECT_EQ(txt.UBound(), 4);
    int at = 0;
    txt.LoadFrom(1, at);
    EXPECT_EQ(at, 2);
    txt.Unload(4);
    EXPECT_EQ(txt.UBound(), 2);
    std::vector<int> order;
    for (const auto& ref : surface.Controls())
        order.push_back(ref.Index);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    doc.ReplacePage(); // releasing the page object empties the surface
    EXPECT_EQ(txt.Count(), 1);
    EXPECT_TRUE(surface.Controls().empty());
}

// The surface knows each loaded widget as its kind and index, whatever the widget is named, and
// forgets it on unload; a template and a kept member out of use are no control.
TEST_F(SurfaceTest, AWidgetIsKnownAsItsKindAndIndexWhileLoaded) {
    using designer::CanvasControl;
    using common::page::Kind;
    page();
    surface.txt().Load(3);
    surface.cbo().Load(3);
    surface.rtx().Load(1);
    surface.txt()(3).setObjectName("renamedByAScript");
    EXPECT_EQ(surface.ControlOf(&surface.txt()(3)), CanvasControl::Of(Kind::TextBox, 3));
    EXPECT_EQ(surface.ControlOf(&surface.cbo()(3)), CanvasControl::Of(Kind::DropDownBox, 3));
    EXPECT_EQ(surface.ControlOf(&surface.rtx()(1)), CanvasControl::FakeBox(1));
    EXPECT_EQ(surface.ControlOf(&surface.txt()(0)), std::nullopt);
    EXPECT_EQ(surface.ControlOf(&surface), std::nullopt);
    EXPECT_EQ(surface.cbo()(3).objectName(), "cbo_3");
    QWidget* gone = &surface.txt()(3);
    surface.txt().Unload(3);
    EXPECT_EQ(surface.ControlOf(gone), std::nullopt);
}

TEST_F(SurfaceTest, KeyPressesEditTextAndRefuseTheStartOfATag) {
    designer::TextBox* t = pc().TextBoxes().Add(0, {.Width = 80, .Height = 20, .Text = "ab"});
    designer::AXTextBox& box = surface.txt()(t->vbIndex());
    box.setFocus();
    QTest::keyClicks(&box, "c<5");
    EXPECT_EQ(box.Text(), "abc<5");
    QTest::keyClick(&box, Qt::Key_Backspace);
    EXPECT_EQ(box.Text(), "abc<");
    {
        common::DialogScript script;
        script.answer(common::MsgAnswer::OK);
        QTest::keyClicks(&box, "b");
        EXPECT_EQ(script.asked().size(), 1u);
    }
    EXPECT_EQ(box.Text(), "abc<");
}

TEST_F(SurfaceTest, PageRowsAndSettings) {
    page().SetWidth(768);
    page().SetHeight(1100);
    page().MakePropWindow();
    ASSERT_EQ(rows.rows.size(), 7u);
    EXPECT_EQ(rows.rows[3].name, "PageNumber");
    EXPECT_EQ(rows.rows[3].note, "Read Only");
    EXPECT_EQ(surface.height(), 1100);
    EXPECT_EQ(surface.HeightTwips(), 16500);

    page().MakePropSetting("pagetitle", "ignored");
    EXPECT_EQ(page().Header.PageTitle, "");
    EXPECT_TRUE(page().IsDirty());
    EXPECT_EQ(window.dirtyMark, "*");
    page().SetIsDirty(false);
    EXPECT_EQ(window.dirtyMark, "");
    EXPECT_TRUE(doc.IsDirty());
    page().MakePropSetting("IsAddPage", "True");
    EXPECT_TRUE(doc.Pages().Item(1).IsAddPage());
    EXPECT_THROW(page().MakePropSetting("Width", "wide"), std::exception);
    EXPECT_EQ(page().Width(), 768);
    for (int shift : {1, 0, 2, 3}) {
        page().SetShift(shift);
        EXPECT_EQ(page().ShiftDown, shift == 1);
    }
}

TEST_F(SurfaceTest, TabListNamesTheControlsARebuildCreated) {
    Populate(page());
    Load(page().PageText());
    const std::string& list = page().TabList();
    EXPECT_NE(list.find("21|cbo|1\r\n"), std::string::npos);
    EXPECT_NE(list.find("41|sgn|1\r\n"), std::string::npos);
    EXPECT_NE(list.find("53|cmd|3\r\n"), std::string::npos);
    EXPECT_NE(list.find("12|txt|2\r\n"), std::string::npos);
    surface.txt()(2).SetTabOrder(0);
    page().DoTabs();
    EXPECT_EQ(surface.txt()(2).TabOrder(), 12);
    EXPECT_EQ(window.progress, 100);

    page().ShowTabs(true);
    EXPECT_EQ(surface.txt()(3).Text(), "13");
    EXPECT_EQ(surface.cbo()(1).Text(), "21");
    page().ShowTabs(false);
    EXPECT_EQ(surface.txt()(1).Text(), "");
}

// After a rebuild DoTabs gives every text box, drop-down box, check box and button its tab number
// from the page again, and the tab key reaches it; the element takes the number back. A signature box
// keeps its control as it is.
TEST_F(SurfaceTest, DoTabsGivesEachFieldAndButtonItsTabNumberAndFocus) {
    Populate(page());
    Load(page().PageText());
    const std::string written = page().PageText();
    struct Case {
        common::page::Kind kind;
        int firstTab;
        std::function<QWidget&(int)> widget;
        std::function<int(int)> tab;
        std::function<void(int, int)> setTab;
    };
    const auto kind = [&](common::page::Kind k, int firstTab, auto& controls) {
        return Case{k, firstTab, [&controls](int i) -> QWidget& { return controls(i); },
                    [&controls](int i) { return designer::TabNumberOf(controls(i)); },
                    [&controls](int i, int n) { designer::SetTabNumber(controls(i), n); }};
    };
    using K = common::page::Kind;
    const std::vector<Case> cases = {
        kind(K::TextBox, 11, surface.txt()), kind(K::DropDownBox, 21, surface.cbo()),
        kind(K::CheckBox, 31, surface.chk()), kind(K::PushButton, 51, surface.cmd())};
    for (const Case& c : cases)
        for (int i = 1; i <= 3; ++i) {
            c.setTab(i, 0);
            c.widget(i).setFocusPolicy(Qt::NoFocus);
            designer::TakeBack(pc(), c.kind, i);
        }
    surface.sgn()(1).SetTabOrder(0);
    surface.sgn()(1).setFocusPolicy(Qt::NoFocus);
    ASSERT_NE(page().PageText(), written);

    page().DoTabs();
    for (const Case& c : cases)
        for (int i = 1; i <= 3; ++i) {
            SCOPED_TRACE(std::string(common::page::Facts(c.kind).array) + std::to_string(i));
            EXPECT_EQ(c.tab(i), c.firstTab + i - 1);
            EXPECT_EQ(c.widget(i).focusPolicy(), Qt::StrongFocus);
        }
    EXPECT_EQ(surface.sgn()(1).TabOrder(), 0);
    EXPECT_EQ(surface.sgn()(1).focusPolicy(), Qt::NoFocus);
    surface.sgn()(1).SetTabOrder(41);
    designer::TakeBack(pc(), common::page::Kind::AudioSignBox, 1);
    EXPECT_EQ(page().PageText(), written);
}

TEST_F(SurfaceTest, AudioSignFaceFollowsItsWidth) {
    designer::AudioSignBox* a = pc().AudioSignBoxes().Add(0, {.Width = 200, .Height = 24});
    const designer::AudioSign& c = surface.sgn()(a->vbIndex());
    EXPECT_EQ(c.lblMessage->width(), 160); // 0.8 of 3000 twips
    EXPECT_EQ(c.cmdGO->x(), 161);
    EXPECT_EQ(c.cmdGO->height(), 23);
}

// A control the page places is laid out for the size it ends at, not for one met on the way there: the
// check box's face covers it at its final size and the drop-down's arrow stands at its right end.
TEST_F(SurfaceTest, AFaceIsLaidOutForTheSizeThePageGivesIt) {
    designer::CheckBox* check = pc().CheckBoxes().Add(0, {.Left = 12, .Top = 8, .Width = 30, .Height = 20});
    const designer::AXCheckBox& box = surface.chk()(check->vbIndex());
    EXPECT_EQ(box.geometry(), QRect(12, 8, 30, 20));
    EXPECT_EQ(box.pctCheck->geometry(), QRect(0, 0, 30, 19));

    designer::DropDownBox* drop = pc().DropDownBoxes().Add(0, {.Left = 40, .Top = 60, .Width = 100, .Height = 22});
    const designer::AXCombo& combo = surface.cbo()(drop->vbIndex());
    EXPECT_EQ(combo.geometry(), QRect(40, 60, 100, 22));
    EXPECT_EQ(combo.axImage->geometry(), QRect(82, 0, 18, 21)); // 270 twips of arrow
}

// A damaged page can make a check box as large as a page's extent: its face still shows its colour
// inside its border, flat or inset, where a picture of the whole box would never have fitted in memory.
TEST_F(SurfaceTest, ACheckBoxAsLargeAsThePageAllowsStillShowsItsFace) {
    const auto extent = static_cast<float>(common::page::kPageExtent);
    for (const long long appearance : {0LL, 1LL}) {
        SCOPED_TRACE(appearance);
        designer::CheckBox* check = pc().CheckBoxes().Add(
            0, {.Appearance = appearance, .BackColor = 0xFF, .Width = extent, .Height = extent});
        const designer::AXCheckBox& box = surface.chk()(check->vbIndex());
        ASSERT_GT(box.pctCheck->height(), 100000);
        QImage corner(40, 40, QImage::Format_RGB32);
        corner.fill(Qt::green);
        box.pctCheck->render(&corner, {}, QRegion(0, 0, 40, 40));
        EXPECT_EQ(QColor(corner.pixel(20, 20)), QColor(Qt::red));
        EXPECT_NE(QColor(corner.pixel(0, 0)), QColor(Qt::red));
        EXPECT_NE(QColor(corner.pixel(0, 0)), QColor(Qt::green));
        if (appearance == 0)
            EXPECT_EQ(QColor(corner.pixel(0, 20)), common::ColorFromOle(designer::kSysWindowText));
    }
}
