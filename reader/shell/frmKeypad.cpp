/*
 * Builds a touch keypad out of framed labels and turns touches into key events or calls on the
 * page surface. Construction lays the tiles out in twips and hooks the main window; the captions
 * come from the ini sections later, when the keypad option is switched on or a document opens. The
 * event filter catches presses and releases on the labels: the press gives the red mark, the
 * release types, moves the cursor or switches a layer. Typed text first brings the focus back to
 * the surface and then goes out as press and release pairs, while NumberPadMode decides whether
 * the number block types or moves.
 */
#include "reader/shell/frmKeypad.h"

#include "reader/document/ActiveControl.h"
#include "reader/document/PageContext.h"
#include "reader/elements/AXCombo.h"
#include "reader/elements/AXTextBox.h"
#include "reader/fillin/SurfaceEvents.h"
#include "reader/shell/frmMain.h"

#include "common/dialogs/Dialogs.h"
#include "common/text/Text.h"
#include "common/text/WorkingFolder.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <algorithm>

namespace reader {

namespace {

// Design measures are in twips, 15 to a pixel: at ratio 1 the tile block is 13515 / 15 = 901
// pixels wide and the strip 3435 / 15 = 229 high.
constexpr double kTwipsPerPixel = 15.0;
constexpr int kKeyboardWidth = 13515; // twips, the design size of the tile block
constexpr int kShellHeight = 3435;
const QColor kPressed(255, 0, 0);
const QColor kTileRest(192, 255, 192);
// Both tables are indexed by Tile, so their order must stay that of the enum.
const char* const kTileNames[] = {"lblSpace", "lblBack", "lblDelete", "lblTab", "lblShift", "lblEnter", "lblUpDown"};
const char* const kTileCaptions[] = {"Space", "Back", "Delete", "Tab", "Shift", "Enter", "Navigate"};

// Rounds to the nearest pixel: a key 795 twips wide at ratio 0.8 is 636 twips or 42.4 pixels, and
// becomes 42.
int Px(double twips) {
    return static_cast<int>(std::lround(twips / kTwipsPerPixel));
}

QColor ButtonFace() {
    return QApplication::palette().color(QPalette::Button);
}

// Qt refuses a point size of zero or less, so the ratio of a very small window is held at one
// point.
void SetPoints(QLabel* label, double points) {
    QFont f = label->font();
    f.setPointSizeF(std::max(1.0, points));
    label->setFont(f);
}

} // namespace

// The window's keypad strip and keyboard menu item must exist already, because both are used here.
// The strip, as parent, owns the keypad.
frmKeypad::frmKeypad(frmMain& main) : QFrame(main.pctKeyboardShell), main_(main) {
    setObjectName("pctKeyboard");
    setAutoFillBackground(true);
    Build();
    main_.pctKeyboardShell->setFixedHeight(Px(kShellHeight));
    main_.installEventFilter(this);
    // setChecked does not send triggered, so a mark set in code at the start brings no captions
    // until a document opens.
    connect(main_.mnuKeyboard, &QAction::triggered, this, [this] {
        if (main_.mnuKeyboard->isChecked())
            SetTouchScreenKeyboard();
    });
    connect(&main_, &frmMain::documentOpened, this, [this] {
        if (main_.mnuKeyboard->isChecked())
            SetTouchScreenKeyboard();
    });
}

void frmKeypad::Build() {
    // A tile is a frame for the colour with a see-through label over all of it, so the label gets
    // the touches and carries the event filter. NoFocus keeps a touch from taking the keys away
    // from the field being filled in.
    auto makeTile = [this](const QString& label, bool wrap) {
        auto* tile = new QFrame(this);
        tile->setFocusPolicy(Qt::NoFocus);
        auto* text = new QLabel(tile);
        text->setObjectName(label);
        text->setAlignment(Qt::AlignCenter);
        text->setWordWrap(wrap);
        text->setAttribute(Qt::WA_TranslucentBackground);
        text->setFont(QFont("Arial"));
        text->installEventFilter(this);
        return std::pair{tile, text};
    };
    for (int i = 0; i < kKeys; ++i) {
        std::tie(pctKey[i], lblKey[i]) = makeTile(QString("lblKey%1").arg(i), i < 10);
        pctKey[i]->setObjectName(QString("pctKey%1").arg(i));
        SetPoints(lblKey[i], i == 20 ? 24 : 27.75);
        Paint(pctKey[i], ButtonFace());
    }
    // Three rows of twelve, 840 twips apart across and 780 down: key 10 is at left 120, top 120,
    // and key 45 (row 2, column 11) at left 9360, top 1680.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 12; ++c)
            keyGeometry_[10 + 12 * r + c] = {795, 120 + 840 * c, 735, 120 + 780 * r};
    // The number block as on a telephone pad turned upside down: 7 8 9 on top, 0 under 1.
    const int lefts[] = {10860, 11700, 12540};
    // Key 5 gives column 4 % 3 = 1 and row 2 - 4 / 3 = 1, so left 11700 and top 900.
    for (int n = 1; n <= 9; ++n)
        keyGeometry_[n] = {795, lefts[(n - 1) % 3], 735, 120 + 780 * (2 - (n - 1) / 3)};
    keyGeometry_[0] = {795, 10860, 735, 2460};

    // The gap between 8520 and 11700 leaves room for key 0, which shares the tiles' row at top
    // 2460.
    const int tileLefts[] = {120, 1800, 3480, 5160, 6840, 8520, 11700};
    for (int t = 0; t < kTiles; ++t) {
        std::tie(pctNav[t], lblNav[t]) = makeTile(kTileNames[t], false);
        pctNav[t]->setObjectName(QString("pctNav%1").arg(t));
        lblNav[t]->setText(kTileCaptions[t]);
        SetPoints(lblNav[t], t == Navigate ? 18 : 24);
        Paint(pctNav[t], kTileRest);
        tileGeometry_[t] = {t == Enter || t == Navigate ? 1650 : 1635, tileLefts[t], 735, 2460};
    }

    for (int i = 0; i < kKeys; ++i)
        Place(pctKey[i], lblKey[i], keyGeometry_[i], 1, 1);
    for (int t = 0; t < kTiles; ++t)
        Place(pctNav[t], lblNav[t], tileGeometry_[t], 1, 1);
    setGeometry(Px(420), Px(60), Px(kKeyboardWidth), Px(3315));
}

void frmKeypad::Place(QFrame* tile, QLabel* label, const Geometry& g, double wr, double hr) {
    tile->setGeometry(Px(g.left * wr), Px(g.top * hr), Px(g.width * wr), Px(g.height * hr));
    label->setGeometry(0, 0, tile->width(), tile->height());
}

// Without the automatic fill the frame would not paint its Window colour, and the press mark would
// not show.
void frmKeypad::Paint(QWidget* tile, const QColor& colour) {
    QPalette p = tile->palette();
    p.setColor(QPalette::Window, colour);
    tile->setPalette(p);
    tile->setAutoFillBackground(true);
}

QString frmKeypad::TypedText(const QString& caption) {
    QString text = caption;
    return text.replace("&&", "&");
}

// The raw caption stays in the label's Caption property, because KeyUp reads it from there and
// turns the ampersands itself.
void frmKeypad::Caption(int index, const QString& caption) {
    lblKey[index]->setProperty("Caption", caption);
    lblKey[index]->setText(TypedText(caption));
}

void frmKeypad::CaptionKeys(int first, int last, const char* section) {
    for (int i = first; i <= last; ++i)
        Caption(i, QString::fromStdString(common::ReadIniValue(section, std::to_string(i))));
}

void frmKeypad::SetNumberFont(double points) {
    for (int i = 0; i < 10; ++i)
        SetPoints(lblKey[i], points);
}

// --- showing and scaling ---------------------------------------------------------------------------

void frmKeypad::SetTouchScreenKeyboard() {
    move((main_.width() - width()) / 2, y());
    main_.pctKeyboardShell->show();
    for (int i = 0; i < kKeys; ++i) {
        pctKey[i]->setFrameShape(QFrame::NoFrame);
        Paint(pctKey[i], ButtonFace());
        lblKey[i]->move(0, lblKey[i]->y());
        lblKey[i]->raise();
        lblKey[i]->setAlignment(Qt::AlignCenter);
    }
    CaptionKeys(0, 9, "KEYPAD_NUMBERS");
    CaptionKeys(10, 45, "KEYBOARD_SHIFT_UP");
}

// Works from the stored design geometry at each call, not from the current sizes, so rounding does
// not add up over many resizes. Without reference sizes there is nothing to divide by.
void frmKeypad::ScaleKeypad() {
    if (main_.KeypadReferenceWidth <= 0 || main_.KeypadReferenceHeight <= 0)
        return;
    // For a window of 1024 by 768 and references of 1024 by 960 the ratios are 1 and 0.8. Fonts
    // take the smaller, so that captions do not outgrow their tiles: a letter key gets 26 * 0.8 =
    // 20.8 points.
    WidthRatio = static_cast<double>(main_.width()) / main_.KeypadReferenceWidth;
    HeightRatio = static_cast<double>(main_.height()) / main_.KeypadReferenceHeight;
    FontRatio = std::min(WidthRatio, HeightRatio);
    for (int i = 0; i < kKeys; ++i) {
        Place(pctKey[i], lblKey[i], keyGeometry_[i], WidthRatio, HeightRatio);
        const bool moves = i < 10 && NumberPadMode == "U";
        SetPoints(lblKey[i], (moves ? 14 : 26) * FontRatio);
    }
    for (int t = 0; t < kTiles; ++t) {
        Place(pctNav[t], lblNav[t], tileGeometry_[t], WidthRatio, HeightRatio);
        SetPoints(lblNav[t], (t == Navigate ? 18 : 24) * FontRatio);
    }
    const QFrame* nav = pctNav[Navigate];
    // The strip ends 8 pixels below the lowest row, for which the Navigate tile stands. At a
    // height ratio of 0.8 that is 131 + 39 + 8 = 178 pixels.
    const int shellHeight = nav->y() + nav->height() + Px(120);
    const int keyboardWidth = Px(kKeyboardWidth * WidthRatio);
    main_.pctKeyboardShell->setFixedHeight(shellHeight);
    setGeometry((main_.width() - keyboardWidth) / 2, 0, keyboardWidth, shellHeight);
}

// --- touches -----------------------------------------------------------------------------------------

bool frmKeypad::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &main_) {
        if (event->type() == QEvent::Resize && main_.mnuKeyboard && main_.mnuKeyboard->isChecked())
            ScaleKeypad();
        return false;
    }
    // Qt sends the release to the label that got the press, even when the finger has slid off it.
    // A quick second touch comes as a double click and not as a press, so it shows no new mark,
    // but its release still types.
    const bool down = event->type() == QEvent::MouseButtonPress;
    if (!down && event->type() != QEvent::MouseButtonRelease)
        return QFrame::eventFilter(watched, event);
    for (int i = 0; i < kKeys; ++i)
        if (watched == lblKey[i]) {
            down ? KeyDown(i) : KeyUp(i);
            return true;
        }
    for (int t = 0; t < kTiles; ++t)
        if (watched == lblNav[t]) {
            down ? TileDown(static_cast<Tile>(t)) : TileUp(static_cast<Tile>(t));
            return true;
        }
    return QFrame::eventFilter(watched, event);
}

void frmKeypad::KeyDown(int index) {
    if (index < 10 && NumberPadMode == "U")
        return;
    MarkKeyDown(pctKey[index]);
}

void frmKeypad::KeyUp(int index) {
    Paint(pctKey[index], ButtonFace());
    const QString caption = lblKey[index]->property("Caption").toString();
    if (index < 10 && NumberPadMode == "U") {
        NavigationKey(caption);
        return;
    }
    const QString text = TypedText(caption);
    if (text.isEmpty())
        return;
    // The surface must have the focus before the text goes out, because SendKey aims at the focus
    // widget of the moment.
    ActivateSurface();
    SendText(text);
}

void frmKeypad::TileDown(Tile tile) {
    switch (tile) {
    case Space:
        Paint(pctNav[Space], kPressed);
        MarkKeyDown(pctNav[Space]);
        break;
    case Back:
    case Delete:
        MarkKeyDown(pctNav[tile]);
        break;
    default:
        Paint(pctNav[tile], kPressed);
        break;
    }
}

void frmKeypad::TileUp(Tile tile) {
    Paint(pctNav[tile], kTileRest);
    switch (tile) {
    case Space:
        ActivateSurface();
        SendText(" ");
        break;
    case Back:
        SendKey(Qt::Key_Backspace, "\b");
        break;
    case Delete:
        SendKey(Qt::Key_Delete);
        break;
    case Tab:
        // Tab goes to the surface's own handler, not out as a key event; with no handler the touch
        // does nothing.
        if (SurfaceEvents* events = main_.Handlers())
            events->TabEvent(39);
        break;
    case Shift:
        // The layer holds until the next touch of Shift, not for one key. Empty counts as the
        // plain layer, so the first touch shows the shifted captions.
        if (ShiftLayer.isEmpty() || ShiftLayer == "U") {
            CaptionKeys(10, 45, "KEYBOARD_SHIFT_DOWN");
            ShiftLayer = "L";
        } else {
            CaptionKeys(10, 45, "KEYBOARD_SHIFT_UP");
            ShiftLayer = "U";
        }
        break;
    case Enter:
        ActivateSurface();
        SendKey(Qt::Key_Return, "\r");
        break;
    case Navigate: {
        // Before the first scaling pass the fonts keep their design size.
        const double ratio = FontRatio > 0 ? FontRatio : 1.0;
        // The tile's caption names the mode that the next touch leads to: Numbers while the cursor
        // words show. KeyUp reads the caption by the rules of NumberPadMode, so the two have to
        // change together.
        if (NumberPadMode.isEmpty() || NumberPadMode == "L") {
            CaptionKeys(0, 9, "KEYPAD_UP_DOWN");
            SetNumberFont(12 * ratio);
            lblNav[Navigate]->setText("Numbers");
            NumberPadMode = "U";
        } else {
            CaptionKeys(0, 9, "KEYPAD_NUMBERS");
            SetNumberFont(26 * ratio);
            lblNav[Navigate]->setText("Navigate");
            NumberPadMode = "L";
        }
        break;
    }
    }
}

// --- the current field -------------------------------------------------------------------------------

bool frmKeypad::FieldIsCurrent() const {
    // With no document or no named kind the optional is empty and equals neither kind, so the
    // answer is false.
    ActiveDocument* doc = main_.Document();
    const std::optional<common::page::Kind> kind = doc ? doc->Context().Active().NamedKind : std::nullopt;
    return kind == common::page::Kind::TextBox || kind == common::page::Kind::DropDownBox;
}

void frmKeypad::MarkKeyDown(QFrame* tile) {
    if (FieldIsCurrent())
        Paint(tile, kPressed);
    else
        common::MsgBox("Please touch or click on a text box");
}

QString frmKeypad::CurrentText() const {
    ActiveDocument* doc = main_.Document();
    if (!doc)
        return {};
    QWidget* control = doc->Context().Active().ControlObject.Widget;
    if (auto* box = qobject_cast<AXTextBox*>(control))
        return box->Text();
    if (auto* combo = qobject_cast<AXCombo*>(control))
        return combo->Text();
    return {};
}

// The words are compared exactly as the ini file gives them: a caption reworded there no longer
// moves the cursor.
void frmKeypad::NavigationKey(const QString& caption) {
    QLineEdit* staging = main_.txtStaging;
    if (caption == "Home" || caption == "End") {
        const QString text = CurrentText();
        // Home and End are not sent as keys: the field's text is staged and put back with the
        // caret at 0 or at the text's length.
        staging->setText(text);
        ApplyStagedText(caption == "Home" ? 0 : static_cast<int>(text.size()));
        return;
    }
    static const std::pair<const char*, int> moves[] = {
        {"Up", Qt::Key_Up}, {"Down", Qt::Key_Down}, {"Left", Qt::Key_Left}, {"Right", Qt::Key_Right}};
    for (auto [word, key] : moves)
        if (caption == word) {
            ActivateSurface();
            SendKey(key);
            return;
        }
    if (caption == "Pg Up" || caption == "Pg Dn") {
        ActivateSurface();
        if (SurfaceEvents* events = main_.Handlers()) {
            int keyCode = caption == "Pg Up" ? 33 : 34, shift = 0;
            events->Keyboard_KeyDown(keyCode, shift);
        }
    }
}

void frmKeypad::ApplyStagedText(int position) {
    ActiveDocument* doc = main_.Document();
    if (!doc || !main_.SurfaceLoaded())
        return;
    ActiveControl& current = doc->Context().Active();
    frmDesign& surface = main_.Surface();
    const QString staged = main_.txtStaging->text();
    // The staging field's Tag property is the index into the surface's text or drop-down fields;
    // unset, it reads as 0.
    const int index = main_.txtStaging->property("Tag").toString().toInt();
    const std::optional<common::page::Kind> kind = current.NamedKind;
    if (kind == common::page::Kind::TextBox) {
        if (auto* box = qobject_cast<AXTextBox*>(current.ControlObject.Widget.data()))
            box->SetText(staged);
        if (surface.txt.IsLoaded(index)) {
            QPlainTextEdit* edit = surface.txt(index).axText();
            QTextCursor cursor = edit->textCursor();
            // The document counts its closing paragraph mark as a character, so the last caret
            // place is the count less one: "abc" counts 4 and ends at 3, and an empty field gives
            // 0.
            cursor.setPosition(std::clamp(position, 0, edit->document()->characterCount() - 1));
            edit->setTextCursor(cursor);
        }
    } else if (kind == common::page::Kind::DropDownBox) {
        if (!surface.cbo.IsLoaded(index))
            return;
        AXCombo& combo = surface.cbo(index);
        // Typed text is put in at style 0; at another style the field stays as it is and the
        // message says why.
        if (combo.Style() == 0)
            combo.SetText(staged);
        else
            common::MsgBox("Some Drop-Down boxes allow data entry, but this one does not.\n"
                           "Please click on or touch the button on the right side of the combo box.",
                           common::MsgButtons::OK, common::MsgIcon::Information,
                           "This control is set to prohibit data entry.");
    }
}

// --- keystrokes --------------------------------------------------------------------------------------

void frmKeypad::ActivateSurface() {
    if (!main_.SurfaceLoaded())
        return;
    frmDesign& surface = main_.Surface();
    // A focus already inside the surface stays, so the caret keeps its place. Otherwise the field
    // the surface remembers takes the keys back, for example from the address box; with none
    // remembered the focus does not move.
    QWidget* focus = QApplication::focusWidget();
    if (focus && surface.isAncestorOf(focus))
        return;
    surface.window()->activateWindow();
    if (QWidget* last = surface.focusWidget())
        last->setFocus(Qt::OtherFocusReason);
}

// The widget that has the keys, or, while the window is not active, the one that will have them.
QWidget* frmKeypad::FocusTarget() const {
    if (QWidget* focus = QApplication::focusWidget())
        return focus;
    if (QWidget* focus = main_.focusWidget())
        return focus;
    return main_.SurfaceLoaded() ? main_.Surface().focusWidget() : nullptr;
}

void frmKeypad::SendText(const QString& text) {
    for (int at = 0; at < text.size();) {
        // A surrogate pair is one character and must go out in one event; its key code is 0 and
        // the text alone carries it. For a letter the upper-case code matches Qt's key code: a and
        // A both give 65, Qt::Key_A.
        const int length = text.at(at).isHighSurrogate() && at + 1 < text.size() ? 2 : 1;
        const QString one = text.mid(at, length);
        at += length;
        const int key = length == 1 ? one.at(0).toUpper().unicode() : 0;
        SendKey(key, one);
    }
}

void frmKeypad::SendKey(int key, const QString& text) {
    QWidget* target = FocusTarget();
    if (!target)
        return;
    // sendEvent returns after the press has been handled, and a handler may delete the target
    // meanwhile, so the release goes out only if the target is still there.
    QPointer<QWidget> guard(target);
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    if (!guard)
        return;
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

} // namespace reader
