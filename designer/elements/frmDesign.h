#pragma once
// The design surface: one control array per element kind, the page's control order (the order in
// which its controls were loaded), the drawing order, and the page's size, colour and picture. Shapes,
// lines and free-line segments are windowless: the surface paints them from their controls.
#include "designer/elements/AXFakeBox.h"
#include "designer/elements/CanvasControl.h"
#include "designer/elements/ControlArray.h"
#include "designer/elements/KindCollections.h"

#include "common/page/KindArrays.h"
#include "common/page/Kinds.h"

#include <QImage>
#include <QPainter>
#include <QWidget>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace designer {

// The name of the array that shows a kind, as controls are named and as an entry's Name line holds it.
inline std::string ArrayName(common::page::Kind kind) {
    return std::string(common::page::Facts(kind).array);
}

class frmDesign : public QWidget {
public:
    explicit frmDesign(QWidget* parent = nullptr);
    ~frmDesign() override;

    // The control array that shows a kind's elements.
    template <common::page::Kind K> ControlArray<ControlOfKind<K>>& Array() {
        return arrays_.Get<K>();
    }
    ControlArray<AXTextBox>& txt() { return Array<common::page::Kind::TextBox>(); }
    ControlArray<AXCombo>& cbo() { return Array<common::page::Kind::DropDownBox>(); }
    ControlArray<AXCheckBox>& chk() { return Array<common::page::Kind::CheckBox>(); }
    ControlArray<AudioSign>& sgn() { return Array<common::page::Kind::AudioSignBox>(); }
    ControlArray<AXLabel>& lab() { return Array<common::page::Kind::LabelBox>(); }
    ControlArray<ImageControl>& pic() { return Array<common::page::Kind::Bitmap>(); }
    ControlArray<RichTextControl>& rtb() { return Array<common::page::Kind::RichTextBox>(); }
    ControlArray<AXButton>& cmd() { return Array<common::page::Kind::PushButton>(); }
    ControlArray<AXGridBox>& grd() { return Array<common::page::Kind::GridBox>(); }
    ControlArray<ShapeControl>& shp() { return Array<common::page::Kind::ArtShape>(); }
    ControlArray<LineControl>& lin() { return Array<common::page::Kind::StraightLine>(); }
    ControlArray<LineControl>& fln() { return Array<common::page::Kind::FreeLine>(); }
    ControlArray<AXFakeBox>& rtx() { return rtx_; }
    // Calls f with the control array that shows a kind's elements.
    template <class F> void WithArray(common::page::Kind kind, F&& f);
    // Member `index` of a kind's array when that array holds widgets; nullptr for a drawing or a member
    // not loaded.
    DesignControl* WindowedMember(common::page::Kind kind, int index);

    // The loaded element controls (templates are not listed), in the page's control order.
    const std::list<CanvasControl>& Controls() const { return order_; }
    // The loaded control that a widget of the surface is; nothing for a template, a drawing or a widget
    // that is no member of an array.
    std::optional<CanvasControl> ControlOf(const QObject* widget) const;

    // Drawing order: widgets stack with raise/lower; windowless controls by their z.
    void BringToFront(ShapeControl& c) {
        c.z = ++topZ_;
        update();
    }
    void BringToFront(LineControl& c) {
        c.z = ++topZ_;
        update();
    }

    // Size in twips, as the page object sets it (15 twips a pixel).
    long WidthTwips() const { return width() * 15L; }
    long HeightTwips() const { return height() * 15L; }
    void SetWidthTwips(long twips);
    void SetHeightTwips(long twips);
    long long BackColor() const { return backColor_; }
    void SetBackColor(long long colour);
    const QImage& Picture() const { return picture_; }
    bool LoadPicture(const std::string& path);
    void ClearPicture();

    // The page as it prints: its colour, its picture (a metafile drawn from its own records at the
    // painter's resolution) and then the drawings and element controls over them, in surface pixels.
    void PrintForm(QPainter& painter);

    // Tells the widget templates that the surface is unloading (true) or loaded again (false).
    void SetTemplatesTimeToDie(bool dying);

    // Every control but the templates is unloaded (the page object's release).
    void UnloadElements();

    // The surface's answers to its controls' events. The canvas fills these in; key presses that edit
    // texts are handled here.
    std::function<void(const CanvasControl& control, int button, int shift, float x, float y)> onMouseDown;
    std::function<void(const CanvasControl& control)> onDblClick;
    // Told when a person changed the text of a control: a key press on a text box, label or button, an
    // edit in a rich text box.
    std::function<void(const CanvasControl& control)> onTextChanged;
    // Told of every element control loaded (not the templates), so that the canvas can route its events.
    std::function<void(const CanvasControl& control, QWidget* widget)> onControlLoaded;
    // Paints what lies between the page picture and the drawings (the canvas's layout aids).
    std::function<void(QPainter&)> paintBackground;

    // The text that a key press on a text box, label or button leaves (backspace 8 removes the last
    // character); std::nullopt when the result would hold the start of a tag.
    static std::optional<std::string> TypedText(const std::string& text, int keyAscii);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    template <class T> std::unique_ptr<ControlArray<T>> KindArray(common::page::Kind kind);
    template <class T> void Track(T* member, const CanvasControl& id, bool loaded);
    template <class T> void Wire(T* control, const CanvasControl& id);
    void KeyEdit(const CanvasControl& id, int keyAscii);

    std::list<CanvasControl> order_;
    // Each loaded member's place in the control order, by the member (a widget by its QObject).
    std::unordered_map<const void*, std::list<CanvasControl>::iterator> where_;
    int topZ_ = 0;
    long long backColor_ = 16777215;
    QImage picture_;
    std::string metafile_; // the picture's own bytes when it is a metafile
    bool printing_ = false;

    // One array per kind, made in the order of ArrayOrder().
    common::page::KindArrays<ControlArray, KindControls> arrays_;
    ControlArray<AXFakeBox> rtx_;
};

template <class F> void frmDesign::WithArray(common::page::Kind kind, F&& f) {
    arrays_.With(kind, std::forward<F>(f));
}

} // namespace designer
