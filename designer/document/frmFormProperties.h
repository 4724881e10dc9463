#pragma once
// The Document Properties dialog: the document-wide settings that go into the header (name, page type
// and size, descriptive fields, return channels, table and workflow names, protection level and
// password, return behaviour, blocked reader menu items), for a new document or the open one, and
// settings templates kept in the working folder's Templates folder.
#include "designer/document/ActiveDocument.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <functional>
#include <string>

namespace designer {

// What the dialog takes from the shell.
struct FormPropertiesSession {
    // The shared document object.
    std::function<ActiveDocument&()> document;
    // New-document mode's OK: releases the shared document and puts a new, empty one in its place.
    std::function<ActiveDocument&()> replaceDocument;
    // Whether the page canvas window is loaded: then the dialog edits the open document.
    std::function<bool()> canvasLoaded;
    // Open-document mode's OK: the page being edited and the canvas window take the new size (pixels).
    std::function<void(long width, long height)> resizeEditedPage;
    // Deletes the running designer's undo snapshots (new-document mode's OK).
    std::function<void()> deleteUndoFiles;
    // Opens a help topic by its key; the designer's help routine when empty.
    std::function<void(const std::string& key)> showHelp;
};

class frmFormProperties : public QDialog {
public:
    frmFormProperties(FormPropertiesSession session, QWidget* owner = nullptr);

    // True after an OK that created a new document; false after Cancel.
    bool NewDocumentCreated() const { return newDocumentCreated_; }

    QTabWidget* SSTab1;
    // Basic Data
    QComboBox *cboDEFAULT_PAGE_TYPE;
    QLineEdit *txtDEFAULT_PAGE_WIDTH, *txtDEFAULT_PAGE_HEIGHT, *txtNAME, *txtSUBJECT, *txtAUTHOR, *txtORGANIZATION;
    QLabel *lblWidth, *lblHeight;
    QPlainTextEdit* txtDESCRIPTION;
    // Return to...
    QLineEdit *txtRETURN_FTP_ADDRESS, *txtRETURN_FTP_LOGIN, *txtRETURN_FTP_PASSWORD, *txtRETURN_FTP_DIRECTORY,
        *txtRETURN_LAN_ADDRESS, *txtRETURN_EMAIL_ADDRESS, *txtRETURN_URL_ADDRESS, *txtRETURN_URL_LOGIN,
        *txtRETURN_URL_PASSWORD;
    QPushButton* bttnCmdlgLAN;
    QPlainTextEdit* txtHTTPInstructions;
    // Processing
    QLineEdit *txtDATABASE_TABLE_NAME, *txtWORKFLOW_NAME;
    // Security
    QComboBox* cboPROTECTION_LEVEL;
    QLineEdit* txtPASSWORD;
    QLabel *lblPWTop, *lblExplanation;
    QCheckBox *chkENFORCE_MANDATORY_FIELDS, *chkNO_EDITS, *chkDELETE_FORM_AFTER_RETURN;
    // Display
    QListWidget* LstMenu;
    // Buttons and the template row
    QPushButton *bttnSaveToTemplate, *bttnRetrieveFromTemplate, *bttnCancel, *bttnHelp, *bttnOK, *bttnTemplates;
    QLabel* lblTemplates;
    QComboBox* cboTemplates;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Load();
    void Explain();
    void SetPageDimensions(const QString& width, const QString& height, bool show);
    void MenuBlock(const std::string& codes);
    std::string BlockedCodes() const;
    void SetProcessingDefaults();
    void SaveTemplate();
    void RetrieveTemplate();
    void StartTemplateAction(const QString& action);
    void cboDEFAULT_PAGE_TYPE_Click();
    void SSTab1_Click(int index);
    void bttnTemplates_Click();
    void bttnHelp_Click();
    void bttnOK_Click();
    void bttnCancel_Click();

    FormPropertiesSession session_;
    bool openDocument_ = false;
    bool newDocumentCreated_ = false;
};

} // namespace designer
