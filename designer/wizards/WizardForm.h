#pragma once
// What every creation wizard window shares: a modal dialog without a close box that is left only by
// Finish or Cancel, Esc pressing Help and F1 opening help for the focused control, the red
// stop-showing box, pick-only combo boxes, and handlers that report their failures by name.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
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

    QPushButton* bttnHelp = nullptr;
    QCheckBox* chkNoShow = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override {} // only Finish and Cancel close the window
    bool eventFilter(QObject* watched, QEvent* event) override;
    void MakeHelpButton();
};

// A key of the Wizards section as the canvas reads it: a missing key reads "0".
std::string ReadWizardKey(const std::string& key);

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption);
std::string TextOf(const QComboBox* box);

} // namespace designer
