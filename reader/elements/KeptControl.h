#pragma once
// What a control kept from one page for the next lets go of, whatever its kind: the settings that the
// fill-in code or its last page gave the widget beyond what the kind's set-up gives every control.
// The surface's watch (its event filter and the "watched" mark) stays when the control is set up and
// wired again at once; otherwise it goes with every other dynamic property.
#include <QByteArray>
#include <QVariant>
#include <QWidget>

namespace reader {

enum class KeptFor { Waiting, SetUpAtOnce };

inline void ForgetLastPage(QWidget& control, Qt::FocusPolicy focusPolicy, KeptFor next) {
    const bool keepWatch = next == KeptFor::SetUpAtOnce;
    if (!keepWatch)
        if (QObject* watcher = control.parent())
            control.removeEventFilter(watcher);
    // Read through a const list: walking the returned one would copy it, as it shares the object's.
    const QList<QByteArray> names = control.dynamicPropertyNames();
    for (const QByteArray& name : names)
        if (!(keepWatch && name == "watched"))
            control.setProperty(name.constData(), QVariant());
    if (!control.isEnabled())
        control.setEnabled(true);
    if (control.focusPolicy() != focusPolicy)
        control.setFocusPolicy(focusPolicy);
    if (!control.toolTip().isEmpty())
        control.setToolTip({});
    if (!control.statusTip().isEmpty())
        control.setStatusTip({});
    if (!control.whatsThis().isEmpty())
        control.setWhatsThis({});
    if (!control.accessibleName().isEmpty())
        control.setAccessibleName({});
    if (!control.accessibleDescription().isEmpty())
        control.setAccessibleDescription({});
    if (!control.styleSheet().isEmpty())
        control.setStyleSheet({});
    if (!keepWatch)
        control.unsetCursor();
}

} // namespace reader
