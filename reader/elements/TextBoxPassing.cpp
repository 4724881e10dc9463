// What reaches a text box before its edit box is there goes on to the edit box, made for it, as if it
// had reached the edit box: the focus, the mouse, keys, the wheel, the menu and drags.
#include "reader/elements/TextBoxFace.h"
#include "reader/elements/Session.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QMimeData>
#include <algorithm>

namespace reader {

AXTextBox::InnerEdit::InnerEdit(QWidget* parent) : QPlainTextEdit(parent) {
    setObjectName("axText");
    setFrameShape(QFrame::NoFrame);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

// The document's margin runs round all four sides; the viewport's own margins make up the rest across.
void AXTextBox::InnerEdit::SetMargins(int vertical, int across) {
    if (document()->documentMargin() != vertical)
        document()->setDocumentMargin(vertical);
    const int side = std::max(0, across - vertical);
    if (viewportMargins() != QMargins(side, 0, side, 0))
        setViewportMargins(side, 0, side, 0);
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

bool AXTextBox::InnerEdit::RefusedAsLocked() {
    auto* box = qobject_cast<AXTextBox*>(parentWidget());
    return box && box->session_.RefusedAsLocked(box);
}

void AXTextBox::InnerEdit::dragEnterEvent(QDragEnterEvent* event) {
    if (RefusedAsLocked())
        event->ignore();
    else
        QPlainTextEdit::dragEnterEvent(event);
}

void AXTextBox::InnerEdit::insertFromMimeData(const QMimeData* source) {
    if (!RefusedAsLocked())
        QPlainTextEdit::insertFromMimeData(source);
}

void AXTextBox::InnerEdit::contextMenuEvent(QContextMenuEvent* event) {
    auto* box = qobject_cast<AXTextBox*>(parentWidget());
    if (!box || !box->session_.IsLocked || isReadOnly()) {
        QPlainTextEdit::contextMenuEvent(event);
        return;
    }
    setReadOnly(true);
    QPlainTextEdit::contextMenuEvent(event);
    setReadOnly(false);
}

void AXTextBox::InnerEdit::Take(QKeyEvent* event) {
    if (event->type() == QEvent::KeyPress)
        keyPressEvent(event);
    else if (event->type() == QEvent::KeyRelease)
        keyReleaseEvent(event);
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
