#pragma once
// The page-title list of the side panel: word-wrapped rows stacked in a scrolled area, one per titled
// page ("Title [n]"); pressing a row marks it, releasing it asks for that page.
#include <QWidget>
#include <string>
#include <vector>

class QLabel;
class QScrollBar;

namespace reader {

class TitleIndex : public QWidget {
    Q_OBJECT
public:
    explicit TitleIndex(QWidget* parent = nullptr);

    void AddNew(const QString& text, int page);
    struct Title {
        QString text;
        int page;
    };
    // Adds a row for each title, in order, as AddNew does one by one.
    void AddAll(const std::vector<Title>& titles);
    void ClearList();
    // Paints every row white and the row of that index green.
    void SetRow(int index);
    // Marks the row of that page, when there is one.
    void MarkPage(int page);
    int ListIndex() const { return static_cast<int>(rows_.size()); }
    QLabel* Row(int index) const { return rows_.at(static_cast<std::size_t>(index)).label; }
    int PageOfRow(int index) const { return rows_.at(static_cast<std::size_t>(index)).page; }
    QScrollBar* VScroll1() const { return scroll_; }
    // The scroll range's maximum for a row area p percent as high as the list.
    static int ScrollMaximum(int percent);
    void ScrollbarTest();

signals:
    void pageChosen(int page);
    void widthChanged();

protected:
    void resizeEvent(QResizeEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Adds a white row under the others and leaves the others as they are.
    void AddWhiteRow(const QString& text, int page);
    int RowWidth() const;
    void Layout();
    // Places the last row under the others when the rows above it stand at the current width.
    bool LayOutLastRow();
    void PlaceRow(QLabel* label, int width, int top);
    struct RowEntry {
        QLabel* label;
        int page;
    };
    QWidget* area_;
    QScrollBar* scroll_;
    std::vector<RowEntry> rows_;
    int laidWidth_ = -1; // the width every row was laid out at, -1 before any layout
};

} // namespace reader
