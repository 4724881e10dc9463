#pragma once
// A creation wizard's answers laid over the values a newly drawn element starts with.
#include "designer/elements/FreshValues.h"
#include "designer/wizards/ActiveWizard.h"

namespace designer {

// Takes the answers of the kind's wizard into `values`; values of a kind without a wizard stay as they are.
void TakeAnswers(NewElement& values, const ActiveWizard& answers);

} // namespace designer
