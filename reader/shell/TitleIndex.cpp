#include "reader/shell/TitleIndex.h"

#include "common/text/Text.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <cmath>

namespace reader {

namespace {

const QColor kPanelBlue(0, 0, 192);

void Paint(QLabel* label, const QColor& colour) {
    if (label->testAttribute(Qt::WA_SetPalette) && label->palette().color(QPalette::Window) == colour)
        return;
    QPalette p = label->palette();
    p.setColor(QPalette::Window, colour);
    label->setPalette(p);
}

} // namespace

TitleIndex::TitleIndex(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, kPanelBlue);
    setPalette(p);
    area_ = new QWidget(this);
    area_->setObjectName("pctLstCtl");
    scroll_ = new QScrollBar(Qt::Vertical, this);
    scroll_->setObjectName("VScroll1");
    scroll_->setRange(0, 40);
    scroll_->setPageStep(20);
    scroll_->setSingleStep(5);
    scroll_->hide();
    connect(scroll_, &QScrollBar::valueChanged, this,
            [this](int v) { area_->move(0, -static_cast<int>(v / 100.0 * height())); });
}

void TitleIndex::AddNew(const QString& text, int page) {
    for (RowEntry& r : rows_)
        Paint(r.label, Qt::white);
    AddWhiteRow(text, page);
}

void TitleIndex::AddWhiteRow(const QString& text, int page) {
    auto* label = new QLabel(text, area_);
    label->setObjectName("LabList");
    label->setProperty("Index", ListIndex());
    label->setWordWrap(true);
    label->setAutoFillBackground(true);
    Paint(label, Qt::white);
    label->installEventFilter(this);
    // Placed before it shows, the row is not first sized to fit its text on one line and then placed:
    // it is polished as showing would, so that it is measured in the font it shows in.
    label->ensurePolished();
    rows_.push_back({label, page});
    if (!LayOutLastRow())
        Layout();
    label->show();
}

void TitleIndex::AddAll(const std::vector<Title>& titles) {
    // The rows are made while the list area is out of sight and shown with it at once: a row shown
    // in a visible window looks for the widget under the pointer, a round trip to the display each.
    const bool shown = area_->isVisible();
    if (shown)
        area_->hide();
    // Every row added leaves the rows above it white: they are painted once here and the new rows come
    // white, in place of painting every row again for each one added (the square of the rows).
    if (!titles.empty())
        for (RowEntry& r : rows_)
            Paint(r.label, Qt::white);
    for (const Title& title : titles)
        AddWhiteRow(title.text, title.page);
    if (shown)
        area_->show();
}

void TitleIndex::ClearList() {
    for (RowEntry& r : rows_)
        delete r.label;
    rows_.clear();
    Layout();
}

void TitleIndex::SetRow(int index) {
    for (std::size_t i = 0; i < rows_.size(); ++i)
        Paint(rows_[i].label, static_cast<int>(i) == index ? QColor(Qt::green) : QColor(Qt::white));
}

void TitleIndex::MarkPage(int page) {
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].page == page)
            SetRow(static_cast<int>(i));
}

int TitleIndex::ScrollMaximum(int p) {
    if (p <= 100)
        return p;
    if (p <= 200)
        return p - 100;
    return p / 100 * 100;
}

void TitleIndex::ScrollbarTest() {
    if (height() <= 0)
        return;
    const int p = static_cast<int>(common::RoundEven(100.0 * area_->height() / height()));
    scroll_->setVisible(area_->height() > height());
    scroll_->setMaximum(ScrollMaximum(p));
}

int TitleIndex::RowWidth() const {
    return std::max(0, width() - (scroll_->isVisible() ? scroll_->sizeHint().width() : 2));
}

void TitleIndex::PlaceRow(QLabel* label, int width, int top) {
    label->setFixedWidth(width);
    const int h = label->heightForWidth(width);
    label->setGeometry(0, top, width, h > 0 ? h : label->sizeHint().height());
}

void TitleIndex::Layout() {
    const int width = RowWidth();
    int top = 0;
    for (RowEntry& r : rows_) {
        PlaceRow(r.label, width, top);
        top += r.label->height();
    }
    laidWidth_ = width;
    area_->setGeometry(0, area_->y(), width, top + 2);
    ScrollbarTest();
}

// Each row's place depends only on the width and the rows above it, so a row added at the width the
// others stand at goes under them as a whole layout would put it, and the others are left alone (a
// whole layout per row added costs the square of the rows).
bool TitleIndex::LayOutLastRow() {
    const int width = RowWidth();
    if (rows_.size() < 2 || width != laidWidth_)
        return false;
    const QLabel* above = rows_[rows_.size() - 2].label;
    const int top = above->y() + above->height();
    QLabel* last = rows_.back().label;
    PlaceRow(last, width, top);
    area_->setGeometry(0, area_->y(), width, top + last->height() + 2);
    ScrollbarTest();
    return true;
}

void TitleIndex::resizeEvent(QResizeEvent*) {
    scroll_->setGeometry(width() - scroll_->sizeHint().width(), 0, scroll_->sizeHint().width(), height());
    Layout();
    emit widthChanged();
}

bool TitleIndex::eventFilter(QObject* watched, QEvent* event) {
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        if (watched != rows_[i].label)
            continue;
        if (event->type() == QEvent::MouseButtonPress)
            SetRow(static_cast<int>(i));
        else if (event->type() == QEvent::MouseButtonRelease) {
            emit pageChosen(rows_[i].page);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace reader
