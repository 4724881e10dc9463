/*
 * Turns a control into the words a screen reader would read and hands them to the one listener
 * kept here. Speak builds the text only while a listener is set.
 */
#include "reader/accessible/ReadAloud.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace reader {

namespace {
SpeechListener& Listener() {
    static SpeechListener listener;
    return listener;
}
} // namespace

void SetSpeechListener(SpeechListener listener) {
    Listener() = std::move(listener);
}

QString SpokenText(const QWidget* control) {
    if (!control)
        return {};
    if (const auto* box = qobject_cast<const QPlainTextEdit*>(control))
        return box->toPlainText();
    if (const auto* line = qobject_cast<const QLineEdit*>(control))
        return line->text();
    if (const auto* combo = qobject_cast<const QComboBox*>(control))
        return combo->currentText();
    // A check box is also a QAbstractButton, so it is tested first; otherwise its caption would be
    // read, not its state.
    if (const auto* check = qobject_cast<const QCheckBox*>(control))
        return check->isChecked() ? QStringLiteral("checked") : QStringLiteral("not checked");
    if (const auto* button = qobject_cast<const QAbstractButton*>(control)) {
        QString caption = button->text();
        // "Save && &Close" becomes "Save & Close": the doubled mark is parked as character 1 while
        // single marks are removed.
        caption.replace("&&", QString(QChar(1)));
        caption.remove('&');
        caption.replace(QChar(1), '&');
        return caption;
    }
    return control->accessibleName();
}

void Speak(const QWidget* control) {
    if (Listener())
        Listener()(SpokenText(control));
}

} // namespace reader
