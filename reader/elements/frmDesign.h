#pragma once
// The page surface: one page at a time, its controls in control arrays whose member 0 is a hidden
// template. Shapes and lines are painted here from their windowless controls.
#include "reader/elements/AXCheckBox.h"
#include "reader/elements/AXCombo.h"
#include "reader/elements/AXTextBox.h"
#include "reader/elements/AudioSign.h"
#include "reader/elements/ControlArray.h"
#include "reader/elements/SurfaceControls.h"

#include <QLabel>
#include <QListWidget>
#include <QWidget>
#include <functional>

namespace reader {

class frmDesign : public QWidget {
    Q_OBJECT
public:
    explicit frmDesign(QWidget* parent = nullptr);
    ~frmDesign() override;

    ControlArray<AXTextBox> txt;
    ControlArray<AXCombo> cbo;
    ControlArray<AXCheckBox> chk;
    ControlArray<QWidget> grd; // grid controls, made by GridFactory()
    // Makes a member of grd; the grid code installs its own before it loads grids.
    static std::function<QWidget*(QWidget* parent)>& GridFactory();
    ControlArray<AudioSign> sgn;
    ControlArray<ButtonControl> cmd;
    ControlArray<RichTextControl> rtb;
    ControlArray<ImageControl> pic;
    ControlArray<LabelControl> lab;
    ControlArray<ShapeControl> shp;
    ControlArray<LineControl> lin;
    ControlArray<LineControl> fln;

    QLabel* img;          // bitmap page background
    QListWidget* LstMenu; // the drop-down list shared by every drop-down field
    QWidget* prn;
    QWidget* txtMulti;
    QWidget* txtSingle;

    long long BackColor() const { return backColor_; }
    void SetBackColor(long long ole);

    // Hooks the surface's handlers to a control that an element collection just loaded.
    void Wire(AXTextBox* control);
    void Wire(AXCombo* control);
    void Wire(AXCheckBox* control);
    void Wire(ButtonControl* control);

    // The option group of a check box, asked of the page's elements when the box is pressed.
    std::function<QString(AXCheckBox*)> optionGroupOf;
    // Every check box of the page whose option group is the given one.
    std::function<std::vector<AXCheckBox*>(const QString& group)> checkBoxesOfGroup;

    // The drop-down list: opened for one drop-down, closed by a second press, chosen by row.
    void ToggleList(int cboIndex);
    void ChooseFromList(int row);
    // Presses the push buttons that a drop-down's PressButton names after a choice.
    void PressButtons(AXCombo* combo);

    // Unloads every control a page loaded; templates and fixed controls stay.
    void ClearPage();

signals:
    void OptionClick(int cmdIndex); // a push button was pressed: run its command list

protected:
    void paintEvent(QPaintEvent*) override;

private:
    long long backColor_ = 0xFFFFFF;
};

} // namespace reader
