#include "reader/fillin/KeyboardEvents.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

namespace reader {

namespace {

// Qt keys whose virtual-key code is not their own value. Letters and digits keep their codes; the
// shifted punctuation of a key has that key's code, as the keyboard reports the key, not the character.
const std::unordered_map<int, int>& KeyTable() {
    static const std::unordered_map<int, int> table = {
        {Qt::Key_Backspace, 8}, {Qt::Key_Tab, 9},       {Qt::Key_Backtab, 9},    {Qt::Key_Clear, 12},
        {Qt::Key_Return, 13},   {Qt::Key_Enter, 13},    {Qt::Key_Shift, 16},     {Qt::Key_Control, 17},
        {Qt::Key_Alt, 18},      {Qt::Key_AltGr, 18},    {Qt::Key_Pause, 19},     {Qt::Key_CapsLock, 20},
        {Qt::Key_Escape, 27},   {Qt::Key_Space, 32},    {Qt::Key_PageUp, 33},    {Qt::Key_PageDown, 34},
        {Qt::Key_End, 35},      {Qt::Key_Home, 36},     {Qt::Key_Left, 37},      {Qt::Key_Up, 38},
        {Qt::Key_Right, 39},    {Qt::Key_Down, 40},     {Qt::Key_Print, 44},     {Qt::Key_Insert, 45},
        {Qt::Key_Delete, 46},   {Qt::Key_Help, 47},     {Qt::Key_Meta, 91},      {Qt::Key_Menu, 93},
        {Qt::Key_NumLock, 144}, {Qt::Key_ScrollLock, 145},
        {Qt::Key_Semicolon, 186}, {Qt::Key_Colon, 186}, {Qt::Key_Equal, 187},    {Qt::Key_Plus, 187},
        {Qt::Key_Comma, 188},   {Qt::Key_Less, 188},    {Qt::Key_Minus, 189},    {Qt::Key_Underscore, 189},
        {Qt::Key_Period, 190},  {Qt::Key_Greater, 190}, {Qt::Key_Slash, 191},    {Qt::Key_Question, 191},
        {Qt::Key_QuoteLeft, 192}, {Qt::Key_AsciiTilde, 192}, {Qt::Key_BracketLeft, 219},
        {Qt::Key_BraceLeft, 219}, {Qt::Key_Backslash, 220}, {Qt::Key_Bar, 220},  {Qt::Key_BracketRight, 221},
        {Qt::Key_BraceRight, 221}, {Qt::Key_Apostrophe, 222}, {Qt::Key_QuoteDbl, 222},
        {Qt::Key_Exclam, 49},   {Qt::Key_At, 50},       {Qt::Key_NumberSign, 51}, {Qt::Key_Dollar, 52},
        {Qt::Key_Percent, 53},  {Qt::Key_AsciiCircum, 54}, {Qt::Key_Ampersand, 55}, {Qt::Key_Asterisk, 56},
        {Qt::Key_ParenLeft, 57}, {Qt::Key_ParenRight, 48},
    };
    return table;
}

class KeyboardHook;

struct HookState {
    std::vector<KeyboardEvents*> objects; // registration order; every object removes itself
    int hookUsers = 0;
    std::unique_ptr<KeyboardHook> hook;
    bool inKeyboardProc = false;
    std::function<bool()> pageFits;
    QPointer<QObject> tabbingForm;
    int tabbingIndex = 0;
    QPointer<QWidget> keyTarget;
};

HookState& State() {
    static HookState state;
    return state;
}

// The hook itself: an event filter on the application. A key event that its widget does not take
// travels on to the parents as the same event; only its first delivery is a key of the program.
class KeyboardHook : public QObject {
public:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
            return false;
        if (!receiver->isWidgetType())
            return false;
        auto* ke = static_cast<QKeyEvent*>(event);
        auto* widget = static_cast<QWidget*>(receiver);
        if (type == QEvent::ShortcutOverride)
            return Claimed(ke, widget);
        if (ke == last_ && type == lastType_ && ke->key() == lastKey_ && ke->timestamp() == lastTime_ &&
            lastReceiver_ && widget->isAncestorOf(lastReceiver_))
            return false;
        last_ = ke;
        lastType_ = type;
        lastKey_ = ke->key();
        lastTime_ = ke->timestamp();
        lastReceiver_ = widget;
        if (type == QEvent::KeyRelease && ke->isAutoRepeat())
            return false;
        const int code = VirtualKey(ke->key());
        if (code == 0)
            return false;
        HookState& s = State();
        // A page that fits in the window: Page Up and Page Down reach no listener as keys of the hook.
        const bool raise = !((code == 33 || code == 34) && s.pageFits && s.pageFits());
        if (s.inKeyboardProc)
            return false; // a key arriving while a listener handles one passes straight on
        s.inKeyboardProc = true;
        s.keyTarget = widget;
        const QPointer<QObject> receiverAlive(receiver);
        int keyCode = code;
        int shift = ShiftMask(ke->modifiers());
        const bool down = type == QEvent::KeyPress;
        if (raise) {
            if (down)
                modTabbing::RaiseKeyDown(keyCode, shift);
            else
                modTabbing::RaiseKeyUp(keyCode, shift);
        }
        if (keyCode != 0) {
            const std::vector<KeyboardEvents*> objects = s.objects;
            for (KeyboardEvents* o : objects)
                if (keyCode != 0 && o->KeyArrives && std::find(s.objects.begin(), s.objects.end(), o) != s.objects.end())
                    o->KeyArrives(keyCode, shift, down);
        }
        s.keyTarget = nullptr;
        s.inKeyboardProc = false;
        // A listener may have ended the receiver (a page key that turns the page reloads its fields):
        // the event then goes no further.
        return keyCode == 0 || !receiverAlive;
    }

private:
    static bool Claimed(QKeyEvent* ke, QWidget* widget) {
        HookState& s = State();
        const int code = VirtualKey(ke->key());
        if (code == 0 || s.inKeyboardProc)
            return false;
        s.keyTarget = widget;
        bool claimed = false;
        const std::vector<KeyboardEvents*> objects = s.objects;
        for (KeyboardEvents* o : objects)
            if (o->ClaimsShortcut && o->ClaimsShortcut(code, ShiftMask(ke->modifiers())))
                claimed = true;
        s.keyTarget = nullptr;
        if (claimed)
            ke->accept(); // an accepted override: the key goes to the widget as a key, not as a shortcut
        return claimed;
    }

    const QEvent* last_ = nullptr;
    QEvent::Type lastType_ = QEvent::None;
    int lastKey_ = 0;
    quint64 lastTime_ = 0;
    QPointer<QWidget> lastReceiver_;
};

} // namespace

int VirtualKey(int qtKey) {
    if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z))
        return qtKey;
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return 112 + (qtKey - Qt::Key_F1);
    const auto& table = KeyTable();
    const auto it = table.find(qtKey);
    return it == table.end() ? 0 : it->second;
}

int ShiftMask(Qt::KeyboardModifiers modifiers) {
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0) |
           (modifiers & Qt::AltModifier ? 4 : 0);
}

KeyboardEvents::KeyboardEvents() {
    State().objects.push_back(this);
    modTabbing::HookKeyboard();
}

KeyboardEvents::~KeyboardEvents() {
    auto& objects = State().objects;
    objects.erase(std::remove(objects.begin(), objects.end(), this), objects.end());
    modTabbing::UnhookKeyboard();
}

void KeyboardEvents::FireKeyDown(int& keyCode, int& shift) {
    if (KeyDown)
        KeyDown(keyCode, shift);
}

void KeyboardEvents::FireKeyUp(int& keyCode, int& shift) {
    if (KeyUp)
        KeyUp(keyCode, shift);
}

namespace modTabbing {

void HookKeyboard() {
    HookState& s = State();
    if (!s.hook && s.hookUsers == 0 && qApp) {
        s.hook = std::make_unique<KeyboardHook>();
        qApp->installEventFilter(s.hook.get());
    }
    ++s.hookUsers;
}

void UnhookKeyboard() {
    HookState& s = State();
    if (s.hookUsers == 0 || !s.hook)
        return;
    if (--s.hookUsers == 0) {
        if (qApp)
            qApp->removeEventFilter(s.hook.get());
        s.hook.reset();
    }
}

bool Hooked() {
    return State().hook != nullptr;
}

void RaiseKeyDown(int& keyCode, int& shift) {
    // A copy: a listener that ends during the delivery is not called afterwards.
    const std::vector<KeyboardEvents*> objects = State().objects;
    for (KeyboardEvents* o : objects)
        if (std::find(State().objects.begin(), State().objects.end(), o) != State().objects.end())
            o->FireKeyDown(keyCode, shift);
}

void RaiseKeyUp(int& keyCode, int& shift) {
    const std::vector<KeyboardEvents*> objects = State().objects;
    for (KeyboardEvents* o : objects)
        if (std::find(State().objects.begin(), State().objects.end(), o) != State().objects.end())
            o->FireKeyUp(keyCode, shift);
}

int GetShiftState() {
    return ShiftMask(QGuiApplication::queryKeyboardModifiers());
}

QWidget* KeyTarget() {
    return State().keyTarget.data();
}

void SetPageFits(std::function<bool()> fits) {
    State().pageFits = std::move(fits);
}

void SetTabbingForm(QObject* form) {
    State().tabbingForm = form;
}

void SetTabbingIndex(int index) {
    State().tabbingIndex = index;
}

QObject* TabbingForm() {
    return State().tabbingForm.data();
}

int TabbingIndex() {
    return State().tabbingIndex;
}

} // namespace modTabbing

} // namespace reader
