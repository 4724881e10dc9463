/*
 * Builds the design-time faces of the text box, label, combo and check box. Element values arrive
 * through ShowFace, or through Show for the label, and are copied onto child widgets that do the
 * drawing. Later edits go through setters that write the element's values and the face together,
 * so that page text and screen agree. LayoutFace places the children, turning twips into pixels.
 * The combo also answers presses on its arrow, and the check box paints its own face pixel by
 * pixel.
 */
#include "designer/elements/FieldControls.h"

#include "designer/elements/ShowValues.h"

#include "common/dialogs/Dialogs.h"
#include "common/dialogs/DropDownArrow.h"
#include "common/text/Names.h"
#include "common/text/Text.h"

#include <QEvent>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <qdrawutil.h>
#include <QPixmap>
#include <algorithm>
#include <cmath>

namespace designer {
namespace {

// Whole-number division drops a part of a pixel. The floor of 0 matters for callers that subtract
// first: a height of 0 less 15 twips would otherwise give a negative size.
int Px(int twips) {
    return std::max(0, twips / common::TwipsPerPixel);
}

} // namespace

// Cleans a copy, so the caller's name stays as it was and the cleaned name is only returned.
std::string CleanedFieldName(const std::string& name, bool explain) {
    std::string copy = name;
    return common::CleanFieldName(copy, explain);
}

// The label is a child of the control, so Qt deletes it together with the control.
FaceFontControl::FaceFontControl(QWidget* parent) : DesignControl(parent), axText(new FaceLabel(this)) {
    axText->setObjectName("axText");
}

// --- AXTextBox ------------------------------------------------------------------------------------

AXTextBox::AXTextBox(QWidget* parent)
    : FaceFontControl(parent), FieldValues({.BackColor = kSysWindow, .FontColor = kSysWindowText}) {
    // This white belongs to the control behind the label. ShowFace colours only the label, so the
    // strip that LayoutFace leaves uncovered at the bottom stays white whatever the back colour.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    setFocusPolicy(Qt::ClickFocus);
    ForwardMouse(axText, true);
    forwardKeys_ = true;
}

// Only reads the values and sets the face; nothing is written back to the element from here.
void AXTextBox::ShowFace(const common::page::TextBoxValues& v) {
    axText->SetAlignment(static_cast<int>(v.Alignment));
    axText->SetAppearance(static_cast<int>(v.Appearance));
    axText->SetBackColor(v.BackColor);
    axText->SetBorderStyle(static_cast<int>(v.BorderStyle));
    ShowFont(*axText, v);
    axText->SetForeColor(v.FontColor);
    axText->SetText(v.Text);
    repaint();
}

void AXTextBox::SetFieldName(const std::string& name) {
    NameField(name);
}
// The text is held twice, in the element's values and on the face, and both must change together
// or the saved page would differ from what is seen.
void AXTextBox::SetText(const std::string& v) {
    Values().Text = v;
    axText->SetText(v);
    repaint();
}
// The face is 15 twips shorter than the control: a height of 300 gives the label 285.
void AXTextBox::LayoutFace(int w, int h) {
    axText->setGeometry(0, 0, Px(w), Px(h - 15));
}

// --- AXLabel --------------------------------------------------------------------------------------

// A label that shows no element has the look of a new one.
AXLabel::AXLabel(QWidget* parent)
    : FaceFontControl(parent), BoundControl({.BorderStyle = 1,
                                             .BackColor = kSysWindow,
                                             .FontSize = 8,
                                             .FontColor = kSysWindowText,
                                             .IsVisible = false}) {
    // FaceLabel starts without a border, while the values of an unbound label say BorderStyle 1,
    // so the face is brought into line here. Its colours and font size already match.
    axText->SetBorderStyle(1);
    setFocusPolicy(Qt::ClickFocus);
    ForwardMouse(axText, true);
    forwardKeys_ = true;
}

// Bind comes first, so that Values() refers to v from then on. The font calls are qualified to
// reach the base versions, which set the face alone; the label's own setters would also write the
// values being read. A negative width is laid out by its size, so -1200 is shown as 1200.
void AXLabel::Show(common::page::LabelBoxValues& v) {
    Bind(v);
    SetBounds(v.Left, v.Top, std::fabs(v.Width), v.Height);
    axText->SetBorderStyle(static_cast<int>(v.BorderStyle));
    axText->SetAlignment(static_cast<int>(v.Alignment));
    FaceFontControl::SetFontName(v.FontName);
    FaceFontControl::SetFontSize(v.FontSize);
    FaceFontControl::SetFontBold(v.FontBold);
    FaceFontControl::SetFontItalic(v.FontItalic);
    FaceFontControl::SetFontStrikethrough(v.FontStrikethrough);
    FaceFontControl::SetFontUnderline(v.FontUnderline);
    axText->SetForeColor(v.FontColor);
    axText->SetBackColor(v.BackColor);
    axText->SetText(v.Text);
    repaint();
}

// Like the setters after it, changes the bound values as well as the face, so an edit reaches the
// element without a separate save step.
void AXLabel::SetAlignment(int v) {
    Values().Alignment = v;
    axText->SetAlignment(v);
}
void AXLabel::SetBorderStyle(int v) {
    Values().BorderStyle = v;
    axText->SetBorderStyle(v);
}
void AXLabel::SetCaption(const std::string& v) {
    Values().Text = v;
    axText->SetText(v);
    repaint();
}
void AXLabel::SetBackColor(long long v) {
    Values().BackColor = v;
    axText->SetBackColor(v);
}
void AXLabel::SetForeColor(long long v) {
    Values().FontColor = v;
    axText->SetForeColor(v);
}
void AXLabel::SetFontName(const std::string& v) {
    Values().FontName = v;
    FaceFontControl::SetFontName(v);
}
// Works in the opposite order to the other setters: the face takes the size first, then the size
// FontSize() reports is stored. The values therefore hold the size in use, not the raw argument.
void AXLabel::SetFontSize(double v) {
    FaceFontControl::SetFontSize(v);
    Values().FontSize = static_cast<float>(FontSize());
}
void AXLabel::SetFontBold(bool v) {
    Values().FontBold = v;
    FaceFontControl::SetFontBold(v);
}
void AXLabel::SetFontItalic(bool v) {
    Values().FontItalic = v;
    FaceFontControl::SetFontItalic(v);
}
void AXLabel::SetFontUnderline(bool v) {
    Values().FontUnderline = v;
    FaceFontControl::SetFontUnderline(v);
}
void AXLabel::SetFontStrikethrough(bool v) {
    Values().FontStrikethrough = v;
    FaceFontControl::SetFontStrikethrough(v);
}
// Uses the full height, without the 15 twips that the text box and combo leave free.
void AXLabel::LayoutFace(int w, int h) {
    axText->setGeometry(0, 0, Px(w), Px(h));
}

// --- AXCombo --------------------------------------------------------------------------------------

AXCombo::AXCombo(QWidget* parent)
    : FaceFontControl(parent), FieldValues({.BackColor = 0x00FFFFFF, .FontColor = kSysWindowText}),
      axImage(new QLabel(this)) {
    axImage->setObjectName("axImage");
    axImage->setPixmap(common::DropDownArrowPicture(common::ArrowOutline::Rim));
    axImage->setScaledContents(true);
    axImage->setFrameStyle(QFrame::Box | QFrame::Plain);
    // The arrow is a plain QLabel with no click signal, so its mouse events are caught in
    // eventFilter.
    axImage->installEventFilter(this);
    axText->SetBorderStyle(1);
    // The text label lets the control behind it show through, so the back colour must be set on
    // the control itself, which ShowBackColor does.
    axText->SetTransparent(true);
    setAutoFillBackground(true);
    ShowBackColor(Values().BackColor);
    ForwardMouse(axText, true);
}

// The default item is checked before anything on the face changes, and the number itself is not
// needed. A refused value therefore leaves the earlier face in place.
void AXCombo::ShowFace(const common::page::DropDownBoxValues& v) {
    (void)common::RoundedInt16(v.SelectValue); // a default item out of range is refused
    axText->SetText(v.Text);
    ShowBackColor(v.BackColor);
    axText->SetAppearance(static_cast<int>(v.Appearance));
    ShowFont(*axText, v);
    axText->SetForeColor(v.FontColor);
    repaint();
}

void AXCombo::SetFieldName(const std::string& name) {
    NameField(name);
}
void AXCombo::SetText(const std::string& v) {
    Values().Text = v;
    axText->SetText(v);
    repaint();
}

void AXCombo::ShowBackColor(long long v) {
    QPalette p = palette();
    p.setColor(QPalette::Window, common::ColorFromOle(v));
    setPalette(p);
}

// The arrow takes 270 twips at the right and the text gets the rest: at a width of 1500 the text
// is 1230 wide and the arrow starts at 1230. In a control narrower than 270 the text width becomes
// 0.
void AXCombo::LayoutFace(int w, int h) {
    const int arrow = 270;
    axImage->setGeometry(Px(w - arrow), 0, Px(arrow), Px(h - 15));
    axText->setGeometry(0, 0, Px(w - arrow), Px(h - 15));
}

void AXCombo::ArrowPressed() {
    axImage->setFrameStyle(QFrame::Panel | QFrame::Raised);
}

// Restores the flat frame before a message box opens, since the box holds up the rest of this
// method until it is closed.
void AXCombo::ArrowReleased() {
    axImage->setFrameStyle(QFrame::Box | QFrame::Plain);
    const std::string& list = List();
    std::string bare = list;
    // List separates its items with bars. Taking them out first means that a list of only bars and
    // spaces, such as "| |", also counts as having no items.
    bare.erase(std::remove(bare.begin(), bare.end(), '|'), bare.end());
    if (bare.find_first_not_of(' ') == std::string::npos) {
        common::MsgBox("There are no list items in this control.", common::MsgButtons::OK,
                       common::MsgIcon::None, "No Available Choices");
        return;
    }
    std::string lines;
    // Each bar becomes a line break, so "Red|Blue" is shown on two lines; an empty item leaves a
    // blank line.
    for (char c : list)
        lines += c == '|' ? std::string("\r\n") : std::string(1, c);
    common::MsgBox(common::FromAnsi(lines), common::MsgButtons::OK, common::MsgIcon::None,
                   "Available Choices");
}

// Returning true ends the handling of a press or release on the arrow, so neither the label nor
// the base class sees it. Other events of the arrow go on to the label as usual, and events of
// other watched widgets go to the base class.
bool AXCombo::eventFilter(QObject* watched, QEvent* event) {
    if (watched == axImage) {
        if (event->type() == QEvent::MouseButtonPress) {
            ArrowPressed();
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease) {
            ArrowReleased();
            return true;
        }
        return false;
    }
    return FaceFontControl::eventFilter(watched, event);
}

// --- AXCheckBox -----------------------------------------------------------------------------------

CheckFace::CheckFace(QWidget* parent) : QWidget(parent) {
    // The face draws every pixel of itself, its border too: a frame drawn from the palette would be
    // white on the page.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// Only stores the look and asks for a repaint; the drawing itself happens later in paintEvent,
// from these three fields.
void CheckFace::Show(const QColor& back, bool ticked, bool inset) {
    back_ = back;
    ticked_ = ticked;
    inset_ = inset;
    update();
}

// Qt does not clear the background of an opaque widget, so the picture is first filled with the
// back colour and then covers the whole requested part.
void CheckFace::paintEvent(QPaintEvent* event) {
    // A dark line around it when flat, a sunken edge when inset. It is drawn in pixels, as a picture of
    // the part to be shown, so that the page's print takes it as it is seen on the page.
    const QRect part = event->rect();
    // An empty part would give a null image, on which a painter cannot start.
    if (part.isEmpty())
        return;
    QImage picture(part.size(), QImage::Format_RGB32);
    picture.fill(back_);
    QPainter p(&picture);
    // Shifts widget coordinates into the picture. If the part starts at (10, 5), that widget point
    // lands on pixel (0, 0), so the border is drawn from the full box and a partial repaint still
    // shows the right piece of it.
    p.translate(-part.topLeft());
    const QRect box = rect();
    if (ticked_)
        p.fillRect(box, QBrush(Qt::black, Qt::DiagCrossPattern));
    if (inset_) {
        // No fill brush is passed, so only the edge is drawn and the back colour and tick pattern
        // stay.
        qDrawWinPanel(&p, box, QPalette(QColor(0xD4, 0xD0, 0xC8)), true);
    } else {
        p.setPen(common::ColorFromOle(kSysWindowText));
        // With a one-pixel pen drawRect covers one pixel more than the given width and height.
        // Without the reduction the right and bottom lines would fall outside the widget.
        p.drawRect(box.adjusted(0, 0, -1, -1));
    }
    // Painting on the image must be finished before the image is drawn onto the widget.
    p.end();
    QPainter(this).drawImage(part.topLeft(), picture);
}

// Repaint is called here so that the face shows the starting values even before an element is
// shown.
AXCheckBox::AXCheckBox(QWidget* parent)
    : DesignControl(parent), FieldValues({.BackColor = kSysWindow}), pctCheck(new CheckFace(this)) {
    pctCheck->setObjectName("pctCheck");
    ForwardMouse(pctCheck, true);
    Repaint(Values());
}

void AXCheckBox::ShowFace(const common::page::CheckBoxValues& v) {
    Repaint(v);
}

void AXCheckBox::SetFieldName(const std::string& name) {
    NameField(name);
}

// Translates the values for the face: any Value other than 0 is ticked, and only Appearance 1
// gives the inset edge.
void AXCheckBox::Repaint(const common::page::CheckBoxValues& v) {
    pctCheck->Show(common::ColorFromOle(v.BackColor), v.Value != 0, v.Appearance == 1);
}

void AXCheckBox::LayoutFace(int w, int h) {
    pctCheck->setGeometry(0, 0, Px(w), Px(h - 15));
}

} // namespace designer
