#pragma once
// The surface's plain controls: the stretching picture (`pic`), the rich text box (`rtb`), and the
// windowless shapes and lines (`shp`, `lin`, `fln`) that the surface paints itself.
#include "designer/controls/BoundControl.h"
#include "designer/controls/DesignControl.h"

#include "common/page/Values.h"

#include <QImage>
#include <QTextEdit>
#include <functional>
#include <string>

namespace designer {

// Shows its picture's values (Show binds it to them). The picture drawn is loaded apart from them: the
// page keeps the bytes it was first given.
class ImageControl : public DesignControl, public BoundControl<common::page::BitmapValues> {
public:
    explicit ImageControl(QWidget* parent);
    void Show(common::page::BitmapValues& v);

    int Appearance() const { return static_cast<int>(Values().Appearance); }
    int BorderStyle() const { return static_cast<int>(Values().BorderStyle); }
    bool IsVisible() const { return Values().IsVisible; }

    // False when the bytes or the file hold no picture this program can read; the picture is then empty.
    bool LoadPicture(const std::string& bytes);
    void ClearPicture();
    bool HasPicture() const { return !picture_.isNull(); }
    const QImage& Picture() const { return picture_; }
    // The picture saved as a Windows bitmap file, one character per byte; empty without a picture.
    std::string PictureData() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
};

// Shows its rich text box's values (Show binds it to them), but for the text, which the editor holds.
class RichTextControl : public DesignControl, public BoundControl<common::page::RichTextBoxValues> {
public:
    explicit RichTextControl(QWidget* parent);
    QTextEdit* editor;
    void Show(common::page::RichTextBoxValues& v);

    // The box's own, whatever the page gave.
    static constexpr int Appearance = 1;
    bool IsVisible() const { return Values().IsVisible; }

    std::string Text() const;
    void SetText(const std::string& plain);
    // The RTF as it was given while nobody has changed the text; the text written anew once edited.
    std::string TextRTF() const;
    void SetTextRTF(const std::string& rtf);
    long long BackColor() const { return Values().BackColor; }
    void SetBackColor(long long v);
    int BorderStyle() const { return static_cast<int>(Values().BorderStyle); }
    void SetBorderStyle(int v);
    // Told when a person changes the text: typing, or the formatting tools; not when it is set here.
    std::function<void()> onEdited;

protected:
    void LayoutFace(int w, int h) override;

private:
    void ShowLook();
    bool setting_ = false;
    std::string originalRtf_;
    bool pristine_ = false;
    bool loading_ = false;
};

// Drawing modes of shapes and lines: a visible element is drawn with the copy pen, a hidden one with
// the merge-pen-not mode.
inline constexpr int kDrawCopyPen = 13;
inline constexpr int kDrawMergeNotPen = 14;

// Windowless: the surface paints them from the values they show. A control that shows no element has
// the look of a new one.
class ShapeControl : public BoundControl<common::page::ArtShapeValues> {
public:
    ShapeControl();
    void Show(common::page::ArtShapeValues& v) { Bind(v); }
    int DrawMode() const { return Values().IsVisible ? kDrawCopyPen : kDrawMergeNotPen; }

    bool Visible = false;
    int z = 0;
};

class LineControl : public BoundControl<common::page::StraightLineValues> {
public:
    LineControl();
    void Show(common::page::StraightLineValues& v) { Bind(v); }
    int DrawMode() const { return Values().IsVisible ? kDrawCopyPen : kDrawMergeNotPen; }

    bool Visible = false;
    std::string Tag; // a selected free line's segment keeps its offsets from the grab point here
    int z = 0;
};

} // namespace designer
