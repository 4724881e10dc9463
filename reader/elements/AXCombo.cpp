/*
 * Runs a drop-down field bound to one page element. Show binds the values first, since the other
 * methods read and write the element through that binding. Input arrives in eventFilter, which
 * watches the three inner widgets: character keys pass through TypeCharacter, the up and down keys
 * go to Step, and a press on the button picture emits a signal. Picks by entry number or letter
 * end in Choose, and leaving the editor runs Validate and then ApplyPlaceholder. The placeholder
 * is ordinary text in the field, recognised only by comparing it with the tip.
 */
#include "reader/elements/AXCombo.h"

#include "reader/elements/FieldRules.h"
#include "reader/elements/Session.h"
#include "reader/elements/ShownValues.h"

#include "common/dialogs/Dialogs.h"
#include "common/dialogs/DropDownArrow.h"
#include "common/text/Text.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

namespace reader {

namespace {

// Red sits in the lowest byte, then green, then blue: 128 + 32768 + 8388608 = 8421504, a mid grey.
constexpr long long kGrey = 128 + 128 * 256 + 128 * 65536;

// What a typed or left value that is not of the list's type is told.
QString FormatMessage(const QString& typeWord) {
    return "This is a " + typeWord + " type field. Please make sure that your answer conforms to this format.";
}

} // namespace

AXCombo::AXCombo(Session& session, QWidget* parent) : QWidget(parent), session_(session) {
    txtEdit = new QLineEdit(this);
    txtEdit->setObjectName("txtEdit");
    txtEdit->setFrame(false);
    txtEdit->hide();
    lblCaption = new QLabel(this);
    lblCaption->setObjectName("lblCaption");
    // A label does not paint its own background by default, so the Window colour from SetBackColor
    // would not show without this.
    lblCaption->setAutoFillBackground(true);
    pctButton = new QLabel(this);
    pctButton->setObjectName("pctButton");
    pctButton->setPixmap(common::DropDownArrowPicture(common::ArrowOutline::Cap));
    pctButton->setScaledContents(true);
    // The filter looks at all three parts, so it is installed once they all exist.
    for (QWidget* part : {static_cast<QWidget*>(txtEdit), static_cast<QWidget*>(lblCaption),
                          static_cast<QWidget*>(pctButton)})
        part->installEventFilter(this);
    // The box takes the focus itself and hands it to its editor: a hidden editor as focus proxy
    // would refuse it, and a drop-down could then never be reached from the keyboard or from code.
    setFocusPolicy(Qt::StrongFocus);
    resize(120, 20);
}

// Both widgets get the text, so that they agree whichever of them is visible. The element's Text
// is not written here.
void AXCombo::SetText(const QString& text) {
    txtEdit->setText(text);
    lblCaption->setText(text);
}

// The editor paints its background with Base and the label with Window, so both roles are set. The
// palette starts from the box's own, not from the parts', and so replaces text colours that
// SetForeColor gave them.
void AXCombo::SetBackColor(long long ole) {
    Values().BackColor = ole;
    QPalette p = palette();
    p.setColor(QPalette::Base, common::ColorFromOle(ole));
    p.setColor(QPalette::Window, common::ColorFromOle(ole));
    txtEdit->setPalette(p);
    lblCaption->setPalette(p);
}

void AXCombo::SetForeColor(long long ole) {
    Values().FontColor = ole;
    // Each part keeps its own palette here, so the background set earlier survives. Text is the
    // editor's role and WindowText the label's.
    for (QWidget* w : {static_cast<QWidget*>(txtEdit), static_cast<QWidget*>(lblCaption)}) {
        QPalette p = w->palette();
        p.setColor(QPalette::Text, common::ColorFromOle(ole));
        p.setColor(QPalette::WindowText, common::ColorFromOle(ole));
        w->setPalette(p);
    }
}

// The family and the styles are the element's; a size is the one shown at the zoom, the element
// keeping its own at 100 %.
void AXCombo::SetFontName(const QString& name) {
    Values().FontName = common::ToAnsi(name);
    QFont f = txtEdit->font();
    f.setFamily(name);
    txtEdit->setFont(f);
    lblCaption->setFont(f);
}

void AXCombo::SetFontSize(double points) {
    // A font takes only a size above zero, so anything else leaves the present one.
    if (points <= 0)
        return;
    QFont f = txtEdit->font();
    f.setPointSizeF(points);
    txtEdit->setFont(f);
    lblCaption->setFont(f);
}

void AXCombo::SetFontStyle(bool bold, bool italic, bool underline, bool strike) {
    Values().FontBold = bold;
    Values().FontItalic = italic;
    Values().FontUnderline = underline;
    Values().FontStrikethrough = strike;
    QFont f = txtEdit->font();
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    f.setStrikeOut(strike);
    txtEdit->setFont(f);
    lblCaption->setFont(f);
}

// Blanks alone count as empty. The grey goes through SetForeColor and so also becomes the
// element's FontColor.
void AXCombo::ApplyPlaceholder() {
    if (TrimBlanks(Text()).isEmpty() && !TrimBlanks(TipText()).isEmpty()) {
        SetText(TipText());
        SetForeColor(kGrey);
    }
}

// Compares without outer blanks, so a value equal to the tip counts as the tip and is cleared too.
void AXCombo::ClearPlaceholderOnPress() {
    const QString t = TrimBlanks(Text());
    if (!t.isEmpty() && t == TrimBlanks(TipText())) {
        SetText(QString());
        SetForeColor(0);
    }
}

// For "1:=Yes" the mark is found at 1 and the text is taken from 3, giving "Yes". An entry without
// the mark is shown whole.
QString AXCombo::ShownText(const QString& entry) {
    int p = entry.indexOf(":=");
    return p < 0 ? entry : entry.mid(p + 2);
}

QString AXCombo::TrimmedList() {
    std::string& list = Values().List;
    // "A|B|" would otherwise split into A, B and an empty third entry. The reference reaches the
    // bound value, so a later List() splits into the same entries, which Choose relies on.
    if (!list.empty() && list.back() == '|')
        list.pop_back();
    return Displayed(list);
}

QStringList AXCombo::ShownEntries() {
    const QString list = TrimmedList();
    // Splitting an empty string yields one empty entry, so an empty list has to be answered here.
    if (list.isEmpty())
        return {};
    QStringList out;
    for (const QString& e : list.split('|'))
        out << ShownText(e);
    return out;
}

// An entry out of range changes nothing yet returns true, because false is kept for the locked
// document.
bool AXCombo::Choose(int entry) {
    if (session_.RefusedAsLocked(this))
        return false;
    QStringList shown = ShownEntries();
    if (entry < 0 || entry >= shown.size())
        return true;
    SetText(shown[entry]);
    // The raw entry has the same index as the shown one: with "1:=Yes|2:=No", entry 1 shows "No"
    // and stores "2:=No".
    Values().SelectValue = common::ToAnsi(List().split('|')[entry]);
    const QString t = TrimBlanks(Text());
    // An entry that reads the same as the tip keeps the present colour.
    if (!t.isEmpty() && t != TrimBlanks(TipText()))
        SetForeColor(0);
    session_.PageDirty();
    return true;
}

void AXCombo::PickByLetter(QChar c) {
    const QStringList shown = ShownEntries();
    const int count = static_cast<int>(shown.size());
    const int current = static_cast<int>(shown.indexOf(Text()));
    for (int step = 1; step <= count; ++step) {
        // Starts after the current entry and wraps round, trying the current one last: with 4
        // entries and current 2, the order is 3, 0, 1, 2. A text not in the list gives current -1,
        // so the search begins at 0. An empty list never enters the loop, so there is no division
        // by zero.
        const int at = (current + step + count) % count;
        if (shown[at].trimmed().startsWith(c, Qt::CaseInsensitive)) {
            Choose(at);
            cursor_ = at;
            txtEdit->selectAll();
            return;
        }
    }
}

void AXCombo::Step(bool down) {
    if (session_.RefusedAsLocked(this))
        return;
    txtEdit->setCursorPosition(0);
    const QString list = TrimmedList();
    if (list.isEmpty())
        return;
    const QStringList entries = list.split('|');
    // cursor_ is the entry this step shows, and it moves only afterwards: from 0, the first press
    // of the down key shows entry 0 and the second entry 1. The limit covers a list that has
    // become shorter since cursor_ was set.
    int at = std::min(cursor_, static_cast<int>(entries.size()) - 1);
    txtEdit->setText(ShownText(entries[at]));
    lblCaption->setText(txtEdit->text());
    if (down) {
        if (cursor_ < entries.size() - 1)
            ++cursor_;
    } else if (cursor_ > 0) {
        --cursor_;
    }
    session_.DocumentDirty();
}

void AXCombo::ShowEditing(bool editing) {
    lblCaption->setVisible(!editing);
    txtEdit->setVisible(editing);
    if (!editing)
        lblCaption->setText(txtEdit->text());
}

void AXCombo::resizeEvent(QResizeEvent*) {
    const int w = width(), h = height(), p = 18;
    // At the starting width of 120 the caption covers 0 to 100 and the button 101 to 118, leaving
    // one pixel free at the right and at the bottom. The lower limit of 0 prevents negative sizes
    // in a very small box.
    lblCaption->setGeometry(0, 0, std::max(0, w - p - 1), std::max(0, h - 1));
    txtEdit->setGeometry(lblCaption->geometry());
    pctButton->setGeometry(std::max(0, w - p - 1), 0, p, std::max(0, h - 1));
}

void AXCombo::focusInEvent(QFocusEvent*) {
    // The editor must be visible before it is given the focus, as a hidden widget cannot hold it.
    ShowEditing(true);
    txtEdit->setFocus();
}

// True lets the editor handle the key; false makes eventFilter swallow it.
bool AXCombo::TypeCharacter(QChar c) {
    Session& s = session_;
    const int code = c.unicode();
    if (session_.RefusedAsLocked(this))
        return false;
    if (Style() == 1) {
        // A box that only picks takes a typed letter as the next entry that starts with it.
        if (c.isLetterOrNumber())
            PickByLetter(c);
        return false;
    }
    if (code == '|' || code == '^') {
        s.Hint(ReservedCharacterMessage(c), this);
        return false;
    }
    // selectionStart is -1 without a selection, so the caret position stands in for it.
    int selStart = txtEdit->hasSelectedText() ? txtEdit->selectionStart() : txtEdit->cursorPosition();
    // Backspace, code 8, inserts nothing and skips this check.
    if (code != 8 && WouldOpenTag(Text(), selStart, static_cast<int>(txtEdit->selectedText().size()), c)) {
        s.Hint(ReservedCharacterMessage('<'), this);
        return false;
    }
    if (FieldType() == "L" && Text().size() > 250) {
        s.Hint("You have reached the maximum number of characters for this field.", this);
        return false;
    }
    if (const char* typeWord = RefusingNumberType(FieldType(), c, false)) {
        s.Hint(FormatMessage(typeWord), this);
        return false;
    }
    s.PageDirty();
    // Return and line feed pass the checks and mark the page changed, but the key itself is kept
    // from the editor.
    return code != 13 && code != 10;
}

bool AXCombo::eventFilter(QObject* watched, QEvent* event) {
    if (watched == pctButton && event->type() == QEvent::MouseButtonPress) {
        ClearPlaceholderOnPress();
        cursor_ = 0;
        emit ButtonPressed();
        return true;
    }
    if (watched == lblCaption && event->type() == QEvent::MouseButtonPress) {
        ShowEditing(true);
        txtEdit->setFocus();
        return true;
    }
    if (watched != txtEdit)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        ClearPlaceholderOnPress();
        cursor_ = 0;
        return false;
    case QEvent::FocusIn:
        emit FocusIn();
        ShowEditing(true);
        txtEdit->selectAll();
        session_.ResetTitleToPage();
        return false;
    case QEvent::FocusOut:
        // The order matters: Validate may rewrite the text, ApplyPlaceholder then fills a field
        // left empty, and ShowEditing copies the final text to the caption.
        Validate();
        ApplyPlaceholder();
        ShowEditing(false);
        return false;
    case QEvent::KeyPress: {
        auto* ke = static_cast<QKeyEvent*>(event);
        // Sent before the lock and character checks, so listeners also hear keys that are refused
        // afterwards.
        emit KeyDownEvent(ke->key(), ke->modifiers() & Qt::ShiftModifier ? 1 : 0);
        // The down key acts on the press and so repeats while held. The up key acts on a release
        // that is not an auto-repeat, giving one step however long it is held.
        if (ke->key() == Qt::Key_Down) {
            Step(true);
            return true;
        }
        if (ke->key() == Qt::Key_Up)
            return true; // acted on when the key comes up
        // Keys like these may carry no printable text and would then miss the lock check in
        // TypeCharacter.
        if (EditsWithoutTyping(*ke) && session_.RefusedAsLocked(this))
            return true;
        if (ke->key() == Qt::Key_Delete) {
            session_.DocumentDirty();
            return false;
        }
        QString typed = ke->text();
        if (ke->key() == Qt::Key_Backspace)
            typed = QString(QChar(8));
        else if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter)
            typed = QString(QChar(13));
        // A key without text, such as the left arrow, or with another control code goes to the
        // editor unchecked.
        if (typed.size() == 1 && (typed[0].isPrint() || typed[0].unicode() == 8 || typed[0].unicode() == 13))
            return !TypeCharacter(typed[0]);
        return false;
    }
    case QEvent::KeyRelease: {
        auto* ke = static_cast<QKeyEvent*>(event);
        if (ke->key() == Qt::Key_Up && !ke->isAutoRepeat())
            Step(false);
        lblCaption->setText(txtEdit->text());
        return false;
    }
    default:
        return QWidget::eventFilter(watched, event);
    }
}

// A reserved character ends the checks at once with a hint, leaving the text neither shortened nor
// formatted.
void AXCombo::Validate() {
    Session& s = session_;
    const QString text = Text();
    for (QChar c : {QChar('|'), QChar('^')}) {
        if (text.contains(c)) {
            s.Hint("The field, " + FieldName() + " contains the reserved character, ''" + c +
                       "''. Please use another character, or your data may not be processed correctly.");
            return;
        }
    }
    if (HoldsTagOpening(text)) {
        s.Hint("The field, " + FieldName() +
                   " contains the reserved character, ''<''. Please use another character, or your data may "
                   "not be processed correctly.");
        return;
    }
    if (FieldType() == "L" && text.size() > 250) {
        s.Hint("You have exceeded the maximum number of characters for this field. Only the first 250 "
                   "characters will be saved.");
        SetText(text.left(250));
    }
    // Read again, because the limit above may have shortened the text.
    const QString trimmed = Text().trimmed();
    if (trimmed.isEmpty() || TrimBlanks(trimmed) == TrimBlanks(TipText()))
        return;
    QString typeWord;
    std::optional<QString> formatted;
    if (FieldType() == "C") {
        typeWord = "Currency";
        formatted = FormatCurrency(trimmed);
        // Currency that cannot be formatted stays as typed, without outer blanks, so the message
        // box is never reached for it.
        if (!formatted)
            formatted = trimmed;
    } else if (FieldType() == "I") {
        typeWord = "Integer";
        formatted = FormatInteger(trimmed);
    } else if (FieldType() == "D") {
        typeWord = "Decimal";
        formatted = FormatDecimal(trimmed, DecimalPlaces());
        // With a set number of places, an unreadable decimal also stays as typed. Only a negative
        // count leads to the message box, as a failed integer does.
        if (!formatted && DecimalPlaces() >= 0)
            formatted = trimmed;
    } else {
        return;
    }
    if (formatted) {
        SetText(*formatted);
        return;
    }
    common::MsgBox(FormatMessage(typeWord), common::MsgButtons::OK, common::MsgIcon::Information, "Unable to format");
}

void AXCombo::Show(common::page::DropDownBoxValues& v, float zoom) {
    values_.Bind(v);
    // Old documents carry numeric type codes.
    const char first = v.FieldType.empty() ? '\0' : v.FieldType[0];
    // The checks compare the type with letters, so "0" becomes "L" and "1" becomes "I" before they
    // can run.
    if (first == '0' || first == '1')
        v.FieldType = first == '0' ? "L" : "I";
    SetList(Displayed(v.List));
    setGeometry(ScaledBox(v, zoom));
    // Must come before SetForeColor, whose text colours the new palette would replace.
    SetBackColor(v.BackColor);
    SetFontName(Displayed(v.FontName));
    SetFontSize(FontPoints(v) * zoom);
    SetFontStyle(v.FontBold, v.FontItalic, v.FontUnderline, v.FontStrikethrough);
    SetForeColor(v.FontColor);
    SetText(Displayed(v.Text));
    // Needs the text in place, and follows SetForeColor so that the element's colour does not
    // overwrite the grey.
    ApplyPlaceholder();
    setVisible(v.IsVisible);
}

} // namespace reader
