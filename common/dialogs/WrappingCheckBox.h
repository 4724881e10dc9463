#pragma once
// A check box whose caption wraps onto as many lines as its width needs, as a label's does; its text
// stays its one caption.
#include <QCheckBox>

namespace common {

class WrappingCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit WrappingCheckBox(const QString& text, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    // Where the caption goes in a box of the given width, and the indicator's width with its gap.
    QRect TextRect(int width) const;
};

} // namespace common
