#pragma once
// Small parts of this folder's forms: a list box as a list that the page and the shell routines fill,
// and a push button named as its control.
#include "common/dialogs/NamedControls.h"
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

using common::NamedButton;

} // namespace designer
