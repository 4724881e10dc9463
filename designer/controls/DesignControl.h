#pragma once
// What every control on the design surface shares: its place in page pixels (single precision, as the
// page text stores it), and the numbered events that its inner controls raise to the surface. Mouse
// positions are in twips from the top-left corner of the inner control that was pressed.
#include <QWidget>

namespace designer {

class DesignControl : public QWidget {
    Q_OBJECT
public:
    explicit DesignControl(QWidget* parent = nullptr);

    float Left() const { return left_; }
    float Top() const { return top_; }
    float Width() const { return width_; }
    float Height() const { return height_; }
    void SetLeft(float v);
    void SetTop(float v);
    void SetWidth(float v);
    void SetHeight(float v);
    // All four at once, with the face laid out once for the new place and size rather than after each.
    void SetBounds(float left, float top, float width, float height);

    // True once the surface that holds the template is unloading.
    bool TimeToDie = false;

signals:
    void Click();
    void DblClick();
    void MouseDown(int button, int shift, float x, float y);
    void MouseMove(int button, int shift, float x, float y);
    void MouseUp(int button, int shift, float x, float y);
    void KeyPress(int keyAscii);
    void KeyDown(int keyCode, int shift);
    void KeyUp(int keyCode, int shift);

protected:
    // Lays the face out again for the control's size in twips.
    virtual void LayoutFace(int /*widthTwips*/, int /*heightTwips*/) {}
    void resizeEvent(QResizeEvent* event) override;
    // Makes `inner` raise the mouse events (and, when asked, the double click) as the control's own.
    void ForwardMouse(QWidget* inner, bool dblClick);
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool forwardKeys_ = false;

private:
    void ApplyGeometry();
    float left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    QWidget* dblClickSource_ = nullptr;
};

// Mouse button and shift masks as the surface's handlers take them.
int ButtonMask(Qt::MouseButtons buttons);
int ShiftMask(Qt::KeyboardModifiers modifiers);

} // namespace designer
