/*
 * Turns keys, presses and field events on the page into changes of the current element, focus
 * moves and shell commands. Keys come through the KeyboardEvents hooks, which check the target
 * widget before calling the Keyboard_ and Form_ handlers; field events come from the surface
 * through SurfaceHandlers, with a traits table choosing the reaction for a kind. Most paths meet
 * in MakeCurrent, which runs the element test on the open page. The flags AltKeyDown and
 * ListMenuPressed carry state from one event to a later one, so the order of down and up events
 * matters. The constructor registers callbacks that capture this object, and the destructor
 * withdraws them.
 */
#include "reader/fillin/SurfaceEvents.h"

#include "reader/document/ActiveControl.h"
#include "reader/document/ActiveDocument.h"
#include "reader/document/ActivePage.h"
#include "reader/document/PageContext.h"
#include "reader/document/SelectedObjects.h"

#include "reader/elements/KindTraits.h"
#include "reader/elements/frmAudioMessage.h"
#include "reader/elements/frmSignWithPen.h"
#include "reader/grid/AXGridBox.h"

#include "common/dialogs/Dialogs.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <array>
#include <utility>

namespace reader {

using common::page::Kind;

namespace {

// These are Windows virtual-key codes, in which a letter key has the code of its capital; that is
// why the accelerator table can be written with 'N' or 'S'.
constexpr int kTab = 9, kPageUp = 33, kPageDown = 34, kLeft = 37, kRight = 39, kAlt = 18;
// 1440 twips to the inch at 96 pixels to the inch make 15.
constexpr int kTwipsPerPixel = 15;
// The main window's frame, menus and tool strips: a page shorter than the window less this fits.
constexpr int kWindowChromeTwips = 770;

// One Alt letter: Form_KeyUp runs the command, if there is one, and then moves the focus to the
// control named in focusTo.
struct Accelerator {
    int keyCode;
    std::optional<FillInShell::Command> command; // none: only the focus moves
    const char* focusTo;
};

// Close is Alt+E and Next is Alt+Y, whatever letters the buttons' captions underline.
constexpr std::array<Accelerator, 12> kAccelerators{{
    {'N', FillInShell::Command::Open, "cmdFile_Open"},
    {'S', FillInShell::Command::Save, "cmdFile_Save"},
    {'A', FillInShell::Command::SaveAs, "cmdFile_SaveAs"},
    {'P', FillInShell::Command::Print, "cmdFile_Print"},
    {'M', FillInShell::Command::Email, "cmdFile_Email"},
    {'E', FillInShell::Command::Close, "bttnClose"},
    {'G', FillInShell::Command::GetForm, "bttnGetForm"},
    {'I', FillInShell::Command::First, "cmdFirst"},
    {'R', FillInShell::Command::Previous, "cmdPrevious"},
    {'Y', FillInShell::Command::Next, "cmdNext"},
    {'L', FillInShell::Command::Last, "cmdLast"},
    {'T', std::nullopt, "cmbPage"},
}};

// Null means that the key is no accelerator, and callers use it as that test. The pointer leads
// into the constant table, so nobody frees it.
const Accelerator* AcceleratorFor(int keyCode) {
    for (const Accelerator& a : kAccelerators)
        if (a.keyCode == keyCode)
            return &a;
    return nullptr;
}

// The kinds whose controls take part in tabbing.
bool IsTabKind(std::optional<Kind> kind) {
    return kind && Facts(*kind).inTabList;
}

} // namespace

// Needs a surface and a shell that are ready for use, as it calls both at once. The hooks look up
// the page when a key arrives, so a surface may load before its document has a page.
SurfaceEvents::SurfaceEvents(frmDesign& surface, FillInShell& shell) : surface_(surface), shell_(shell) {
    Log("frmDesign_load begins");
    shell_.setBar(-1);
    Keyboard = std::make_unique<KeyboardEvents>();
    // Keys meant for another window (a dialog over the page) are that window's: Tab moves its focus.
    Keyboard->KeyDown = [this](int& keyCode, int& shift) {
        if (!InPageWindow(modTabbing::KeyTarget()))
            return;
        // Only a key that comes up again may count as scrolled; the keypad's page keys have no release.
        if (keyCode == kPageUp || keyCode == kPageDown)
            scrolled_ = true;
        Keyboard_KeyDown(keyCode, shift);
    };
    Keyboard->KeyUp = [this](int& keyCode, int& shift) {
        if (InPageWindow(modTabbing::KeyTarget()))
            Keyboard_KeyUp(keyCode, shift);
    };
    // The surface sees the keys of its own controls before they do.
    Keyboard->KeyArrives = [this](int& keyCode, int shift, bool down) {
        // The test is stricter than InPageWindow: a key whose target is elsewhere in the main
        // window, such as a tool strip, does not get the surface's accelerators.
        if (!OnSurface(modTabbing::KeyTarget()))
            return;
        // keyCode is passed twice, once by value and once as the swallow reference, so when
        // Form_KeyDown sets swallow to 0 it clears the listener's own key code.
        if (down)
            Form_KeyDown(keyCode, shift, keyCode);
        else
            Form_KeyUp(keyCode, shift);
    };
    // Bit value 4 of shift is the Alt key. The claim covers the letters of the accelerator table
    // while the key's target is on the surface, the same keys that Form_KeyDown keeps from the
    // field.
    Keyboard->ClaimsShortcut = [this](int keyCode, int shift) {
        return (shift & 4) && AcceleratorFor(keyCode) && OnSurface(modTabbing::KeyTarget());
    };
    // modTabbing keeps this callback outside the object, so it has to be replaced with an empty
    // one before the object ends; the destructor and the destroyed handler both do so.
    modTabbing::SetPageFits([this] { return PageFits(); });
    modTabbing::SetTabbingForm(&surface_);
    surface_.SetHandlers(this);
    // A surface that ends first takes its keys with it.
    connect(&surface_, &QObject::destroyed, this, [this] {
        surfaceGone_ = true;
        Keyboard.reset();
        modTabbing::SetPageFits({});
    });
    shell_.EnableDocumentTools(true);
    shell_.ShowDocumentButtons(true);
    Log("frmDesign_load ends");
}

// Undoes the constructor's registrations. The surface may already have been destroyed, and
// surfaceGone_ then keeps SetHandlers from being called on it.
SurfaceEvents::~SurfaceEvents() {
    Log("frmdesign_unload begins");
    shell_.setPageLabel(QString());
    if (!surfaceGone_)
        surface_.SetHandlers(nullptr);
    modTabbing::SetPageFits({});
    Keyboard.reset();
    modTabbing::SetTabbingForm(nullptr);
    shell_.EnableDocumentTools(false);
    Log("frmdesign_unload ends");
}

// Lines go to the document's log while a document is open, and to the session's log otherwise.
void SurfaceEvents::Log(const std::string& line) {
    if (ActiveDocument* d = shell_.Document())
        d->WriteSysLog(line);
    else
        surface_.session().Log(line);
}

// Asks the shell afresh on each call instead of keeping a pointer, since the page can change
// between events. Callers must handle null, which stands for no document as well as a document
// without a page.
ActivePage* SurfaceEvents::Page() {
    ActiveDocument* d = shell_.Document();
    return d && d->HasPage() ? &d->Page() : nullptr;
}

ActiveControl* SurfaceEvents::Current() {
    ActiveDocument* d = shell_.Document();
    return d ? &d->Context().Active() : nullptr;
}

// No widget counts as inside the page window here but as outside in OnSurface. A key without a
// target can therefore still tab or scroll, but does not reach the Form_ handlers through the
// listener.
bool SurfaceEvents::InPageWindow(const QWidget* widget) const {
    return !widget || widget->window() == surface_.window();
}

bool SurfaceEvents::OnSurface(const QWidget* widget) const {
    return widget && (widget == &surface_ || surface_.isAncestorOf(widget));
}

bool SurfaceEvents::PageFits() {
    // The main window's height decides: a page shorter than it less its frame and strips fits.
    QWidget* window = shell_.mainWindow();
    if (!window)
        return true;
    // The comparison is in twips. A window 800 pixels high gives 12000 - 770 = 11230, so a surface
    // of 748 pixels (11220) fits and one of 749 (11235) does not.
    return window->height() * kTwipsPerPixel - kWindowChromeTwips > surface_.height() * kTwipsPerPixel;
}

// Does nothing without a page, a document or a kind, so callers can pass on what KindOfControl
// gave them without checking it.
void SurfaceEvents::MakeCurrent(std::optional<Kind> kind, int index, float x, float y) {
    ActivePage* page = Page();
    ActiveControl* current = Current();
    if (page && current && kind)
        current->ElementTest(*page, *kind, index, x, y);
}

void SurfaceEvents::SetShift(int shift) {
    if (ActivePage* page = Page())
        page->SetShift(shift);
}

void SurfaceEvents::MarkDirty() {
    if (ActivePage* page = Page())
        page->SetIsDirty(true);
}

// Setting keyCode to 0 here is what swallows the Tab; the page keys keep their code and go on to
// their target. Any modifier, not just Shift, makes the Tab count as Left.
void SurfaceEvents::Keyboard_KeyDown(int& keyCode, int& shift) {
    switch (keyCode) {
    case kTab:
        keyCode = 0; // the field never sees the Tab
        TabEvent(shift != 0 ? kLeft : kRight);
        break;
    case kPageUp:
        shell_.ScrollPage(-1);
        break;
    case kPageDown:
        shell_.ScrollPage(1);
        break;
    default:
        break;
    }
}

// Runs once the Tab is released and makes the control that now has the focus the current element.
void SurfaceEvents::Keyboard_KeyUp(int& keyCode, int& /*shift*/) {
    if (keyCode != kTab || !surface_.isVisible())
        return;
    // The focus may sit in an inner widget, such as a cell editor, so the walk goes up to the
    // direct child of the surface, which carries the Index property. If the focus is outside the
    // surface, or on the surface itself, the walk ends at null and nothing changes.
    QWidget* control = QApplication::focusWidget();
    while (control && control->parentWidget() != &surface_)
        control = control->parentWidget();
    if (!control)
        return;
    const int index = control->property("Index").toInt();
    const std::optional<Kind> kind = KindOfControl(control);
    // A control without an Index property reads as 0 and is passed over; field indexes start at 1.
    if (index <= 0 || !IsTabKind(kind))
        return;
    MakeCurrent(kind, index);
    modTabbing::SetTabbingIndex(0);
}

// Remembers that Alt went down, because the command runs on the letter's release and Form_KeyUp
// decides by this flag.
void SurfaceEvents::Form_KeyDown(int keyCode, int shift, int& swallow) {
    if (keyCode == kAlt)
        AltKeyDown = true;
    else if (AltKeyDown && (shift & 4) && AcceleratorFor(keyCode))
        swallow = 0; // the letter runs on its release; the field must not type it
}

// With Alt down, S pressed and S released, the release finds the flag set, runs Save and moves the
// focus to cmdFile_Save. If Alt comes up first, its own release clears the flag and the later
// release of S runs nothing.
void SurfaceEvents::Form_KeyUp(int keyCode, int /*shift*/) {
    if (AltKeyDown) {
        if (const Accelerator* a = AcceleratorFor(keyCode)) {
            if (a->command)
                shell_.RunCommand(*a->command);
            shell_.FocusControl(a->focusTo);
        }
    } else if ((keyCode == kPageUp || keyCode == kPageDown) && !std::exchange(scrolled_, false)) {
        // A page taller than the window scrolled on the key-down; only a page that fits turns.
        shell_.PageNavigate(keyCode == kPageUp ? "previous" : "next");
    }
    AltKeyDown = false;
}

// Decides what a press on bare page means. The shift state is stored first, and a press without
// modifiers clears the active element before any hit test.
void SurfaceEvents::Form_MouseDown(int /*button*/, int shift, float x, float y) {
    ActivePage* page = Page();
    ActiveDocument* d = shell_.Document();
    if (!page || !d)
        return;
    page->SetShift(shift);
    if (shift == 0)
        d->Context().ClearActive();
    // With the tools off or an insert mode set, the press only records that the button is down; no
    // element is tested or chosen.
    if (!shell_.GetToolsEnabled() || shell_.GetInsertMode() != 0) {
        shell_.SetMouseIsDown(true);
        return;
    }
    ActiveControl& current = d->Context().Active();
    // The tests run in this order and stop at the first hit, so a free line wins over an art shape
    // or straight line at the same point. A hit leaves the selection alone.
    if (current.FreeLineTest(*page, x, y) || current.ArtShapeTest(*page, x, y) ||
        current.StraightLineTest(*page, x, y))
        return;
    d->Context().DiscardSelection();
    ActiveControl& form = d->Context().Active();
    // Nothing was hit, so the page itself becomes the current element: the surface as its widget,
    // no kind, and index 0, which pic_Click's range check, for one, turns away.
    form.ControlObject = SurfaceControl{std::nullopt, 0, &surface_, nullptr, nullptr, {}, true};
    form.CollectionIndex = 0;
    form.ControlName = "Form";
    form.ControlType = "Form";
    form.NamedKind = std::nullopt;
    form.FirstIndex = 0;
    form.LastIndex = 0;
}

// Ends the press and also any insert mode, so an insert lasts for one press and the arrow cursor
// comes back.
void SurfaceEvents::Form_MouseUp() {
    shell_.SetMouseIsDown(false);
    shell_.SetInsertMode(0);
    surface_.setCursor(Qt::ArrowCursor);
}

// Keys other than Left and Right are ignored, so KeyDown can pass every key of an ArrowsTab
// control to it.
void SurfaceEvents::TabEvent(int keyCode) {
    if (keyCode != kLeft && keyCode != kRight)
        return;
    ActivePage* page = Page();
    if (!page)
        return;
    // Inside a grid, Tab walks its cells; only the last cell's Tab leaves the grid.
    for (QWidget* w = QApplication::focusWidget(); w && w != &surface_; w = w->parentWidget())
        if (auto* grid = qobject_cast<AXGridBox*>(w)) {
            if (grid->parentWidget() == &surface_ && grid->TabToNextCell())
                return;
            break;
        }
    // A hidden or disabled control cannot take the focus: the move passes over it to the one after it,
    // so that one such field does not stop tabbing for good.
    QWidget* first = nullptr;
    // Meeting the first candidate again means that the whole round held nothing focusable, and the
    // loop ends.
    for (QWidget* next = page->ControlByTab(); next && next != first; next = page->ControlByTab()) {
        if (!first)
            first = next;
        const bool focusable = next->isVisible() && next->isEnabled();
        if (focusable)
            next->setFocus(Qt::TabFocusReason);
        // A passed-over control is made current too, because the next ControlByTab call has to go
        // on from it. If that call names the same control again there is no progress, and the move
        // stops.
        MakeCurrent(KindOfControl(next), next->property("Index").toInt());
        if (focusable || page->ControlByTab() == next)
            return;
    }
}

void SurfaceEvents::sgn_Click(int index) {
    MakeCurrent(Kind::AudioSignBox, index);
    ActiveControl* current = Current();
    // The widget is read back from the current element, so if the element test did not settle on a
    // voice-signature field, the cast gives null and no recorder opens.
    auto* field = current ? qobject_cast<AudioSign*>(current->ControlObject.Widget.data()) : nullptr;
    if (!field)
        return;
    // The callbacks capture this object; that holds because exec does not return until the
    // recorder is closed.
    RecorderHost host;
    host.markPageDirty = [this] { MarkDirty(); };
    host.substituteVariables = [this](const std::string& text) { return shell_.substituteVariables(text, false); };
    host.showHelp = [this] { shell_.showHelp("frmAudioMessage"); };
    frmAudioMessage recorder(*field, std::move(host), shell_.mainWindow());
    recorder.exec();
}

void SurfaceEvents::pic_Click(int index) {
    MakeCurrent(Kind::Bitmap, index);
    ActivePage* page = Page();
    ActiveControl* current = Current();
    if (!page || !current)
        return;
    Bitmaps& pictures = page->PageControls().Bitmaps();
    // Collection indexes run from 1 to Count: with three pictures 1 to 3 pass, while 0, the index
    // the page itself has, is refused before Item is called.
    if (current->CollectionIndex < 1 || current->CollectionIndex > pictures.Count())
        return;
    Bitmap& element = *pictures.Item(current->CollectionIndex);
    auto* target = qobject_cast<ImageControl*>(current->ControlObject.Widget.data());
    // A signed area says "SIGNED", which no longer holds "signa": a pen signature cannot be replaced.
    if (!target || !QString::fromStdString(element.values.ImageFile).toLower().contains("signa"))
        return;
    PenHost host;
    host.markPageDirty = [this] { MarkDirty(); };
    host.showHelp = [this] { shell_.showHelp("frmSignWithPen"); };
    frmSignWithPen pen(*target, element, std::move(host), shell_.mainWindow());
    pen.exec();
}

// Focus alone makes an element current only where the traits of its kind allow it. The two flags
// hold this back while a list entry is being chosen or a button's commands run, when the focus
// moves without the user choosing a field.
void SurfaceEvents::GotFocus(ControlKind kind, int index) {
    if (!kind)
        return;
    // The keypad's staging box follows the text box that has the keys.
    if (kind == Kind::TextBox)
        if (Session& s = surface_.session(); s.txtStaging && surface_.txt.IsLoaded(index)) {
            AXTextBox* box = surface_.txt[index];
            // The text goes in before the cursor position, which is a position within that text.
            s.txtStaging->setText(box->Text());
            s.txtStaging->setCursorPosition(box->axText()->textCursor().position());
        }
    bool makesCurrent = false;
    switch (Traits(*kind).onFocus) {
    case OnFocus::Never:
        break; // these become current on a press
    case OnFocus::UnlessListOrCommandRun:
        makesCurrent = !ListMenuPressed && !OptionRunFlag;
        break;
    case OnFocus::UnlessList:
        makesCurrent = !ListMenuPressed;
        break;
    case OnFocus::WithKeypad:
        makesCurrent = shell_.KeypadOn();
        break;
    }
    if (makesCurrent)
        MakeCurrent(kind, index);
}

// A control without a kind takes the shift branch, but MakeCurrent then ignores it, so only the
// shift state is stored. Shift is set before MakeCurrent because the element test is given the
// page that holds it.
void SurfaceEvents::MouseDown(ControlKind kind, int index, int /*button*/, int shift, int x, int y) {
    switch (kind ? Traits(*kind).onPress : OnPress::TakesShiftAndMakesCurrent) {
    case OnPress::Nothing:
        return; // the element acts on its click
    case OnPress::TakesShiftAndMakesCurrent:
        SetShift(shift);
        break;
    case OnPress::MakesCurrent:
        break;
    }
    MakeCurrent(kind, index, static_cast<float>(x), static_cast<float>(y));
}

void SurfaceEvents::MouseUp(ControlKind kind, int /*index*/) {
    if (kind == Kind::DropDownBox)
        MarkDirty();
}

// VirtualKey converts the code to the numbering of the constants above, which TabEvent compares
// with; a raw Qt arrow code would match neither 37 nor 39.
void SurfaceEvents::KeyDown(ControlKind kind, int /*index*/, int keyCode, int shift) {
    const int code = VirtualKey(keyCode);
    switch (kind ? Traits(*kind).onKey : OnKey::Nothing) {
    case OnKey::Nothing:
        break;
    case OnKey::TakesShift:
        SetShift(shift); // the arrow keys and every other key stay with the control
        break;
    case OnKey::ArrowsTab:
        TabEvent(code);
        break;
    }
}

// The answer says whether the character may go on to the control; false means it was refused or
// has been dealt with here.
bool SurfaceEvents::KeyPress(ControlKind kind, int index, int keyAscii) {
    if (kind == Kind::DropDownBox) {
        MarkDirty();
        ActiveDocument* d = shell_.Document();
        // No open document counts as not locked.
        const bool locked = d && d->IsLocked() != 0;
        if (!locked && surface_.cbo.IsLoaded(index) && surface_.cbo[index]->Style() == 1) {
            // A box that only picks takes the letter as a pick of the next entry it starts.
            if (QChar(keyAscii).isLetterOrNumber())
                surface_.cbo[index]->PickByLetter(QChar(keyAscii));
            return false;
        }
        return !locked;
    }
    if (kind == Kind::RichTextBox && (keyAscii == '|' || keyAscii == '^')) {
        common::MsgBox(QStringLiteral("The character, ''%1'',  is reserved. Please substitute it with another one.")
                           .arg(QChar(keyAscii)),
                       common::MsgButtons::OK, common::MsgIcon::Information, "Reserved Character.");
        return false;
    }
    return true;
}

void SurfaceEvents::Click(ControlKind kind, int index) {
    if (kind == Kind::AudioSignBox)
        sgn_Click(index);
    else if (kind == Kind::Bitmap)
        pic_Click(index);
}

// Looks at the finished text, since pasted characters do not pass through KeyPress. It warns and
// changes nothing; a text with both characters gets just the message about the bar.
void SurfaceEvents::Validate(ControlKind kind, int index) {
    if (kind != Kind::RichTextBox || !surface_.rtb.IsLoaded(index))
        return;
    const QString text = surface_.rtb[index]->PlainText();
    if (text.contains('|'))
        common::MsgBox("This rich text box contains the reserved character, ''|''. Please use another "
                       "character, or your data may not be processed correctly.");
    else if (text.contains('^'))
        common::MsgBox("This rich text box  contains the reserved character, ''^''. Please use another "
                       "character, or your data may not be processed correctly.");
}

void SurfaceEvents::ListMenuDown() {
    ListMenuPressed = true;
}

// The menu's Tag property holds the index of the drop-down box it was opened for. An empty list is
// hidden and the press ends without a choice.
void SurfaceEvents::ListMenuUp(int row) {
    bool ok = false;
    const int index = surface_.LstMenu->property("Tag").toString().toInt(&ok);
    if (surface_.LstMenu->count() == 0) {
        surface_.LstMenu->hide();
        ListMenuPressed = false;
        return;
    }
    if (row < 0 || !ok || !surface_.cbo.IsLoaded(index))
        return; // no entry chosen: the press is still open
    surface_.ChooseFromList(row);
    QApplication::processEvents();
    MakeCurrent(Kind::DropDownBox, index);
    surface_.cbo[index]->setFocus();
    // Cleared last on purpose: setFocus above can report GotFocus, which must still find the press
    // open so that it does not choose the current element itself.
    ListMenuPressed = false;
}

void SurfaceEvents::BackgroundDown(int button, int shift, int x, int y) {
    Form_MouseDown(button, shift, static_cast<float>(x), static_cast<float>(y));
}

void SurfaceEvents::BackgroundUp() {
    Form_MouseUp();
}

} // namespace reader
