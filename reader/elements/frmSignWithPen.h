#pragma once
// The pen signature: the recipient draws on a pad, sees the drawing cropped to its strokes and shrunk
// to the signature area, and submits it as the picture of that area.
#include "reader/elements/Elements.h"

#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRect>
#include <functional>

namespace reader {

// The drawing pad: the left button draws with a 3-pixel black pen, and the strokes' bounds widen with
// every move (a press without a move draws a dot and widens nothing).
class PenPad : public QWidget {
    Q_OBJECT
public:
    explicit PenPad(QWidget* parent = nullptr);
    void Clear();
    const QImage& Drawing() const { return drawing_; }
    float MinX = 0, MinY = 0, MaxX = 0, MaxY = 0;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    void ResetBounds();
    QImage drawing_;
    QPointF last_;
};

struct PenHost {
    std::function<void()> markPageDirty;
    std::function<void()> showHelp;
};

class frmSignWithPen : public QDialog {
    Q_OBJECT
public:
    // `target` shows the signature area at the zoom of the moment; `element` is its picture element.
    frmSignWithPen(ImageControl& target, Bitmap& element, PenHost host, QWidget* parent = nullptr);

    QLabel* Label1;
    QPushButton *bttnPreview, *bttnClear, *bttnSubmit;
    PenPad* pctBegin;
    QLabel* pctEnd; // the preview, sized like the signature area; its picture is what is stored

    void bttnPreview_Click();
    void bttnClear_Click();
    void bttnSubmit_Click();
    // The scale of the last preview: 1, or less where the drawing had to shrink to fit the area.
    float PreviewScale() const { return scale_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPointer<ImageControl> target_;
    Bitmap& element_;
    PenHost host_;
    QImage preview_;
    QRect line_; // the line the area's picture had under its signature, in the area's pixels
    float scale_ = 1.0f;
};

} // namespace reader
