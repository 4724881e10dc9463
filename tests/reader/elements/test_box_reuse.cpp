// Text boxes the surface keeps from one page for the next: a kept box comes back as a new one stands,
// with nothing of its last page on it, and it is watched and reported like a new one.
#include "reader/elements/Elements.h"
#include "reader/elements/frmDesign.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <QTextDocument>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

using namespace reader;

namespace {

// What the surface's handlers heard, one line per event.
struct Heard : SurfaceHandlers {
    void GotFocus(ControlKind kind, int index) override {
        lines << "focus " + Array(kind) + QString::number(index);
    }
    void KeyDown(ControlKind kind, int index, int, int) override {
        lines << "key " + Array(kind) + QString::number(index);
    }
    static QString Array(ControlKind kind) {
        return kind ? QString::fromUtf8(common::page::Facts(*kind).array) : QStringLiteral("none");
    }
    QStringList lines;
};

// Everything a page's set-up or the fill-in code may leave on a box.
common::page::TextBoxValues Busy() {
    common::page::TextBoxValues p;
    p.Left = 30;
    p.Top = 40;
    p.Width = 200;
    p.Height = 60;
    p.BorderStyle = 1;
    p.BackColor = 0x00FFFF;
    p.Alignment = 2;
    p.Appearance = 0;
    p.FontName = "Serif";
    p.FontSize = 14;
    p.FontBold = true;
    p.FontItalic = true;
    p.FontStrikethrough = true;
    p.FontUnderline = true;
    p.Text = "Left over";
    p.IsRepeatingField = 1;
    p.RowNumber = 3;
    p.FieldType = "L";
    p.TableName = "Orders";
    p.IsMandatory = 1;
    p.FieldName = "Amount";
    p.TabIndex = 4;
    p.IsReadOnly = 1;
    p.FontColor = 0x0000FF;
    p.CanStretch = 1;
    p.DecimalPlaces = 2;
    p.MaxNumOfChars = 7;
    p.PrintBorder = 1;
    p.TipText = "Type the amount";
    p.ConcealChar = "#";
    p.Sec508Refs = "amount";
    return p;
}

// One reading of a box, by name, so that a difference says what was carried over.
using Reading = std::pair<const char*, std::function<QString(AXTextBox&)>>;

QString Of(bool b) {
    return b ? "yes" : "no";
}

const std::vector<Reading>& Readings() {
    static const std::vector<Reading> readings = {
        {"text", [](AXTextBox& b) { return b.Text(); }},
        {"shown text", [](AXTextBox& b) { return b.axText()->document()->toRawText(); }},
        {"undo", [](AXTextBox& b) { return Of(b.axText()->document()->isUndoAvailable()); }},
        {"caret",
         [](AXTextBox& b) {
             const QTextCursor c = b.axText()->textCursor();
             return QString::number(c.position()) + Of(c.hasSelection()) + " scrolled " +
                    QString::number(b.axText()->verticalScrollBar()->value()) + "," +
                    QString::number(b.axText()->horizontalScrollBar()->value());
         }},
        {"modified", [](AXTextBox& b) { return Of(b.axText()->document()->isModified()); }},
        {"read-only", [](AXTextBox& b) { return QString::number(b.IsReadOnly()) + Of(b.axText()->isReadOnly()); }},
        {"max length", [](AXTextBox& b) { return QString::number(b.MaxNumOfChars()); }},
        {"mask", [](AXTextBox& b) { return b.ConcealChar(); }},
        {"inner widgets",
         [](AXTextBox& b) {
             return Of(b.findChild<QWidget*>("axSecret") != nullptr) + Of(b.findChild<QWidget*>("lblPrint")) +
                    Of(b.axText()->isHidden()) + Of(b.focusProxy() == b.axText());
         }},
        {"tip", [](AXTextBox& b) { return b.TipText() + "|" + b.toolTip() + "|" + b.statusTip(); }},
        {"print", [](AXTextBox& b) { return QString::number(b.PrintMode()); }},
        {"border",
         [](AXTextBox& b) { return QString::number(b.BorderStyle()) + QString::number(b.axText()->frameShape()); }},
        {"colours",
         [](AXTextBox& b) {
             const QPalette p = b.axText()->palette();
             return QString::number(b.BackColor()) + "/" + QString::number(b.ForeColor()) + " " +
                    p.color(QPalette::Base).name() + p.color(QPalette::Text).name() +
                    Of(b.testAttribute(Qt::WA_SetPalette));
         }},
        {"font",
         [](AXTextBox& b) {
             return b.FontName() + QString::number(b.FontSize()) + Of(b.FontBold()) + Of(b.FontItalic()) +
                    Of(b.FontUnderline()) + Of(b.FontStrikethrough()) + " box " + b.font().toString() +
                    Of(b.testAttribute(Qt::WA_SetFont)) + Of(b.axText()->testAttribute(Qt::WA_SetFont)) +
                    " inner " + b.axText()->font().toString();
         }},
        {"alignment",
         [](AXTextBox& b) {
             return QString::number(b.Alignment()) + " " +
                    QString::number(b.axText()->document()->defaultTextOption().alignment());
         }},
        {"field",
         [](AXTextBox& b) {
             return b.FieldName() + b.TableName() + b.FieldType() + b.Sec508Refs() +
                    QString::number(b.RowNumber()) + QString::number(b.IsRepeatingField()) +
                    QString::number(b.IsMandatory()) +
                    QString::number(b.DecimalPlaces()) + QString::number(b.TabOrder()) +
                    QString::number(b.CanStretch()) + QString::number(b.PrintBorder()) +
                    QString::number(b.Appearance());
         }},
        {"dynamic properties",
         [](AXTextBox& b) {
             QStringList names;
             for (const QByteArray& name : b.dynamicPropertyNames())
                 if (name != "Index")
                     names << QString::fromLatin1(name) + "=" + b.property(name.constData()).toString();
             names.sort();
             return names.join(",");
         }},
        {"focus and state",
         [](AXTextBox& b) {
             return QString::number(b.focusPolicy()) + Of(b.isEnabled()) + Of(b.isHidden()) +
                    Of(b.testAttribute(Qt::WA_SetCursor)) + b.objectName();
         }},
        {"geometry",
         [](AXTextBox& b) {
             const QRect g = b.geometry();
             return QString("%1,%2 %3x%4").arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height());
         }},
    };
    return readings;
}

class BoxReuse : public ::testing::Test {
protected:
    void SetUp() override {
        surface.resize(600, 400);
        surface.SetHandlers(&heard);
        surface.show();
    }
    // Sends the box's inner editor a focus and a key, as the recipient would.
    static void Touch(QWidget* editor) {
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(editor, &in);
        QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
        QApplication::sendEvent(editor, &key);
    }
    frmDesign surface;
    Heard heard;
};

// A box used on a page, then given what other parts set on it, reads after the page's end exactly
// as a box the surface has just made.
TEST_F(BoxReuse, AKeptBoxCarriesNothingFromItsLastPage) {
    AXTextBox* used = nullptr;
    int oldHookCalls = 0;
    {
        TextBoxes page(surface);
        used = page.Add(0, Busy())->vbControl;
        used->SetPrintMode(1);
        used->setToolTip("old tip");
        used->setStatusTip("old status");
        used->setProperty("TabStop", true);
        used->setProperty("TabIndex", 4);
        used->setFocusPolicy(Qt::StrongFocus);
        used->setEnabled(false);
        QObject::connect(used, &AXTextBox::FocusIn, [&] { ++oldHookCalls; });
        QObject::connect(used, &AXTextBox::KeyDownEvent, [&](int, int) { ++oldHookCalls; });
        surface.ClearPage();
    }
    QPointer<AXTextBox> kept = used;
    ASSERT_FALSE(kept.isNull()) << "a page's end keeps its text boxes";

    AXTextBox* again = surface.txt.Load(1);
    AXTextBox* made = surface.txt.Load(2);
    ASSERT_EQ(again, used);
    ASSERT_NE(made, used);
    EXPECT_EQ(again->property("Index").toInt(), 1);

    for (const auto& [name, read] : Readings())
        EXPECT_EQ(read(*again).toStdString(), read(*made).toStdString()) << name;

    // Neither the last page's hooks nor a stale watch reach the next page.
    surface.Wire(again);
    Touch(again->axText());
    EXPECT_EQ(oldHookCalls, 0);
    EXPECT_EQ(heard.lines, QStringList({"focus txt1", "key txt1"}));
}

// The next page's set-up of a kept box gives the same box as on a new one, a concealed field's box
// included, and that box is watched again.
TEST_F(BoxReuse, TheNextPageSetsAKeptBoxUpAsANewOne) {
    common::page::TextBoxValues second = Busy();
    second.IsReadOnly = 0;
    second.Text = "Next";
    second.ConcealChar = "*";
    {
        TextBoxes page(surface);
        page.Add(0, Busy());
        surface.ClearPage();
    }
    TextBoxes page(surface);
    AXTextBox* again = page.Add(0, second)->vbControl;
    AXTextBox* made = page.Add(0, second)->vbControl;
    ASSERT_EQ(surface.txt.KeptCount(), 0);
    for (const auto& [name, read] : Readings())
        if (std::string(name) != "geometry")
            EXPECT_EQ(read(*again).toStdString(), read(*made).toStdString()) << name;
    EXPECT_EQ(again->geometry(), made->geometry());

    QWidget* secret = again->findChild<QWidget*>("axSecret");
    ASSERT_NE(secret, nullptr);
    Touch(secret);
    EXPECT_EQ(heard.lines, QStringList({"focus txt1", "key txt1"}));
}

// A plain field: no frame, no styles, no text.
common::page::TextBoxValues Plain() {
    common::page::TextBoxValues p;
    p.Left = 5;
    p.Top = 6;
    p.Width = 120;
    p.Height = 21;
    p.BackColor = 0xFFFFFF;
    p.FontName = "Arial";
    p.FontSize = 10;
    return p;
}

// Whatever a box showed on its last page and whatever was done to it there, the next page's set-up
// leaves it as it leaves a new box: a kept box keeps what that set-up gives anew only when it is the
// same.
TEST_F(BoxReuse, AKeptBoxSetUpForAnotherFieldReadsAsANewOne) {
    auto with = [](common::page::TextBoxValues v, const std::function<void(common::page::TextBoxValues&)>& f) {
        f(v);
        return v;
    };
    const common::page::TextBoxValues plainText = with(Plain(), [](auto& v) { v.Text = "Same"; });
    struct Case {
        const char* name;
        common::page::TextBoxValues first, second;
        std::function<void(AXTextBox&)> use; // what the recipient did on the first page
    };
    const std::vector<Case> cases = {
        {"busy, then plain", Busy(), Plain(), {}},
        {"plain, then busy", Plain(), Busy(), {}},
        {"the same text in another font, frame and alignment", plainText,
         with(plainText, [](auto& v) {
             v.FontName = "Serif";
             v.FontSize = 16;
             v.FontBold = true;
             v.BorderStyle = 1;
             v.Alignment = 1;
         }),
         {}},
        {"the same family in another size and no styles", Busy(), with(Busy(), [](auto& v) {
             v.FontSize = 9;
             v.FontBold = false;
             v.FontItalic = false;
             v.FontUnderline = false;
             v.FontStrikethrough = false;
         }),
         {}},
        {"no font size after a large one", Busy(), with(Plain(), [](auto& v) { v.FontSize = 0; }), {}},
        {"the same text concealed", plainText, with(plainText, [](auto& v) { v.ConcealChar = "*"; }), {}},
        {"a concealed text, then the same in the open", with(plainText, [](auto& v) { v.ConcealChar = "*"; }),
         plainText, {}},
        {"the same text after typing and scrolling", plainText, plainText,
         [](AXTextBox& b) {
             b.axText()->moveCursor(QTextCursor::End);
             QTest::keyClicks(b.axText(), " more");
             b.axText()->selectAll();
         }},
        {"typed back to the page's text", plainText, plainText,
         [](AXTextBox& b) {
             b.axText()->moveCursor(QTextCursor::End);
             QTest::keyClicks(b.axText(), "x");
             QTest::keyClick(b.axText(), Qt::Key_Backspace);
         }},
        {"a tip shown, then the same tip", with(Plain(), [](auto& v) { v.TipText = "Your name"; }),
         with(Plain(), [](auto& v) { v.TipText = "Your name"; }), {}},
        {"a read-only zoomed box, then a plain one", with(Busy(), [](auto& v) { v.ConcealChar.clear(); }), Plain(),
         [](AXTextBox& b) { b.SetFontSize(30); }},
        {"the page's font made bold by the fill-in code, then the same page font", Plain(), Plain(),
         [](AXTextBox& b) { b.SetFontStyle(true, false, false, false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frmDesign pages;
        pages.resize(600, 400);
        pages.show();
        {
            TextBoxes page(pages);
            AXTextBox* used = page.Add(0, c.first)->vbControl;
            if (c.use)
                c.use(*used);
            pages.ClearPage();
        }
        ASSERT_EQ(pages.txt.KeptCount(), 1);
        TextBoxes page(pages);
        AXTextBox* again = page.Add(0, c.second)->vbControl;
        AXTextBox* made = page.Add(0, c.second)->vbControl;
        ASSERT_EQ(pages.txt.KeptCount(), 0);
        for (const auto& [name, read] : Readings()) {
            if (std::string(name) != "geometry")
                EXPECT_EQ(read(*again).toStdString(), read(*made).toStdString()) << name;
        }
        EXPECT_EQ(again->geometry(), made->geometry());
        EXPECT_EQ(again->axText()->geometry(), made->axText()->geometry());
    }
}

// A single box taken off a page, as a layout change does, is deleted, so that whatever pointed at it
// sees it go; only a whole page's end keeps its boxes.
TEST_F(BoxReuse, ASingleUnloadDeletesItsBox) {
    TextBoxes page(surface);
    QPointer<AXTextBox> removed = page.Add(0, Busy())->vbControl;
    QPointer<AXTextBox> stays = page.Add(0, Busy())->vbControl;
    page.Remove(1);
    EXPECT_TRUE(removed.isNull());
    EXPECT_EQ(surface.txt.KeptCount(), 0);
    surface.ClearPage();
    EXPECT_FALSE(stays.isNull());
    EXPECT_EQ(surface.txt.KeptCount(), 1);
    EXPECT_FALSE(stays->isVisible());
    surface.show();
    EXPECT_TRUE(stays->isHidden());
}

// The controls of a page come back on the next one as its elements show them, and those the next page
// does not take again are hidden before the surface shows: a page of fewer controls shows no control
// of the last one, nor does a surface shown with no page at all.
TEST_F(BoxReuse, TheNextPageShowsNoneOfTheLastPagesControlsItDoesNotTakeAgain) {
    auto box = [](int left, bool visible) {
        common::page::TextBoxValues v = Plain();
        v.Left = left;
        v.IsVisible = visible;
        return v;
    };
    auto tick = [](float top) {
        return common::page::CheckBoxValues{.Left = 300, .Top = top, .Width = 16, .Height = 16};
    };
    auto label = [](float top, bool visible) {
        return common::page::LabelBoxValues{
            .Left = 400, .Top = top, .Width = 80, .Height = 16, .Text = "Caption", .IsVisible = visible};
    };
    // The surface's page controls in sight, by array and index.
    auto inSight = [this] {
        QStringList shown;
        for (QWidget* w : surface.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (w->isVisible() && (w->objectName() == "txt" || w->objectName() == "chk" || w->objectName() == "lab"))
                shown << w->objectName() + w->property("Index").toString();
        shown.sort();
        return shown;
    };
    {
        TextBoxes texts(surface);
        CheckBoxes ticks(surface);
        LabelBoxes labels(surface);
        for (int i = 0; i < 4; ++i)
            texts.Add(0, box(10 + 60 * i, i != 1));
        ticks.Add(0, tick(10));
        ticks.Add(0, tick(40));
        labels.Add(0, label(10, true));
        labels.Add(0, label(40, true));
        EXPECT_EQ(inSight(), QStringList({"chk1", "chk2", "lab1", "lab2", "txt1", "txt3", "txt4"}));
        surface.ClearPage();
    }
    {
        TextBoxes texts(surface);
        CheckBoxes ticks(surface);
        LabelBoxes labels(surface);
        texts.Add(0, box(10, false));
        texts.Add(0, box(70, true));
        ticks.Add(0, tick(10));
        labels.Add(0, label(10, false));
        surface.show();
        EXPECT_EQ(inSight(), QStringList({"chk1", "txt2"}));
        surface.ClearPage();
    }
    surface.show();
    EXPECT_EQ(inSight(), QStringList());
}

} // namespace
