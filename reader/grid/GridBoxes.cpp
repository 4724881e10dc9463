#include "reader/grid/GridBoxes.h"

#include "reader/elements/Session.h"

#include "common/text/Text.h"

namespace reader {

GridBoxes::GridBoxes(frmDesign& surface) : surface_(surface) {
    frmDesign::GridFactory() = [](Session& session, QWidget* parent) {
        return new AXGridBox(session, parent);
    };
}

GridLists ListsOf(const common::page::GridBoxValues& v) {
    return {.FontNames = v.GridFontNames,
            .FontSizes = v.GridFontSizes,
            .FontBolds = v.GridFontBolds,
            .FontItalics = v.GridFontItalics,
            .Values = v.CellValues,
            .Mandatory = v.CellsAreMandatory,
            .Alignments = v.CellAlignments,
            .FieldNames = v.CellFieldNames,
            .BackColors = v.CellBackColors,
            .DataTypes = v.CellDataType,
            .Excluded = v.CellsAreExcluded,
            .Locked = v.CellsAreLocked,
            .Lefts = v.CellLefts,
            .Widths = v.CellWidths,
            .Heights = v.CellHeights,
            .Tops = v.CellTops,
            .Tips = v.CellTip,
            .Tags = v.CellTag,
            .CharWidths = v.ColCharWidth};
}

GridBoxes::Ptr GridBoxes::Add(int index, const common::page::GridBoxValues& v, const std::string& key) {
    CheckKey(key);
    const float f = surface_.session().SizeFactor;
    auto e = std::make_shared<GridBox>();
    int at = 0;
    surface_.grd.LoadFree(index > 0 ? index : surface_.grd.UBound() + 1, &at);
    AXGridBox* c = GridControl(surface_, at);
    e->values = v;
    c->Show(e->values, f);
    try {
        c->OpenGrid(ListsOf(v));
    } catch (const std::exception& e) {
        // A grid whose lists do not fit still shows its frame; the cells made so far stay, and the
        // fault goes to the session log.
        surface_.session().Log("GridBox " + v.GridName + ": " + e.what());
    }
    // The values take the lists once as the grid writes them (sizes in whole numbers, truths as
    // words, rows and columns from the tags), so that from now on the page is written from them.
    c->SaveGrid(e->values);
    if (f != 1.0f)
        c->ApplyZoom(f);
    surface_.WireGrid(c); // after the cells exist, so that presses on them are reported too
    if (v.TabIndex == 1)
        surface_.session().SetDefaultControl(c);
    surface_.stacking.OnTop(c);
    e->vbControl = c;
    e->vbIndex = at;
    e->ArrayNum = Append(e, key);
    KeepWhole(e->values);
    return e;
}

} // namespace reader
