// What assistive technology reads of a text box while it has no edit box.
#include "reader/elements/TextBoxFace.h"

#include <QAccessibleWidget>

namespace reader {

class AXTextBox::Access : public QAccessibleWidget {
public:
    explicit Access(AXTextBox* box) : QAccessibleWidget(box, QAccessible::EditableText) {}
    // Once the edit box is there it speaks for the field, and the box is only its frame.
    QAccessible::Role role() const override { return Box()->editor_ ? QAccessible::Client : QAccessible::EditableText; }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value && !Box()->editor_)
            return Box()->Text();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        if (!Box()->editor_) {
            s.editable = !Box()->face_.readOnly;
            s.readOnly = Box()->face_.readOnly;
            s.multiLine = true;
        }
        return s;
    }

private:
    AXTextBox* Box() const { return static_cast<AXTextBox*>(widget()); }
};

QAccessibleInterface* AXTextBox::AccessOf(const QString& className, QObject* object) {
    if (className == QLatin1String(staticMetaObject.className()))
        if (auto* box = qobject_cast<AXTextBox*>(object))
            return new Access(box);
    return nullptr;
}

void AXTextBox::OfferAccess() {
    static const bool installed = [] {
        QAccessible::installFactory(&AccessOf);
        return true;
    }();
    (void)installed;
}

} // namespace reader
