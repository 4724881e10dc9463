#pragma once
// A list box as a list that the page and the shell routines fill.
#include "designer/elements/PageControls.h"

#include <QListWidget>

namespace designer {

class ListWidgetItems : public ItemList {
public:
    explicit ListWidgetItems(QListWidget& list) : list_(list) {}
    void Clear() override { list_.clear(); }
    void AddItem(const std::string& item) override;

private:
    QListWidget& list_;
};

} // namespace designer
