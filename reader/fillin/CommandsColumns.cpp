// Push-button commands over many fields at once: emptying a grid and filling a column of the page.
#include "reader/fillin/CommandInterpreter.h"

#include "reader/document/ActivePage.h"
#include "reader/grid/AXGridBox.h"

#include <stdexcept>

namespace reader {

void CommandInterpreter::GridClear(const QString& gridName) {
    // the grid with the lowest control index of that name, as the surface numbers them
    AXGridBox* first = nullptr;
    int lowest = 0;
    for (auto& e : Page().PageControls().GridBoxes())
        if (e->vbControl && e->vbControl->GridName() == gridName && (!first || e->vbIndex < lowest)) {
            first = e->vbControl;
            lowest = e->vbIndex;
        }
    if (first)
        first->ClearAllFields();
}

void CommandInterpreter::FillColumnOnPage(const QString& parameter) {
    const qsizetype caret = parameter.indexOf('^');
    if (caret < 0)
        throw std::runtime_error("Subscript out of range: the column fill needs a field name, \"^\" and a value.");
    const QString fieldName = parameter.left(caret);
    const QString value = SubstituteVariables(parameter.mid(caret + 1).section('^', 0, 0), Tokens());
    frmDesign& surface = Page().Surface();
    // Row numbers are not looked at: every row of the column takes the value.
    for (int i = 1; surface.txt.Count() > 1 && i <= surface.txt.UBound(); ++i)
        if (AXTextBox* box = surface.txt.Find(i); box && box->FieldName() == fieldName)
            box->SetText(value);
    for (int i = 1; surface.cbo.Count() > 1 && i <= surface.cbo.UBound(); ++i)
        if (AXCombo* combo = surface.cbo.Find(i); combo && combo->FieldName() == fieldName)
            combo->SetText(value);
    for (int i = 1; surface.chk.Count() > 1 && i <= surface.chk.UBound(); ++i)
        if (AXCheckBox* check = surface.chk.Find(i); check && check->FieldName() == fieldName)
            check->SetValue(value);
}

} // namespace reader
