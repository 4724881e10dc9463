#pragma once
// The text-reader window: the open form one field at a time, for a recipient with a screen reader.
// Nothing here speaks: what is to be heard is written into the locked instruction box lbx(0) and the
// caption, and the screen reader reads the control that has the focus. The window walks the page's
// fields in tab order, moves between pages, runs the main window's File commands from its bar and
// writes the answers typed here into the page's own field controls. Places and sizes are in twips.
#include "reader/accessible/TextReaderHost.h"
#include "reader/elements/ControlArray.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <string>

class QTimer;

namespace reader {

class AXGridBox;
class KeyboardEvents;
class LabelControl;
struct Bitmap;
struct PushButton;

// What a label reference such as "LabelBox (3)" names on the shown page.
struct ReferencedElement {
    LabelControl* label = nullptr;         // LabelBox: the label control on the page surface
    const Bitmap* bitmap = nullptr;        // Bitmap: the element
    const PushButton* pushButton = nullptr; // PushButton: the element
    bool Found() const { return label || bitmap || pushButton; }
};

class frm508 : public QWidget {
    Q_OBJECT
    // First: the control arrays' factories and the event filter use them while the window is built.
    TextReaderHost& host_;
    bool closing_ = false;

public:
    // A window of `owner` (the main window), which it stays in front of.
    frm508(TextReaderHost& host, QWidget* owner);
    ~frm508() override;

    QLineEdit* txtFocus;
    QTimer* tmr;
    QWidget* pctNav;
    QPushButton *bttnPrevious, *bttnNext, *bttnPrevPage, *bttnNextPage, *bttnFileOpen, *bttnFileSave,
        *bttnFileSaveAs, *bttnFileClose, *bttnPrint, *bttnClose;
    ControlArray<QPlainTextEdit> lbx; // lbx(0) the instruction box; 1.. a grid row's cell labels
    ControlArray<QPlainTextEdit> txt; // txt(0) a text field's answer; 1.. a grid row's cells
    ControlArray<QComboBox> cbo;
    ControlArray<QCheckBox> chk;
    ControlArray<QPushButton> cmd; // cmd(0) a push button or signature; 1.. the grid row buttons

    // The bar in bar order.
    std::array<QPushButton*, 10> Bar() const;

    // --- state ---
    int TabPosition = 0; // tab order of the field presented last; 0 at the walk's start
    int TabLimit = 0;    // one more than the page's last tab order
    int GridRow = 0;     // the row the row buttons reached last, for every grid
    QPointer<QWidget> CurrentField;

    // --- the walk ---
    void Form_Load();
    void tmr_Timer();
    void bttnNext_Click();
    void bttnPrevious_Click();
    void bttnPrevPage_Click() { PageMove("previous"); }
    void bttnNextPage_Click() { PageMove("next"); }
    void bttnFileOpen_Click();
    void bttnFileSave_Click();
    void bttnFileSaveAs_Click();
    void bttnFileClose_Click();
    void bttnPrint_Click();
    void bttnClose_Click();
    // Key codes as the keyboard gives them (F1 112, Page Up 33 ...); a code set to 0 goes no further.
    void Form_KeyDown(int& keyCode, int shift);
    void Keyboard_KeyDown(int& keyCode, int& shift);

    // --- one field ---
    // Presents the field, push button or grid whose tab order is iTab; nothing when none has it.
    void LoadControl(int iTab, const QString& iRow = {});
    // Presents one control of the page surface; `row` is the grid row to show (0 for other kinds).
    void ControlSetup(QWidget* control, int row);
    // The spoken text of a label reference list ("LBL^LabelBox (3)|OTH^Amount").
    QString ReadLabels(const QString& refs);
    ReferencedElement Get508Object(const QString& strCtrlName);
    // Removes what a grid row added and hides the per-field controls.
    void UnloadControls();
    // One more than the largest tab order of the page's fields and push buttons; 1 when there is none.
    int GetNextTabIndex();

    // --- answers ---
    void txt_KeyPress(int index, int& keyAscii);
    void cbo_KeyPress(int index, int& keyAscii);
    void chk_KeyPress(int index, int& keyAscii);
    void cmd_Click(int index);

    long long BackColor() const; // the window's background, the system button face
    static constexpr long long kFocusColor = 0xC0FFC0;
    static constexpr long long kWhite = 0xFFFFFF;
    static QString Instructions(); // the closing sentences of every page announcement

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void PageMove(const QString& direction);
    // Presents the page's default control, as the walk does at its start.
    void PresentDefaultControl();
    void FocusStep();
    void Repeat();
    void BarLayout();
    void Watch(QWidget* control);
    void GotFocus(QWidget* control);
    void LostFocus(QWidget* control);
    // Runs one step of a handler; a failure is shown and logged under the handler's name and the
    // handler goes on with its next step.
    void Step(const char* procedure, const std::function<void()>& step);
    void Report(const char* procedure, const std::string& description);
    void Log(const std::string& line);
    void SetInstruction(const QString& text);
    QString Instruction() const;
    void SelectInstruction();
    void FocusInstruction();
    int WindowWidthTwips() const;
    bool DocumentLocked() const;
    void PageChanged();
    bool AnswerRefused(const QString& answer, bool cellEntry);
    bool CellRefuses(AXGridBox& grid, const QString& tag, const QString& value);

    std::unique_ptr<KeyboardEvents> Keyboard;
};

// Sets a window control's background (an OLE colour value, system colours included) and keeps it in
// its "BackColor" property.
void SetBackColor(QWidget* control, long long ole);
long long BackColorOf(const QWidget* control);
// Places a control at a place and size given in twips.
void PlaceTwips(QWidget* control, double left, double top, double width, double height);

} // namespace reader
