/*
 * Draws a grid of cells in one widget and edits them through a single line edit, axText, that is
 * moved over the cell in use. OpenGrid turns "|"-separated lists into cells and SaveGrid turns
 * them back; ShownRects gives the pixel rectangles that painting, hit testing and the edit box
 * share. A press or a key first stores the box's text in its cell, and SetValue passes a changed
 * value on to the bound element, so Show has to bind one before cells are edited or saved. Cells
 * are numbered from 1, and 0 stands for no cell.
 */
#include "reader/grid/AXGridBox.h"

#include "reader/elements/FieldRules.h"
#include "reader/elements/Session.h"
#include "reader/elements/frmDesign.h"

#include "common/text/Text.h"
#include "common/page/Engine.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace reader {

namespace {

// The lists begin with a bar, so the first piece is empty and cell i is found at index i: "|a|b"
// gives "", "a", "b".
QStringList Cut(const std::string& list) {
    return common::FromAnsi(list).split('|');
}

std::string B(const QString& s) {
    return common::ToAnsi(s);
}

// ok looks at the start of the text only: a digit, or a sign with at least one more character
// after it.
int LeadingInt(const QString& text, bool* ok) {
    const std::string t = B(text.trimmed());
    *ok = !t.empty() && ((t[0] >= '0' && t[0] <= '9') || ((t[0] == '-' || t[0] == '+') && t.size() > 1));
    return common::ValInt(t);
}

// A list shorter than the grid is an error here, not a default value; the exception ends OpenGrid.
double Number(const QStringList& list, int i) {
    if (i >= list.size())
        throw std::invalid_argument("A cell list holds fewer entries than the grid has cells");
    return common::Val(B(list[i]));
}

QString Entry(const QStringList& list, int i) {
    if (i >= list.size())
        throw std::invalid_argument("A cell list holds fewer entries than the grid has cells");
    return list[i];
}

// The value is narrowed to single precision before it becomes text.
std::string Num(double v) {
    return common::NumberText(static_cast<float>(v));
}

// The bits add up: left and middle together give 5.
int ButtonMask(Qt::MouseButtons b) {
    return (b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0) | (b & Qt::MiddleButton ? 4 : 0);
}

// Shift and Alt together give 5.
int ShiftMask(Qt::KeyboardModifiers m) {
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) |
           (m & Qt::AltModifier ? 4 : 0);
}

QPoint Twips(QPoint pixels) {
    return pixels * common::TwipsPerPixel;
}

} // namespace

// The tag is "row~column": "3~2" is row 3, column 2.
int GridCell::Row() const {
    const int p = static_cast<int>(Tag.indexOf('~'));
    if (p < 0)
        throw std::invalid_argument("The cell tag \"" + B(Tag) + "\" holds no row and column");
    return common::ValInt(B(Tag.left(p)));
}

int GridCell::Column() const {
    const int p = static_cast<int>(Tag.indexOf('~'));
    if (p < 0)
        throw std::invalid_argument("The cell tag \"" + B(Tag) + "\" holds no row and column");
    return common::ValInt(B(Tag.mid(p + 1)));
}

// The grid filters the events of axText, so it sees a key before the line edit acts on it. Mouse
// tracking is turned on for both widgets because moves with no button held are needed too, to set
// the pointer over cell edges and to report them.
AXGridBox::AXGridBox(Session& session, QWidget* parent) : QWidget(parent), session_(session) {
    axText = new QLineEdit(this);
    axText->setObjectName("axText");
    axText->setFrame(false);
    QPalette p = axText->palette();
    p.setColor(QPalette::Base, QColor(255, 255, 192));
    axText->setPalette(p);
    axText->hide();
    axText->installEventFilter(this);
    axText->setMouseTracking(true);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

// The cast fails for another kind of control and for a null entry; both end in the exception, so
// callers get a usable pointer or none at all.
AXGridBox* GridControl(frmDesign& surface, int index) {
    auto* g = qobject_cast<AXGridBox*>(surface.grd[index]);
    if (!g)
        throw std::out_of_range("grd(" + std::to_string(index) + ") is no grid");
    return g;
}

void AXGridBox::OpenGrid(const GridLists& l) {
    cells_.clear();
    const QStringList values = Cut(l.Values);
    // The value list sets the number of cells: "|a|b" has three pieces and makes two cells. The
    // other lists read through Entry and Number need an entry for each of these cells.
    const int n = l.Values.empty() ? 0 : static_cast<int>(values.size()) - 1;
    const QStringList names = Cut(l.FontNames), sizes = Cut(l.FontSizes), bolds = Cut(l.FontBolds),
                      italics = Cut(l.FontItalics), aligns = Cut(l.Alignments), fields = Cut(l.FieldNames),
                      backs = Cut(l.BackColors), types = Cut(l.DataTypes), lefts = Cut(l.Lefts),
                      widths = Cut(l.Widths), heights = Cut(l.Heights), tops = Cut(l.Tops),
                      tips = Cut(l.Tips), tags = Cut(l.Tags);
    // Text that cannot be read as a truth value stops the loading instead of counting as false.
    auto flag = [](const QString& text) {
        auto b = common::ToBoolean(B(text.trimmed()));
        if (!b)
            throw std::invalid_argument("A cell's bold or italic entry is no truth value");
        return *b;
    };
    for (int i = 1; i <= n; ++i) {
        GridCell c;
        c.BaseLeft = static_cast<double>(common::RoundEven(Number(lefts, i)));
        c.BaseWidth = static_cast<double>(common::RoundEven(Number(widths, i)));
        c.BaseTop = static_cast<double>(common::RoundEven(Number(tops, i)));
        c.BaseHeight = static_cast<double>(common::RoundEven(Number(heights, i)));
        c.Value = values[i];
        c.FieldName = Entry(fields, i);
        c.DataType = Entry(types, i);
        c.BackColor = common::TruncatedInt64(Number(backs, i));
        c.Alignment = common::TruncatedInt(Number(aligns, i));
        c.FontName = Entry(names, i);
        c.BaseFontSize = static_cast<double>(common::RoundEven(Number(sizes, i)));
        c.Bold = flag(Entry(bolds, i));
        c.Italic = flag(Entry(italics, i));
        c.Tag = Entry(tags, i);
        // Row and column are read from the tag whenever the grid is written or searched.
        if (!c.Tag.contains('~'))
            throw std::invalid_argument("The cell tag \"" + B(c.Tag) + "\" holds no row and column");
        c.Tip = Entry(tips, i);
        // The shown measures start out equal to the stored ones, which is a zoom of 1, until
        // ApplyZoom derives new ones.
        c.Left = c.BaseLeft;
        c.Width = c.BaseWidth;
        c.Top = c.BaseTop;
        c.Height = c.BaseHeight;
        c.FontSize = c.BaseFontSize;
        cells_.push_back(c);
    }
    // These lists stay whole beside the cells and are read by cell number. They are not checked
    // for length here, so readers test the index first.
    excluded_ = Cut(l.Excluded);
    locked_ = Cut(l.Locked);
    charWidths_ = Cut(l.CharWidths);
    dataTypes_ = Cut(l.DataTypes);
    mandatory_ = Cut(l.Mandatory);
    update();
}

// Each list gets a bar before each entry, the form that Cut expects, so a saved grid can be opened
// again. Measures come from the Base fields, which keeps the current zoom out of the stored page.
// The name is taken from the bound element and repeated for each cell.
void AXGridBox::SaveGrid(common::page::GridBoxValues& v) const {
    auto list = [this](auto entry) {
        std::string out;
        for (int i = 1; i <= CellCount(); ++i)
            out += "|" + entry(i, cells_[static_cast<std::size_t>(i - 1)]);
        return out;
    };
    // Cells beyond the end of a kept list get an empty entry, so the written list still has one
    // entry per cell. The inner lambda refers to the member list without copying it, which holds
    // as it is used up within this call.
    auto kept = [](const QStringList& l) {
        return [&l](int i, const GridCell&) { return i < l.size() ? B(l[i]) : std::string(); };
    };
    v.GridName = values_->GridName;
    v.CellTableNames = list([this](int, const GridCell&) { return values_->GridName; });
    v.CellFieldNames = list([](int, const GridCell& c) { return B(c.FieldName); });
    v.CellHeights = list([](int, const GridCell& c) { return Num(c.BaseHeight); });
    v.CellWidths = list([](int, const GridCell& c) { return Num(c.BaseWidth); });
    v.CellLefts = list([](int, const GridCell& c) { return Num(c.BaseLeft); });
    v.CellTops = list([](int, const GridCell& c) { return Num(c.BaseTop); });
    v.CellValues = ValueList();
    v.ColCharWidth = list(kept(charWidths_));
    v.CellDataType = list([](int, const GridCell& c) { return B(c.DataType); });
    v.CellAlignments = list([](int, const GridCell& c) { return common::IntText(c.Alignment); });
    v.CellBackColors = list([](int, const GridCell& c) { return common::IntText(c.BackColor); });
    v.GridFontSizes = list([](int, const GridCell& c) { return Num(c.BaseFontSize); });
    v.GridFontNames = list([](int, const GridCell& c) { return B(c.FontName); });
    v.GridFontBolds = list([](int, const GridCell& c) { return common::BoolText(c.Bold); });
    v.GridFontItalics = list([](int, const GridCell& c) { return common::BoolText(c.Italic); });
    v.CellsAreMandatory = list(kept(mandatory_));
    v.CellsAreLocked = list(kept(locked_));
    v.CellsAreExcluded = list(kept(excluded_));
    v.CellRowNums = list([](int, const GridCell& c) { return common::IntText(c.Row()); });
    v.CellColNums = list([](int, const GridCell& c) { return common::IntText(c.Column()); });
    v.CellTip = list([](int, const GridCell& c) { return B(c.Tip); });
    v.CellTag = list([](int, const GridCell& c) { return B(c.Tag); });
    v.GridSec508Refs = values_->GridSec508Refs;
}

std::string AXGridBox::SaveGrid() const {
    common::page::GridBoxValues v;
    SaveGrid(v);
    // The cell block is the grid entry's run of lines from its Name line to its last list.
    const std::string entry = common::page::EntryText(v, 1, common::page::Program::Reader);
    // The end is searched from the start found here. The closing tag with its line break is 19
    // characters long, so a start at 10 and an end found at 50 give 50 + 19 - 10 = 59 characters.
    const std::size_t from = entry.find("\t\t<Name>");
    const std::string last = "</GridSec508Refs>\r\n";
    const std::size_t to = entry.find(last, from);
    return entry.substr(from, to + last.size() - from);
}

// Builds one list, chosen by name, in the form SaveGrid writes. An unknown name gives an empty
// text, and so does a grid without cells, so the result alone does not tell these apart. Measures
// are the stored ones, not the zoomed ones.
std::string AXGridBox::GetArrayString(const std::string& a) const {
    std::string out;
    for (int i = 1; i <= CellCount(); ++i) {
        const GridCell& c = cells_[static_cast<std::size_t>(i - 1)];
        auto kept = [i](const QStringList& l) { return i < l.size() ? B(l[i]) : std::string(); };
        std::string e;
        if (a == "Alignment")
            e = common::IntText(c.Alignment);
        else if (a == "BackColor")
            e = common::IntText(c.BackColor);
        else if (a == "CharWidth")
            e = kept(charWidths_);
        else if (a == "ColNum")
            e = common::IntText(c.Column());
        else if (a == "DataType")
            e = B(c.DataType);
        else if (a == "Exclude")
            e = kept(excluded_);
        else if (a == "FieldName")
            e = B(c.FieldName);
        else if (a == "FontName")
            e = B(c.FontName);
        else if (a == "FontSize")
            e = Num(c.BaseFontSize);
        else if (a == "FontBold")
            e = common::BoolText(c.Bold);
        else if (a == "FontItalic")
            e = common::BoolText(c.Italic);
        else if (a == "Height")
            e = Num(c.BaseHeight);
        else if (a == "IsMandatory")
            e = kept(mandatory_);
        else if (a == "IsLocked")
            e = kept(locked_);
        else if (a == "LeftSide")
            e = Num(c.BaseLeft);
        else if (a == "RowNum")
            e = common::IntText(c.Row());
        else if (a == "TableName")
            e = values_->GridName;
        else if (a == "Tip")
            e = B(c.Tip);
        else if (a == "Top")
            e = Num(c.BaseTop);
        else if (a == "Tag")
            e = B(c.Tag);
        else if (a == "Value")
            e = B(c.Value);
        else if (a == "Width")
            e = Num(c.BaseWidth);
        else
            return {};
        out += "|" + e;
    }
    return out;
}

// Bars within values are not escaped: one inside a value would shift the values of the cells after
// it when the list is cut again. This is why TypeCharacter refuses the bar.
std::string AXGridBox::ValueList() const {
    std::string out;
    for (const GridCell& c : cells_)
        out += "|" + B(c.Value);
    return out;
}

// A cell's value is the element's as soon as it changes, so that the page is written from the values.
void AXGridBox::SetValue(GridCell& cell, const QString& value) {
    // Commit runs on each key event, mostly with nothing new; leaving here saves rebuilding the
    // list of all cells.
    if (cell.Value == value)
        return;
    cell.Value = value;
    Values().CellValues = ValueList();
}

// Takes "Row3,Col2" apart into "3~2". The words are dropped wherever they stand, in this letter
// case only, and the number before the comma is taken as the row.
void AXGridBox::SetCellValue(const QString& reference, const QString& value) {
    QString r = reference;
    r.remove("Col");
    r.remove("Row");
    r = r.trimmed();
    const int comma = static_cast<int>(r.indexOf(','));
    if (comma < 0)
        throw std::invalid_argument("The cell reference \"" + B(reference) + "\" names no row and column");
    SetCellValueByTagData(r.left(comma) + "~" + r.mid(comma + 1), value);
}

// Row and column are compared as numbers, not as tag text. The first matching cell takes the
// value; when none matches, nothing changes and nothing is reported.
void AXGridBox::SetCellValueByTagData(const QString& tagData, const QString& value) {
    const int p = static_cast<int>(tagData.indexOf('~'));
    if (p < 0)
        throw std::invalid_argument("The cell \"" + B(tagData) + "\" names no row and column");
    const int r = common::ValInt(B(tagData.left(p)));
    const int c = common::ValInt(B(tagData.mid(p + 1)));
    for (GridCell& cell : cells_)
        if (cell.Row() == r && cell.Column() == c) {
            SetValue(cell, value);
            update();
            return;
        }
}

// Field names match without regard to letter case or outer blanks, and the first match counts. No
// match gives an empty text, just as an empty cell does.
QString AXGridBox::GetCellValueByFieldNameAndRow(const QString& fieldName, int row) const {
    for (const GridCell& cell : cells_)
        if (cell.Row() == row &&
            cell.FieldName.trimmed().compare(fieldName.trimmed(), Qt::CaseInsensitive) == 0)
            return cell.Value;
    return {};
}

// Finds its cell by the same rule as the getter above; without a match the call has no effect.
void AXGridBox::SetCellValueByFieldNameAndRow(const QString& fieldName, int row, const QString& value) {
    for (GridCell& cell : cells_)
        if (cell.Row() == row &&
            cell.FieldName.trimmed().compare(fieldName.trimmed(), Qt::CaseInsensitive) == 0) {
            SetValue(cell, value);
            update();
            return;
        }
}

void AXGridBox::ClearAllFields() {
    // The cells are emptied directly and the list is rebuilt once afterwards, where SetValue would
    // rebuild it for each cell.
    for (GridCell& cell : cells_)
        cell.Value.clear();
    Values().CellValues = ValueList();
    // The box has to be emptied as well, or the next Commit would put its old text back into the
    // cell.
    if (editedCell_ > 0)
        axText->clear();
    update();
}

// Works from the stored measures each time, so rounding does not build up over several zooms: a
// width of 1000 shows as 1500 at 1.5 and is 1000 again at 1. The box is hidden because its place
// and font belong to the old zoom; Commit and TabToNextCell pass over it until SetTextBox shows it
// again.
void AXGridBox::ApplyZoom(float factor) {
    axText->hide();
    for (GridCell& c : cells_) {
        c.Left = static_cast<double>(common::RoundEven(c.BaseLeft * factor));
        c.Width = static_cast<double>(common::RoundEven(c.BaseWidth * factor));
        c.Top = static_cast<double>(common::RoundEven(c.BaseTop * factor));
        c.Height = static_cast<double>(common::RoundEven(c.BaseHeight * factor));
        c.FontSize = static_cast<double>(common::RoundEven(c.BaseFontSize * factor));
    }
    update();
}

// The cells' rectangles as shown, in whole pixels, in cell order. The designer makes each cell a little
// wider and taller than its share, so that neighbours overlap by their common border, and a zoom can
// widen that overlap: a cell is shown up to the first column or row of the neighbour it runs into, which
// keeps one shared divider, and up to the control's own edge, so the grid's outer border lies where the
// element ends. Cells that run well past the element (a column widened after the grid was sized) are
// shown drawn together into it, so that every column is seen; the stored sizes stay as they are.
std::vector<QRect> AXGridBox::ShownRects() const {
    const double t = common::TwipsPerPixel;
    double right = 0, bottom = 0;
    for (const GridCell& c : cells_) {
        right = std::max(right, c.Left + c.Width);
        bottom = std::max(bottom, c.Top + c.Height);
    }
    // Two pixels of overhang are tolerated, more when zoomed in: 3 at a factor of 1.5, but still 2
    // at 0.5. This leaves the usual border overlap unscaled.
    const double slack = 2 * t * std::max(1.0, static_cast<double>(session_.SizeFactor));
    // Cells are only ever shrunk, not stretched: 12000 twips of columns in a control of 9000 give
    // 0.75, so a column of 4000 is drawn as 3000. A control without size gives 1, which leaves the
    // cells as they are.
    const auto fit = [slack](double cells, double control) {
        return control > 0 && cells > control + slack ? control / cells : 1.0;
    };
    const double sx = fit(right, width() * t), sy = fit(bottom, height() * t);
    const auto px = [t](double twips) { return static_cast<int>(std::lround(twips / t)); };
    std::vector<QRect> stored;
    stored.reserve(cells_.size());
    // Edges are rounded, not widths, so cells that meet at 10.4 pixels both round to 10: the left
    // one ends at pixel 9 and the right one starts at 10. The 1 is taken off because this
    // constructor's second point lies inside the rectangle.
    for (const GridCell& c : cells_)
        stored.emplace_back(QPoint(px(c.Left * sx), px(c.Top * sy)),
                            QPoint(px((c.Left + c.Width) * sx) - 1, px((c.Top + c.Height) * sy) - 1));
    // Neighbours are read from the untrimmed rectangles while the copy is trimmed, so the result
    // does not depend on the order of the cells.
    std::vector<QRect> shown = stored;
    for (std::size_t i = 0; i < stored.size(); ++i) {
        const QRect& own = stored[i];
        QRect& r = shown[i];
        for (const QRect& o : stored) {
            // The comparisons are strict, so cells that overlap by a single pixel line, their
            // common border, do not count as lying in the same row or column.
            const bool sameRows = o.top() < own.bottom() && o.bottom() > own.top();
            const bool sameColumns = o.left() < own.right() && o.right() > own.left();
            // A cell reaching from 0 to 103 with a neighbour that starts at 100 is cut to end at
            // 100, the divider both then draw. With several such neighbours the nearest wins, as
            // the edge can only move inwards.
            if (sameRows && o.left() > own.left() && o.left() < r.right())
                r.setRight(o.left());
            if (sameColumns && o.top() > own.top() && o.top() < r.bottom())
                r.setBottom(o.top());
        }
        // A cell that lies wholly outside the control becomes an empty rectangle here and can no
        // longer be hit by the mouse.
        r = r.intersected(rect());
    }
    return shown;
}

// All rectangles are worked out anew on each call. A number outside the grid makes at() throw, so
// callers check it first.
QRect AXGridBox::CellRect(int number) const {
    return ShownRects().at(static_cast<std::size_t>(number - 1));
}

// A pixel on a shared divider lies in both cells and goes to the one with the lower number.
int AXGridBox::CellAt(QPoint pixel) const {
    const std::vector<QRect> shown = ShownRects();
    for (std::size_t i = 0; i < shown.size(); ++i)
        if (shown[i].contains(pixel))
            return static_cast<int>(i) + 1;
    return 0;
}

// Opens the box over a cell and makes it the edited and current one. It replaces the box's text
// without storing it, so callers commit the old cell before they come here.
void AXGridBox::SetTextBox(int i) {
    if (i < 1 || i > CellCount())
        return;
    session_.ResetTitleToPage();
    const GridCell& c = cells_[static_cast<std::size_t>(i - 1)];
    // Inside the cell's border: the frameless box would otherwise hide the divider it shares with its
    // neighbour.
    axText->setGeometry(CellRect(i).adjusted(1, 1, -1, -1));
    axText->show();
    axText->setText(c.Value);
    // A locked document's cells show their values and take no change, by key, menu or drop.
    axText->setReadOnly(session_.IsLocked);
    editedCell_ = i;
    QFont f(c.FontName);
    // Qt takes only point sizes above zero, and a small font can round to 0 when zoomed out; the
    // font's default size is then used.
    if (c.FontSize > 0)
        f.setPointSizeF(c.FontSize);
    axText->setFont(f);
    axText->selectAll();
    axText->setAlignment(c.Alignment == 1   ? Qt::AlignRight
                         : c.Alignment == 2 ? Qt::AlignHCenter
                                            : Qt::AlignLeft);
    // A tag without "~" leaves the current row and column at 0, while the box opens all the same.
    try {
        currentRow_ = c.Row();
        currentCol_ = c.Column();
    } catch (const std::invalid_argument&) {
        currentRow_ = currentCol_ = 0;
    }
    currentCell_ = i;
}

// False means that the box has not moved, either because it is not open or because the last cell
// is being edited. The order matters: Commit stores the text that SetTextBox then replaces.
bool AXGridBox::TabToNextCell() {
    if (axText->isHidden() || editedCell_ < 1 || editedCell_ >= CellCount())
        return false;
    Commit();
    SetTextBox(editedCell_ + 1);
    axText->setFocus(Qt::TabFocusReason);
    return true;
}

// editedCell_ keeps its number after the box is hidden, and the grid may have been opened again
// with fewer cells, so both are tested. isHidden() asks about the box itself: it still counts as
// open when only a parent widget is hidden.
void AXGridBox::Commit() {
    if (editedCell_ >= 1 && editedCell_ <= CellCount() && !axText->isHidden())
        SetValue(cells_[static_cast<std::size_t>(editedCell_ - 1)], axText->text());
}

// Used when the user leaves a cell by pressing in the grid. Type "I" is stored as a whole number
// and type "C" with two decimals, so "3" becomes "3.00"; other types are stored as typed.
void AXGridBox::CommitFormatted() {
    if (editedCell_ < 1 || editedCell_ > CellCount() || !!axText->isHidden())
        return;
    GridCell& c = cells_[static_cast<std::size_t>(editedCell_ - 1)];
    const std::string text = B(axText->text());
    if (c.DataType == "I")
        SetValue(c, QString::number(common::RoundEven(common::Val(text))));
    else if (c.DataType == "C")
        SetValue(c, QString::number(common::Val(text), 'f', 2));
    else
        SetValue(c, axText->text());
    // The box has to show the formatted text too, as a later Commit would otherwise store the
    // unformatted one again.
    axText->setText(c.Value);
}

void AXGridBox::PressCell(int p, Qt::MouseButton button, int shift, int x, int y) {
    if (p < 1 || p > CellCount())
        return;
    // Stores the cell being left before the box moves away from it.
    CommitFormatted();
    // The pointer set by the last mouse move decides: the text beam opens the cell for editing,
    // while a sizing pointer near an edge leaves the box where it is.
    if (cells_[static_cast<std::size_t>(p - 1)].Pointer == Qt::IBeamCursor) {
        SetTextBox(p);
        axText->setFocus();
    }
    if (button == Qt::LeftButton)
        emit MouseDown(1, shift, x, y);
    pressedCell_ = p;
}

void AXGridBox::mouseMoveEvent(QMouseEvent* e) {
    const QPoint pos = e->position().toPoint();
    const int p = CellAt(pos);
    // Outside the cells the position is reported relative to the grid; over a cell it is relative
    // to that cell's upper left corner.
    if (p == 0) {
        const QPoint t = Twips(pos);
        emit MouseMove(ButtonMask(e->buttons()), ShiftMask(e->modifiers()), t.x(), t.y());
        return;
    }
    GridCell& c = cells_[static_cast<std::size_t>(p - 1)];
    const QRect r = CellRect(p);
    const int x = (pos.x() - r.x()) * common::TwipsPerPixel, y = (pos.y() - r.y()) * common::TwipsPerPixel;
    if (e->buttons() & Qt::LeftButton)
        emit MouseMove(ButtonMask(e->buttons()), ShiftMask(e->modifiers()), x, y);
    if (e->buttons() == Qt::NoButton)
        pressedCell_ = 0; // no button is held, so a press whose release never arrived has ended
    // The pointer keeps its shape during a press, even when the mouse crosses into other cells.
    if (pressedCell_ != 0)
        return;
    // The edges as shown, where a cell is drawn narrower than it is stored.
    const int w = r.width() * common::TwipsPerPixel, h = r.height() * common::TwipsPerPixel;
    // The last strip before an edge, in twips, shows a sizing pointer: with a width of 1000 that
    // is x from 956 to 999, with a height of 300 y from 241 to 299. The right edge is tested first
    // and so wins in the corner.
    if (x > w - 45 && x < w)
        c.Pointer = Qt::SizeHorCursor;
    else if (y > h - 60 && y < h)
        c.Pointer = Qt::SizeVerCursor;
    else
        c.Pointer = Qt::IBeamCursor;
    setCursor(c.Pointer);
}

// PressCell gets twips measured from the cell's corner. A press beside the cells skips it and is
// reported in grid coordinates with whichever button was used.
void AXGridBox::mousePressEvent(QMouseEvent* e) {
    const QPoint pos = e->position().toPoint();
    const int p = CellAt(pos);
    if (p > 0) {
        const QPoint t = Twips(pos - CellRect(p).topLeft());
        PressCell(p, e->button(), ShiftMask(e->modifiers()), t.x(), t.y());
        return;
    }
    const QPoint t = Twips(pos);
    emit MouseDown(ButtonMask(e->button()), ShiftMask(e->modifiers()), t.x(), t.y());
}

void AXGridBox::mouseReleaseEvent(QMouseEvent* e) {
    const QPoint pos = e->position().toPoint();
    if (pressedCell_ == 0) {
        const QPoint t = Twips(pos);
        emit MouseUp(ButtonMask(e->button()), ShiftMask(e->modifiers()), t.x(), t.y());
        return;
    }
    const int pressed = pressedCell_;
    // The press is ended before the signals go out, so a receiver that causes further mouse events
    // does not find it still open.
    pressedCell_ = 0;
    // The grid may have been opened with fewer cells since the press, hence the test of the
    // number. The position is measured from the pressed cell even when the mouse has left it, so
    // it can be negative or lie beyond the cell; Click follows only when the release is over that
    // same cell.
    if (pressed <= CellCount() && e->button() == Qt::LeftButton) {
        const QPoint t = Twips(pos - CellRect(pressed).topLeft());
        emit MouseUp(1, ShiftMask(e->modifiers()), t.x(), t.y());
        if (CellAt(pos) == pressed)
            emit Click();
    }
    update();
}

void AXGridBox::mouseDoubleClickEvent(QMouseEvent* e) {
    QWidget::mouseDoubleClickEvent(e); // the second press acts as a press
    emit DblClick();
}

// Decides whether a key may go into the box, and may change it through k. The fixed refusals come
// first, then receivers of KeyPress may alter the character, and the number check comes last so
// that it judges the altered one.
bool AXGridBox::TypeCharacter(QChar& k) {
    Session& s = session_;
    // A refusal told at the key before is not left standing after this one.
    s.ClearHint();
    int code = k.unicode();
    if (code == '|' || code == '^') {
        s.Hint(ReservedCharacterMessage(k), this);
        return false;
    }
    // Typing replaces a selection, so the character will land at the selection's start and not at
    // the cursor.
    const int caret = axText->hasSelectedText() ? axText->selectionStart() : axText->cursorPosition();
    // Code 8 is Backspace, which inserts nothing and so cannot open a tag.
    if (code != 8 &&
        WouldOpenTag(axText->text(), caret, static_cast<int>(axText->selectedText().size()), k)) {
        s.Hint(ReservedCharacterMessage('<'), this);
        return false;
    }
    const QString limitText = editedCell_ < charWidths_.size() ? charWidths_[editedCell_] : QString();
    bool ok = false;
    const int limit = LeadingInt(limitText, &ok);
    if (code != 8 && limit <= axText->text().size()) {
        s.Hint("Sorry, this field is only " + QString::number(limit) + " characters long.", this);
        return false;
    }
    s.PageDirty();
    int ascii = code;
    emit KeyPress(ascii);
    // A receiver drops the key by setting the code to 0; a code that fits no single QChar is
    // dropped too.
    if (ascii <= 0 || ascii > 0xFFFF)
        return false;
    k = QChar(ascii);
    const QString type = editedCell_ >= 1 && editedCell_ <= CellCount()
                             ? cells_[static_cast<std::size_t>(editedCell_ - 1)].DataType
                             : QString();
    if (RefusingNumberType(type, k, true)) {
        s.Hint("Sorry, this field only accepts numbers.", this);
        return false;
    }
    return true;
}

// Down and Up look for the same column in the next or previous row, searching onwards or back from
// the edited cell, and so rely on the cells being stored row by row. If no such cell is found the
// box stays. Left and Right step by cell number and can therefore pass from one row to the next.
void AXGridBox::Navigate(int key) {
    const int e = editedCell_;
    if (e < 1 || e > CellCount())
        return;
    const GridCell& c = cells_[static_cast<std::size_t>(e - 1)];
    if (key == Qt::Key_Down || key == Qt::Key_Up) {
        const int row = c.Row() + (key == Qt::Key_Down ? 1 : -1), col = c.Column();
        if (key == Qt::Key_Down) {
            for (int i = e; i <= CellCount(); ++i)
                if (Cell(i).Row() == row && Cell(i).Column() == col) {
                    SetTextBox(i);
                    return;
                }
        } else {
            for (int i = e; i >= 1; --i)
                if (Cell(i).Row() == row && Cell(i).Column() == col) {
                    SetTextBox(i);
                    return;
                }
        }
    } else if (key == Qt::Key_Left && e - 1 >= 1) {
        SetTextBox(e - 1);
    } else if (key == Qt::Key_Right && e + 1 <= CellCount()) {
        SetTextBox(e + 1);
    }
}

bool AXGridBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched != axText)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* ke = static_cast<QKeyEvent*>(event);
        // The key has not reached the box yet, so this stores the text as it was before; the
        // release of the key stores the result.
        Commit();
        session_.PageDirty();
        // Only keys that would change the text are put to the lock; the others go on and can still
        // move between cells.
        if ((EditsWithoutTyping(*ke) || (ke->text().size() == 1 && ke->text()[0].isPrint()) ||
             ke->key() == Qt::Key_Backspace) &&
            session_.RefusedAsLocked(this))
            return true;
        QString typed = ke->text();
        if (ke->key() == Qt::Key_Backspace)
            typed = QString(QChar(8));
        else if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter)
            typed = QString(QChar(13));
        // Keys that yield no single character, apart from Backspace and Enter, are left to the
        // line edit without any check.
        if (typed.size() != 1 || !(typed[0].isPrint() || typed[0].unicode() == 8 || typed[0].unicode() == 13))
            return false;
        QChar k = typed[0];
        if (!TypeCharacter(k))
            return true;
        // An unchanged character is left to the line edit, which types it in the normal way.
        // Returning true further down holds the original key back, so that only its replacement is
        // typed.
        if (k == typed[0])
            return false;
        // A receiver of KeyPress changed the character: type that one in its place.
        if (k.unicode() == 8)
            axText->backspace();
        else if (k.isPrint())
            axText->insert(QString(k));
        return true;
    }
    case QEvent::KeyRelease: {
        auto* ke = static_cast<QKeyEvent*>(event);
        // Stores the finished text before Navigate may move the box. With Shift, Ctrl or Alt held
        // the arrows stay with the line edit, for instance to select text.
        Commit();
        if (!(ke->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)))
            Navigate(ke->key());
        return false;
    }
    case QEvent::MouseMove: {
        auto* me = static_cast<QMouseEvent*>(event);
        // These positions are relative to the edit box, not to the grid or the cell.
        const QPoint t = Twips(me->position().toPoint());
        emit MouseMove(ButtonMask(me->buttons()), ShiftMask(me->modifiers()), t.x(), t.y());
        return false;
    }
    case QEvent::FocusOut:
        Commit();
        // False lets the line edit handle the loss of focus itself as well.
        return false;
    default:
        return QWidget::eventFilter(watched, event);
    }
}

void AXGridBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const std::vector<QRect> shown = ShownRects();
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        const GridCell& c = cells_[i];
        const QRect& r = shown[i];
        // Cells are painted in order, so on a shared divider the later cell fills over the earlier
        // border and then draws its own there.
        p.fillRect(r, common::ColorFromOle(c.BackColor));
        p.setPen(Qt::black);
        // A one-pixel pen outlines one pixel more than the given width and height, so the
        // rectangle is made smaller to keep the border inside the cell.
        p.drawRect(r.adjusted(0, 0, -1, -1));
        QFont f(c.FontName);
        if (c.FontSize > 0)
            f.setPointSizeF(c.FontSize);
        f.setBold(c.Bold);
        f.setItalic(c.Italic);
        p.setFont(f);
        const int align = c.Alignment == 1   ? Qt::AlignRight
                          : c.Alignment == 2 ? Qt::AlignHCenter
                                             : Qt::AlignLeft;
        // Clear of the borders, the one it shares with the next cell too.
        p.drawText(r.adjusted(4, 0, -5, 0), align | Qt::AlignVCenter, c.Value);
    }
}

// show() and hide() pass through here too, so the element's IsVisible follows each of them.
void AXGridBox::setVisible(bool visible) {
    Values().IsVisible = visible;
    QWidget::setVisible(visible);
}

void AXGridBox::Show(common::page::GridBoxValues& v, float zoom) {
    // Binding comes first because setVisible writes to the bound element. The cells are not loaded
    // or zoomed here; that is left to OpenGrid and ApplyZoom.
    values_.Bind(v);
    setVisible(v.IsVisible);
    // The zoom is applied to the exact measures and the result is rounded to whole pixels only at
    // the end.
    setGeometry(QRectF(v.Left * zoom, v.Top * zoom, v.Width * zoom, v.Height * zoom).toRect());
    GridNumOfCols = static_cast<int>(v.NumberOfColumns);
    GridNumOfRows = static_cast<int>(v.NumberOfRows);
}

} // namespace reader
