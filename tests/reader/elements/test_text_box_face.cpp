// A text box shows its frame and text itself and makes its edit box only when a person comes to it:
// the face looks as the edit box does, and the focus or a press reaches the edit box and the surface's
// handlers as they would with an edit box made at once.
#include "reader/elements/Elements.h"
#include "reader/elements/KeptByUse.h"
#include "reader/elements/frmDesign.h"

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QWheelEvent>
#include <QTest>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>
#include <gtest/gtest.h>

using namespace reader;

namespace {

// What the surface's handlers heard, and of which boxes.
struct Heard : SurfaceHandlers {
    void GotFocus(ControlKind, int index) override { Of(index, "focus"); }
    void MouseDown(ControlKind, int index, int button, int, int x, int y) override {
        Of(index, QString("down button %1 at %2,%3").arg(button).arg(x).arg(y));
    }
    void MouseUp(ControlKind, int index) override { Of(index, "up"); }
    void Validate(ControlKind, int index) override { Of(index, "left"); }
    void KeyDown(ControlKind, int index, int key, int) override { Of(index, "key " + QString::number(key)); }
    void Of(int index, const QString& line) {
        lines << line;
        indices << index;
    }
    QStringList lines;
    QList<int> indices;
};

common::page::TextBoxValues Field(int left, int top) {
    common::page::TextBoxValues v;
    v.Left = left;
    v.Top = top;
    v.Width = 160;
    v.Height = 48;
    v.BackColor = 0xFFFFFF;
    v.FontName = "Sans";
    v.FontSize = 10;
    v.FieldType = "L";
    v.MaxNumOfChars = 250;
    v.IsVisible = true;
    return v;
}

using Edit = std::function<void(common::page::TextBoxValues&)>;

class TextBoxFace : public ::testing::Test {
protected:
    void SetUp() override {
        surface.resize(600, 400);
        surface.SetHandlers(&heard);
        surface.show();
        QApplication::setActiveWindow(&surface);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&surface));
    }
    AXTextBox* Add(common::page::TextBoxValues v, TextBoxes& into) {
        AXTextBox* box = into.Add(0, v)->vbControl;
        surface.Wire(box);
        return box;
    }
    AXTextBox* Add(common::page::TextBoxValues v) { return Add(v, page); }
    // A box of `v` without its edit box, and beside it one whose edit box is made at once.
    std::pair<AXTextBox*, AXTextBox*> LightAndMade(common::page::TextBoxValues v) {
        AXTextBox* light = Add(v);
        v.Left += 290;
        AXTextBox* made = Add(v);
        made->axText();
        QApplication::processEvents();
        return {light, made};
    }
    // What a person's pointer at `at` in the box reaches: the edit box's page or the box.
    static QWidget* Under(AXTextBox* box, QPoint at) {
        QWidget* inner = box->childAt(at);
        return inner ? inner : box;
    }
    frmDesign surface;
    TextBoxes page{surface};
    Heard heard;
};

QImage Look(QWidget* w) {
    QApplication::processEvents();
    return w->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Its face and its edit box show the same pixels, for what the page gives a box.
TEST_F(TextBoxFace, TheFaceLooksAsTheEditBox) {
    struct Case {
        const char* name;
        Edit edit;
        std::function<void(AXTextBox&)> then = {}; // what the fill-in code does after the set-up
    };
    const std::vector<Case> cases = {
        {"a value", [](auto& v) { v.Text = "Value 12"; }},
        {"framed", [](auto& v) { v.Text = "Framed"; v.BorderStyle = 1; }},
        {"right", [](auto& v) { v.Text = "Right"; v.Alignment = 1; v.BorderStyle = 1; }},
        {"centred", [](auto& v) { v.Text = "Centre"; v.Alignment = 2; }},
        {"two lines", [](auto& v) { v.Text = "First\r\nSecond"; }},
        {"a line too long wraps", [](auto& v) { v.Text = "one two three four five six seven eight"; }},
        {"colours", [](auto& v) { v.Text = "Red on yellow"; v.FontColor = 0x0000FF; v.BackColor = 0x00FFFF; v.BorderStyle = 1; }},
        {"styles", [](auto& v) { v.Text = "Styled"; v.FontBold = v.FontItalic = v.FontUnderline = true; v.FontSize = 14; }},
        {"empty and framed", [](auto& v) { v.BorderStyle = 1; }},
        {"a tip in grey", [](auto& v) { v.TipText = "Your name"; }},
        {"a word longer than the box", [](auto& v) { v.Text = QString(60, 'W').toStdString(); }},
        {"disabled", [](auto& v) { v.Text = "Off"; v.BorderStyle = 1; }, [](AXTextBox& b) { b.setEnabled(false); }},
        {"coloured and framed later", [](auto& v) { v.Text = "Later"; },
         [](AXTextBox& b) {
             b.SetBackColor(0xC0FFC0);
             b.SetForeColor(0x800000);
             b.SetBorderStyle(1);
         }},
        {"a new font later", [](auto& v) { v.Text = "Font"; },
         [](AXTextBox& b) {
             b.SetFontName("Serif");
             b.SetFontSize(16);
             b.SetFontStyle(false, true, false, true);
         }},
        {"text set later", [](auto& v) { v.Text = "Old"; }, [](AXTextBox& b) { b.SetText("New\r\nlines"); }},
        {"shown, then in another font", [](auto& v) { v.Text = "Value 12"; },
         [](AXTextBox& b) {
             Look(&b);
             b.SetFontSize(16);
             b.SetFontStyle(true, false, false, false);
         }},
        {"shown, then in other colours", [](auto& v) { v.Text = "Value 12"; },
         [](AXTextBox& b) {
             Look(&b);
             b.SetBackColor(0xC0FFC0);
             b.SetForeColor(0x800000);
         }},
        {"shown framed, then with another frame look", [](auto& v) { v.Text = "Framed"; v.BorderStyle = 1; },
         [](AXTextBox& b) {
             Look(&b);
             QPalette p = b.palette();
             p.setColor(QPalette::Dark, Qt::darkBlue);
             p.setColor(QPalette::Light, Qt::yellow);
             b.setPalette(p);
         }},
        {"shown, then narrower", [](auto& v) { v.Text = "one two three four five six seven eight"; },
         [](AXTextBox& b) {
             Look(&b);
             b.resize(90, b.height());
         }},
        {"concealed", [](auto& v) { v.Text = "secret"; v.ConcealChar = "*"; }},
        {"the print look", [](auto& v) { v.Text = "Printed"; v.BorderStyle = 1; }, [](AXTextBox& b) { b.SetPrintMode(1); }},
    };
    int left = 0;
    for (const auto& [name, edit, then] : cases) {
        common::page::TextBoxValues v = Field(10 + (left++ % 3) * 180, 10);
        edit(v);
        AXTextBox* box = Add(v);
        if (then)
            then(*box);
        ASSERT_EQ(box->findChild<QPlainTextEdit*>(), nullptr) << name << ": a page's set-up makes no edit box";
        // Drawn once straight onto the box, then again from the picture kept of it.
        const QImage first = Look(box);
        const QImage face = Look(box);
        EXPECT_EQ(first, face) << name << ": the face drawn again";
        box->axText();
        const QImage editor = Look(box);
        EXPECT_EQ(face, editor) << name;
        page.Remove(page.Count());
    }
}

// Through the focus or a press the edit box is made, takes the focus, the caret and the selection as
// an edit box made at once does, and the handlers hear the same.
TEST_F(TextBoxFace, TheFocusAndAPressReachTheEditBoxAsIfItWereThere) {
    struct Case {
        const char* name;
        std::function<void(AXTextBox*)> act;
        bool focuses = true;
        const char* text = "alpha beta gamma";
    };
    const Case cases[] = {
        {"the focus", [](AXTextBox* b) { b->setFocus(Qt::TabFocusReason); }},
        {"a click", [](AXTextBox* b) { QTest::mouseClick(b, Qt::LeftButton, {}, {40, 10}); }},
        {"a right click", [](AXTextBox* b) { QTest::mouseClick(b, Qt::RightButton, {}, {70, 10}); }},
        {"a double click", [](AXTextBox* b) { QTest::mouseDClick(b, Qt::LeftButton, {}, {40, 10}); }},
        {"a drag",
         [](AXTextBox* b) {
             QTest::mousePress(b, Qt::LeftButton, {}, {12, 10});
             QTest::mouseMove(b, {90, 10});
             QTest::mouseRelease(b, Qt::LeftButton, {}, {90, 10});
         }},
        // As the keypad sends them to the window's focus field while the window is not active.
        {"keys sent to the field",
         [](AXTextBox* b) {
             QWidget* target = b->findChild<QPlainTextEdit*>("axText");
             for (const QString& key : {"x", "|"}) {
                 QKeyEvent press(QEvent::KeyPress, key == "x" ? Qt::Key_X : Qt::Key_Bar, Qt::NoModifier, key);
                 QApplication::sendEvent(target ? target : b, &press);
                 QKeyEvent release(QEvent::KeyRelease, press.key(), Qt::NoModifier, key);
                 QApplication::sendEvent(target ? target : b, &release);
             }
         },
         false, "xalpha beta gamma"},
    };
    for (const Case& c : cases) {
        common::page::TextBoxValues v = Field(10, 10);
        v.Text = "alpha beta gamma";
        const auto [light, made] = LightAndMade(v);
        // Each starts from a surface whose focus is elsewhere.
        struct Reading {
            QStringList heard;
            int position, anchor;
            bool focused;
        };
        auto run = [&](AXTextBox* box) {
            surface.setFocus();
            QApplication::processEvents();
            heard.lines.clear();
            heard.indices.clear();
            c.act(box);
            QApplication::processEvents();
            const QTextCursor caret = box->axText()->textCursor();
            const int index = box->property("Index").toInt();
            EXPECT_TRUE(std::all_of(heard.indices.begin(), heard.indices.end(), [&](int i) { return i == index; }))
                << c.name;
            return Reading{heard.lines, caret.position(), caret.anchor(), QApplication::focusWidget() == box->axText()};
        };
        const Reading a = run(light), b = run(made);
        EXPECT_EQ(a.heard.join(" | ").toStdString(), b.heard.join(" | ").toStdString()) << c.name;
        EXPECT_EQ(a.position, b.position) << c.name;
        EXPECT_EQ(a.anchor, b.anchor) << c.name;
        EXPECT_EQ(a.focused, c.focuses) << c.name;
        EXPECT_EQ(b.focused, c.focuses) << c.name;
        EXPECT_EQ(light->Text(), c.text) << c.name;
        EXPECT_EQ(made->Text(), c.text) << c.name;
        page.Remove(page.Count());
        page.Remove(page.Count());
    }
}

// A turn of the wheel over a box scrolls or zooms its text as over an edit box made at once, and one
// that the edit box would not take goes on to the page.
TEST_F(TextBoxFace, TheWheelActsAsOverTheEditBox) {
    struct Case {
        const char* name;
        Edit edit;
        Qt::KeyboardModifiers modifiers;
    };
    std::vector<Case> cases = {
        {"one line", [](auto& v) { v.Text = "one"; v.Height = 21; }, {}},
        {"one line in a tall box", [](auto& v) { v.Text = "one"; v.Height = 60; }, {}},
        {"lines below the box", [](auto& v) { v.Text = "a\r\nb\r\nc\r\nd\r\ne"; v.Height = 40; }, {}},
        {"a framed box of lines", [](auto& v) { v.Text = "a\r\nb\r\nc"; v.Height = 40; v.BorderStyle = 1; }, {}},
        {"Ctrl over a read-only box", [](auto& v) { v.Text = "one"; v.Height = 60; v.IsReadOnly = 1; }, Qt::ControlModifier},
        {"Ctrl over an editable box", [](auto& v) { v.Text = "one"; v.Height = 60; }, Qt::ControlModifier},
    };
    // Where the text just fits and just does not, framed and not.
    for (int height = 12; height <= 52; ++height)
        for (int frame = 0; frame <= 1; ++frame)
            cases.push_back({"two lines", [=](auto& v) { v.Text = "a\r\nb"; v.Height = height; v.BorderStyle = frame; }, {}});
    for (const Case& c : cases) {
        common::page::TextBoxValues v = Field(10, 10);
        c.edit(v);
        const auto [light, made] = LightAndMade(v);
        auto turn = [&](AXTextBox* box) {
            const QPoint at = box->rect().center();
            QWheelEvent wheel(at, box->mapToGlobal(at), {}, {0, -120}, Qt::NoButton, c.modifiers, Qt::NoScrollPhase,
                              false);
            QWidget* target = Under(box, at);
            QApplication::sendEvent(target, &wheel);
            QPlainTextEdit* edit = box->axText();
            return QString("%1 scrolled %2 font %3")
                .arg(wheel.isAccepted() ? "taken" : "passed on")
                .arg(edit->verticalScrollBar()->value())
                .arg(edit->font().pointSizeF());
        };
        const std::string a = turn(light).toStdString(), b = turn(made).toStdString();
        EXPECT_EQ(a, b) << c.name << ", " << v.Height << " high, frame " << v.BorderStyle;
        page.Remove(page.Count());
        page.Remove(page.Count());
    }
}

// A right press on a box opens the edit box's own menu, as on an edit box made at once.
TEST_F(TextBoxFace, ARightPressOpensTheEditBoxMenu) {
    common::page::TextBoxValues v = Field(10, 10);
    v.Text = "alpha";
    const auto [light, made] = LightAndMade(v);
    auto menuOf = [](AXTextBox* box) {
        const QPoint at(20, 10);
        QWidget* target = Under(box, at);
        QContextMenuEvent menu(QContextMenuEvent::Mouse, target->mapFrom(box, at), box->mapToGlobal(at));
        QApplication::sendEvent(target, &menu);
        QStringList actions;
        if (QWidget* popup = QApplication::activePopupWidget()) {
            for (QAction* a : popup->actions())
                actions << a->text();
            popup->close();
        }
        QApplication::processEvents();
        return actions.join(",").toStdString();
    };
    const std::string shown = menuOf(made);
    EXPECT_FALSE(shown.empty());
    EXPECT_EQ(menuOf(light), shown);
}

// Text dropped on a box goes in where it is dropped, as on an edit box made at once.
TEST_F(TextBoxFace, TextDroppedOnABoxGoesInWhereItIsDropped) {
    common::page::TextBoxValues v = Field(10, 10);
    v.Text = "alpha beta";
    const auto [light, made] = LightAndMade(v);
    auto drop = [](AXTextBox* box) {
        QMimeData data;
        data.setText("XY");
        const QPoint at(40, 10);
        QWidget* target = Under(box, at);
        const QPoint local = target->mapFrom(box, at);
        QDragEnterEvent enter(local, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(target, &enter);
        QDragMoveEvent move(local, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(target, &move);
        QDropEvent dropped(local, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(target, &dropped);
        return (enter.isAccepted() ? "entered, " : "refused, ") + box->Text().toStdString();
    };
    const std::string into = drop(made);
    EXPECT_NE(into.find("XY"), std::string::npos) << into;
    EXPECT_EQ(drop(light), into);
}

// Assistive technology reads a box without its edit box as a text field with its text, and a box with
// one through the edit box.
TEST_F(TextBoxFace, AssistiveTechnologyReadsTheFieldAndItsText) {
    common::page::TextBoxValues v = Field(10, 10);
    v.Text = "alpha";
    v.IsReadOnly = 1;
    AXTextBox* box = Add(v);
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(box);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->role(), QAccessible::EditableText);
    EXPECT_EQ(face->text(QAccessible::Value), "alpha");
    EXPECT_TRUE(face->state().readOnly);
    QAccessibleInterface* edit = QAccessible::queryAccessibleInterface(box->axText());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->role(), QAccessible::EditableText);
    EXPECT_EQ(face->role(), QAccessible::Client);
    ASSERT_NE(edit->textInterface(), nullptr);
    EXPECT_EQ(edit->textInterface()->text(0, 5), "alpha");
}

// A box kept for the next page lets its edit box go and shows the next field's text on its face.
TEST_F(TextBoxFace, AKeptBoxLetsItsEditBoxGo) {
    common::page::TextBoxValues v = Field(10, 10);
    v.Text = "first";
    AXTextBox* box = nullptr;
    {
        TextBoxes first(surface);
        box = Add(v, first);
        box->setFocus();
        QApplication::processEvents();
        box->axText()->moveCursor(QTextCursor::End);
        QTest::keyClicks(box->axText(), " typed");
        EXPECT_EQ(box->Text(), "first typed");
        surface.ClearPage();
    }
    surface.show();
    v.Text = "second";
    TextBoxes next(surface);
    AXTextBox* again = Add(v, next);
    ASSERT_EQ(again, box);
    QApplication::processEvents();
    EXPECT_EQ(again->findChild<QPlainTextEdit*>("axText"), nullptr);
    EXPECT_EQ(again->Text(), "second");
    EXPECT_EQ(again->axText()->toPlainText(), "second");
}

} // namespace

// The store the faces' pictures are kept in keeps those used last: once it holds too many things or too
// much weight, the half used longest ago goes; a thing of more than half the weight is never kept.
TEST(KeptByUseStore, KeepsWhatWasUsedLastWithinItsBounds) {
    struct Store {
        KeptByUse<std::string, int, std::hash<std::string>> kept;
        // How many of `keys` had to be made anew, each weighing its length.
        int Take(const std::vector<std::string>& keys) {
            int made = 0;
            for (const std::string& key : keys)
                if (!kept.Find(key)) {
                    kept.Keep(key, static_cast<int>(key.size()), key.size());
                    ++made;
                }
            return made;
        }
    };
    Store few{{4, 1000}};
    EXPECT_EQ(few.Take({"a", "b", "c", "d"}), 4);
    EXPECT_EQ(few.Take({"a", "b", "c", "d"}), 0);
    EXPECT_EQ(few.Take({"a", "d"}), 0);
    EXPECT_EQ(few.Take({"e"}), 1) << "full: the half used longest ago goes";
    EXPECT_EQ(few.Take({"a", "d", "e"}), 0) << "what was used last stays";
    EXPECT_EQ(few.Take({"b"}), 1);
    EXPECT_EQ(few.kept.Find("d"), 1) << "the value kept is the one handed back";

    Store light{{100, 40}};
    const std::string large(21, 'x'), p(15, 'p'), q(16, 'q'), r(14, 'r');
    EXPECT_EQ(light.Take({large, large}), 2) << "more than half of what the store may hold is never kept";
    EXPECT_EQ(light.Take({p, q, p, q}), 2);
    EXPECT_EQ(light.Take({r}), 1) << "too much weight: what was used longest ago goes";
    EXPECT_EQ(light.Take({q, r}), 0);
    EXPECT_EQ(light.Take({p}), 1);
    light.kept.Keep(p, 5, 30);
    EXPECT_EQ(light.kept.Find(p), std::nullopt) << "a thing kept anew too heavy to keep leaves nothing behind";
    light.kept.Clear();
    EXPECT_EQ(light.Take({q, r}), 2);

    Store full{{3, 1000}};
    EXPECT_EQ(full.Take({"a", "b", "c"}), 3);
    full.kept.Keep("b", 7, 1);
    EXPECT_EQ(full.Take({"a", "c"}), 0) << "keeping a thing anew drops nothing else";
    EXPECT_EQ(full.kept.Find("b"), 7);
}

// A framed box shows its whole frame, and the text within it stands clear of every side, whether the box is
// as low as a designer's one-line field or taller, while it is only shown and once a value is typed.
TEST_F(TextBoxFace, TheTextStandsInsideTheWholeFrame) {
    struct Case {
        const char* name;
        int height;
        const char* font;
        int size;
    };
    const Case cases[] = {
        {"a one-line field", 21, "Arial", 10},
        {"a tall one", 48, "Sans", 10},
        {"a larger font", 28, "Sans", 14},
    };
    const auto dark = [](QRgb c) { return qGray(c) < 80; };
    for (const Case& c : cases) {
        common::page::TextBoxValues v = Field(10, 10);
        v.Height = c.height;
        v.Width = 121;
        v.BorderStyle = 1;
        v.FontName = c.font;
        v.FontSize = c.size;
        v.Text = "Hg";
        AXTextBox* box = Add(v);
        const QRgb frame = box->palette().dark().color().rgb();
        const auto look = [&](const char* when) {
            const QImage img = Look(box);
            const int right = img.width() - 2, bottom = img.height() - 2; // the frame's far lines
            for (int x = 0; x <= right; ++x) {
                EXPECT_EQ(img.pixel(x, 0), frame) << c.name << ", " << when << ": the top line at " << x;
                EXPECT_EQ(img.pixel(x, bottom), frame) << c.name << ", " << when << ": the lower line at " << x;
            }
            for (int y = 0; y <= bottom; ++y) {
                EXPECT_EQ(img.pixel(0, y), frame) << c.name << ", " << when << ": the left line at " << y;
                EXPECT_EQ(img.pixel(right, y), frame) << c.name << ", " << when << ": the right line at " << y;
            }
            int top = -1, foot = -1;
            for (int y = 1; y < bottom; ++y)
                for (int x = 1; x < right; ++x)
                    if (dark(img.pixel(x, y))) {
                        top = top < 0 ? y : top;
                        foot = y;
                    }
            ASSERT_GE(top, 0) << c.name << ", " << when << ": no text";
            EXPECT_GE(top, 2) << c.name << ", " << when << ": the text touches the top";
            EXPECT_LE(foot, bottom - 2) << c.name << ", " << when << ": the text sits on the lower edge";
        };
        look("shown");
        box->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(box->axText(), "yp");
        box->axText()->moveCursor(QTextCursor::Start);
        look("typed");
        page.Remove(page.Count());
    }
}
