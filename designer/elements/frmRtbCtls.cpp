/*
 * Turns clicks in a small tool window into edits of the rich text box that `target` returns, and
 * shows that box's formatting in the buttons. A toolbar click reaches tbToolbar_ButtonClick by its
 * key; this edits through a copy of the editor's cursor, puts the copy back and calls
 * ShowSelection to set the pressed states from the text. The font and delete buttons have handlers
 * of their own. With no box to work on, the text commands do nothing.
 */
#include "designer/elements/frmRtbCtls.h"

#include "designer/elements/SurfaceControls.h"

#include "common/dialogs/Dialogs.h"
#include "common/Errors.h"
#include "common/richtext/Rtf.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

namespace designer {
namespace {

constexpr const char* kKeys[] = {"Cut", "Copy", "Paste", "Bold", "Italics", "Underline",
                                 "Left", "Center", "Right", "Colors"};

// Whether every character of the selection has the attribute; an empty selection reads the format at
// the cursor.
template <class Has> bool AllOf(const QTextCursor& cursor, Has has) {
    if (!cursor.hasSelection())
        return has(cursor.charFormat());
    QTextDocument* doc = cursor.document();
    const int from = cursor.selectionStart(), to = cursor.selectionEnd();
    for (QTextBlock b = doc->findBlock(from); b.isValid() && b.position() < to; b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            // The selection is half-open, so fragments that merely touch it are passed over: for 3
            // to 6, a fragment covering 0 to 3 is skipped and one covering 3 to 8 is tested.
            if (f.position() + f.length() <= from || f.position() >= to)
                continue;
            if (!has(f.charFormat()))
                return false;
        }
    return true;
}

// Some character has the attribute exactly when not all of them lack it. With no selection this
// too reads the format at the cursor.
template <class Has> bool AnyOf(const QTextCursor& cursor, Has has) {
    return !AllOf(cursor, [&](const QTextCharFormat& f) { return !has(f); });
}

// The selection's paragraphs' alignment when they share one: 0 left, 1 right, 2 centre; -1 mixed.
int AlignmentOf(const QTextCursor& cursor) {
    QTextDocument* doc = cursor.document();
    // -2 stands for no paragraph seen yet, which keeps the first one from counting as a mismatch.
    int found = -2;
    for (QTextBlock b = doc->findBlock(cursor.selectionStart()); b.isValid(); b = b.next()) {
        const Qt::Alignment a = b.blockFormat().alignment();
        // Justified text has neither flag and reads as left.
        const int value = (a & Qt::AlignHCenter) ? 2 : (a & Qt::AlignRight) ? 1 : 0;
        if (found != -2 && found != value)
            return -1;
        found = value;
        // A selection ending right at the start of a paragraph takes that paragraph in too: with a
        // first paragraph at 0 of length 5 and an end at 5, both tests fail and the loop goes on
        // to the second.
        if (b.contains(cursor.selectionEnd()) || b.position() + b.length() > cursor.selectionEnd())
            break;
    }
    return found;
}

std::string SelectionRtf(const QTextCursor& cursor) {
    QTextDocument part;
    QTextCursor(&part).insertFragment(cursor.selection());
    return common::DocumentToRtf(part);
}

} // namespace

frmRtbCtls::frmRtbCtls(QWidget* owner)
    : QWidget(owner, Qt::Tool), tbToolbar(new QToolBar(this)), bttnFonts(new QPushButton("Text Font", this)),
      bttnDelete(new QPushButton("Delete the Control", this)) {
    setObjectName("frmRtbCtls");
    setWindowTitle("Rich Text Tools");
    resize(3495 / 15, 810 / 15);
    tbToolbar->setObjectName("tbToolbar");
    bttnFonts->setObjectName("bttnFonts");
    bttnDelete->setObjectName("bttnDelete");
    for (const char* key : kKeys) {
        QAction* a = tbToolbar->addAction(key);
        // Button finds the action by this object name, so it must stay equal to the key.
        a->setObjectName(key);
        const QString k(key);
        a->setCheckable(k == "Bold" || k == "Italics" || k == "Underline" || k == "Left" || k == "Center" ||
                        k == "Right");
        // `triggered` fires on a click but not on setChecked, so ShowSelection can press and
        // release buttons without starting a command.
        QObject::connect(a, &QAction::triggered, this, [this, k] { tbToolbar_ButtonClick(k); });
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tbToolbar);
    auto* row = new QHBoxLayout;
    row->addWidget(bttnFonts);
    row->addStretch();
    row->addWidget(bttnDelete);
    layout->addLayout(row);
    QObject::connect(bttnFonts, &QPushButton::clicked, this, [this] { bttnFonts_Click(); });
    QObject::connect(bttnDelete, &QPushButton::clicked, this, [this] { bttnDelete_Click(); });
}

QAction* frmRtbCtls::Button(const QString& key) const {
    return tbToolbar->findChild<QAction*>(key);
}

int frmRtbCtls::Value(const QString& key) const {
    const QAction* a = Button(key);
    return a && a->isChecked() ? 1 : 0;
}

void frmRtbCtls::tbToolbar_ButtonClick(const QString& key) {
    RichTextControl* box = target ? target() : nullptr;
    if (!box)
        return;
    QTextEdit& editor = *box->editor;
    // This is a copy: edits through it reach the document at once, but its position and selection
    // count in the editor only after setTextCursor below.
    QTextCursor cursor = editor.textCursor();
    const QString k = key.toLower();
    common::Guarded("tbToolbar_ButtonClick", [&] {
        if (k == "cut" || k == "copy") {
            QApplication::clipboard()->setText(QString::fromLatin1(SelectionRtf(cursor)));
            if (k == "cut")
                cursor.removeSelectedText();
        } else if (k == "paste") {
            QTextDocument part;
            // Parsed before the selection is removed, so if parsing throws, the text is still
            // untouched.
            common::RtfToDocument(QApplication::clipboard()->text().toLatin1().toStdString(), part);
            // Text by text with its formatting: the paragraphs of the clipboard join the line at the
            // cursor, and its closing paragraph mark adds no empty line.
            cursor.beginEditBlock();
            cursor.removeSelectedText();
            for (QTextBlock b = part.begin(); b.isValid(); b = b.next()) {
                // An empty block has length 1, its own separator, so an empty last block starts no
                // new line: paragraphs A, B and an empty one give a single break, between A and B.
                if (b != part.begin() && !(b == part.lastBlock() && b.length() <= 1))
                    cursor.insertBlock(b.blockFormat());
                for (auto it = b.begin(); !it.atEnd(); ++it)
                    cursor.insertText(it.fragment().text(), it.fragment().charFormat());
            }
            cursor.endEditBlock();
        } else if (k == "bold" || k == "italics" || k == "underline") {
            auto has = [&](const QTextCharFormat& f) {
                return k == "bold" ? f.fontWeight() >= QFont::Bold : k == "italics" ? f.fontItalic() : f.fontUnderline();
            };
            // Off everywhere switches on; on or mixed switches off.
            const bool on = !AnyOf(cursor, has);
            // Merging changes just the property set on this format; the other formatting of the
            // characters stays.
            QTextCharFormat f;
            if (k == "bold")
                f.setFontWeight(on ? QFont::Bold : QFont::Normal);
            else if (k == "italics")
                f.setFontItalic(on);
            else
                f.setFontUnderline(on);
            cursor.mergeCharFormat(f);
            // Also sets the format for text typed next, which matters when nothing is selected.
            editor.mergeCurrentCharFormat(f);
        } else if (k == "left" || k == "center" || k == "right") {
            QTextBlockFormat f;
            f.setAlignment(k == "left" ? Qt::AlignLeft : k == "center" ? Qt::AlignHCenter : Qt::AlignRight);
            cursor.mergeBlockFormat(f);
        } else if (k == "colors") {
            if (const std::optional<QColor> c = common::ColorDialog(cursor.charFormat().foreground().color(), this)) {
                QTextCharFormat f;
                f.setForeground(*c);
                cursor.mergeCharFormat(f);
            }
        }
    });
    editor.setTextCursor(cursor);
    // A click has already flipped a checkable button by itself, so the states are taken from the
    // text again: clicking Left on text that is already left must leave the button pressed.
    ShowSelection(editor);
}

void frmRtbCtls::bttnFonts_Click() {
    common::Guarded("bttnFonts_Click", [&] {
        RichTextControl* box = target ? target() : nullptr;
        if (!box)
            return;
        QTextCursor cursor = box->editor->textCursor();
        QFont font = cursor.charFormat().font();
        if (const std::optional<QFont> chosen = common::FontDialog(font, this))
            font = *chosen;
        QTextCharFormat f;
        f.setFontFamilies({font.family()});
        // pointSizeF is -1 for a font sized in pixels; 10 points are used then.
        f.setFontPointSize(font.pointSizeF() > 0 ? font.pointSizeF() : 10);
        f.setFontItalic(font.italic());
        f.setFontWeight(font.bold() ? QFont::Bold : QFont::Normal);
        f.setFontUnderline(font.underline());
        f.setFontStrikeOut(font.strikeOut());
        cursor.mergeCharFormat(f);
        box->editor->setTextCursor(cursor);
    });
}

void frmRtbCtls::bttnDelete_Click() {
    common::Guarded("bttnDelete_Click", [&] {
        if (deleteSelection)
            deleteSelection();
    });
}

void frmRtbCtls::ShowSelection(QTextEdit& editor) {
    const QTextCursor cursor = editor.textCursor();
    const auto set = [&](const char* key, bool pressed) {
        if (QAction* a = Button(key))
            a->setChecked(pressed);
    };
    set("Bold", AllOf(cursor, [](const QTextCharFormat& f) { return f.fontWeight() >= QFont::Bold; }));
    set("Italics", AllOf(cursor, [](const QTextCharFormat& f) { return f.fontItalic(); }));
    set("Underline", AllOf(cursor, [](const QTextCharFormat& f) { return f.fontUnderline(); }));
    // A mixed alignment gives -1, which matches none of the three buttons, so all of them show
    // released.
    const int alignment = AlignmentOf(cursor);
    set("Left", alignment == 0);
    set("Center", alignment == 2);
    set("Right", alignment == 1);
}

} // namespace designer
