#pragma once
// The data fields of the page being edited, one row per field and per grid cell, with their tables.
// A click on a row selects that element on the canvas. Modeless; one window at a time.
#include "common/page/Kinds.h"

#include <QLabel>
#include <QTreeWidget>
#include <QWidget>

namespace designer {

class frmFieldsOnPage : public QWidget {
public:
    explicit frmFieldsOnPage(QWidget* owner);
    QLabel* lblTop;
    QTreeWidget* lvFields;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildRows();
    void AddRow(const std::string& text, const std::string& table, common::page::Kind kind, int index);
    void ItemClick(QTreeWidgetItem* item);
};

// Opens the window over the page being edited, or brings the open one forward unchanged.
frmFieldsOnPage* ShowFieldsOnPage(QWidget* owner);
// Closes the window when it is open: the page buttons and the canvas do so before the page goes.
void CloseFieldsOnPage();

} // namespace designer
