#pragma once
// The page surface: one page at a time, its controls in control arrays whose member 0 is a hidden
// template. Shapes and lines are painted here from their windowless controls.
#include "reader/elements/ControlArray.h"
#include "reader/elements/Elements.h"
#include "reader/elements/KindTraits.h"
#include "reader/elements/LaterControls.h"
#include "reader/elements/Session.h"
#include "reader/elements/Stacking.h"

#include "common/page/KindArrays.h"

#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace reader {

// What the fill-in code does with the events of the page's controls and of the page background. A
// control is told by the kind of element its array shows (none for a control of no element array)
// and its Index; key codes are Qt's. Every handler does nothing until the fill-in code attaches its
// own.
class SurfaceHandlers {
public:
    virtual ~SurfaceHandlers() = default;
    using ControlKind = std::optional<common::page::Kind>;
    virtual void GotFocus(ControlKind /*kind*/, int /*index*/) {}
    virtual void MouseDown(ControlKind /*kind*/, int /*index*/, int /*button*/, int /*shift*/, int /*x*/,
                           int /*y*/) {}
    virtual void MouseUp(ControlKind /*kind*/, int /*index*/) {}
    virtual void KeyDown(ControlKind /*kind*/, int /*index*/, int /*keyCode*/, int /*shift*/) {}
    // False refuses the typed character.
    virtual bool KeyPress(ControlKind /*kind*/, int /*index*/, int /*keyAscii*/) { return true; }
    virtual void Click(ControlKind /*kind*/, int /*index*/) {}
    virtual void Validate(ControlKind /*kind*/, int /*index*/) {}
    // The drop-down list pressed, and released over a row (-1: no row chosen).
    virtual void ListMenuDown() {}
    virtual void ListMenuUp(int /*row*/) {}
    // Presses and keys on the page background itself, in surface pixels.
    virtual void BackgroundDown(int /*button*/, int /*shift*/, int /*x*/, int /*y*/) {}
    virtual void BackgroundUp() {}
};

class frmDesign : public QWidget {
    Q_OBJECT
    // Made before the control arrays: every control is handed the session when it is made.
    std::unique_ptr<Session> ownSession_;
    Session& session_;
    // One array per kind, made in the order of kArrayOrder.
    common::page::KindArrays<ControlArray, KindControls> arrays_;

public:
    // A surface made without a session works in one of its own.
    explicit frmDesign(QWidget* parent = nullptr);
    explicit frmDesign(Session& session, QWidget* parent = nullptr);
    ~frmDesign() override;

    // The session the page's controls and elements work in.
    Session& session() const { return session_; }

    // The control array that shows a kind's elements.
    template <common::page::Kind K> ControlArray<ControlOfKind<K>>& Array() {
        return arrays_.Get<K>();
    }
    ControlArray<AXTextBox>& txt = Array<common::page::Kind::TextBox>();
    ControlArray<AXCombo>& cbo = Array<common::page::Kind::DropDownBox>();
    ControlArray<AXCheckBox>& chk = Array<common::page::Kind::CheckBox>();
    ControlArray<QWidget>& grd = Array<common::page::Kind::GridBox>(); // grid controls, made by GridFactory()
    // Makes a member of grd; the grid code installs its own before it loads grids.
    static std::function<QWidget*(Session& session, QWidget* parent)>& GridFactory();
    ControlArray<AudioSign>& sgn = Array<common::page::Kind::AudioSignBox>();
    ControlArray<ButtonControl>& cmd = Array<common::page::Kind::PushButton>();
    ControlArray<RichTextControl>& rtb = Array<common::page::Kind::RichTextBox>();
    ControlArray<ImageControl>& pic = Array<common::page::Kind::Bitmap>();
    ControlArray<LabelControl>& lab = Array<common::page::Kind::LabelBox>();
    ControlArray<ShapeControl>& shp = Array<common::page::Kind::ArtShape>();
    ControlArray<LineControl>& lin = Array<common::page::Kind::StraightLine>();
    ControlArray<LineControl>& fln = Array<common::page::Kind::FreeLine>();

    // Every kind's control array.
    common::page::KindArrays<ControlArray, KindControls>& Arrays() { return arrays_; }
    // Calls f with the control array that shows a kind's elements.
    template <class F> decltype(auto) WithArray(common::page::Kind kind, F&& f) {
        return arrays_.With(kind, std::forward<F>(f));
    }
    // Calls f with the control array of every kind, in the order the arrays are made.
    template <class F> void ForEachArray(F&& f) { arrays_.Each(std::forward<F>(f)); }

    QLabel* img;          // bitmap page background
    QListWidget* LstMenu; // the drop-down list shared by every drop-down field
    QWidget* prn;
    QWidget* txtMulti;
    QWidget* txtSingle;

    // How the page's controls overlap: each kind placed above the ones before it, as it is shown.
    Stacking stacking{*this};
    // The controls of the page out of view, set up after the page in view is painted.
    LaterControls later{*this};

    long long BackColor() const { return backColor_; }
    void SetBackColor(long long ole);

    // The surface's own picture (a page's metafile background): drawn at its own size from the top
    // left corner, under the shapes and lines; a null image draws none. The zoom leaves it as it is.
    const QImage& Picture() const { return picture_; }
    void SetPicture(const QImage& picture);

    // Hooks the surface's handlers to a control that an element collection just loaded.
    void Wire(AXTextBox* control);
    void Wire(AXCombo* control);
    void Wire(AXCheckBox* control);
    void Wire(ButtonControl* control);
    void Wire(AudioSign* control);
    void Wire(RichTextControl* control);
    void Wire(ImageControl* control);
    void Wire(LabelControl* control);
    void WireGrid(QWidget* control);
    // A control with no wiring of its own reports its presses, releases, keys and focus.
    template <class C> void Wire(C* control) { WatchEvents(control); }

    // The fill-in code's handlers; none detaches them.
    void SetHandlers(SurfaceHandlers* handlers) { handlers_ = handlers; }
    SurfaceHandlers* Handlers() const { return handlers_; }

    // The option group of a check box, asked of the page's elements when the box is pressed.
    std::function<QString(AXCheckBox*)> optionGroupOf;
    // Every check box of the page whose option group is the given one.
    std::function<std::vector<AXCheckBox*>(const QString& group)> checkBoxesOfGroup;

    // The drop-down list: opened for one drop-down, closed by a second press, chosen by row.
    void ToggleList(int cboIndex);
    void ChooseFromList(int row);
    // Presses the push buttons that a drop-down's PressButton names after a choice.
    void PressButtons(AXCombo* combo);

    // Unloads every control a page loaded; templates and fixed controls stay. The surface is hidden
    // unless it is held for the next page.
    void ClearPage();
    // The next page is built over the shown one: the surface stays in sight, repainting nothing and
    // letting no input reach its controls until ShowPage, so that the controls the next page takes
    // again are neither hidden nor shown (which costs a page of controls as much as painting it).
    // A control of the page holding the focus gives it to the surface. A surface out of sight or followed
    // by assistive technology is hidden instead, as every control announces that it goes and comes.
    void HoldForNextPage();
    // Hides the surface, unless it is held for the next page.
    void HidePage();
    // Shows the page built: a held surface is painted anew, a hidden one shown.
    void ShowPage();
    // A surface still held, its next page never shown, is hidden as a page that failed to build
    // leaves it.
    void EndHold();
    // The controls kept from the last page and not taken again go out of sight before the surface
    // comes back into it.
    void setVisible(bool visible) override;

signals:
    void OptionClick(int cmdIndex); // a push button was pressed: run its command list

protected:
    void paintEvent(QPaintEvent*) override;
    // The surface shows no sign of its focus, which it holds while a page is built and gives up with
    // the next click: painting it again would paint every control of the page again.
    void focusInEvent(QFocusEvent*) override {}
    void focusOutEvent(QFocusEvent*) override {}
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    frmDesign(std::unique_ptr<Session> own, Session* session, QWidget* parent);
    template <common::page::Kind K> std::unique_ptr<ControlArray<ControlOfKind<K>>> MakeArray();
    // Reports a control's presses, releases and focus (and those of its inner widgets) to the handlers;
    // false when the control was watched already.
    bool WatchEvents(QWidget* control);

    bool held_ = false;
    std::unique_ptr<QObject> heldInput_; // keeps input from the controls while the surface is held
    long long backColor_ = 0xFFFFFF;
    bool backColorDue_ = false; // the palette takes backColor_ when the surface is next shown
    QImage picture_;
    SurfaceHandlers* handlers_ = nullptr;
};

} // namespace reader
