#pragma once
// The fill-in handlers of the page surface: the keys of the whole program (through the keyboard
// listener), presses on the page background, the Alt accelerators, tabbing from field to field and the
// events of every field control. The main window makes one when a document's surface loads and ends
// it when the surface unloads: making it enables the document tools, ending it disables them again.
#include "reader/fillin/FillInShell.h"
#include "reader/fillin/KeyboardEvents.h"

#include "reader/elements/frmDesign.h"

#include <QObject>
#include <memory>

namespace reader {

class ActiveControl;
class ActivePage;

class SurfaceEvents : public QObject, public SurfaceHandlers {
    Q_OBJECT
public:
    SurfaceEvents(frmDesign& surface, FillInShell& shell);
    ~SurfaceEvents() override;

    // Keys from the keyboard listener; a handler that sets keyCode to 0 swallows the key.
    void Keyboard_KeyDown(int& keyCode, int& shift);
    void Keyboard_KeyUp(int& keyCode, int& shift);
    // The surface's own keys (Delete of a free line, the Alt accelerators, Page Up and Page Down).
    // Form_KeyDown sets `swallow` to 0 for a key that must not reach its field.
    void Form_KeyDown(int keyCode, int shift, int& swallow);
    void Form_KeyUp(int keyCode, int shift);
    // Presses on the page background, in page pixels.
    void Form_MouseDown(int button, int shift, float x, float y);
    void Form_MouseUp();
    // 37 or 39: the focus moves to the next control in tab order, which becomes the current element.
    void TabEvent(int keyCode);
    // The voice-signature field's button: the field becomes current and the recorder opens.
    void sgn_Click(int index);
    // A picture: it becomes current, and an unsigned signature area opens the pen signature.
    void pic_Click(int index);

    bool AltKeyDown = false;
    bool ListMenuPressed = false;
    bool OptionRunFlag = false; // a push button's command list is running

    // The field controls' events, reported by frmDesign::Wire.
    void GotFocus(ControlKind kind, int index) override;
    void MouseDown(ControlKind kind, int index, int button, int shift, int x, int y) override;
    void MouseUp(ControlKind kind, int index) override;
    void KeyDown(ControlKind kind, int index, int keyCode, int shift) override;
    bool KeyPress(ControlKind kind, int index, int keyAscii) override;
    void Click(ControlKind kind, int index) override;
    void Validate(ControlKind kind, int index) override;
    void ListMenuDown() override;
    void ListMenuUp(int row) override;
    void BackgroundDown(int button, int shift, int x, int y) override;
    void BackgroundUp() override;

private:
    ActivePage* Page();
    ActiveControl* Current();
    void Log(const std::string& line);
    bool OnSurface(const QWidget* widget) const;
    // The widget is in the window that shows the page (none: a key called in directly, as the keypad's).
    bool InPageWindow(const QWidget* widget) const;
    bool PageFits();
    // The element test of the kind with the control's index; a grid also with the press point.
    void MakeCurrent(std::optional<common::page::Kind> kind, int index, float x = 0, float y = 0);
    void SetShift(int shift);
    void MarkDirty();

    frmDesign& surface_;
    FillInShell& shell_;
    std::unique_ptr<KeyboardEvents> Keyboard;
    bool surfaceGone_ = false;
    bool scrolled_ = false; // the last Page Up or Page Down scrolled a page taller than the window
};

} // namespace reader
