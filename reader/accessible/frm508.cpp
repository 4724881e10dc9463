/*
 * Runs a window that leads the user through the fields of the open page one at a time by keyboard,
 * with a text in lbx(0) for the screen reader. Events come in through eventFilter, which gives
 * keys to Form_KeyDown and focus changes to GotFocus, LostFocus and Speak. TabPosition holds the
 * place in the walk, where 0 is the top, and TabLimit bounds it and has to be read again for a new
 * page. The walk and the page moves unload the controls of the field before they present anything
 * new. Page moves and File commands are carried out by the TextReaderHost.
 */
#include "reader/accessible/frm508.h"

#include "reader/accessible/ReadAloud.h"
#include "reader/document/ActiveDocument.h"
#include "reader/document/HelpContext.h"
#include "reader/fillin/KeyboardEvents.h"

#include "common/dialogs/Dialogs.h"
#include "common/text/TagText.h"
#include "common/text/Text.h"
#include "common/page/Kinds.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QTextCursor>
#include <QTimer>
#include <cmath>
#include <optional>

namespace reader {

namespace {

using common::page::Kind;

constexpr double kTwips = common::TwipsPerPixel;
constexpr int kTabKey = 9;

QFont TimesFont(double points) {
    QFont f("Times New Roman");
    f.setPointSizeF(points);
    return f;
}

QPushButton* BarButton(QWidget* bar, const char* name, const char* caption) {
    auto* b = new QPushButton(QString::fromLatin1(caption), bar);
    b->setObjectName(QString::fromLatin1(name));
    QFont f("Arial");
    f.setPointSizeF(9.75);
    b->setFont(f);
    b->setAutoDefault(false);
    return b;
}

// A member of one of the window's arrays: the widget, the kind of field it answers for (none for the
// instruction box and the cell labels) and its index.
struct ArrayMember {
    const QWidget* widget = nullptr;
    std::optional<Kind> kind;
    int index = 0;
};

// The member that a widget is or lies in; none for a widget of no array.
std::optional<ArrayMember> MemberOf(const QWidget* w, const QWidget* window) {
    // The search climbs through the parents and stops at the window, so a part inside a member
    // leads to the member itself. Both an Index property and an object name are needed; the bar's
    // buttons are given a name but no Index, so they yield none.
    for (; w && w != window; w = w->parentWidget()) {
        const QVariant i = w->property("Index");
        if (i.isValid() && !w->objectName().isEmpty())
            return ArrayMember{w, KindOfControl(w), i.toInt()};
    }
    return std::nullopt;
}

} // namespace

void SetBackColor(QWidget* control, long long ole) {
    // The number is kept as a property so that BackColorOf can give back the value that was set;
    // the palette holds only the colour worked out from it. A control never coloured here reads as
    // 0.
    control->setProperty("BackColor", ole);
    const QColor colour = common::ColorFromOle(ole, control->palette());
    QPalette p = control->palette();
    p.setColor(QPalette::Base, colour);
    p.setColor(QPalette::Button, colour);
    p.setColor(QPalette::Window, colour);
    control->setPalette(p);
    control->setAutoFillBackground(true);
}

long long BackColorOf(const QWidget* control) {
    return control->property("BackColor").toLongLong();
}

void PlaceTwips(QWidget* control, double left, double top, double width, double height) {
    // A negative size becomes 0: in a window 1000 twips wide, resizeEvent asks for 1000 - 1200 =
    // -200 for lbx(0), and the box gets width 0.
    control->setGeometry(static_cast<int>(std::lround(left / kTwips)), static_cast<int>(std::lround(top / kTwips)),
                         std::max(0, static_cast<int>(std::lround(width / kTwips))),
                         std::max(0, static_cast<int>(std::lround(height / kTwips))));
}

frm508::frm508(TextReaderHost& host, QWidget* owner)
    : QWidget(owner, Qt::Window | Qt::Tool), // no task-bar entry of its own
      host_(host), txtFocus(new QLineEdit(this)), tmr(new QTimer(this)), pctNav(new QWidget(this)),
      lbx("lbx",
          [this](int index) {
              auto* box = new QPlainTextEdit(this);
              // setReadOnly chooses interaction flags of its own, so the flags for keyboard
              // selection have to be set after it.
              box->setReadOnly(true);
              box->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
              box->setFocusPolicy(Qt::StrongFocus);
              box->setFont(TimesFont(12));
              SetBackColor(box, BackColor());
              box->setProperty("TabIndex", index == 0 ? 0 : -1);
              PlaceTwips(box, 300, 240, 1395, 375);
              Watch(box);
              return box;
          }),
      txt(Kind::TextBox,
          [this](int) {
              auto* box = new QPlainTextEdit(this);
              box->setFont(TimesFont(12));
              box->setTabChangesFocus(true);
              SetBackColor(box, kWhite);
              box->setProperty("TabIndex", -1);
              Watch(box);
              return box;
          }),
      cbo(Kind::DropDownBox,
          [this](int) {
              auto* box = new QComboBox(this);
              box->setEditable(true);
              box->setInsertPolicy(QComboBox::NoInsert);
              box->setFont(TimesFont(12));
              box->setProperty("TabIndex", -1);
              Watch(box);
              return box;
          }),
      chk(Kind::CheckBox,
          [this](int) {
              auto* box = new QCheckBox(" ", this);
              box->setLayoutDirection(Qt::RightToLeft); // the box on the right of its caption
              box->setFont(TimesFont(14.25));
              box->setProperty("TabIndex", -1);
              PlaceTwips(box, 0, 0, 375, 315);
              SetBackColor(box, BackColor());
              Watch(box);
              return box;
          }),
      cmd(Kind::PushButton, [this](int index) {
          auto* button = new QPushButton(this);
          button->setFont(TimesFont(12));
          button->setAutoDefault(false);
          button->setProperty("TabIndex", -1);
          SetBackColor(button, BackColor());
          Watch(button);
          connect(button, &QPushButton::clicked, this, [this, index] { cmd_Click(index); });
          return button;
      }) {
    setObjectName("frm508");
    setAttribute(Qt::WA_DeleteOnClose);
    resize(static_cast<int>(11370 / kTwips), static_cast<int>(7650 / kTwips));
    SetBackColor(this, BackColor());

    txtFocus->setObjectName("txtFocus");
    txtFocus->setFrame(false);
    SetBackColor(txtFocus, BackColor());
    PlaceTwips(txtFocus, 0, 0, 135, 405);
    txtFocus->setProperty("TabIndex", -1);
    txtFocus->hide();

    tmr->setObjectName("tmr");
    tmr->setInterval(100);
    connect(tmr, &QTimer::timeout, this, [this] { tmr_Timer(); });

    pctNav->setObjectName("pctNav");
    SetBackColor(pctNav, 0xC0C0C0);
    pctNav->installEventFilter(this);
    bttnPrevious = BarButton(pctNav, "bttnPrevious", "P&rior Field");
    bttnNext = BarButton(pctNav, "bttnNext", "N&ext Field");
    bttnPrevPage = BarButton(pctNav, "bttnPrevPage", "Pr&ior Page");
    bttnNextPage = BarButton(pctNav, "bttnNextPage", "Ne&xt Page");
    bttnFileOpen = BarButton(pctNav, "bttnFileOpen", "File &Open");
    bttnFileSave = BarButton(pctNav, "bttnFileSave", "File &Save");
    bttnFileSaveAs = BarButton(pctNav, "bttnFileSaveAs", "Save &As");
    bttnFileClose = BarButton(pctNav, "bttnFileClose", "File C&lose");
    bttnPrint = BarButton(pctNav, "bttnPrint", "File &Print");
    bttnClose = BarButton(pctNav, "bttnClose", "&Close");
    // The order has to match Bar(), since button k is connected to action k. The same k gives the
    // tab index, from 1001 for bttnPrevious to 1010 for bttnClose, and the place from left to
    // right in BarLayout.
    const std::array<std::function<void()>, 10> actions = {
        [this] { bttnPrevious_Click(); }, [this] { bttnNext_Click(); },      [this] { bttnPrevPage_Click(); },
        [this] { bttnNextPage_Click(); }, [this] { bttnFileOpen_Click(); },  [this] { bttnFileSave_Click(); },
        [this] { bttnFileSaveAs_Click(); }, [this] { bttnFileClose_Click(); }, [this] { bttnPrint_Click(); },
        [this] { bttnClose_Click(); }};
    const auto bar = Bar();
    for (std::size_t k = 0; k < bar.size(); ++k) {
        // After the last control of a field the focus step goes on along the bar, then back to lbx(0).
        bar[k]->setProperty("TabIndex", 1001 + static_cast<int>(k));
        SetBackColor(bar[k], BackColor());
        Watch(bar[k]);
        connect(bar[k], &QPushButton::clicked, this, actions[k]);
    }

    lbx(0).show();
    lbx(0).setFocus();
    installEventFilter(this); // key preview: the window's own keys too
    Form_Load();
    tmr->start();
}

frm508::~frm508() {
    // closeEvent does not run when the owner deletes the window, so the flag is set here too. It
    // makes eventFilter and Keyboard_KeyDown return before they touch members that are being torn
    // down.
    closing_ = true;
}

std::array<QPushButton*, 10> frm508::Bar() const {
    return {bttnPrevious, bttnNext,       bttnPrevPage,  bttnNextPage, bttnFileOpen,
            bttnFileSave, bttnFileSaveAs, bttnFileClose, bttnPrint,    bttnClose};
}

long long frm508::BackColor() const {
    return common::ColorToOle(QApplication::palette().color(QPalette::Button));
}

QString frm508::Instructions() {
    return "Press F4 for the next question and F3 for the last question. "
           "Use the F2 key to go from a label like this to the answer box. "
           "Press ENTER to save an answer and go on to the next question. "
           "Press F6 to repeat these instructions or press F4 now. ";
}

void frm508::Step(const char* procedure, const std::function<void()>& step) {
    // Each step is guarded by itself: a std::exception ends that step, is shown and logged, and
    // the caller goes on with its next line. Exceptions of other types pass through.
    try {
        step();
    } catch (const std::exception& e) {
        Report(procedure, e.what());
    }
}

void frm508::Report(const char* procedure, const std::string& description) {
    const std::string title = std::string(procedure) + " Procedure";
    common::MsgBox(common::FromAnsi(description), common::MsgButtons::OK, common::MsgIcon::Information,
                   QString::fromStdString(title), 1, this);
    Log("Error in the " + title + ": " + description);
}

void frm508::Log(const std::string& line) {
    host_.WriteSysLog(line);
}

void frm508::SetInstruction(const QString& text) {
    lbx(0).setPlainText(text);
    // The accessibility bridge announces the box by its description when the box takes the focus.
    lbx(0).setAccessibleDescription(text);
}

QString frm508::Instruction() const {
    return lbx(0).toPlainText();
}

void frm508::SelectInstruction() {
    QTextCursor c = lbx(0).textCursor();
    c.movePosition(QTextCursor::Start);
    c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    lbx(0).setTextCursor(c);
}

void frm508::FocusInstruction() {
    // A box that has the focus already takes no new focus: its new text is given to the reader here.
    const bool had = lbx(0).hasFocus();
    lbx(0).setFocus(Qt::OtherFocusReason);
    SelectInstruction();
    // Without the focus before, setFocus leads to a FocusIn event and eventFilter speaks the text;
    // speaking here as well would give it to the listener twice. New text therefore has to be set
    // before this method is called.
    if (had)
        Speak(&lbx(0));
}

int frm508::WindowWidthTwips() const {
    return static_cast<int>(width() * kTwips);
}

// ---- load, layout, timer ----

void frm508::Form_Load() {
    // Runs at construction and again after File Open. Assigning the new KeyboardEvents destroys
    // the former one, so one object at a time feeds Keyboard_KeyDown. With separate steps, a
    // failure here still leaves the box placed and TabLimit read.
    Step("Form_Load", [this] {
        auto keyboard = std::make_unique<KeyboardEvents>();
        keyboard->KeyDown = [this](int& keyCode, int& shift) { Keyboard_KeyDown(keyCode, shift); };
        Keyboard = std::move(keyboard);
    });
    Step("Form_Load", [this] {
        setWindowTitle("You are now in the text to speech interpreter. This screen enables the underlying "
                       "presentation to be coherently articulated.");
    });
    TabPosition = 0;
    Step("Form_Load", [this] {
        lbx(0).show();
        PlaceTwips(&lbx(0), 500, 300, lbx(0).width() * kTwips, lbx(0).height() * kTwips);
    });
    Step("Form_Load", [this] { TabLimit = GetNextTabIndex(); });
    txtFocus->show();
}

void frm508::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The position goes to twips and back unchanged; only the size follows the window, so 11370
    // twips of window give a box of about 10170. Qt holds back the resize event of a hidden widget
    // until it is shown, and by then the constructor has made lbx(0) and the bar.
    PlaceTwips(&lbx(0), lbx(0).x() * kTwips, lbx(0).y() * kTwips, width() * kTwips - 1200, 1200);
    pctNav->setGeometry(0, height() - static_cast<int>(std::lround(525 / kTwips)), width(),
                        static_cast<int>(std::lround(525 / kTwips)));
    BarLayout();
}

void frm508::BarLayout() {
    // The bar is cut into ten equal slots with a gap of 30 twips: on a bar of 12000, the button
    // with k = 3 starts at 3600 and is 1170 wide.
    const float barWidth = static_cast<float>(pctNav->width() * kTwips);
    const auto bar = Bar();
    for (std::size_t k = 0; k < bar.size(); ++k)
        PlaceTwips(bar[k], static_cast<float>(k) * barWidth / 10.0f, 0, barWidth / 10.0f - 30.0f, 510);
}

void frm508::tmr_Timer() {
    QString labels;
    // Without a shown page the labels stay empty and the general instructions stand alone. The
    // timer is stopped below, so one start gives one run.
    if (ActiveDocument* doc = host_.Document(); doc && doc->HasPage())
        labels = ReadLabels(common::FromAnsi(doc->Page().Header().Sec508Refs));
    SetInstruction(labels + Instructions());
    tmr->stop();
    SelectInstruction();
}

void frm508::closeEvent(QCloseEvent* event) {
    closing_ = true;
    Keyboard.reset();
    QWidget::closeEvent(event);
}

// ---- the walk ----

void frm508::PresentDefaultControl() {
    ActiveDocument* doc = host_.Document();
    if (!doc || !doc->HasPage())
        return;
    QWidget* control = doc->Page().DefaultControl.data();
    if (!control || control->objectName().isEmpty())
        return;
    const std::optional<common::page::Kind> kind = KindOfControl(control);
    if (kind == common::page::Kind::PushButton) {
        // The button's position among the page's push buttons, counted from 1, is left in the Tag
        // of cmd(0) before ControlSetup runs: the third button gives "3". When no button matches,
        // the Tag is not touched here.
        int position = 0;
        for (auto& button : doc->Page().PageControls().PushButtons()) {
            ++position;
            if (button->vbControl == control) {
                cmd(0).setProperty("Tag", QString::number(position));
                break;
            }
        }
    }
    ControlSetup(control, kind == common::page::Kind::GridBox ? 1 : 0);
}

void frm508::bttnNext_Click() {
    Step("bttnNext_Click", [this] { UnloadControls(); });
    // At position 0 the walk has not begun: this press presents the default control and counts as
    // position 1. The next press makes it 2 and is the first to use LoadControl. With a TabLimit
    // of 5, position 4 is still loaded and 5 is not.
    if (TabPosition == 0) {
        Step("bttnNext_Click", [this] { PresentDefaultControl(); });
        TabPosition = 1;
        return;
    }
    ++TabPosition;
    // The walk ends where no field has the next tab order; the bound lies past the page's last one, so
    // it never turns back before every field was presented.
    if (TabPosition < TabLimit)
        Step("bttnNext_Click", [this] { LoadControl(TabPosition, {}); });
    // An empty instruction box at this point is taken as the end of the page. Position 0 makes the
    // next press start again with the default control.
    if (Instruction().isEmpty()) {
        SetInstruction("End of page. Going back to the top.");
        TabPosition = 0;
        FocusInstruction();
    }
}

void frm508::bttnPrevious_Click() {
    Step("bttnPrevious_Click", [this] { UnloadControls(); });
    // From position 3 this loads 2. From 1 or 0 it comes to 0 or -1, which both count as the top,
    // so the position is set back to 0 below.
    --TabPosition;
    if (TabPosition > 0) {
        Step("bttnPrevious_Click", [this] { LoadControl(TabPosition, {}); });
        return;
    }
    Step("bttnPrevious_Click", [this] { PresentDefaultControl(); });
    SetInstruction("Top of page. " + Instruction());
    TabPosition = 0;
    FocusInstruction();
}

void frm508::PageMove(const QString& direction) {
    const char* procedure = direction == "previous" ? "bttnPrevPage_Click" : "bttnNextPage_Click";
    TabPosition = 0;
    // The controls are unloaded while their page is still the shown one, and TabLimit is read only
    // after the move. If the host does not move, at the last page for instance, the current page
    // number is announced all the same.
    Step(procedure, [this] { UnloadControls(); });
    Step(procedure, [this, &direction] { host_.PageNavigate(direction); });
    // Pages differ in their number of fields: the walk's bound is the shown page's.
    Step(procedure, [this] { TabLimit = GetNextTabIndex(); });
    Step(procedure, [this] {
        ActiveDocument* doc = host_.Document();
        const int page = doc ? doc->CurrentPageNumber() : 0;
        SetInstruction("You are now on page " + QString::number(page) + ". " + Instructions());
    });
    // A timer still pending from the start would replace the page announcement with the labels and
    // general instructions.
    tmr->stop();
    FocusInstruction();
    if (direction == "previous")
        bttnNext->setFocus(Qt::OtherFocusReason);
}

void frm508::bttnFileOpen_Click() {
    host_.FileOpen();
    // Form_Load puts the walk back to the top and reads the new TabLimit. It does not start the
    // timer, so tmr_Timer is called directly to show the labels of the page now open.
    Form_Load();
    tmr_Timer();
    lbx(0).setFocus(Qt::OtherFocusReason);
}

void frm508::bttnFileSave_Click() {
    host_.FileSave();
}

void frm508::bttnFileSaveAs_Click() {
    host_.FileSaveAs();
}

void frm508::bttnFileClose_Click() {
    host_.FileClose();
    UnloadControls();
}

void frm508::bttnPrint_Click() {
    host_.FilePrint();
}

void frm508::bttnClose_Click() {
    UnloadControls();
    close();
}

// ---- keys ----

void frm508::Form_KeyDown(int& keyCode, int shift) {
    Q_UNUSED(shift);
    // keyCode is input and answer: 0 on return tells eventFilter to swallow the key. While
    // navigation is off this happens to each key that gets here, characters typed into an answer
    // box included.
    if (!host_.NavigationOn()) {
        keyCode = 0;
        return;
    }
    const auto rowButton = [this](const char* tag) {
        // The search returns right after the click, so the loop does not go on over cmd once
        // cmd_Click may have changed it.
        for (auto& [index, button] : cmd)
            if (button->property("Tag").toString() == tag) {
                cmd_Click(index);
                return true;
            }
        return false;
    };
    Step("Form_KeyDown", [&] {
        // These are Windows virtual-key codes: 33 and 34 are Page Up and Page Down, 38 and 40 the
        // Up and Down arrows, 112 to 117 F1 to F6. A return in the switch leaves keyCode as it
        // was, and so does an exception caught by Step; the key then goes on to the control.
        switch (keyCode) {
        case 33: bttnPrevPage_Click(); break;
        case 34: bttnNextPage_Click(); break;
        case 38:
            if (!rowButton("PrevRow"))
                return; // the key reaches the focused control: a drop-down browses its list
            break;
        case 40:
            if (!rowButton("NextRow"))
                return;
            break;
        case 112: GetHelpContext(bttnClose); break;
        case 113: FocusStep(); break;
        case 114: bttnPrevious_Click(); break;
        case 115: bttnNext_Click(); break;
        case 117: Repeat(); break;
        default: return;
        }
        // A key the window acted on goes no further.
        keyCode = 0;
    });
}

void frm508::FocusStep() {
    QWidget* focused = QApplication::focusWidget();
    QWidget* own = focused;
    while (own && own != this && !own->property("TabIndex").isValid())
        own = own->parentWidget();
    // -1000 stands for no known starting point. The step then looks for -999, an index given to no
    // control here, and ends at the fallback below.
    const int from = own && own != this ? own->property("TabIndex").toInt() : -1000;
    std::vector<QWidget*> controls = {txtFocus};
    for (QPushButton* b : Bar())
        controls.push_back(b);
    for (auto& [i, w] : lbx)
        controls.push_back(w);
    for (auto& [i, w] : txt)
        controls.push_back(w);
    for (auto& [i, w] : cbo)
        controls.push_back(w);
    for (auto& [i, w] : chk)
        controls.push_back(w);
    for (auto& [i, w] : cmd)
        controls.push_back(w);
    for (QWidget* w : controls) {
        if (w == txtFocus)
            continue;
        bool readable = false;
        const int tabIndex = w->property("TabIndex").toInt(&readable);
        if (!readable) {
            // A control that cannot give its tab index is reported and named; the step goes on with the next.
            const QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                           : w->objectName();
            Report("Form_KeyDown", "The control " + common::ToAnsi(name) + " has no tab index");
            common::MsgBox(name, common::MsgButtons::OK, common::MsgIcon::None, {}, 1, this);
            continue;
        }
        // From lbx(0), index 0, the step looks for a visible control with index 1; if there is
        // none, it falls back to bttnPrevious at 1001. From there it goes button by button to
        // bttnClose at 1010 and then to lbx(0). A control with index -1 also leads to lbx(0),
        // since 0 follows.
        if (!w->isHidden() && w->isVisibleTo(this) && tabIndex == from + 1) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
    if (own == bttnClose)
        lbx(0).setFocus(Qt::TabFocusReason);
    else
        bttnPrevious->setFocus(Qt::TabFocusReason);
}

void frm508::Repeat() {
    // Taking the focus away and back brings a new FocusIn for lbx(0), so its text is read again
    // without being set anew. txtFocus has to be visible to take the focus, and it is hidden after
    // the focus has left so that hiding it does not move the focus.
    txtFocus->show();
    txtFocus->setFocus(Qt::OtherFocusReason);
    common::Delay(0.05);
    lbx(0).setFocus(Qt::OtherFocusReason);
    txtFocus->hide();
}

void frm508::Keyboard_KeyDown(int& keyCode, int& shift) {
    Q_UNUSED(shift);
    if (closing_ || !isVisible())
        return;
    // A TAB pressed here is answered here, whether or not the page surface heard it first: the surface
    // leaves the keys of other windows alone. A key code that comes as 0 is one the surface took.
    const QWidget* target = modTabbing::KeyTarget();
    const bool ownTab = keyCode == kTabKey && target && target->window() == this;
    if (keyCode != 0 && !ownTab)
        return;
    if (ownTab)
        keyCode = 0; // the focus stays where the lesson puts it
    try {
        common::MsgBox("This screen does not use the TAB button. Please use the F2 key instead.",
                       common::MsgButtons::OK, common::MsgIcon::Information, "A Teaching Moment...", 1, this);
        lbx(0).setFocus(Qt::OtherFocusReason);
    } catch (...) {
    }
}

// ---- events ----

void frm508::Watch(QWidget* control) {
    control->installEventFilter(this);
}

bool frm508::eventFilter(QObject* watched, QEvent* event) {
    if (watched == pctNav && event->type() == QEvent::Resize) {
        BarLayout();
        return false;
    }
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || closing_)
        return false;
    if (w == this && event->type() == QEvent::Show && !focusWidget())
        lbx(0).setFocus(Qt::ActiveWindowFocusReason);
    // The window filters itself for key preview and the first focus; without this line its own
    // FocusIn would be handled and spoken like that of a control.
    if (w == this && event->type() != QEvent::KeyPress)
        return false;
    switch (event->type()) {
    case QEvent::FocusIn:
        GotFocus(w);
        Speak(w);
        return false;
    case QEvent::FocusOut:
        LostFocus(w);
        return false;
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        int code = VirtualKey(key->key());
        if (code != 0) {
            Form_KeyDown(code, ShiftMask(key->modifiers()));
            if (code == 0)
                return true;
        }
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        // Enter in an answer box, drop-down or check box goes to that member's own handler as
        // character 13. For an lbx box, a command button or a bar button the event is left to the
        // control.
        const std::optional<ArrayMember> member = MemberOf(w, this);
        if (!member)
            return false;
        int ascii = 13;
        if (member->kind == Kind::TextBox)
            txt_KeyPress(member->index, ascii);
        else if (member->kind == Kind::DropDownBox)
            cbo_KeyPress(member->index, ascii);
        else if (member->kind == Kind::CheckBox)
            chk_KeyPress(member->index, ascii);
        else
            return false;
        return true; // no line break in an answer box, no list entry added
    }
    default:
        return false;
    }
}

void frm508::GotFocus(QWidget* control) {
    if (const std::optional<ArrayMember> member = MemberOf(control, this)) {
        const int index = member->index;
        if (member->kind == Kind::TextBox) {
            SetBackColor(control, kFocusColor);
            if (auto* box = txt.Find(index))
                box->selectAll();
            SetBackColor(&lbx(0), BackColor());
        } else if (lbx.Find(index) == member->widget) {
            SetBackColor(control, kFocusColor);
            if (auto* box = lbx.Find(index))
                box->selectAll();
            if (auto* answer = txt.Find(index))
                SetBackColor(answer, kWhite);
        } else if (member->kind == Kind::CheckBox || member->kind == Kind::PushButton) {
            SetBackColor(control, kFocusColor);
        }
        return;
    }
    for (QPushButton* b : Bar())
        if (b == control)
            SetBackColor(b, kFocusColor);
}

void frm508::LostFocus(QWidget* control) {
    const auto deselect = [](QPlainTextEdit* box) {
        QTextCursor c = box->textCursor();
        c.setPosition(0);
        box->setTextCursor(c);
    };
    if (const std::optional<ArrayMember> member = MemberOf(control, this)) {
        const int index = member->index;
        if (member->kind == Kind::TextBox) {
            SetBackColor(control, kWhite);
            if (auto* box = txt.Find(index))
                deselect(box);
        } else if (lbx.Find(index) == member->widget) {
            SetBackColor(control, BackColor());
            // The answer box is coloured as the next in turn when its label loses the focus. Qt
            // sends FocusOut before the FocusIn of the next control, so where both set a colour,
            // GotFocus has the last word.
            if (auto* answer = txt.Find(index))
                SetBackColor(answer, kFocusColor);
            if (auto* box = lbx.Find(index))
                deselect(box);
        } else if (member->kind == Kind::CheckBox || member->kind == Kind::PushButton) {
            SetBackColor(control, BackColor());
        }
        return;
    }
    for (QPushButton* b : Bar())
        if (b == control)
            SetBackColor(b, BackColor());
}

} // namespace reader
