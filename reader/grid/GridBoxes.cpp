#include "reader/grid/GridBoxes.h"

#include "reader/elements/Session.h"

#include "common/Text.h"

namespace reader {

GridBoxes::GridBoxes(frmDesign& surface) : surface_(surface) {
    frmDesign::GridFactory() = [](Session& session, QWidget* parent) {
        return new AXGridBox(session, parent);
    };
}

GridBoxes::Ptr GridBoxes::Add(int index, const GridBoxProps& p, const std::string& key) {
    CheckKey(key);
    const float f = surface_.session().SizeFactor;
    auto e = std::make_shared<GridBox>();
    int at = 0;
    surface_.grd.LoadFree(index > 0 ? index : surface_.grd.UBound() + 1, &at);
    AXGridBox* c = GridControl(surface_, at);
    c->setVisible(p.IsVisible);
    c->setGeometry(QRectF(p.Left * f, p.Top * f, p.Width * f, p.Height * f).toRect());
    c->GridName = common::FromAnsi(p.GridName);
    c->GridNumOfCols = p.NumberOfColumns;
    c->GridNumOfRows = p.NumberOfRows;
    c->GridSec508Refs = common::FromAnsi(p.GridSec508Refs);
    try {
        c->OpenGrid(p.cells);
    } catch (const std::exception& e) {
        // A grid whose lists do not fit still shows its frame; the cells made so far stay, and the
        // fault goes to the session log.
        surface_.session().Log("GridBox " + p.GridName + ": " + e.what());
    }
    if (f != 1.0f)
        c->ApplyZoom(f);
    surface_.WireGrid(c); // after the cells exist, so that presses on them are reported too
    c->TabOrder = p.TabIndex;
    if (c->TabOrder == 1)
        surface_.session().SetDefaultControl(c);
    c->raise();
    e->vbControl = c;
    e->vbIndex = at;
    e->ArrayNum = Append(e, key);
    e->BlockName = p.BlockName;
    e->BlockNum = BlockNumber(p.BlockNum);
    e->Left = RoundPixels(p.Left);
    e->Top = RoundPixels(p.Top);
    e->Width = RoundPixels(p.Width);
    e->Height = RoundPixels(p.Height);
    e->FontSizes = p.cells.FontSizes;
    e->CellWidths = p.cells.Widths;
    e->CellLefts = p.cells.Lefts;
    e->CellHeights = p.cells.Heights;
    return e;
}

} // namespace reader
