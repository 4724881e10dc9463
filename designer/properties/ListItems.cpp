#include "designer/properties/ListItems.h"

#include "common/Text.h"

namespace designer {

void ListWidgetItems::AddItem(const std::string& item) {
    list_.addItem(common::FromAnsi(item));
}

QPushButton* NamedButton(QWidget* parent, const char* name, const char* caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

} // namespace designer
