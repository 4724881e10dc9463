/*
 * Draws a check box whose caption wraps, and tells layouts how tall it becomes at a given width.
 * TextRect asks the style where the caption starts; the size hints, heightForWidth and paintEvent
 * build on it, so measuring and drawing break the lines at the same width. Both use kTextFlags as
 * well.
 */
#include "common/dialogs/WrappingCheckBox.h"

#include <QStyleOptionButton>
#include <QStylePainter>
#include <algorithm>

namespace common {

namespace {
constexpr int kTextFlags = Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic;
}

WrappingCheckBox::WrappingCheckBox(const QString& text, QWidget* parent) : QCheckBox(text, parent) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QRect WrappingCheckBox::TextRect(int width) const {
    QStyleOptionButton option;
    initStyleOption(&option);
    option.rect = QRect(0, 0, width, height());
    const QRect contents = style()->subElementRect(QStyle::SE_CheckBoxContents, &option, this);
    // Only left and width count here. With contents starting at 20, a width of 200 leaves 180 for
    // the caption; a width of 20 or less still leaves 1.
    return QRect(contents.left(), 0, std::max(1, width - contents.left()), 0);
}

int WrappingCheckBox::heightForWidth(int width) const {
    const QRect room = TextRect(width);
    const int text = fontMetrics().boundingRect(QRect(0, 0, room.width(), 100000), kTextFlags, this->text()).height();
    const int indicator = style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, this);
    return std::max(text, indicator) + 2;
}

QSize WrappingCheckBox::sizeHint() const {
    // As wide as the caption on one line, at most a comfortable reading width; a layout may give it less.
    const QSize one = QCheckBox::sizeHint();
    const int width = std::min(one.width(), fontMetrics().averageCharWidth() * 60);
    return {width, heightForWidth(width)};
}

QSize WrappingCheckBox::minimumSizeHint() const {
    int longestWord = 0;
    for (const QString& word : text().split(' ', Qt::SkipEmptyParts))
        longestWord = std::max(longestWord, fontMetrics().horizontalAdvance(word));
    // The left edge does not need a real width, so 0 serves to ask for the indicator and its gap.
    const int width = TextRect(0).left() + longestWord + 2;
    return {width, heightForWidth(width)};
}

void WrappingCheckBox::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // Without its text the style draws the indicator alone; the caption is drawn separately,
    // wrapped.
    option.text.clear();
    // The indicator stands beside the first line.
    const int line = fontMetrics().height();
    const int indicator = style()->pixelMetric(QStyle::PM_IndicatorHeight, &option, this);
    option.rect.setHeight(std::max(line, indicator) + 2);
    painter.drawControl(QStyle::CE_CheckBox, option);
    const QRect room = TextRect(width());
    const QRect text(room.left(), 0, room.width(), height());
    style()->drawItemText(&painter, text, (kTextFlags & ~Qt::AlignVCenter) | Qt::AlignTop, palette(), isEnabled(),
                          this->text(), foregroundRole());
}

bool WrappingCheckBox::hitButton(const QPoint& pos) const {
    // The whole widget takes the click, the wrapped lines and the blank space beside them
    // included.
    return rect().contains(pos);
}

} // namespace common
