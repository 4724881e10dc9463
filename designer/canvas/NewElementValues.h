#pragma once
// The values a newly drawn element is created with: built-in values for a kind drawn without its
// wizard, or the wizard's answers where the kind has one. Headless: everything the values depend on
// (the drawn rectangle, the new member's index, the next tab order, the default table, the page
// colour, the free-hand stroke) comes in as plain data.
#include "designer/canvas/CanvasContext.h"
#include "designer/elements/DataElements.h"
#include "designer/elements/DisplayElements.h"
#include "designer/elements/DrawnElements.h"
#include "designer/elements/FreshValues.h"
#include "designer/elements/GridBox.h"

#include "common/page/Kinds.h"

namespace designer {

class ActiveWizard;

DrawnRect DrawnRectangle(const CanvasDrag& drag);

// A press and release in one place (a click, not a drag) with a box's tool: the drag becomes one of the
// kind's usual size from the point clicked, so that the new box can be seen, typed into and picked.
// A drag, and a kind placed by its ends or strokes, stay as they are.
void SizeAClick(CanvasDrag& drag, common::page::Kind kind);

// The values of a new element of the kind; `wizard` holds the answers when the kind's wizard was
// shown. A grid exists only through its wizard: without answers it gives std::monostate.
NewElement NewElementValues(common::page::Kind kind, const CanvasDrag& drag, const InsertionFacts& facts,
                            const ActiveWizard* wizard = nullptr);

} // namespace designer
