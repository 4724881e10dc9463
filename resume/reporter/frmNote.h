#pragma once
// The note of the selected resume: loaded, edited, stored on Save, with a question before changes
// are thrown away; the resume view is rebuilt whenever the dialog closes.
#include <QDialog>
#include <QPlainTextEdit>
#include <QPushButton>

namespace resume {

class frmReporter;

class frmNote : public QDialog {
    Q_OBJECT
public:
    explicit frmNote(frmReporter* owner);

    QPlainTextEdit* txtNote;
    QPushButton* cmdSave;
    QPushButton* cmdClose;
    bool changed() const { return changed_; }

    void cmdSave_Click();
    void cmdClose_Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    bool Store();
    frmReporter* owner_;
    bool changed_ = false;
    bool saved_ = false;
};

} // namespace resume
