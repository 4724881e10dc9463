// Check boxes, labels and rich text boxes the surface keeps from one page for the next: a kept one comes
// back as a new one stands, with nothing of its last page on it, wired once and reported like a new one.
#include "reader/elements/Elements.h"
#include "reader/elements/frmDesign.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <type_traits>

using namespace reader;

namespace {

struct Heard : SurfaceHandlers {
    void MouseDown(ControlKind kind, int index, int, int, int, int) override {
        const QString family =
            kind ? QString::fromUtf8(common::page::Facts(*kind).array) : QStringLiteral("none");
        lines << "down " + family + QString::number(index);
    }
    QStringList lines;
};

QString Of(bool b) {
    return b ? "yes" : "no";
}

// What any kept widget could carry over from its last page.
QString WidgetReading(QWidget& w) {
    QStringList names;
    for (const QByteArray& name : w.dynamicPropertyNames())
        if (name != "Index")
            names << QString::fromLatin1(name) + "=" + w.property(name.constData()).toString();
    names.sort();
    const QRect g = w.geometry();
    return QString("%1,%2 %3x%4 ").arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height()) + Of(w.isEnabled()) +
           Of(w.isHidden()) + QString::number(w.focusPolicy()) + w.toolTip() + "|" + w.statusTip() + "|" +
           w.whatsThis() + "|" + w.accessibleName() + "|" + w.styleSheet() + "|" +
           Of(w.testAttribute(Qt::WA_SetCursor)) + QString::number(w.cursor().shape()) +
           Of(w.testAttribute(Qt::WA_SetPalette)) + w.palette().color(QPalette::Window).name() +
           w.palette().color(QPalette::WindowText).name() + w.palette().color(QPalette::Base).name() +
           Of(w.testAttribute(Qt::WA_SetFont)) + w.font().toString() + " " + w.objectName() + " " +
           names.join(",");
}

QString KindReading(AXCheckBox& b) {
    return QString::number(b.Value()) + Of(b.IsBound()) + QString::number(b.BackColor()) + b.FieldName();
}

QString KindReading(LabelControl& l) {
    return l.text() + "|" + l.Text() + Of(l.IsBound()) + QString::number(l.alignment()) +
           QString::number(l.frameShape()) + Of(l.wordWrap()) + Of(l.autoFillBackground()) +
           QString::number(l.BackColor());
}

// What a rich text box shows and holds: its document with every format and, once it is shown, its
// layout; the undo steps, the cursor and the format it types in, the scroll position, and whether it
// takes input.
QString KindReading(RichTextControl& r) {
    const QTextDocument& d = *r.document();
    const QTextCursor c = r.textCursor();
    const QScrollBar& h = *r.horizontalScrollBar();
    const QScrollBar& v = *r.verticalScrollBar();
    return r.toHtml() + "|" + QString::fromStdString(r.TextRTF()) + "|" + Of(r.IsEdited()) +
           (r.isVisible() ? QString("laid out %1x%2 in %3x%4 ")
                                .arg(d.size().width())
                                .arg(d.size().height())
                                .arg(d.pageSize().width())
                                .arg(d.pageSize().height())
                          : QString("not shown ")) +
           QString::number(r.ShownFactor()) + Of(r.IsBound()) + QString::number(r.BackColor()) +
           QString::number(r.BorderStyle()) + " " + Of(r.isReadOnly()) +
           QString::number(r.textInteractionFlags()) + Of(r.overwriteMode()) + QString::number(r.frameShape()) +
           QString::number(r.frameShadow()) + " undo " + Of(d.isUndoAvailable()) + Of(d.isRedoAvailable()) +
           QString::number(d.availableUndoSteps()) + Of(d.isModified()) + Of(d.isUndoRedoEnabled()) + " " +
           d.defaultFont().toString() + " cursor " + QString::number(c.position()) + "," +
           QString::number(c.anchor()) + " " + c.charFormat().font().toString() + " " +
           QString::number(c.charFormat().properties().size()) +
           QString(" scroll %1 %2-%3, %4 %5-%6")
               .arg(h.value())
               .arg(h.minimum())
               .arg(h.maximum())
               .arg(v.value())
               .arg(v.minimum())
               .arg(v.maximum());
}

// Everything a page and the fill-in code may leave on a control besides its values.
void UseOnAPage(QWidget& w) {
    w.setToolTip("old tip");
    w.setStatusTip("old status");
    w.setWhatsThis("old help");
    w.setAccessibleName("old name");
    w.setProperty("Tag", "old tag");
    w.setEnabled(false);
    w.setCursor(Qt::WaitCursor);
    QPalette p = w.palette();
    p.setColor(QPalette::Base, Qt::green);
    w.setPalette(p);
    QFont f = w.font();
    f.setPointSize(31);
    w.setFont(f);
}

common::page::CheckBoxValues Ticked() {
    common::page::CheckBoxValues v;
    v.Left = 40;
    v.Top = 50;
    v.Width = 18;
    v.Height = 18;
    v.BackColor = 0x00FFFF;
    v.Value = 1;
    v.FieldName = "Agree";
    v.IsVisible = true;
    return v;
}

common::page::LabelBoxValues Captioned() {
    common::page::LabelBoxValues v;
    v.Left = 60;
    v.Top = 70;
    v.Width = 150;
    v.Height = 20;
    v.Text = "Caption";
    v.BackColor = 0xFFFF00;
    v.FontColor = 0x0000FF;
    v.FontName = "Serif";
    v.FontSize = 12;
    v.FontBold = true;
    v.Alignment = 2;
    v.BorderStyle = 1;
    v.Appearance = 1;
    v.IsVisible = true;
    return v;
}

// Rich text too long for its box, in a font of its own.
common::page::RichTextBoxValues Formatted() {
    common::page::RichTextBoxValues v;
    v.Left = 80;
    v.Top = 90;
    v.Width = 140;
    v.Height = 50;
    v.BorderStyle = 1;
    v.BackColor = 0xE0FFFF;
    v.PlainText = "Large bold words";
    v.TextRTF = "{\\rtf1\\ansi{\\fonttbl{\\f0 Serif;}}\\f0\\fs36\\b Large bold words that run past the end "
                "of the box\\par line two\\par line three\\par line four\\par line five\\par}";
    v.IsVisible = true;
    return v;
}

// A box with plain text only.
common::page::RichTextBoxValues Plain() {
    common::page::RichTextBoxValues v;
    v.Left = 30;
    v.Top = 200;
    v.Width = 200;
    v.Height = 60;
    v.PlainText = "Plain words";
    v.IsVisible = true;
    return v;
}

// What a person does in a rich text box: types, selects, scrolls, and leaves the cursor with a format
// of its own; the fill-in code makes it read-only.
void UseRichText(RichTextControl& b) {
    QTextCursor c = b.textCursor();
    c.movePosition(QTextCursor::End);
    b.setTextCursor(c);
    QKeyEvent type(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QApplication::sendEvent(&b, &type);
    c.setPosition(3);
    c.setPosition(8, QTextCursor::KeepAnchor);
    b.setTextCursor(c);
    c.setPosition(5);
    b.setTextCursor(c);
    QTextCharFormat big;
    big.setFontPointSize(30);
    big.setFontItalic(true);
    b.mergeCurrentCharFormat(big);
    b.verticalScrollBar()->setValue(b.verticalScrollBar()->maximum());
    b.setOverwriteMode(true);
    b.setReadOnly(true);
}

// One kind's part in the cases: its array, its collection, the values its page shows, the hook the
// last page's fill-in code had on it, and what raises the hooked signals besides a press.
template <class C, class Collection, class V> struct Kind {
    ControlArray<C>& (frmDesign::*array)();
    std::function<V()> values;
    std::function<void(C*, int&)> hook;
    std::function<void(C*)> raise;
};

class KeptControls : public ::testing::Test {
protected:
    void SetUp() override {
        surface.resize(600, 400);
        surface.SetHandlers(&heard);
        surface.show();
    }

    // A control used on a page, given what other parts set on it, and kept at the page's end reads
    // as a new one: loaded by the array alone, and set up for the next page's element.
    template <class C, class Collection, class V> void Check(const Kind<C, Collection, V>& kind) {
        auto& array = (surface.*kind.array)();
        int oldHookCalls = 0;
        C* used = nullptr;
        {
            Collection page(surface);
            used = page.Add(0, kind.values())->vbControl;
            UseOnAPage(*used);
            kind.hook(used, oldHookCalls);
            surface.ClearPage();
        }
        ASSERT_EQ(array.KeptCount(), 1) << "a page's end keeps its controls";

        C* again = array.Load(1);
        C* made = array.Load(2);
        ASSERT_EQ(again, used);
        EXPECT_EQ(WidgetReading(*again).toStdString(), WidgetReading(*made).toStdString());
        EXPECT_EQ(KindReading(*again).toStdString(), KindReading(*made).toStdString());
        EXPECT_EQ(again->property("Index").toInt(), 1);
        // Loaded by the array alone, it is watched no more, nor are the widgets inside it.
        heard.lines.clear();
        QList<QWidget*> parts = again->template findChildren<QWidget*>();
        parts.prepend(again);
        for (QWidget* part : parts) {
            QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), part->mapToGlobal(QPointF(1, 1)),
                              Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(part, &press);
        }
        EXPECT_EQ(heard.lines, QStringList());

        surface.ClearPage();
        ASSERT_EQ(array.KeptCount(), 2);
        {
            Collection page(surface);
            C* second = page.Add(0, kind.values())->vbControl;
            C* third = page.Add(0, kind.values())->vbControl;
            C* fresh = page.Add(0, kind.values())->vbControl;
            ASSERT_EQ(array.KeptCount(), 0);
            // As the page comes into sight once it is built.
            surface.show();
            QApplication::processEvents();
            for (C* kept : {second, third}) {
                EXPECT_EQ(WidgetReading(*kept).toStdString(), WidgetReading(*fresh).toStdString());
                EXPECT_EQ(KindReading(*kept).toStdString(), KindReading(*fresh).toStdString());
            }
            // The last page's hook is gone and the surface hears the press once.
            PressOnce(array, second);
            kind.raise(second);
            EXPECT_EQ(oldHookCalls, 0);
            // The fill-in code hooks a box this page set up again at once.
            kind.hook(second, laterHookCalls);
            surface.ClearPage();
        }
        // On the next page that hook is gone too, and the surface still hears every press once.
        Collection page(surface);
        for (int i = 0; i < 3; ++i) {
            C* shown = page.Add(0, kind.values())->vbControl;
            PressOnce(array, shown);
            kind.raise(shown);
        }
        EXPECT_EQ(laterHookCalls, 0);
        surface.ClearPage();
    }

    template <class C> void PressOnce(const ControlArray<C>& array, C* control) {
        heard.lines.clear();
        const QPointF at(2, 2);
        QMouseEvent press(QEvent::MouseButtonPress, at, control->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(control, &press);
        const QString name = QString::fromStdString(array.Name());
        EXPECT_EQ(heard.lines, QStringList({"down " + name + QString::number(array.IndexOf(control))}));
    }

    frmDesign surface;
    Heard heard;
    int laterHookCalls = 0;
};

TEST_F(KeptControls, AKeptCheckBoxReadsAsANewOne) {
    Check(Kind<AXCheckBox, CheckBoxes, common::page::CheckBoxValues>{
        &frmDesign::Array<common::page::Kind::CheckBox>, Ticked,
        [](AXCheckBox* box, int& calls) {
            QObject::connect(box, &AXCheckBox::MouseDown, [&calls](int, int) { ++calls; });
            QObject::connect(box, &AXCheckBox::KeyDownEvent, [&calls](int, int) { ++calls; });
        },
        [](AXCheckBox* box) {
            QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
            QApplication::sendEvent(box, &space);
        }});
}

TEST_F(KeptControls, AKeptLabelReadsAsANewOne) {
    Check(Kind<LabelControl, LabelBoxes, common::page::LabelBoxValues>{
        &frmDesign::Array<common::page::Kind::LabelBox>, Captioned,
        [](LabelControl* label, int& calls) {
            QObject::connect(label, &QLabel::linkActivated, [&calls](const QString&) { ++calls; });
            QObject::connect(label, &QLabel::linkHovered, [&calls](const QString&) { ++calls; });
        },
        [](LabelControl* label) {
            emit label->linkActivated("#a");
            emit label->linkHovered("#a");
        }});
}

TEST_F(KeptControls, AKeptRichTextBoxReadsAsANewOne) {
    Check(Kind<RichTextControl, RichTextBoxes, common::page::RichTextBoxValues>{
        &frmDesign::Array<common::page::Kind::RichTextBox>, Formatted,
        [](RichTextControl* box, int& calls) {
            const auto count = [&calls] { ++calls; };
            QObject::connect(box, &QTextEdit::textChanged, count);
            QObject::connect(box, &QTextEdit::cursorPositionChanged, count);
            QObject::connect(box, &QTextEdit::undoAvailable, count);
            QObject::connect(box, &QTextEdit::currentCharFormatChanged, count);
        },
        [](RichTextControl* box) {
            QKeyEvent type(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, "b");
            QApplication::sendEvent(box, &type);
        }});
}

// A rich text box taken to the next page shows that page's text as a new box shows it, whatever its
// last page showed in it and whatever a person or the fill-in code did there.
TEST_F(KeptControls, ARichTextBoxTakenToTheNextPageShowsAsANewOne) {
    struct Case {
        const char* name;
        common::page::RichTextBoxValues first;
        std::function<void(RichTextControl&)> use;
        common::page::RichTextBoxValues next;
        float zoom;
    };
    const std::vector<Case> cases = {
        {"rich text, then plain text", Formatted(), {}, Plain(), 1.0f},
        {"plain text, then rich text", Plain(), {}, Formatted(), 1.0f},
        {"plain text, then plain text in the same place", Plain(), {}, Plain(), 1.0f},
        {"rich text a person edited and scrolled, then plain text", Formatted(), UseRichText, Plain(), 1.0f},
        {"rich text a person edited and scrolled, then rich text", Formatted(), UseRichText, Formatted(), 1.0f},
        {"rich text, then rich text at another zoom", Formatted(), {}, Formatted(), 1.5f},
        {"its font and colours changed, then plain text", Formatted(), [](RichTextControl& b) { UseOnAPage(b); },
         Plain(), 1.0f},
    };
    for (const Case& c : cases)
        for (const bool builtInSight : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (builtInSight ? ", built in sight" : ", built out of sight"));
            frmDesign pages;
            pages.resize(600, 400);
            pages.show();
            {
                RichTextBoxes page(pages);
                RichTextControl* used = page.Add(0, c.first)->vbControl;
                QApplication::processEvents();
                if (c.use)
                    c.use(*used);
                pages.ClearPage();
            }
            pages.session().SizeFactor = c.zoom;
            if (builtInSight)
                pages.show();
            RichTextBoxes page(pages);
            RichTextControl* kept = page.Add(0, c.next)->vbControl;
            RichTextControl* fresh = page.Add(0, c.next)->vbControl;
            ASSERT_EQ(pages.rtb.KeptCount(), 0);
            pages.show();
            QApplication::processEvents();
            EXPECT_EQ(WidgetReading(*kept).toStdString(), WidgetReading(*fresh).toStdString());
            EXPECT_EQ(KindReading(*kept).toStdString(), KindReading(*fresh).toStdString());
        }
}

// Every control a page array loads tells the kind of its array, whether it is made new or comes back
// kept from the last page; the surface's own children tell none.
TEST_F(KeptControls, EveryArrayMemberTellsTheKindOfItsArray) {
    for (const common::page::Kind kind : common::page::AllKinds()) {
        SCOPED_TRACE(std::string(common::page::Facts(kind).array));
        surface.WithArray(kind, [&](auto& array) {
            using Member = std::remove_pointer_t<decltype(array.Find(0))>;
            if constexpr (std::is_base_of_v<QWidget, Member>) {
                for (int page = 0; page < 2; ++page) {
                    EXPECT_EQ(KindOfControl(array.Load(1)), kind);
                    EXPECT_EQ(KindOfControl(array.Load(3)), kind);
                    array.UnloadAll();
                }
            }
        });
    }
    for (const QWidget* own : {static_cast<QWidget*>(surface.img), static_cast<QWidget*>(surface.LstMenu),
                               surface.prn, surface.txtMulti, surface.txtSingle})
        EXPECT_EQ(KindOfControl(own), std::nullopt) << own->objectName().toStdString();
}

// A closed page leaves the surface white: in sight again, whether it was hidden or held for the next
// page, it and every control it keeps show white, unless the next page gives it a colour of its own.
TEST(KeptControlsColour, AClosedPageLeavesTheSurfaceWhite) {
    struct Case {
        const char* name;
        long long next; // the next page's colour, -1 for none
        bool held;
    };
    const std::vector<Case> cases = {
        {"shown again", -1, false},
        {"held, then shown", -1, true},
        {"shown with a page of the same colour", 0xC0C0C0, false},
        {"held, then shown with a page of another colour", 0x00FFFF, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frmDesign pages;
        pages.resize(600, 400);
        pages.show();
        pages.SetBackColor(0xC0C0C0);
        {
            CheckBoxes boxes(pages);
            RichTextBoxes rich(pages);
            boxes.Add(0, Ticked());
            rich.Add(0, Formatted());
            QApplication::processEvents();
            if (c.held) {
                if (QWidget* focus = QApplication::focusWidget())
                    focus->clearFocus();
                pages.HoldForNextPage();
                ASSERT_FALSE(pages.updatesEnabled()) << "held";
            }
            pages.ClearPage();
        }
        EXPECT_EQ(pages.BackColor(), 0xFFFFFF);
        if (c.next >= 0)
            pages.SetBackColor(c.next);
        if (c.held)
            pages.ShowPage();
        else
            pages.show();
        const QColor want = common::ColorFromOle(c.next >= 0 ? c.next : 0xFFFFFF);
        EXPECT_EQ(pages.BackColor(), c.next >= 0 ? c.next : 0xFFFFFF);
        EXPECT_EQ(pages.palette().color(QPalette::Window), want);
        ASSERT_EQ(pages.chk.KeptCount() + pages.rtb.KeptCount(), 2);
        // The controls kept and the templates, as far as they take their colours from the surface.
        for (QWidget* w : pages.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!w->testAttribute(Qt::WA_SetPalette))
                EXPECT_EQ(w->palette().color(QPalette::Window), want) << w->objectName().toStdString();
    }
}

// A check box kept for the next page is ticked only by its new page: a press on it clears its option
// group once, through the one connection its new wiring made.
TEST_F(KeptControls, AKeptCheckBoxClearsItsGroupOnce) {
    int asked = 0;
    surface.optionGroupOf = [&asked](AXCheckBox*) {
        ++asked;
        return QString("G");
    };
    surface.checkBoxesOfGroup = [](const QString&) { return std::vector<AXCheckBox*>{}; };
    for (int page = 1; page <= 3; ++page) {
        SCOPED_TRACE("page " + std::to_string(page));
        CheckBoxes boxes(surface);
        AXCheckBox* box = boxes.Add(0, Ticked())->vbControl;
        asked = 0;
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), box->mapToGlobal(QPointF(2, 2)),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &press);
        EXPECT_EQ(asked, 1);
        surface.ClearPage();
    }
}

// A label taken straight to the next page shows that page's font and colours, whatever the last page's
// fill-in code gave it and whether the next page asks for the same look or another.
TEST_F(KeptControls, ALabelTakenToTheNextPageShowsThatPagesLook) {
    common::page::LabelBoxValues other = Captioned();
    other.FontName = "Sans";
    other.FontSize = 9;
    other.FontBold = false;
    other.BackColor = 0x00FF00;
    other.FontColor = 0xFF0000;
    struct Case {
        const char* name;
        std::function<void(LabelControl&)> use;
        common::page::LabelBoxValues next;
    };
    const std::vector<Case> cases = {
        {"the same look", {}, Captioned()},
        {"another look", {}, other},
        {"its font and colours changed, then the same look", [](LabelControl& l) { UseOnAPage(l); },
         Captioned()},
        {"its caption's colour changed, then the same look",
         [](LabelControl& l) { l.SetForeColor(0x00FF00); }, Captioned()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frmDesign pages;
        pages.resize(600, 400);
        pages.show();
        {
            LabelBoxes page(pages);
            LabelControl* used = page.Add(0, Captioned())->vbControl;
            if (c.use)
                c.use(*used);
            pages.ClearPage();
        }
        LabelBoxes page(pages);
        LabelControl* kept = page.Add(0, c.next)->vbControl;
        LabelControl* fresh = page.Add(0, c.next)->vbControl;
        ASSERT_EQ(pages.lab.KeptCount(), 0);
        EXPECT_EQ(WidgetReading(*kept).toStdString(), WidgetReading(*fresh).toStdString());
        EXPECT_EQ(KindReading(*kept).toStdString(), KindReading(*fresh).toStdString());
    }
}

} // namespace
