#pragma once
// The keyboard listener of the reader: every key of the program, wherever the focus is and before the
// key reaches its widget, goes as KeyDown or KeyUp to every live listener in the order they were
// made. A listener swallows a key by setting its key code to 0. One application event filter serves
// all listeners; it is installed with the first and removed with the last.
#include <QObject>
#include <functional>

class QWidget;

namespace reader {

// The virtual-key code of a Qt key (Tab 9, Page Up 33, A 65 ...); 0 for a key without one.
int VirtualKey(int qtKey);
// Shift 1, Ctrl 2, Alt 4.
int ShiftMask(Qt::KeyboardModifiers modifiers);

class KeyboardEvents {
public:
    KeyboardEvents();
    ~KeyboardEvents();
    KeyboardEvents(const KeyboardEvents&) = delete;
    KeyboardEvents& operator=(const KeyboardEvents&) = delete;

    std::function<void(int& keyCode, int& shift)> KeyDown;
    std::function<void(int& keyCode, int& shift)> KeyUp;
    // True: the key with its modifiers is this listener's, so no shortcut or mnemonic of a button may
    // take it before it arrives as a key.
    std::function<bool(int keyCode, int shift)> ClaimsShortcut;

    void FireKeyDown(int& keyCode, int& shift);
    void FireKeyUp(int& keyCode, int& shift);
};

namespace modTabbing {

void HookKeyboard();
void UnhookKeyboard();
bool Hooked();
void RaiseKeyDown(int& keyCode, int& shift);
void RaiseKeyUp(int& keyCode, int& shift);
// The modifiers held now, as ShiftMask gives them.
int GetShiftState();
// The widget the key being delivered is meant for; none outside a delivery.
QWidget* KeyTarget();
// True when the whole page fits in the main window: Page Up and Page Down then pass untouched.
void SetPageFits(std::function<bool()> fits);
void SetTabbingForm(QObject* form);
void SetTabbingIndex(int index);
QObject* TabbingForm();
int TabbingIndex();

} // namespace modTabbing

} // namespace reader
