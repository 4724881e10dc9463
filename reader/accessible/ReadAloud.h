#pragma once
// What the text-reader window gives the screen reader: the text of the control that takes the focus.
// The screen reader finds it through the accessibility bridge; a listener set here hears the same text
// at the same moment, so a test can check what a recipient would hear.
#include <QString>
#include <functional>

class QWidget;

namespace reader {

using SpeechListener = std::function<void(const QString& text)>;
// Replaces the listener (none: nothing but the accessibility bridge hears the window).
void SetSpeechListener(SpeechListener listener);
// The text a screen reader reads for a control: a text box's text, a button's caption without its
// mnemonic mark, a drop-down's shown text, a check box's state.
QString SpokenText(const QWidget* control);
void Speak(const QWidget* control);

} // namespace reader
