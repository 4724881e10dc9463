// A text box shows its frame and text itself until it takes the focus; then it makes its edit box,
// which shows the same and takes the typing.
#include "reader/elements/TextBoxFace.h"

#include "reader/elements/ShownValues.h"

#include "common/Text.h"

#include <QAccessibleWidget>
#include <QFocusEvent>
#include <QPainter>
#include <QTextDocument>
#include <QTextLayout>
#include <cmath>
#include <functional>
#include <utility>

namespace reader {

namespace {

// An edit box lays its text out this far inside its page.
constexpr qreal kDocumentMargin = 4;

constexpr char16_t kBeginningOfFrame = 0xFDD0, kEndOfFrame = 0xFDD1;

// A new edit box's document wraps at word boundaries, or anywhere in a word too long for a line.
QTextOption StartOption() {
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return option;
}

// An edit box's box frame: a sunken line one pixel wide, which the styles draw as a dark rectangle
// short of the right and bottom edges, with light lines inside its top and left sides and along the
// right and bottom edges. Filled spans cost far less than the style's strokes, and a page draws
// hundreds of these frames.
void DrawSunkenFrame(QPainter& painter, const QRect& r, const QPalette& palette) {
    const int x1 = r.left(), y1 = r.top(), x2 = r.right(), y2 = r.bottom(), w = r.width(), h = r.height();
    const QColor dark = palette.dark().color(), light = palette.light().color();
    painter.fillRect(QRect(x1, y1, w - 1, 1), dark);
    painter.fillRect(QRect(x1, y2 - 1, w - 1, 1), dark);
    painter.fillRect(QRect(x1, y1, 1, h - 1), dark);
    painter.fillRect(QRect(x2 - 1, y1, 1, h - 1), dark);
    painter.fillRect(QRect(x1 + 1, y1 + 1, w - 3, 1), light);
    painter.fillRect(QRect(x1 + 1, y1 + 2, 1, h - 4), light);
    painter.fillRect(QRect(x1, y2, w, 1), light);
    painter.fillRect(QRect(x2, y1, 1, h - 1), light);
}

} // namespace

AXTextBox::InnerEdit::InnerEdit(QWidget* parent) : QPlainTextEdit(parent) {
    setObjectName("axText");
    setFrameShape(QFrame::NoFrame);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void AXTextBox::InnerEdit::Take(QMouseEvent* event, const QWidget* from) {
    const QPointF at = viewport()->mapFrom(from, event->position());
    QMouseEvent moved(event->type(), at, event->scenePosition(), event->globalPosition(), event->button(),
                      event->buttons(), event->modifiers(), event->pointingDevice());
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        mousePressEvent(&moved);
        break;
    case QEvent::MouseMove:
        mouseMoveEvent(&moved);
        break;
    case QEvent::MouseButtonRelease:
        mouseReleaseEvent(&moved);
        break;
    case QEvent::MouseButtonDblClick:
        mouseDoubleClickEvent(&moved);
        break;
    default:
        return;
    }
    event->setAccepted(moved.isAccepted());
}

void AXTextBox::InnerEdit::Take(QWheelEvent* event, const QWidget* from) {
    const QPointF at = viewport()->mapFrom(from, event->position());
    QWheelEvent moved(at, event->globalPosition(), event->pixelDelta(), event->angleDelta(), event->buttons(),
                      event->modifiers(), event->phase(), event->inverted(), event->source(),
                      event->pointingDevice());
    wheelEvent(&moved);
    event->setAccepted(moved.isAccepted());
}

void AXTextBox::InnerEdit::Take(QContextMenuEvent* event, const QWidget* from) {
    QContextMenuEvent moved(event->reason(), viewport()->mapFrom(from, event->pos()), event->globalPos(),
                            event->modifiers());
    contextMenuEvent(&moved);
    event->setAccepted(moved.isAccepted());
}

void AXTextBox::InnerEdit::Take(QDropEvent* event, const QWidget* from) {
    const QPoint at = viewport()->mapFrom(from, event->position()).toPoint();
    const auto actions = event->possibleActions();
    const QMimeData* data = event->mimeData();
    // The edit box's answer is the box's: whether it takes the drag, and how.
    auto answer = [event](const QDropEvent& moved) {
        event->setDropAction(moved.dropAction());
        event->setAccepted(moved.isAccepted());
    };
    if (event->type() == QEvent::DragEnter) {
        QDragEnterEvent moved(at, actions, data, event->buttons(), event->modifiers());
        dragEnterEvent(&moved);
        answer(moved);
    } else if (event->type() == QEvent::DragMove) {
        QDragMoveEvent moved(at, actions, data, event->buttons(), event->modifiers());
        dragMoveEvent(&moved);
        answer(moved);
    } else if (event->type() == QEvent::Drop) {
        QDropEvent moved(at, actions, data, event->buttons(), event->modifiers());
        dropEvent(&moved);
        answer(moved);
    }
}

void AXTextBox::InnerEdit::Take(QKeyEvent* event) {
    if (event->type() == QEvent::KeyPress)
        keyPressEvent(event);
    else if (event->type() == QEvent::KeyRelease)
        keyReleaseEvent(event);
}

QString DocumentTextOf(const QString& text) {
    QString raw;
    raw.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            continue; // CR LF is one break, written at its LF
        if (c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator || c == kBeginningOfFrame ||
            c == kEndOfFrame)
            raw += QChar(QChar::ParagraphSeparator);
        else
            raw += text[i];
    }
    return raw;
}

QString PlainOf(const QString& raw) {
    QString plain = raw;
    for (QChar& c : plain) {
        switch (c.unicode()) {
        case kBeginningOfFrame:
        case kEndOfFrame:
        case QChar::ParagraphSeparator:
        case QChar::LineSeparator:
            c = u'\n';
            break;
        case QChar::Nbsp:
            c = u' ';
            break;
        default:
            break;
        }
    }
    return plain;
}

void SetColours(QWidget* w, long long back, long long fore) {
    QPalette p = w->palette();
    p.setColor(QPalette::Base, common::ColorFromOle(back));
    p.setColor(QPalette::Window, common::ColorFromOle(back));
    p.setColor(QPalette::Text, common::ColorFromOle(fore));
    p.setColor(QPalette::WindowText, common::ColorFromOle(fore));
    w->setPalette(p);
}

bool SameOption(const QTextOption& a, const QTextOption& b) {
    return a.alignment() == b.alignment() && a.wrapMode() == b.wrapMode() && a.flags() == b.flags() &&
           a.textDirection() == b.textDirection() && a.tabStopDistance() == b.tabStopDistance() &&
           a.tabs() == b.tabs() && a.useDesignMetrics() == b.useDesignMetrics();
}

class AXTextBox::Access : public QAccessibleWidget {
public:
    explicit Access(AXTextBox* box) : QAccessibleWidget(box, QAccessible::EditableText) {}
    // Once the edit box is there it speaks for the field, and the box is only its frame.
    QAccessible::Role role() const override { return Box()->editor_ ? QAccessible::Client : QAccessible::EditableText; }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value && !Box()->editor_)
            return Box()->Text();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        if (!Box()->editor_) {
            s.editable = !Box()->face_.readOnly;
            s.readOnly = Box()->face_.readOnly;
            s.multiLine = true;
        }
        return s;
    }

private:
    AXTextBox* Box() const { return static_cast<AXTextBox*>(widget()); }
};

QAccessibleInterface* AXTextBox::AccessOf(const QString& className, QObject* object) {
    if (className == QLatin1String(staticMetaObject.className()))
        if (auto* box = qobject_cast<AXTextBox*>(object))
            return new Access(box);
    return nullptr;
}

void AXTextBox::OfferAccess() {
    static const bool installed = [] {
        QAccessible::installFactory(&AccessOf);
        return true;
    }();
    (void)installed;
}

QPlainTextEdit* AXTextBox::axText() {
    if (!editor_)
        MakeEditor();
    return editor_;
}

const QFont& AXTextBox::InnerFont() const {
    return editor_ ? editor_->font() : face_.shown;
}

void AXTextBox::SetInnerFont(const QFont& f) {
    face_.font = f;
    face_.fontSet = true;
    if (editor_)
        editor_->setFont(f);
    ResolveFaceFont();
    update();
}

// The edit box's font is its own over the box's, as a child widget's font is resolved.
void AXTextBox::ResolveFaceFont() {
    face_.shown = face_.fontSet ? face_.font.resolve(font()) : font();
}

void AXTextBox::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange)
        ResolveFaceFont();
    QWidget::changeEvent(event);
}

void AXTextBox::SetOption(const QTextOption& option) {
    face_.option = option;
    // Every new option lays the whole document out again.
    if (editor_ && !SameOption(editor_->document()->defaultTextOption(), option))
        editor_->document()->setDefaultTextOption(option);
    update();
}

void AXTextBox::SetFrame(QFrame::Shape shape) {
    face_.frame = shape;
    if (editor_ && editor_->frameShape() != shape)
        editor_->setFrameShape(shape);
    update();
}

void AXTextBox::ShowFace(bool shown) {
    face_.hidden = !shown;
    if (editor_)
        editor_->setVisible(shown);
    update();
}

void AXTextBox::MakeEditor(std::optional<Qt::FocusReason> focus) {
    auto* edit = new InnerEdit(this);
    SetColours(edit, backColor_, foreColor_);
    if (face_.fontSet)
        edit->setFont(face_.font);
    if (face_.option && !SameOption(edit->document()->defaultTextOption(), *face_.option))
        edit->document()->setDefaultTextOption(*face_.option);
    if (face_.frame != QFrame::NoFrame)
        edit->setFrameShape(face_.frame);
    edit->setReadOnly(face_.readOnly);
    edit->setGeometry(FaceRect());
    edit->installEventFilter(this);
    editor_ = edit;
    ShowPlain(std::exchange(face_.raw, QString()));
    edit->setVisible(FaceShown());
    // The edit box takes the focus for the reason the box had it before it stands in for the box, and
    // before the surface watches it, which has heard the box take the focus already.
    if (focus)
        edit->setFocus(*focus);
    if (!Concealed())
        setFocusProxy(edit);
    emit InnerWidgetMade(edit);
    emit InnerWidgetMade(edit->viewport());
    update();
}

// The edit box may be in the middle of handling an event of its own (a key that ends the page), so it
// goes when the event loop next runs; until then it is hidden and hears nothing.
void AXTextBox::RetireEditor() {
    if (!editor_)
        return;
    InnerEdit* edit = std::exchange(editor_, nullptr);
    edit->removeEventFilter(this);
    if (QObject* watcher = parent()) {
        edit->removeEventFilter(watcher);
        edit->viewport()->removeEventFilter(watcher);
    }
    if (focusProxy() == edit)
        setFocusProxy(nullptr);
    edit->setObjectName(QString());
    edit->hide();
    edit->deleteLater();
}

// Where the edit box's page stands inside its frame: a sunken line is two pixels deep.
QRect AXTextBox::TextPage() const {
    const QRect face = FaceRect();
    return face_.frame == QFrame::Box ? face.adjusted(2, 2, -2, -2) : face;
}

// Lays the text out block by block as the edit box does, inside the document margin of `page`, the
// first line at the top, and hands each block to `take` with its top and whether it is the last;
// `take` says whether to go on.
void AXTextBox::LayBlocks(const QRect& page, const std::function<bool(QTextLayout&, qreal, bool)>& take) const {
    const QFont shown = InnerFont();
    const QTextOption option = face_.option.value_or(StartOption());
    const qreal lineWidth = page.width() > 0 ? page.width() - 2 * kDocumentMargin : qreal(INT_MAX);
    qreal top = page.top() + kDocumentMargin;
    const QStringList blocks = face_.raw.split(QChar::ParagraphSeparator);
    for (qsizetype i = 0; i < blocks.size(); ++i) {
        QTextLayout layout(blocks[i], shown, const_cast<AXTextBox*>(this));
        layout.setTextOption(option);
        layout.beginLayout();
        qreal height = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLeadingIncluded(true);
            line.setLineWidth(lineWidth);
            line.setPosition(QPointF(kDocumentMargin, height));
            height += line.height();
            if (line.leading() < 0)
                height += std::ceil(line.leading());
        }
        layout.endLayout();
        if (!take(layout, top, i + 1 == blocks.size()))
            return;
        top += height;
    }
}

// Whether the edit box would scroll the text: its blocks, each as many whole pixels high as it reaches
// and the last with the margin below it, stand higher than the page less the margin and a pixel.
bool AXTextBox::FaceOverflows() const {
    const QRect page = TextPage();
    int height = 0;
    LayBlocks(page, [&](QTextLayout& layout, qreal, bool last) {
        height += static_cast<int>(layout.boundingRect().bottom() + (last ? kDocumentMargin : 0));
        return true;
    });
    return height > page.height() - kDocumentMargin - 1;
}

// The face is drawn as the edit box draws itself: its background, its frame, and the text.
void AXTextBox::paintEvent(QPaintEvent*) {
    if (editor_ || !FaceShown() || Concealed())
        return;
    QPainter painter(this);
    if (face_.frame == QFrame::Box)
        DrawSunkenFrame(painter, FaceRect(), palette());
    const QRect page = TextPage();
    painter.fillRect(page, common::ColorFromOle(backColor_));
    if (face_.raw.isEmpty())
        return;
    painter.setClipRect(page);
    painter.setPen(common::ColorFromOle(foreColor_));
    LayBlocks(page, [&](QTextLayout& layout, qreal top, bool) {
        layout.draw(&painter, QPointF(page.left(), top));
        return top + layout.boundingRect().height() <= page.bottom();
    });
}

// Text dragged over the box goes to the edit box, made for it, as a drag over an edit box would.
void AXTextBox::dragEnterEvent(QDragEnterEvent* event) {
    if (!editor_ && FaceShown() && !Concealed())
        MakeEditor();
    PassDrop(event);
}

void AXTextBox::dragMoveEvent(QDragMoveEvent* event) {
    PassDrop(event);
}

void AXTextBox::dragLeaveEvent(QDragLeaveEvent* event) {
    if (editor_ && editor_->isVisible()) {
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(editor_->viewport(), &leave);
    }
    event->accept();
}

void AXTextBox::dropEvent(QDropEvent* event) {
    PassDrop(event);
}

void AXTextBox::PassDrop(QDropEvent* event) {
    if (editor_ && editor_->isVisible())
        editor_->Take(event, this);
    else
        event->ignore();
}

// The edit box's menu, for a right press (which made the edit box) or the menu key.
void AXTextBox::contextMenuEvent(QContextMenuEvent* event) {
    if (!editor_ && FaceShown() && !Concealed())
        MakeEditor();
    if (editor_ && editor_->isVisible())
        editor_->Take(event, this);
    else
        event->ignore();
}

// The edit box scrolls a text longer than its page, and zooms a read-only one with Ctrl held; any
// other turn of the wheel goes on to the page.
void AXTextBox::wheelEvent(QWheelEvent* event) {
    if (!editor_ && FaceShown() && !Concealed() &&
        ((face_.readOnly && (event->modifiers() & Qt::ControlModifier)) || FaceOverflows()))
        MakeEditor();
    if (editor_ && editor_->isVisible())
        editor_->Take(event, this);
    else
        event->ignore();
}

void AXTextBox::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    if (Concealed())
        return;
    if (editor_)
        editor_->setFocus(event->reason());
    else
        MakeEditor(event->reason());
}

void AXTextBox::mousePressEvent(QMouseEvent* event) {
    PassMouse(event);
}

void AXTextBox::mouseMoveEvent(QMouseEvent* event) {
    PassMouse(event);
}

void AXTextBox::mouseReleaseEvent(QMouseEvent* event) {
    PassMouse(event);
}

void AXTextBox::mouseDoubleClickEvent(QMouseEvent* event) {
    PassMouse(event);
}

void AXTextBox::keyPressEvent(QKeyEvent* event) {
    PassKey(event);
}

void AXTextBox::keyReleaseEvent(QKeyEvent* event) {
    PassKey(event);
}

// The surface has heard the key on the box; the box's own field rules and the edit box take it as
// they take a key that reaches the edit box.
void AXTextBox::PassKey(QKeyEvent* event) {
    if (Concealed() || !FaceShown()) {
        event->ignore();
        return;
    }
    if (!editor_)
        MakeEditor();
    if (!eventFilter(editor_, event))
        editor_->Take(event);
}

// A press on the face gave the box the focus, which made the edit box: the press and the rest of its
// gesture, which stay with the box, go on to the edit box as its own.
void AXTextBox::PassMouse(QMouseEvent* event) {
    if (editor_ && editor_->isVisible())
        editor_->Take(event, this);
    else if (FaceShown() && !Concealed())
        event->accept();
    else
        event->ignore();
}

} // namespace reader
