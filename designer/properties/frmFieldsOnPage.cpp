/*
 * Lists the data fields placed on the page and, when a row is clicked, has the matching control
 * selected. Rows are built once, in the constructor, from the page's controls; each carries the
 * kind and index of its control, and the click handler uses these two values to choose a selection
 * callback of the current dialog session. One window at most is kept through a shared guarded
 * pointer, which the show and close functions both use.
 */
#include "designer/properties/frmFieldsOnPage.h"

#include "common/Errors.h"
#include "common/text/Text.h"
#include "common/page/Kinds.h"
#include "designer/elements/ActivePage.h"
#include "designer/properties/DialogSession.h"

#include <QHeaderView>
#include <QPointer>
#include <optional>

namespace designer {

using common::page::Kind;

namespace {

// QPointer turns null by itself when the window is destroyed, whether by its close box, its owner
// or CloseFieldsOnPage, so no caller has to reset it.
QPointer<frmFieldsOnPage>& OpenWindow() {
    static QPointer<frmFieldsOnPage> window;
    return window;
}

// The cast drops the fraction, so sizes round towards zero.
int Px(double twips) {
    return static_cast<int>(common::TwipsToPixels(twips));
}

} // namespace

frmFieldsOnPage::frmFieldsOnPage(QWidget* owner) : QWidget(owner, Qt::Window) {
    setObjectName("frmFieldsOnPage");
    setWindowTitle("Field List");
    // Qt deletes the window some time after the close event, not during it; ShowFieldsOnPage has
    // to allow for that gap.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(Px(4530), Px(4290));
    lblTop = new QLabel("Click on a field item to see where it is located on the screen.", this);
    lblTop->setObjectName("lblTop");
    QFont bold = lblTop->font();
    bold.setBold(true);
    lblTop->setFont(bold);
    // The window's width leaves the sentence two lines.
    lblTop->setWordWrap(true);
    lvFields = new QTreeWidget(this);
    lvFields->setObjectName("lvFields");
    lvFields->setColumnCount(2);
    lvFields->setHeaderLabels({"Field and Row", "Table"});
    lvFields->setRootIsDecorated(false);
    // Sorted only when a heading is clicked, and always ascending (the view's own sorting toggles).
    lvFields->header()->setSectionsClickable(true);
    connect(lvFields->header(), &QHeaderView::sectionClicked, this, [this](int column) {
        lvFields->sortItems(column, Qt::AscendingOrder);
    });
    connect(lvFields, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { ItemClick(item); });

    // Becomes true only once BuildRows has returned, so a build that is cut short skips the
    // placement below. With an owner 1000 pixels high, the window goes to the left edge at y 100
    // with height 800 and keeps its width.
    bool built = false;
    common::Guarded("Form_Load", [&] {
        BuildRows();
        built = true;
    });
    // A failed build shows the rows so far and leaves the window where it was made.
    if (built && owner)
        setGeometry(0, static_cast<int>(owner->height() * 0.1), width(), static_cast<int>(owner->height() * 0.8));
}

// A row holds the control that shows its field: the control's kind and its index.
constexpr int kKindRole = Qt::UserRole, kIndexRole = Qt::UserRole + 1;

// Both values are stored on column 0, where ItemClick reads them whichever column was clicked.
// Passing lvFields as parent adds the item to the list and gives the list its ownership.
void frmFieldsOnPage::AddRow(const std::string& text, const std::string& table, Kind kind, int index) {
    auto* item = new QTreeWidgetItem(lvFields, {common::FromAnsi(text), common::FromAnsi(table)});
    item->setData(0, kKindRole, static_cast<int>(kind));
    item->setData(0, kIndexRole, index);
}

void frmFieldsOnPage::BuildRows() {
    ActivePage& page = DialogPage();
    designer::PageControls& pc = page.PageControls();
    frmDesign& s = page.Surface();
    auto dataRows = [&](auto& collection, Kind kind) {
        // The collections count from 1, so the last valid position is Count() itself.
        for (int p = 1; p <= collection.Count(); ++p) {
            const auto& e = *collection.Item(p);
            const auto& v = e.Values();
            // A control without a field name has nothing to list and gets no row.
            if (v.FieldName.empty())
                continue;
            // A field "City" in row 2 shows as "City (2)". The row keeps the control's vbIndex,
            // not its position p, because the selection callbacks are given that index.
            AddRow(v.FieldName + " (" + std::to_string(v.RowNumber) + ")", v.TableName, kind, e.vbIndex());
        }
    };
    dataRows(pc.DropDownBoxes(), Kind::DropDownBox);
    dataRows(pc.TextBoxes(), Kind::TextBox);
    dataRows(pc.CheckBoxes(), Kind::CheckBox);
    // Grids need a second lookup: the collection supplies the index, and the surface's grid with
    // that index holds the cells. Each cell gets a row of its own, with the grid's name in the
    // Table column, and all of them carry the grid's index, so a click on any cell's row selects
    // the grid.
    for (int p = 1; p <= pc.GridBoxes().Count(); ++p) {
        const int index = pc.GridBoxes().Item(p)->vbIndex();
        const AXGridBox& grid = s.grd()(index);
        for (int k = 1; k <= grid.CellCount(); ++k)
            AddRow(grid.Cell(k).fieldName + " (" + std::to_string(grid.GetRow(k)) + ")", grid.GridName,
                   Kind::GridBox, index);
    }
}

void frmFieldsOnPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    common::Guarded("Form_Resize", [this] {
        // The sizes are clamped at 0, since a very small window would otherwise give negative
        // ones.
        const int w = std::max(0, width() - Px(195));
        lvFields->setGeometry(lvFields->x(), Px(630), w, std::max(0, height() - Px(1200)));
        // Integer division halves the width: 301 pixels give two columns of 150.
        lvFields->setColumnWidth(0, w / 2);
        lvFields->setColumnWidth(1, w / 2);
        const int labelWidth = std::max(0, width() - Px(60));
        // The label wraps, so its height depends on the width just computed and is asked for again
        // at each resize.
        lblTop->setGeometry(lblTop->x(), lblTop->y(), labelWidth, lblTop->heightForWidth(labelWidth));
    });
}

void frmFieldsOnPage::ItemClick(QTreeWidgetItem* item) {
    common::Guarded("lvFields_ItemClick", [&] {
        const auto kind = static_cast<Kind>(item->data(0, kKindRole).toInt());
        const int index = item->data(0, kIndexRole).toInt();
        // Looked up at each click, so the callbacks used are those of the session current at that
        // moment. One that is not set makes the click do nothing.
        const FieldSelection& select = CurrentDialogSession().select;
        switch (kind) {
        case Kind::DropDownBox:
            if (select.DropDownBoxTest)
                select.DropDownBoxTest(index);
            break;
        case Kind::TextBox:
            if (select.TextBoxTest)
                select.TextBoxTest(index, 0, 0);
            break;
        case Kind::CheckBox:
            if (select.CheckBoxTest)
                select.CheckBoxTest(index);
            break;
        case Kind::GridBox:
            if (select.GridBoxTest)
                select.GridBoxTest(index);
            break;
        case Kind::AudioSignBox: // the list holds no signature and no element without a field
        case Kind::Bitmap:
        case Kind::LabelBox:
        case Kind::PushButton:
        case Kind::RichTextBox:
        case Kind::ArtShape:
        case Kind::StraightLine:
        case Kind::FreeLine:
            break;
        }
    });
}

// Brings the open window to the front, or makes one if there is none. A window already open keeps
// the rows it was built with.
frmFieldsOnPage* ShowFieldsOnPage(QWidget* owner) {
    QPointer<frmFieldsOnPage>& window = OpenWindow();
    // Deleting it here clears the shared pointer at once, so the next test sees null and builds a
    // fresh window.
    if (window && !window->isVisible())
        delete window.data(); // closed by its close box, not yet deleted
    if (!window) {
        window = new frmFieldsOnPage(owner);
        window->show();
    }
    window->raise();
    window->activateWindow();
    return window;
}

void CloseFieldsOnPage() {
    // Deleting a null pointer is harmless in C++, so this may be called with no window open.
    delete OpenWindow().data();
}

} // namespace designer
