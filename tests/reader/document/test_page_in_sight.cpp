// A page built while the surface stays in sight: it ends as one built on a hidden surface does, its
// controls shown and placed alike and the kept ones it does not take out of sight, every one painted
// again; a person's input meanwhile reaches none of them; a field holding the focus gives it to the
// surface, which stays in sight, and the focus coming to the surface or leaving it paints none of its
// controls again.
#include "FormFixture.h"

#include <QApplication>
#include <QtTest/QTest>

#include <algorithm>

using namespace fixture;
using reader::ActiveDocument;

namespace {

std::string Page(int boxes, int checks, int labels) {
    std::string controls;
    for (int n = 1; n <= boxes; ++n)
        controls +=
            TextBox(n, "Field" + std::to_string(n), "L", 50, 40, 30 * n, n, "Value " + std::to_string(n));
    for (int n = 1; n <= checks; ++n)
        controls += CheckBox(n, "Check" + std::to_string(n), "", 200 + 20 * n);
    for (int n = 1; n <= labels; ++n)
        controls += LabelBox({.n = n,
                              .left = 400,
                              .top = 20 * n,
                              .width = 100,
                              .height = 16,
                              .text = "Caption " + std::to_string(n)});
    return PageText(controls);
}

// What the surface shows of each of its text boxes, check boxes and labels, kept ones included.
std::vector<std::string> Reading(reader::frmDesign& surface) {
    std::vector<std::string> lines;
    for (QWidget* w : surface.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QString array = w->objectName();
        if (array != "txt" && array != "chk" && array != "lab")
            continue;
        const QRect g = w->geometry();
        QString text;
        if (auto* box = qobject_cast<reader::AXTextBox*>(w))
            text = box->Text();
        else if (auto* label = qobject_cast<reader::LabelControl*>(w))
            text = label->text();
        else if (auto* check = qobject_cast<reader::AXCheckBox*>(w))
            text = QString::number(check->Value());
        lines.push_back(QString("%1 %2,%3 %4x%5 %6 %7")
                            .arg(w->isHidden() ? "hidden" : "shown")
                            .arg(g.x())
                            .arg(g.y())
                            .arg(g.width())
                            .arg(g.height())
                            .arg(array, text)
                            .toStdString());
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

bool PaintsEverywhere(reader::frmDesign& surface) {
    if (!surface.updatesEnabled())
        return false;
    const auto all = surface.findChildren<QWidget*>();
    return std::all_of(all.begin(), all.end(), [](const QWidget* w) { return w->updatesEnabled(); });
}

// Takes the focus off the surface, which gives it to its first control when it comes to the front.
void TakeFocusOff(reader::frmDesign& surface) {
    for (QWidget* focus : {surface.focusWidget(), QApplication::focusWidget()})
        if (focus)
            focus->clearFocus();
}

class PageInSightTest : public ReaderTest {};

TEST_F(PageInSightTest, APageBuiltInSightEndsAsOneBuiltOutOfSight) {
    const std::string path = CompileForm({Page(3, 2, 2), Page(1, 4, 5), Page(0, 0, 1), Page(3, 2, 2)});
    QWidget inSight, outOfSight;
    inSight.show();
    reader::frmDesign held(&inSight), hidden(&outOfSight);
    ActiveDocument heldDoc{shell, held}, hiddenDoc{shell, hidden};
    ASSERT_TRUE(heldDoc.DocumentSetUp(path));
    ASSERT_TRUE(hiddenDoc.DocumentSetUp(path));
    ASSERT_TRUE(held.isVisible());
    for (int page : {2, 3, 4, 1, 2}) {
        heldDoc.GoToPage(page);
        hiddenDoc.GoToPage(page);
        EXPECT_TRUE(held.isVisible()) << "page " << page;
        EXPECT_TRUE(PaintsEverywhere(held)) << "page " << page;
        EXPECT_EQ(Reading(held), Reading(hidden)) << "page " << page;
    }
}

TEST_F(PageInSightTest, InputWhileTheNextPageIsBuiltReachesNoControl) {
    ActiveDocument doc{shell, surface};
    ASSERT_TRUE(doc.DocumentSetUp(CompileForm({Page(0, 1, 0)})));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&surface));
    reader::AXCheckBox* box = surface.chk[1];
    TakeFocusOff(surface);
    surface.HoldForNextPage();
    ASSERT_FALSE(surface.updatesEnabled());
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_EQ(box->Value(), 0) << "clicked";
    QTest::keyClick(box, Qt::Key_Space);
    EXPECT_EQ(box->Value(), 0) << "typed to";
    surface.ShowPage();
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_NE(box->Value(), 0);
}

// Counts the times a widget was hidden.
class Hides : public QObject {
public:
    explicit Hides(QWidget& w) { w.installEventFilter(this); }
    int count = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        count += event->type() == QEvent::Hide;
        return false;
    }
};

TEST_F(PageInSightTest, AFieldHoldingTheFocusGivesItToTheSurfaceWhichStaysInSight) {
    ActiveDocument doc{shell, surface};
    ASSERT_TRUE(doc.DocumentSetUp(CompileForm({Page(2, 0, 0), Page(2, 0, 0)})));
    surface.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&surface));
    Hides hides(surface);
    // Typing in a field, as the page keys are pressed there; the window's focus is looked at too when
    // another window is active.
    for (const bool active : {true, false}) {
        SCOPED_TRACE(active ? "active" : "another window active");
        reader::AXTextBox* field = surface.txt[2];
        field->setFocus();
        ASSERT_NE(surface.focusWidget(), &surface);
        QWidget other;
        if (!active) {
            other.show();
            other.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        }
        surface.HoldForNextPage();
        EXPECT_FALSE(surface.updatesEnabled()) << "not held";
        EXPECT_EQ(surface.focusWidget(), &surface);
        surface.ShowPage();
        EXPECT_TRUE(PaintsEverywhere(surface));
        if (!active) {
            other.hide();
            surface.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&surface));
        }
    }
    // A whole switch, the focus in a field.
    surface.txt[1]->setFocus();
    doc.GoToPage(2);
    EXPECT_EQ(doc.CurrentPageNumber(), 2);
    EXPECT_EQ(hides.count, 0);
    EXPECT_TRUE(PaintsEverywhere(surface));
    EXPECT_EQ(QApplication::focusWidget(), &surface) << "no control of the new page took it";
}

// Counts the times a widget was painted.
class Paints : public QObject {
public:
    explicit Paints(QWidget& w) { w.installEventFilter(this); }
    int count = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        count += event->type() == QEvent::Paint;
        return false;
    }
};

TEST_F(PageInSightTest, TheFocusComingToTheSurfaceOrLeavingItPaintsNoControlAgain) {
    // The surface in a window, as in the program.
    QWidget window;
    window.resize(600, 400);
    reader::frmDesign inWindow(&window);
    ActiveDocument doc{shell, inWindow};
    ASSERT_TRUE(doc.DocumentSetUp(CompileForm({Page(2, 1, 1)})));
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    inWindow.txt[1]->setFocus();
    QTest::qWait(50);
    Paints label(*inWindow.lab[1]), check(*inWindow.chk[1]);
    // As a switch leaves it on the surface, and a click on a field or a pager button takes it away.
    inWindow.txt[2]->setFocus();
    inWindow.setFocus();
    QTest::qWait(50);
    inWindow.txt[1]->setFocus();
    QTest::qWait(50);
    EXPECT_EQ(label.count, 0);
    EXPECT_EQ(check.count, 0);
}

TEST_F(PageInSightTest, ASurfaceOutOfSightIsHiddenAndAHoldNeverShownEndsHidden) {
    ActiveDocument doc{shell, surface};
    ASSERT_TRUE(doc.DocumentSetUp(CompileForm({Page(1, 0, 0), Page(1, 0, 0)})));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&surface));
    surface.HidePage();
    EXPECT_TRUE(surface.isHidden());
    surface.HoldForNextPage();
    EXPECT_TRUE(surface.updatesEnabled()) << "held out of sight";
    surface.ShowPage();
    EXPECT_TRUE(surface.isVisible());

    // A hold whose page is never shown leaves the surface hidden, painting again once shown.
    TakeFocusOff(surface);
    surface.HoldForNextPage();
    ASSERT_FALSE(surface.updatesEnabled());
    surface.EndHold();
    EXPECT_TRUE(surface.isHidden());
    EXPECT_TRUE(surface.updatesEnabled());
}

} // namespace
