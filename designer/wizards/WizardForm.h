#pragma once
// What every creation wizard window shares: a modal dialog without a close box that is left only by
// Finish or Cancel, Esc pressing Help and F1 opening help for the focused control, the red
// stop-showing box, pick-only combo boxes, and handlers that report their failures by name.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <functional>
#include <string>

namespace designer {

class WizardForm : public QDialog {
public:
    WizardForm(const char* name, const QString& caption, int widthTwips, int heightTwips, QWidget* owner);

    // The "Check here to stop showing this wizard" box.
    QCheckBox* MakeNoShow();
    // A combo box that changes only by picking from its list with the mouse.
    static void MakePickOnly(QComboBox* box, bool keyDownOnly = false);
    // A field-name box: no blanks, and no character once it holds more than 30.
    static void FilterFieldName(QComboBox* box);
    // Runs a handler; a failure is shown and logged under its name and the window stays open.
    static void Handle(const char* procedure, const std::function<void()>& body);
    // Writes the wizard's Wizards key from its stop-showing box.
    void WriteNoShowKey(const char* key) const;

    // The frame of a data field's repeating settings: the repeating box in its caption line, the
    // table box under its label and the row box.
    QGroupBox* MakeRepeatingFrame(const QString& caption, const QString& tableLabel, QCheckBox*& repeating,
                                  QComboBox*& table, QComboBox*& row);
    // The bottom strip: the stop-showing box on the left, Cancel, Help and Finish on the right.
    QHBoxLayout* BottomStrip(QPushButton* cancel, QPushButton* finish);
    // Cancel marks the record as cancelled and closes the window.
    void ConnectCancel(QPushButton* cancel, const char* procedure);

    QPushButton* bttnHelp = nullptr;
    QCheckBox* chkNoShow = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override {} // only Finish and Cancel close the window
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Opens at least as high as its wrapped captions need at the window's width.
    void showEvent(QShowEvent* event) override;
    void MakeHelpButton();
};

// A key of the Wizards section as the canvas reads it: a missing key reads "0".
std::string ReadWizardKey(const std::string& key);

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption);
std::string TextOf(const QComboBox* box);
QLabel* MakeLabel(QWidget* parent, const QString& text, const char* name = nullptr);
// The centred italic note that points to the Properties window.
QLabel* MakeNote(QWidget* parent, const QString& text, const char* name = nullptr);
QComboBox* MakeCombo(QWidget* parent, const char* name, bool editable);

} // namespace designer
