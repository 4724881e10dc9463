#include "reader/shell/ClickAtOnce.h"

#include <QAbstractButton>
#include <QEvent>
#include <QKeySequence>

namespace reader {

namespace {

class ClickAtOnce : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Shortcut)
            return false;
        auto* button = static_cast<QAbstractButton*>(watched);
        const auto* shortcut = static_cast<QShortcutEvent*>(event);
        // A letter that two controls share moves the focus between them, as Qt does.
        if (shortcut->isAmbiguous() || shortcut->key() != QKeySequence::mnemonic(button->text()))
            return false;
        button->click();
        return true;
    }
};

} // namespace

void ClickAtOnceByItsKey(QAbstractButton* button) {
    button->installEventFilter(new ClickAtOnce(button));
}

} // namespace reader
