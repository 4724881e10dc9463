#pragma once
// A button pressed with Alt and its underlined letter is clicked at once; Qt shows such a press for a
// tenth of a second before it clicks, which a person turning pages by the keys waits through each time.
class QAbstractButton;

namespace reader {

void ClickAtOnceByItsKey(QAbstractButton* button);

} // namespace reader
