#pragma once
// The surface's plain controls: the stretching picture (`pic`), the rich text box (`rtb`), and the
// windowless shapes and lines (`shp`, `lin`, `fln`) that the surface paints itself.
#include "designer/elements/DesignControl.h"

#include <QImage>
#include <QTextEdit>
#include <functional>
#include <string>

namespace designer {

class ImageControl : public DesignControl {
public:
    explicit ImageControl(QWidget* parent);

    int Appearance = 0, BorderStyle = 0;
    std::string DataField;

    // False when the bytes or the file hold no picture this program can read; the picture is then empty.
    bool LoadPicture(const std::string& bytes);
    bool LoadPictureFile(const std::string& path);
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

class RichTextControl : public DesignControl {
public:
    explicit RichTextControl(QWidget* parent);
    QTextEdit* editor;

    int Appearance = 1;
    std::string DataField;

    std::string Text() const;
    void SetText(const std::string& plain);
    // The RTF as it was given while nobody has changed the text; the text written anew once edited.
    std::string TextRTF() const;
    void SetTextRTF(const std::string& rtf);
    long long BackColor() const { return backColor_; }
    void SetBackColor(long long v);
    int BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(int v);
    // Told when a person changes the text: typing, or the formatting tools; not when it is set here.
    std::function<void()> onEdited;

protected:
    void LayoutFace(int w, int h) override;

private:
    long long backColor_ = 0x00FFFFFF;
    bool setting_ = false;
    int borderStyle_ = 1;
    std::string originalRtf_;
    bool pristine_ = false;
    bool loading_ = false;
};

// Drawing modes of shapes and lines: a visible element is drawn with the copy pen, a hidden one with
// the merge-pen-not mode.
inline constexpr int kDrawCopyPen = 13;
inline constexpr int kDrawMergeNotPen = 14;

struct ShapeControl {
    float Left = 0, Top = 0, Width = 0, Height = 0;
    long long BackColor = 0x00FFFFFF, BorderColor = 0, FillColor = 0;
    int BackStyle = 1, BorderStyle = 1, BorderWidth = 1, FillStyle = 1, Shape = 0;
    int DrawMode = kDrawCopyPen;
    bool Visible = false;
    int z = 0;
};

struct LineControl {
    float X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    int BorderWidth = 1, BorderStyle = 1;
    long long BorderColor = 0;
    int DrawMode = kDrawCopyPen;
    bool Visible = false;
    std::string Tag;
    int z = 0;
};

} // namespace designer
