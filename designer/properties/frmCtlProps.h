#pragma once
// The floating Properties window: one row per property of the page, of one element or of what a
// multiple selection shares, a read-only name cell beside an editable value cell. The window knows no
// element kind: the elements fill the rows (AddPropertyRow) and take an edited value back through
// MakePropSetting; what it offers over a row it asks of the page model, by the kind its chooser names.
// Above the rows the element chooser, below them the help line.
#include "common/page/Picks.h"
#include "designer/elements/ElementHost.h"
#include "designer/properties/PropertiesContext.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QWidget>
#include <string>
#include <vector>

namespace designer {

class frmCtlProps : public QWidget, public PropertyWindow {
public:
    // `owner` is the main window, above which the window floats.
    frmCtlProps(PropertiesContext& context, QWidget* owner);
    ~frmCtlProps() override;

    // --- Controls ----------------------------------------------------------------------------------
    QComboBox* cboObjects;            // the element chooser
    QWidget* pctFrame;                // clips the row panel
    QWidget* pctSubFrame;             // the row panel, moved by vertScr
    std::vector<QLineEdit*> txtProp;  // name cells, row i at index i
    std::vector<QLineEdit*> txtValue; // value cells
    QComboBox* cboValues;             // the value picker laid over a value cell
    QPushButton* bttnValues;          // the picker dialog button at the right end of a row
    QScrollBar* vertScr;
    QWidget* pctSplit; // the column splitter line
    QLabel* lblMsg;    // the help line
    QTimer* TimerLoad; // the deferred refresh after a choice in the chooser

    // --- What the rest of the designer calls -------------------------------------------------------
    // Refreshes the rows for the active element, the page or the selection.
    void SetProperties();
    // Records the active element's kind and shows its entry in the chooser.
    void ID_Ctl();
    // Rebuilds the rows for a kind word, "Form" or "Multiple Selection".
    void Populate(const std::string& kind);
    // Kept for the active-control record, which calls it after each refresh; it does nothing.
    void GetBackToItem() {}
    // Commits row iIndex to the element, every selected element or the page.
    void ColumnUpdate();
    // PropertyWindow: the row adder the elements fill the window with, rows 0, 1, 2 ... in order.
    // Throws std::out_of_range for a row that exists already (but 0) or lies beyond the next one.
    void AddPropertyRow(int row, const std::string& name, const std::string& note,
                        const std::string& value) override;

    // The current row: the one ColumnUpdate commits.
    int iIndex = 0;

    // --- Row state, read by the pickers and by tests -----------------------------------------------
    int RowCount() const { return static_cast<int>(txtProp.size()); }
    const std::string& Note(int row) const { return rows_.at(static_cast<std::size_t>(row)).note; }
    // "1" after a change still to be committed, "0" after a commit, "" for a cell never typed into.
    const std::string& ChangeMark(int row) const { return rows_.at(static_cast<std::size_t>(row)).mark; }
    int PendingRow() const { return iPendingRow_; }
    const std::string& CurrentProp() const { return sCurrentProp_; }

    // The leave-cell step of a value cell: refuses a TabIndex of 0, cleans FieldName, TableName and
    // Text values and commits a changed row.
    void txtValue_Validate(int row);
    // Fills, places and preselects the value picker for a row, or shows the dialog button.
    void txtProp_Click(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    struct RowState {
        std::string note;
        std::string mark;
        int parkedCaret = 0;
    };

    void FillChooser();
    void cboObjects_Click();
    void TimerLoad_Timer();
    void vertScr_Change();
    void lblMsg_DblClick();
    void GroupProp(int row, const std::string& name);
    void RemoveRows();
    void LayOut();
    // Widens the name column so that the rows' names show whole, within the window's width, which it
    // keeps; the name column then keeps its part of the panel as the window is sized.
    void FitRows();
    void FillRows(const std::string& kind);
    void SetNameColumn(int width);
    void SetLine(int x);

    // Row handling
    int RowOf(QObject* cell, const std::vector<QLineEdit*>& cells) const;
    void PressRow(int row, Qt::MouseButton button, int x);
    void ReleaseName(Qt::MouseButton button);
    void MoveOverName(int row, Qt::MouseButtons buttons, int x);
    bool ValueKey(int row, QKeyEvent* key); // true when the key is discarded
    void CleanValue(int row);
    void MoveRow(int from, int step);

    // Pickers
    void SetCboValues(int row);
    // What the window offers over a row, for the element the chooser names.
    common::page::Pick PickOf(int row) const;
    void Preselect(int row, common::page::Match rule, const QStringList& items);
    void cboValues_Click();
    void bttnValues_Click();
    void PlaceButton(int row);

    PropertiesContext& context_;
    std::vector<RowState> rows_;
    int iPendingRow_ = -1;
    std::string sCurrentProp_;
    std::string sDragMode_;
    int lGrabX_ = 0;
    bool bNameMouseDown_ = false;
    bool bJustFocused_ = false;
    bool bFillingList_ = false;
    int nameNeed_ = 0;         // the widest name of the rows shown, with its cell's margins
    double nameShare_ = 0;     // the name column's part of the row panel; 0 until the rows are fitted
    long long lastColour_ = 0; // what the colour dialog showed last: black the first time
};

} // namespace designer
