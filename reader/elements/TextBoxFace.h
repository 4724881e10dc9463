#pragma once
// What a text box's own face and its edit box share: the edit box, the text as the edit box's document
// holds it, and the box's colours and text options.
#include "reader/elements/AXTextBox.h"

#include <QContextMenuEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QPlainTextEdit>
#include <QTextOption>

namespace reader {

class AXTextBox::InnerEdit : public QPlainTextEdit {
public:
    explicit InnerEdit(QWidget* parent);
    // A mouse event the box took, as if it had reached the edit box's page, where the box shows it.
    void Take(QMouseEvent* event, const QWidget* from);
    void Take(QWheelEvent* event, const QWidget* from);
    void Take(QContextMenuEvent* event, const QWidget* from);
    void Take(QDropEvent* event, const QWidget* from); // the drag's enter, moves and drop
    // A key the box took, as if it had reached the edit box.
    void Take(QKeyEvent* event);
    // The text `vertical` pixels inside the page's top and foot and `across` inside its sides.
    void SetMargins(int vertical, int across);

protected:
    // A locked document takes no text by a drop or from the menu, and says why; its menu offers only
    // what changes nothing.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // True, and the person told why, when the box's document is locked.
    bool RefusedAsLocked();
};

// The text as an edit box's document holds it once typed in: every line break (CR LF, CR, LF and the
// frame marks) a paragraph mark.
QString DocumentTextOf(const QString& text);
// The plain text of such a document text: every break a "\n", a no-break space a space.
QString PlainOf(const QString& raw);

void SetColours(QWidget* w, long long back, long long fore);
bool SameOption(const QTextOption& a, const QTextOption& b);

} // namespace reader
