#include "reader/elements/AXTextBox.h"
#include "reader/elements/TextBoxFace.h"

#include "reader/elements/FieldRules.h"
#include "reader/elements/KeptControl.h"
#include "reader/elements/MaskStyle.h"
#include "reader/elements/Session.h"

#include "common/text/Text.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLocale>
#include <QMetaMethod>
#include <QScrollBar>
#include <QTextDocument>

namespace reader {

namespace {

// What a typed or left value that is not of the field's type is told.
QString TypeFieldMessage(const QString& typeName) {
    return "This is a " + typeName + " type field. Please make sure that your answer is in this format.";
}

constexpr long long kGrey = 128 + 128 * 256 + 128 * 65536;

} // namespace

AXTextBox::AXTextBox(Session& session, QWidget* parent) : QWidget(parent), session_(session) {
    OfferAccess();
    // The box takes the focus and drops for its edit box, which it makes then.
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    resize(120, 21);
    ResolveFaceFont();
    fresh_ = {geometry(), focusPolicy()};
}

const std::array<QMetaMethod, 2>& AXTextBox::ListenedOnes() {
    static const std::array<QMetaMethod, 2> ones{QMetaMethod::fromSignal(&AXTextBox::FocusIn),
                                                 QMetaMethod::fromSignal(&AXTextBox::KeyDownEvent)};
    return ones;
}

void AXTextBox::connectNotify(const QMetaMethod& signal) {
    listened_.Connected(signal);
    QWidget::connectNotify(signal);
}

// A box kept from the last page comes back as the constructor leaves a new one: the values the page's
// elements and the fill-in code gave it, the inner widgets made on demand, the surface's watching and
// every connection to its own signals go, so that the next Wire and element set-up start from nothing.
void AXTextBox::Reset(Next next) {
    const bool full = next == Next::Waits;
    values_.Unbind();

    // The edit box, the concealed box and the print look are made again when a page needs them.
    RetireEditor();
    setFocusProxy(nullptr);
    delete secret_;
    secret_ = nullptr;
    delete print_;
    print_ = nullptr;
    // A box set up again at once is given its inner font by that set-up, which leaves the one it has
    // when it is the same: the font and its resolution over the box's are kept until then.
    Face fresh;
    if (!full) {
        fresh.font = std::move(face_.font);
        fresh.fontSet = face_.fontSet;
        fresh.shown = std::move(face_.shown);
    }
    face_ = std::move(fresh);
    if (full)
        fontAsked_.reset();

    listened_.DropListeners(kFocusIn, [this] { disconnect(this, &AXTextBox::FocusIn, nullptr, nullptr); });
    listened_.DropListeners(kKeyDown,
                            [this] { disconnect(this, &AXTextBox::KeyDownEvent, nullptr, nullptr); });
    // A box wired again at once keeps the surface's watch, which the wiring would only make anew.
    if (full)
        disconnect(this, &AXTextBox::InnerWidgetMade, nullptr, nullptr);
    ForgetLastPage(*this, fresh_.focusPolicy, full ? KeptFor::Waiting : KeptFor::SetUpAtOnce);

    printMode_ = 0;
    borderSet_ = false;
    backColor_ = 0xFFFFFF;
    foreColor_ = 0;
    if (full && testAttribute(Qt::WA_SetFont))
        setFont(QFont());
    if (testAttribute(Qt::WA_SetPalette))
        setPalette(QPalette());
    if (full) {
        setGeometry(fresh_.geometry);
        ResolveFaceFont();
    }
    update();
}

QLineEdit* AXTextBox::axSecret() {
    if (!secret_) {
        secret_ = new QLineEdit(this);
        secret_->setObjectName("axSecret");
        secret_->setFrame(false);
        secret_->installEventFilter(this);
        secret_->hide();
        secret_->setGeometry(FaceRect());
        emit InnerWidgetMade(secret_);
    }
    return secret_;
}

QLabel* AXTextBox::lblPrint() {
    if (!print_) {
        print_ = new QLabel(this);
        print_->setObjectName("lblPrint");
        print_->setWordWrap(true);
        print_->hide();
        emit InnerWidgetMade(print_);
    }
    return print_;
}

QString AXTextBox::Raw() const {
    if (Concealed())
        return secret_->text();
    return editor_ ? editor_->toPlainText() : PlainOf(face_.raw);
}

void AXTextBox::SetRaw(const QString& text) {
    if (Concealed())
        secret_->setText(text);
    else
        ShowPlain(text);
}

bool AXTextBox::ShowsAlready(const QString& text) const {
    const QString raw = DocumentTextOf(text);
    return editor_ ? editor_->document()->toRawText() == raw : face_.raw == raw;
}

QString AXTextBox::Text() const {
    QString t = Raw();
    if (t.contains('\n'))
        t.replace(QChar('\n'), QLatin1String("\r\n"));
    return t;
}

void AXTextBox::SetText(const QString& text) {
    QString t = text;
    if (t.contains(u'\r'))
        t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    SetRaw(t);
    if (Concealed())
        secret_->update();
    else if (editor_)
        editor_->update();
}

// A new text replaces the old in one edit, without history, rather than clearing the document and
// filling it again (each of which costs a pass over the document and its layout); either way the box is
// left as a set leaves it: the caret at the start, no selection, no undo history, unmodified. Inside
// one edit block no cursor works out its place on the screen, which would lay the text out once more
// before the block's end lays it out for good.
void AXTextBox::ShowPlain(const QString& text) {
    if (!editor_) {
        QString raw = DocumentTextOf(text);
        if (raw != face_.raw) {
            face_.raw = std::move(raw);
            update();
        }
        return;
    }
    QTextDocument* doc = editor_->document();
    const bool replace = !ShowsAlready(text);
    const bool undo = doc->isUndoRedoEnabled();
    if (replace)
        doc->setUndoRedoEnabled(false);
    QTextCursor edit(doc);
    edit.beginEditBlock();
    if (replace) {
        // The new text goes in after the old, which then goes: a caret at the start stays there, where
        // taking it back from the end would lay the text out once more.
        const int end = doc->characterCount() - 1;
        edit.movePosition(QTextCursor::End);
        edit.insertText(text, QTextCharFormat());
        edit.setPosition(0);
        edit.setPosition(end, QTextCursor::KeepAnchor);
        edit.removeSelectedText();
    }
    const QTextCursor caret = editor_->textCursor();
    if (caret.position() != 0 || caret.hasSelection() || editor_->verticalScrollBar()->value() != 0 ||
        editor_->horizontalScrollBar()->value() != 0)
        editor_->moveCursor(QTextCursor::Start);
    edit.endEditBlock();
    if (replace)
        doc->setUndoRedoEnabled(undo);
    doc->clearUndoRedoStacks();
    doc->setModified(false);
}

void AXTextBox::SetConcealChar(const QString& c) {
    const QString value = Raw();
    Values().ConcealChar = common::ToAnsi(c);
    if (c.isEmpty()) {
        if (secret_)
            secret_->hide();
        // The proxy goes first: while the concealed box stands in, the plain text is read from it.
        setFocusProxy(editor_);
        ShowFace(true);
        ShowPlain(value);
        return;
    }
    QLineEdit* secret = axSecret();
    // A longer conceal text masks with "*".
    const QChar mask = c.size() == 1 ? c[0] : QChar('*');
    secret->setEchoMode(QLineEdit::Password);
    if (secret->style() != MaskStyle(mask))
        secret->setStyle(MaskStyle(mask));
    secret->setText(value);
    secret->setFont(InnerFont());
    secret->setGeometry(FaceRect());
    ShowFace(false);
    secret->show();
    setFocusProxy(secret);
}

void AXTextBox::SetMaxNumOfChars(int n) {
    Values().MaxNumOfChars = n;
}

void AXTextBox::SetIsReadOnly(int v) {
    Values().IsReadOnly = v;
    face_.readOnly = v != 0;
    if (editor_ && editor_->isReadOnly() != face_.readOnly)
        editor_->setReadOnly(face_.readOnly);
}

void AXTextBox::SetBorderStyle(int v) {
    Values().BorderStyle = v;
    borderSet_ = true;
    SetFrame(v == 0 ? QFrame::NoFrame : QFrame::Box);
    Layout();
}

void AXTextBox::SetPrintMode(int v) {
    printMode_ = v;
    // What stands in front while the field is not printed: the concealed box or the text.
    auto showEditing = [this](bool shown) {
        if (Concealed())
            secret_->setVisible(shown);
        else
            ShowFace(shown);
    };
    if (v == 0 && !print_) {
        showEditing(true);
        return;
    }
    QLabel* label = lblPrint();
    label->setVisible(v != 0);
    if (v == 1) {
        label->setAlignment(Alignment() == 1   ? Qt::AlignRight
                            : Alignment() == 2 ? Qt::AlignHCenter
                                             : Qt::AlignLeft);
        label->setFont(InnerFont());
        label->setGeometry(FaceRect());
        label->setStyleSheet("background: white");
        label->setText(Concealed() ? QString(Raw().size(), '*') : Raw());
        label->raise();
        showEditing(false);
    } else {
        showEditing(true);
    }
}

// The colours are the element's; a new palette goes to the inner box only when a shown colour
// changes: every box is given its colours while it is built, most of them the ones it starts with.
void AXTextBox::SetBackColor(long long ole) {
    Values().BackColor = ole;
    if (ole == backColor_)
        return;
    backColor_ = ole;
    if (editor_)
        SetColours(editor_, backColor_, foreColor_);
    update();
}

void AXTextBox::SetForeColor(long long ole) {
    Values().FontColor = ole;
    if (ole == foreColor_)
        return;
    foreColor_ = ole;
    if (editor_)
        SetColours(editor_, backColor_, foreColor_);
    update();
}

// The family and the styles are the element's; a size is the one shown at the zoom, the element
// keeping its own at 100 %.
void AXTextBox::SetFontName(const QString& name) {
    Values().FontName = common::ToAnsi(name);
    QFont f = InnerFont();
    f.setFamily(name);
    SetInnerFont(f);
    setFont(f);
}

void AXTextBox::SetFontSize(double points) {
    if (points <= 0)
        return;
    QFont f = InnerFont();
    f.setPointSizeF(points);
    SetInnerFont(f);
    setFont(f);
}

void AXTextBox::SetFontStyle(bool bold, bool italic, bool underline, bool strike) {
    Values().FontBold = bold;
    Values().FontItalic = italic;
    Values().FontUnderline = underline;
    Values().FontStrikethrough = strike;
    QFont f = InnerFont();
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    f.setStrikeOut(strike);
    SetInnerFont(f);
}

void AXTextBox::SetFont(const QString& name, double points, bool bold, bool italic, bool underline,
                        bool strike) {
    Values().FontName = common::ToAnsi(name);
    Values().FontBold = bold;
    Values().FontItalic = italic;
    Values().FontUnderline = underline;
    Values().FontStrikethrough = strike;
    FontAsked asked{name, points, bold, italic, underline, strike};
    if (fontAsked_ == asked)
        return;
    // From the font a new box starts with, whatever the box held before. The box's own font takes
    // family and size only; the styles are the inner box's.
    QFont outer;
    outer.setFamily(name);
    if (points > 0)
        outer.setPointSizeF(points);
    QFont inner = outer;
    inner.setBold(bold);
    inner.setItalic(italic);
    inner.setUnderline(underline);
    inner.setStrikeOut(strike);
    // A widget whose font changes lays out its text and tells its children; one holding the same
    // values by its own font is left alone.
    if (!face_.fontSet || face_.font != inner)
        SetInnerFont(inner);
    if (!testAttribute(Qt::WA_SetFont) || font() != outer)
        setFont(outer);
    fontAsked_ = std::move(asked);
}

bool AXTextBox::ShowsPlaceholder() const {
    const QString tip = TrimBlanks(TipText());
    return !tip.isEmpty() && TrimBlanks(Raw()) == tip;
}

void AXTextBox::ApplyPlaceholder() {
    if (TrimBlanks(Raw()).isEmpty() && !TrimBlanks(TipText()).isEmpty()) {
        SetText(TipText());
        SetForeColor(kGrey);
    }
}

void AXTextBox::Layout() {
    const QRect r = FaceRect();
    face_.width = r.width();
    if (editor_)
        editor_->setGeometry(r);
    FitMargins();
    if (secret_)
        secret_->setGeometry(r);
    update();
}

// Without a frame the text stands a pixel in from the left.
QRect AXTextBox::FaceRect() const {
    const int w = width(), h = height();
    if (!borderSet_ || BorderStyle() == 0)
        return {1, 1, w > 2 ? w - 2 : face_.width, h};
    return {0, 0, w, h};
}

void AXTextBox::resizeEvent(QResizeEvent*) {
    Layout();
}

int AXTextBox::LineHeightTwips() const {
    return QFontMetrics(font()).height() * common::TwipsPerPixel;
}

bool AXTextBox::TypeCharacter(QChar c) {
    Session& s = session_;
    bool refused = s.IsLocked;
    s.ClearHint();
    if (refused)
        s.Hint(kLockedDocumentMessage, this);
    const QString text = Raw();
    const int code = c.unicode();
    int selStart = 0, selLen = 0;
    if (!Concealed()) {
        QTextCursor cur = axText()->textCursor();
        selStart = cur.selectionStart();
        selLen = cur.selectionEnd() - cur.selectionStart();
    } else {
        selStart = secret_->hasSelectedText() ? secret_->selectionStart() : secret_->cursorPosition();
        selLen = static_cast<int>(secret_->selectedText().size());
    }
    if (!refused && FieldType() == "L") {
        if (text.size() >= MaxNumOfChars() && code != 8) {
            s.Hint("You have reached the maximum number of characters for this field.", this);
            return false;
        }
    }
    if (!refused) {
        // The separators of lists and commands, and a "<" that would open a tag, never reach the value.
        if ((code == '|' || code == '^') && FieldType() == "L") {
            s.Hint(ReservedCharacterMessage(c), this);
            return false;
        }
        if (code != 8 && WouldOpenTag(text, selStart, selLen, c)) {
            s.Hint(ReservedCharacterMessage('<'), this);
            return false;
        }
    }
    const char* typeName = RefusingNumberType(FieldType(), c, true);
    if (typeName && !refused)
        s.Hint(TypeFieldMessage(typeName), this);
    refused = refused || typeName;
    s.PageDirty();
    if (refused)
        return false;
    if (code == 13 || code == 10) {
        if (2.0f * static_cast<float>(LineHeightTwips()) >
            static_cast<float>(FaceRect().height() * common::TwipsPerPixel))
            return false;
    }
    return true;
}

bool AXTextBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched != editor_ && watched != secret_)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* ke = static_cast<QKeyEvent*>(event);
        if (ShowsPlaceholder()) {
            SetRaw(QString());
            SetForeColor(0);
        }
        if (ke->key() == Qt::Key_Delete)
            session_.DocumentDirty();
        emit KeyDownEvent(ke->key(), static_cast<int>(ke->modifiers() & Qt::ShiftModifier ? 1 : 0));
        if (EditsWithoutTyping(*ke) && session_.RefusedAsLocked(this))
            return true;
        QString typed = ke->text();
        if (ke->key() == Qt::Key_Backspace)
            typed = QString(QChar(8));
        else if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter)
            typed = QString(QChar(13));
        if (typed.size() == 1 &&
            (typed[0].isPrint() || typed[0].unicode() == 8 || typed[0].unicode() == 13)) {
            if (!TypeCharacter(typed[0]))
                return true;
        }
        return false;
    }
    case QEvent::KeyRelease:
        if (1.8f * static_cast<float>(LineHeightTwips()) >
            static_cast<float>(FaceRect().height() * common::TwipsPerPixel)) {
            const QString t = Raw();
            if (watched == editor_ && t.contains('\n')) {
                QString flat = t;
                flat.remove('\n');
                editor_->setPlainText(flat);
                editor_->moveCursor(QTextCursor::End);
            }
        }
        return false;
    case QEvent::FocusIn: {
        emit FocusIn();
        if (TipText().isEmpty()) {
            if (watched == editor_)
                editor_->selectAll();
            else
                secret_->selectAll();
        }
        return false;
    }
    case QEvent::FocusOut: {
        bool cancel = false;
        axText_Validate(cancel);
        ApplyPlaceholder();
        return false;
    }
    default:
        return QWidget::eventFilter(watched, event);
    }
}

void AXTextBox::axText_Validate(bool& cancel) {
    Q_UNUSED(cancel);
    Session& s = session_;
    QString typeName;
    QString text = Text();
    if (text.contains('|')) {
        s.Hint("This field, " + FieldName() +
                   " contains the reserved character, ''|''. Please use another character, or your data may "
                   "not be processed correctly.");
        return;
    }
    if (text.contains('^')) {
        s.Hint("This field, " + FieldName() +
                   " contains the reserved character, ''^''. Please use another character, or your data may "
                   "not be processed correctly.");
        return;
    }
    if (HoldsTagOpening(text)) {
        s.Hint("This field, " + FieldName() +
                   " contains the reserved character, ''<''. Please use another character, or your data may "
                   "not be processed correctly.");
        return;
    }
    if (ShowsPlaceholder())
        return;
    if (FieldType() == "L" && text.size() > MaxNumOfChars()) {
        typeName = "Limited Text";
        s.Hint("You have exceeded the maximum number of characters for this field.");
        SetText(text.left(MaxNumOfChars()));
        text = Text();
    }
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return;
    if (FieldType() == "C") {
        if (auto v = FormatCurrency(trimmed))
            SetText(*v);
    } else if (FieldType() == "I") {
        typeName = "Integer";
        if (auto v = FormatInteger(trimmed))
            SetText(*v);
        else
            s.Hint(TypeFieldMessage(typeName));
    } else if (FieldType() == "D") {
        typeName = "Decimal";
        if (auto v = FormatDecimal(trimmed, DecimalPlaces()))
            SetText(*v);
        else if (DecimalPlaces() < 0)
            s.Hint(TypeFieldMessage(typeName));
    }
}

} // namespace reader
