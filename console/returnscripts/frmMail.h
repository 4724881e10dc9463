#pragma once
// The target dialogs of the mail actions and the address book they share: the e-mail target, the
// form-mail recipients, and the book of frequently used addresses (MailingData).
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace console::scripts {

// Starts from PickerStartPath; OK leaves the keyed e-mail text in DialogResult, Cancel leaves it alone.
class frmEmail : public QDialog {
    Q_OBJECT
public:
    explicit frmEmail(QWidget* parent = nullptr);
    QPlainTextEdit *txtTo, *txtCC, *txtBCC, *txtBody;
    QLineEdit *txtSubject, *txtMoreDocs;
    QCheckBox *chkHTML, *chkUseForm;
    QComboBox* cboFieldName;
    QListWidget* LstEmails;
    QPushButton *cmdExit, *cmdCancel, *cmdHelp, *cmdImport, *cmdTo, *cmdCC, *cmdBC, *cmdInsert, *cmdAttachDocument;

    void FillListBox();
    void PickAddresses(QPlainTextEdit* box);
    void cmdExit_Click();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString lastAttachment_;
};

// Starts from PickerStartPath; OK leaves the recipients text in DialogResult.
class frmFormMail : public QDialog {
    Q_OBJECT
public:
    explicit frmFormMail(QWidget* parent = nullptr);
    QPlainTextEdit* txtTo;
    QListWidget* LstFormMails;
    QPushButton *cmdTo, *cmdExit, *cmdCancel, *cmdHelp, *cmdImport;

    void FillListBox();
    void cmdTo_Click();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// The address book: every change is stored at once.
class frmImportEmail : public QDialog {
    Q_OBJECT
public:
    explicit frmImportEmail(QWidget* parent = nullptr);
    QPlainTextEdit *txtInstructions, *txtEmail, *txtFormMail;
    QLineEdit* txtName;
    QTreeWidget* lvMail;
    QPushButton *cmdAdd, *cmdSave, *cmdDelete, *cmdUndo, *cmdImport, *cmdClose;

    int FillListView();
    void lvMail_ItemClick(QTreeWidgetItem* item);
    void cmdAdd_Click();
    void cmdSave_Click();
    void cmdDelete_Click();
    void cmdImport_Click();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The AD_ID of the selected entry; throws when none is selected.
    long long SelectedId() const;
};

} // namespace console::scripts
