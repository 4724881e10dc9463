#pragma once
// Where a window opens: within the part of its screen that windows may use, and in front.
#include <QRect>

class QDialog;
class QWidget;

namespace common {

// `wanted` moved into `available`; a window larger than the area keeps its size and starts at the area's
// top-left corner, so that its title and its first controls can be reached.
QRect WithinArea(const QRect& wanted, const QRect& available);

// Shows a main window within its screen's available area (centred there when nothing placed it before),
// maximised when asked, raised above the other windows and given the focus.
void ShowInFront(QWidget& window, bool maximised = false);

// Moves a shown window so that its middle lies over the middle of `over`, within the screen's available
// area: a question asked for a window opens on it, not where the toolkit guessed before its size was known.
void CentreOver(QWidget& window, const QWidget& over);

// Shows a dialog in front of `owner` with the focus, over the middle of the owner's window unless the
// dialog was given a place, waits for it, and gives the focus back to the owner; the dialog's result.
int ExecInFront(QDialog& dialog, QWidget* owner);

// ExecInFront for a dialog that opens again and again (a wizard): the first time it is centred over its
// owner, afterwards it opens where it stood when it last closed, found by its object name. It is placed
// by its inside, so that the place does not depend on whether the desktop's frame of a window is known
// yet at that moment.
int ExecWhereLastOpened(QDialog& dialog, QWidget* owner);

} // namespace common
