#pragma once
// What the canvas asks of the creation wizards: run the wizard of a newly drawn element's kind
// modally and hand back its answers, or nothing when the author cancelled.
#include "designer/elements/KindTraits.h"
#include "designer/wizards/ActiveWizard.h"

#include <QPoint>
#include <optional>

class QWidget;

namespace designer {

class ActiveDocument;

// The Wizards key that says whether the kind's wizard is shown ("ForTextBox", ...).
const char* WizardKey(WizardKind kind);
// True when the key's value begins with "0" (a missing key reads "0").
bool WizardWanted(WizardKind kind);

// Runs the kind's wizard modally over `owner`; the corners are the drawn frame's, in page pixels.
// The filled record is taken out of CurrentWizard, which is empty afterwards; std::nullopt when the
// wizard was cancelled or its kind has none here.
std::optional<ActiveWizard> RunCreationWizard(WizardKind kind, QPoint corner1, QPoint corner2, QWidget* owner,
                                              ActiveDocument& document);

} // namespace designer
