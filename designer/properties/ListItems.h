#pragma once
// Small parts of this folder's forms: a list box as a list that the page and the shell routines fill,
// and a push button named as its control.
#include "designer/elements/PageControls.h"

#include <QListWidget>
#include <QPushButton>

namespace designer {

class ListWidgetItems : public ItemList {
public:
    explicit ListWidgetItems(QListWidget& list) : list_(list) {}
    void Clear() override { list_.clear(); }
    void AddItem(const std::string& item) override;

private:
    QListWidget& list_;
};

// A button that Enter does not press unless it has the focus.
QPushButton* NamedButton(QWidget* parent, const char* name, const char* caption);

} // namespace designer
