// A page larger than its view: the controls in view are set up with the page, the rest after the page is
// painted or as soon as they are scrolled to, and whatever reads the page (its text written back, its tab
// order, its fields by name) finds every control set up right after the switch; the page ends as one
// built all at once.
#include "FormFixture.h"

#include "reader/document/ActivePage.h"
#include "reader/fillin/Mandatory.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest/QTest>

using namespace fixture;
using reader::ActiveDocument;

namespace {

constexpr int kBoxes = 40, kChecks = 10, kLabels = 10, kEmpty = 35;

// Text boxes down the page's left side (from the foot up when `upwards`), check boxes along a row,
// labels at the foot.
std::string TallPage(const std::string& value, bool upwards = false) {
    std::string controls;
    for (int n = 1; n <= kBoxes; ++n) {
        // Two mandatory fields far down, one of them empty.
        std::string box = TextBox(n, "Field" + std::to_string(n), "L", 50, 40, 30 * (upwards ? kBoxes + 1 - n : n), n,
                                  n == kEmpty ? "" : value + " " + std::to_string(n));
        if (n == kEmpty || n == kEmpty - 1)
            box.replace(box.find("<IsMandatory>0"), 14, "<IsMandatory>1");
        controls += box;
    }
    for (int n = 1; n <= kChecks; ++n)
        controls += CheckBox(n, "Check" + std::to_string(n), "", 200 + 40 * n);
    for (int n = 1; n <= kLabels; ++n)
        controls += LabelBox({.n = n,
                              .left = 40,
                              .top = 1240 + 20 * n,
                              .width = 100,
                              .height = 16,
                              .text = "Caption " + std::to_string(n)});
    return PageText(controls, 768, 1500);
}

// What each loaded text box, check box and label shows, and where.
std::vector<std::string> Reading(reader::frmDesign& surface) {
    std::vector<std::string> lines;
    auto line = [&](const char* array, int index, const QWidget* w, const QString& text) {
        const QRect g = w->geometry();
        lines.push_back(QString("%1%2 %3 %4,%5 %6x%7 %8")
                            .arg(array)
                            .arg(index)
                            .arg(w->isHidden() ? "hidden" : "shown")
                            .arg(g.x())
                            .arg(g.y())
                            .arg(g.width())
                            .arg(g.height())
                            .arg(text)
                            .toStdString());
    };
    for (auto& [index, box] : surface.txt)
        if (index > 0)
            line("txt", index, box, box->Text());
    for (auto& [index, box] : surface.chk)
        if (index > 0)
            line("chk", index, box, QString::number(box->Value()));
    for (auto& [index, label] : surface.lab)
        if (index > 0)
            line("lab", index, label, label->text());
    return lines;
}

// Whether a text box shows its page's value where the page places it.
bool ShowsValue(reader::frmDesign& surface, int n, const std::string& value) {
    const reader::AXTextBox* box = surface.txt[n];
    const std::string text = n == kEmpty ? "" : value + " " + std::to_string(n);
    return !box->isHidden() && box->Text() == QString::fromStdString(text) &&
           box->geometry().topLeft() == QPoint(40, 30 * n);
}

class PageOutOfViewTest : public ReaderTest {
protected:
    void SetUp() override {
        ReaderTest::SetUp();
        path = CompileForm({TallPage("One"), TallPage("Two"), TallPage("Three", true)});
        area.resize(300, 200);
        area.setWidget(inView);
        area.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
        ASSERT_TRUE(doc.DocumentSetUp(path));
        Settle();
        // The page built all at once, as a surface that is a window of its own builds it.
        ASSERT_TRUE(whole.DocumentSetUp(path));
        whole.GoToPage(2);
    }
    void Settle() {
        QTRY_VERIFY(!inView->later.Pending());
    }

    std::string path;
    QScrollArea area;
    reader::frmDesign* inView = new reader::frmDesign;
    ActiveDocument doc{shell, *inView};
    ActiveDocument whole{shell, surface};
};

TEST_F(PageOutOfViewTest, WhatIsInViewIsSetUpWithThePageAndTheRestAfterItsPaint) {
    doc.GoToPage(2);
    ASSERT_TRUE(inView->later.Pending()) << "every control set up with the page";
    // The view is 300 by 200 pixels at the top left, and a margin around it.
    for (int n = 1; n <= 8; ++n)
        EXPECT_TRUE(ShowsValue(*inView, n, "Two")) << "box " << n;
    for (int n = 12; n <= kBoxes; ++n)
        if (n != kEmpty) // an empty box looks the same before its set-up
            EXPECT_FALSE(ShowsValue(*inView, n, "Two")) << "box " << n;
    Settle();
    EXPECT_EQ(Reading(*inView), Reading(surface));
    // And again on the way back, over the controls the other page left.
    doc.GoToPage(1);
    whole.GoToPage(1);
    Settle();
    EXPECT_EQ(Reading(*inView), Reading(surface));
}

TEST_F(PageOutOfViewTest, AScrollSetsUpTheControlsScrolledTo) {
    doc.GoToPage(2);
    ASSERT_FALSE(ShowsValue(*inView, kBoxes, "Two"));
    // To the foot of the page, before the event loop sets up anything more.
    area.verticalScrollBar()->setValue(30 * kBoxes - 40);
    EXPECT_TRUE(ShowsValue(*inView, kBoxes, "Two"));
    EXPECT_TRUE(ShowsValue(*inView, kBoxes - 3, "Two"));

    EXPECT_TRUE(inView->later.Pending()) << "the boxes between still wait";
    EXPECT_FALSE(ShowsValue(*inView, 20, "Two"));
    // A page whose boxes stand where the last page had others: nothing scrolled to shows what the last
    // page held there.
    Settle();
    area.verticalScrollBar()->setValue(0);
    doc.GoToPage(1);
    Settle();
    doc.GoToPage(3);
    area.verticalScrollBar()->setValue(30 * 15 - 10); // to the middle, out of view of the build
    const QRect view = reader::LaterControls::ViewOf(*inView);
    for (auto& [index, box] : inView->txt)
        if (index > 0 && !box->isHidden() && box->geometry().intersects(view))
            EXPECT_TRUE(box->Text().startsWith("Three")) << "box " << index;
    doc.GoToPage(2);
    area.verticalScrollBar()->setValue(30 * kBoxes - 40);
    // A click or a key sets up the rest before it reaches the page.
    QTest::mouseClick(inView->txt[kBoxes], Qt::LeftButton);
    EXPECT_FALSE(inView->later.Pending());
    EXPECT_TRUE(ShowsValue(*inView, 20, "Two"));
}

TEST_F(PageOutOfViewTest, WhatReadsThePageFindsEveryControlRightAfterTheSwitch) {
    struct Case {
        const char* reader;
        std::function<void()> read;
    };
    const std::vector<Case> cases = {
        {"the page text", [&] { EXPECT_EQ(doc.Page().BuildPageText(), whole.Page().BuildPageText()); }},
        {"the tab order",
         [&] {
             doc.Page().DoTabs();
             whole.Page().DoTabs();
             for (int n = 1; n <= kBoxes; ++n)
                 EXPECT_EQ(inView->txt[n]->property("TabIndex"), surface.txt[n]->property("TabIndex")) << n;
         }},
        {"a field by name",
         [&] {
             const reader::NamedFields& named = doc.Page().PageControls().FieldsNamed("Field30");
             ASSERT_EQ(named.Texts.size(), 1u);
             EXPECT_EQ(named.Texts[0]->vbControl->Text(), "Two 30");
         }},
        {"the mandatory fields",
         [&] {
             EXPECT_EQ(reader::MandatoryOnCurrentPage(doc.Page()), reader::MandatoryOnCurrentPage(whole.Page()));
             EXPECT_TRUE(reader::MandatoryOnCurrentPage(whole.Page()).contains("Field35"));
         }},
        {"the surface", [&] { EXPECT_TRUE(ShowsValue(doc.Surface(), kBoxes, "Two")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reader);
        doc.GoToPage(1);
        Settle();
        doc.GoToPage(2);
        ASSERT_TRUE(inView->later.Pending());
        c.read();
        EXPECT_FALSE(inView->later.Pending());
        EXPECT_EQ(Reading(*inView), Reading(surface));
    }
}

} // namespace
