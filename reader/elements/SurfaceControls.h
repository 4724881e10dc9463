#pragma once
// The plain controls of the page surface: labels, push buttons, rich text boxes, images, and the
// windowless shapes and lines that the surface paints itself. Each control shows an element's values
// at a zoom (Show binds it to them); the element keeps the values, lines and shapes their geometry at
// 100 %, which the surface draws multiplied by the zoom factor.
#include "reader/elements/FontAsked.h"
#include "reader/elements/KeptControl.h"
#include "reader/elements/ListenedSignals.h"
#include "reader/elements/ShownElement.h"

#include "common/richtext/Rtf.h"
#include "common/page/Values.h"

#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <optional>
#include <string>

namespace reader {

struct Session;

class LabelControl : public ShownWidget<QLabel, common::page::LabelBoxValues> {
    Q_OBJECT
    // Its place in its control array, which the array gives it at every load, read by name.
    Q_PROPERTY(int Index MEMBER index_)
public:
    void SetArrayIndex(int index) { index_ = index; }
    explicit LabelControl(QWidget* parent = nullptr);
    // The caption; a command or an import changes it here.
    QString Text() const;
    void SetText(const QString& text);
    // Whether the back colour is painted (the values' Appearance).
    int BackStyle() const { return static_cast<int>(Values().Appearance); }
    int Alignment() const { return static_cast<int>(Values().Alignment); }
    int BorderStyle() const { return static_cast<int>(Values().BorderStyle); }
    void SetBorderStyle(int style);
    long long BackColor() const { return Values().BackColor; }
    void SetBackColor(long long ole);
    long long ForeColor() const { return Values().FontColor; }
    void SetForeColor(long long ole);
    // How far the section below the label moved when its rows grew, as the page keeps it.
    QString DataField() const;
    void SetDataField(const QString& moved);
    void Show(common::page::LabelBoxValues& v, float zoom);
    // A label kept for the next page stands as a new one again; one that Show sets up at once keeps
    // what Show gives every label anyway (caption, font, look, place) and its watch.
    void Reset(KeptFor next = KeptFor::Waiting);
    // Forgets the pictures of the captions shown so far.
    static void ForgetPictures();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void connectNotify(const QMetaMethod& signal) override;

private:
    int index_ = 0;
    // The signals whose listeners a reset lets go: nothing of ours listens to them.
    enum Listened { kLinkActivated, kLinkHovered };
    static const std::array<QMetaMethod, 2>& ListenedOnes();
    ListenedSignals<2> listened_{ListenedOnes()};
    void ApplyLook();
    QPalette look_;                      // the palette ApplyLook last gave
    std::optional<FontAsked> fontAsked_; // what Show last asked for, while the font stays so
};

class ButtonControl : public ShownWidget<QPushButton, common::page::PushButtonValues> {
    Q_OBJECT
public:
    explicit ButtonControl(QWidget* parent = nullptr);
    // The caption, which names the button to the commands that press, hide or list it.
    QString Text() const;
    void SetText(const QString& text);
    long long BackColor() const { return Values().BackColor; }
    int Appearance() const { return static_cast<int>(Values().Appearance); }
    // Moved by the layout only when 0.
    int FixedPosition() const { return static_cast<int>(Values().FixedPosition); }
    void Show(common::page::PushButtonValues& v, float zoom);
};

class RichTextControl : public ShownWidget<QTextEdit, common::page::RichTextBoxValues> {
    Q_OBJECT
public:
    // The control works in `session`: its zoom, lock, changed flags and status line.
    explicit RichTextControl(Session& session, QWidget* parent = nullptr);
    long long BackColor() const { return Values().BackColor; }
    int BorderStyle() const { return static_cast<int>(Values().BorderStyle); }
    QString PlainText() const { return common::ShownText(*document()); }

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
    void Show(common::page::RichTextBoxValues& v, float zoom);
    // A box kept for the next page stands as a new one again: empty, with no undo steps, its cursor
    // at the start with no format of its own, scrolled to the top, editable, in the surface's colours
    // and font, and heard by nothing outside it; one that Show sets up at once keeps its watch.
    void Reset(KeptFor next = KeptFor::Waiting);

protected:
    void showEvent(QShowEvent* event) override;
    void connectNotify(const QMetaMethod& signal) override;

private:
    // The signals whose listeners a reset lets go: nothing of ours listens to them.
    static constexpr std::size_t kListenedCount = 7;
    static const std::array<QMetaMethod, kListenedCount>& ListenedOnes();
    ListenedSignals<kListenedCount> listened_{ListenedOnes()};
    Session& session_;
    std::string shown_;
    float factor_ = 1.0f;
    bool edited_ = false, loading_ = false;
    // A new box brings its cursor into sight when it is first shown; a kept one does so when it is
    // first shown again.
    bool showCursorOnShow_ = false;
};

class ImageControl : public ShownWidget<QLabel, common::page::BitmapValues> {
    Q_OBJECT
public:
    explicit ImageControl(QWidget* parent = nullptr);
    int Appearance() const { return static_cast<int>(Values().Appearance); }
    int BorderStyle() const { return static_cast<int>(Values().BorderStyle); }
    void SetBorderStyle(int style);
    // Shows the picture straight from its bytes; none is shown for bytes that do not read.
    void Show(common::page::BitmapValues& v, float zoom);
};

// Windowless: drawn by the surface from the values, at 100 %.
struct ShapeControl : ShownElement<common::page::ArtShapeValues> {
    ShapeControl();
    void Show(common::page::ArtShapeValues& v) { Bind(v); }
};

struct LineControl : ShownElement<common::page::StraightLineValues> {
    LineControl();
    void Show(common::page::StraightLineValues& v) { Bind(v); }
    std::string Tag; // a selected free line's segment keeps its offsets from the grab point here
};

} // namespace reader
