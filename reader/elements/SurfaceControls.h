#pragma once
// The plain controls of the page surface: labels, push buttons, rich text boxes, images, and the
// windowless shapes and lines that the surface paints itself. Lines and shapes keep their geometry at
// 100 % zoom; the surface draws them multiplied by the zoom factor. Each control shows an element's
// values at a zoom (Show); the element keeps the values.
#include "common/page/Values.h"

#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <string>

namespace reader {

struct Session;

class LabelControl : public QLabel {
    Q_OBJECT
public:
    explicit LabelControl(QWidget* parent = nullptr) : QLabel(parent) {}
    int BackStyle = 0, Alignment = 0, BorderStyle = 0;
    long long BackColor = 0xFFFFFF, ForeColor = 0;
    QString DataField;
    void ApplyLook();
    void Show(const common::page::LabelBoxValues& v, float zoom);
};

class ButtonControl : public QPushButton {
    Q_OBJECT
public:
    explicit ButtonControl(QWidget* parent = nullptr) : QPushButton(parent) {}
    long long BackColor = 0xC0C0C0;
    int Appearance = 1;
    int FixedPosition = 0; // kept in the tag: moved by layout only when 0
    void Show(const common::page::PushButtonValues& v, float zoom);
};

class RichTextControl : public QTextEdit {
    Q_OBJECT
public:
    // The control works in `session`: its zoom, lock, changed flags and status line.
    explicit RichTextControl(Session& session, QWidget* parent = nullptr);
    long long BackColor = 0xFFFFFF;
    int Appearance = 1, BorderStyle = 0;
    QString PlainText() const { return toPlainText(); }

    // Shows text without formatting, as loaded (not as an edit).
    void ShowPlainText(const QString& text);
    // Shows rich text whose font sizes are `factor` times the stored ones. Empty text keeps the plain
    // text shown.
    void ShowRtf(const std::string& rtf, float factor);
    // The rich text as shown: the bytes last given to ShowRtf until the recipient edits the box, so
    // that unedited text goes back to the page exactly as it came; then the edited text.
    std::string TextRTF() const;
    bool IsEdited() const { return edited_; }
    float ShownFactor() const { return factor_; }
    void Show(const common::page::RichTextBoxValues& v, float zoom);

private:
    Session& session_;
    std::string shown_;
    float factor_ = 1.0f;
    bool edited_ = false, loading_ = false;
};

class ImageControl : public QLabel {
    Q_OBJECT
public:
    explicit ImageControl(QWidget* parent = nullptr) : QLabel(parent) { setScaledContents(true); }
    int Appearance = 0, BorderStyle = 0;
    // Shows the picture straight from its bytes; none is shown for bytes that do not read.
    void Show(const common::page::BitmapValues& v, float zoom);
};

// Windowless: drawn by the surface.
struct ShapeControl {
    float Left = 0, Top = 0, Width = 0, Height = 0; // 100 %
    long long BackColor = 0xFFFFFF, FillColor = 0, BorderColor = 0;
    int FillStyle = 1, BorderStyle = 1, BorderWidth = 1, BackStyle = 0, Shape = 0;
    bool Visible = false;
    void Show(const common::page::ArtShapeValues& v);
};

struct LineControl {
    float X1 = 0, Y1 = 0, X2 = 0, Y2 = 0; // 100 %
    int BorderWidth = 1, BorderStyle = 1;
    long long BorderColor = 0;
    bool Visible = false;
    std::string Tag; // a selected free line's segment keeps its offsets from the grab point here
    void Show(const common::page::StraightLineValues& v);
};

} // namespace reader
