#include "designer/document/frmFormProperties.h"

#include "common/dialogs/Dialogs.h"
#include "common/Errors.h"
#include "common/text/GeneralDate.h"
#include "common/system/FileWrite.h"
#include "common/dialogs/FolderPicker.h"
#include "common/dialogs/NamedControls.h"
#include "common/text/Names.h"
#include "common/text/TagText.h"
#include "common/text/Text.h"
#include "common/text/ValueRules.h"
#include "common/text/WorkingFolder.h"
#include "common/dialogs/WrappingCheckBox.h"
#include "designer/document/HeaderValues.h"

#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QShortcut>
#include <QVBoxLayout>
#include <algorithm>

namespace designer {

namespace {

// The FTP directory as a person reads and types it: the document keeps it wrapped in backslashes
// ("\in\box\"), which the box shows as "in/box"; OK wraps it again. The root alone shows as "/".
QString PlainFTPDirectory(const std::string& stored) {
    if (stored == "\\")
        return QStringLiteral("/");
    std::string v = stored;
    if (!v.empty() && v.front() == '\\')
        v.erase(v.begin());
    if (!v.empty() && v.back() == '\\')
        v.pop_back();
    std::replace(v.begin(), v.end(), '\\', '/');
    return common::FromAnsi(v);
}

constexpr int kWidth = 500;           // 7500 twips
constexpr int kNormalHeight = 427;    // 6400 twips
constexpr int kTemplateHeight = 480;  // 7200 twips, the template row shown
constexpr int kNarrowTypeList = 102;  // 1530 twips, beside the width and height boxes
constexpr int kWideTypeList = 295;    // 4425 twips

struct PageType {
    const char* entry;
    const char* width;
    const char* height;
};
const PageType kPageTypes[] = {
    {"1) 8.5'' x 11'' letter documents (portrait)", "768", "1024"},
    {"2) 8.5'' x 11'' letter documents (landscape)", "1024", "768"},
    {"3) 8.5'' x 14'' legal documents (portrait)", "768", "1303"},
    {"4) 8.5'' x 14'' legal documents (landscape)", "1303", "768"},
    {"5) 800 x 600 (best when printing is not important)", "800", "600"},
    {"6) Custom", nullptr, nullptr},
};

const char* const kLevels[] = {"1) None", "2) Standard", "3) High", "4) Invoice"};
const char* const kExplanations[] = {
    "The document is freely available. Works well with the Sortwright application.",
    "The document requires a password in order to be opened. The password must be entered into the Sortwright "
    "application in order to process the data. Also, if the password is lost, the contents can be recovered.",
    "The document requires a password in order to be opened. Password protection is combined with unique "
    "encryption scheme.  The password must be entered into the Sortwright application in order to process the "
    "data. Finally, if the password is lost, NO ONE CAN HELP YOU.",
    "The document requires no password in order to be opened. However, once it is signed and sent, the return "
    "copy is both password-protected and encrypted with a code set by you. This security arrangement is ideal "
    "for credit card payment forms.",
};

const char* const kHelpKeys[] = {"Basic Data Tab", "Return Tab", "Processing Tab", "Security Tab", "Display Tab"};

// A multi-line box keeps its line ends as CR LF, as the header and the templates carry them.
std::string TextOf(const QPlainTextEdit* box) {
    return common::ToAnsi(box->toPlainText().replace("\n", "\r\n"));
}
void SetText(QPlainTextEdit* box, const std::string& text) {
    box->setPlainText(common::FromAnsi(text).replace("\r\n", "\n"));
}
std::string TextOf(const QLineEdit* box) {
    return common::ToAnsi(box->text());
}
std::string Without(std::string text, std::initializer_list<std::string_view> parts) {
    for (std::string_view part : parts)
        for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at))
            text.erase(at, part.size());
    return text;
}
std::string Replaced(std::string text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

using common::NamedBox;
using common::NamedButton;
// A check box whose long caption wraps within the tab's width.
QCheckBox* WrappedCheck(QWidget* owner, const char* name, const char* caption) {
    auto* c = new common::WrappingCheckBox(caption, owner);
    c->setObjectName(name);
    return c;
}
QLabel* Label(QWidget* owner, const char* text, const char* name = nullptr) {
    auto* l = new QLabel(text, owner);
    l->setWordWrap(true);
    if (name)
        l->setObjectName(name);
    return l;
}

// The character that keeps a template name from being a plain file name of the Templates folder;
// 0 for a name that is one.
char NotAFileName(const std::string& name) {
    for (char c : name)
        if (c == '/' || c == '\\' || c == '<' || c == '>' || c == '|' || c == '^' || c == ':' || c == '*' ||
            c == '?' || c == '"' || static_cast<unsigned char>(c) < 32)
            return c == 0 ? ' ' : c;
    if (name == "." || name == "..")
        return '.';
    return 0;
}

} // namespace

frmFormProperties::frmFormProperties(FormPropertiesSession session, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), session_(std::move(session)) {
    setObjectName("frmFormProperties");
    setWindowTitle("Document Properties");
    setModal(true);
    auto* outer = new QVBoxLayout(this);

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName("SSTab1");
    outer->addWidget(SSTab1);

    // Basic Data
    auto* basic = new QWidget;
    auto* basicForm = new QFormLayout(basic);
    cboDEFAULT_PAGE_TYPE = new QComboBox(basic);
    cboDEFAULT_PAGE_TYPE->setObjectName("cboDEFAULT_PAGE_TYPE");
    txtDEFAULT_PAGE_WIDTH = NamedBox(basic, "txtDEFAULT_PAGE_WIDTH");
    txtDEFAULT_PAGE_HEIGHT = NamedBox(basic, "txtDEFAULT_PAGE_HEIGHT");
    lblWidth = Label(basic, "Width", "lblWidth");
    lblHeight = Label(basic, "Height", "lblHeight");
    auto* typeRow = new QHBoxLayout;
    typeRow->addWidget(cboDEFAULT_PAGE_TYPE);
    typeRow->addWidget(lblWidth);
    typeRow->addWidget(txtDEFAULT_PAGE_WIDTH);
    typeRow->addWidget(lblHeight);
    typeRow->addWidget(txtDEFAULT_PAGE_HEIGHT);
    basicForm->addRow("Page Type *", typeRow);
    basicForm->addRow("File Name *", txtNAME = NamedBox(basic, "txtNAME"));
    basicForm->addRow("Subject", txtSUBJECT = NamedBox(basic, "txtSUBJECT"));
    basicForm->addRow("Author", txtAUTHOR = NamedBox(basic, "txtAUTHOR"));
    basicForm->addRow("Organization", txtORGANIZATION = NamedBox(basic, "txtORGANIZATION"));
    txtDESCRIPTION = new QPlainTextEdit(basic);
    txtDESCRIPTION->setObjectName("txtDESCRIPTION");
    basicForm->addRow("Description", txtDESCRIPTION);
    basicForm->addRow(Label(basic, "NOTE: Mandatory fields are marked with an asterisk (*)"));
    SSTab1->addTab(basic, "Basic Data");

    // Return to...
    auto* ret = new QWidget;
    auto* retForm = new QFormLayout(ret);
    retForm->addRow("FTP Address", txtRETURN_FTP_ADDRESS = NamedBox(ret, "txtRETURN_FTP_ADDRESS"));
    retForm->addRow("Login", txtRETURN_FTP_LOGIN = NamedBox(ret, "txtRETURN_FTP_LOGIN"));
    retForm->addRow("Password", txtRETURN_FTP_PASSWORD = NamedBox(ret, "txtRETURN_FTP_PASSWORD", true));
    retForm->addRow("Directory", txtRETURN_FTP_DIRECTORY = NamedBox(ret, "txtRETURN_FTP_DIRECTORY"));
    auto* lanRow = new QHBoxLayout;
    lanRow->addWidget(txtRETURN_LAN_ADDRESS = NamedBox(ret, "txtRETURN_LAN_ADDRESS"));
    lanRow->addWidget(bttnCmdlgLAN = NamedButton(ret, "bttnCmdlgLAN", "set"));
    retForm->addRow("LAN Directory", lanRow);
    retForm->addRow("Email  Address", txtRETURN_EMAIL_ADDRESS = NamedBox(ret, "txtRETURN_EMAIL_ADDRESS"));
    retForm->addRow("HTTP Address", txtRETURN_URL_ADDRESS = NamedBox(ret, "txtRETURN_URL_ADDRESS"));
    txtRETURN_URL_LOGIN = NamedBox(ret, "txtRETURN_URL_LOGIN");
    txtRETURN_URL_PASSWORD = NamedBox(ret, "txtRETURN_URL_PASSWORD", true);
    txtRETURN_URL_LOGIN->hide();
    txtRETURN_URL_PASSWORD->hide();
    txtHTTPInstructions = new QPlainTextEdit(ret);
    txtHTTPInstructions->setObjectName("txtHTTPInstructions");
    retForm->addRow(txtHTTPInstructions);
    SSTab1->addTab(ret, "Return to...");

    // Processing
    auto* proc = new QWidget;
    auto* procForm = new QFormLayout(proc);
    procForm->addRow("Default Table Name *", txtDATABASE_TABLE_NAME = NamedBox(proc, "txtDATABASE_TABLE_NAME"));
    procForm->addRow("Workflow Configuration Name *", txtWORKFLOW_NAME = NamedBox(proc, "txtWORKFLOW_NAME"));
    SSTab1->addTab(proc, "Processing");

    // Security
    auto* sec = new QWidget;
    auto* secBox = new QVBoxLayout(sec);
    auto* levelFrame = new QGroupBox("Please Select your Document Protection Level *", sec);
    auto* levelBox = new QVBoxLayout(levelFrame);
    // The level and the password each take one row with their captions, so that the explanation
    // between them has the room of all its lines.
    auto* levelRow = new QHBoxLayout;
    levelRow->addWidget(Label(levelFrame, "Please select a security level"));
    cboPROTECTION_LEVEL = new QComboBox(levelFrame);
    cboPROTECTION_LEVEL->setObjectName("cboPROTECTION_LEVEL");
    levelRow->addWidget(cboPROTECTION_LEVEL, 1);
    levelBox->addLayout(levelRow);
    lblExplanation = Label(levelFrame, "", "lblExplanation");
    lblExplanation->setAutoFillBackground(true);
    {
        QPalette p = lblExplanation->palette();
        p.setColor(QPalette::Window, Qt::white);
        lblExplanation->setPalette(p);
    }
    levelBox->addWidget(lblExplanation);
    auto* passwordRow = new QHBoxLayout;
    lblPWTop = Label(levelFrame, "Enter Password (20 Character Limit)", "lblPWTop");
    passwordRow->addWidget(lblPWTop);
    txtPASSWORD = NamedBox(levelFrame, "txtPASSWORD", true);
    txtPASSWORD->setMaxLength(20);
    passwordRow->addWidget(txtPASSWORD, 1);
    levelBox->addLayout(passwordRow);
    levelBox->setSpacing(2);
    secBox->addWidget(levelFrame);
    auto* options = new QGroupBox("Please select from the following options:", sec);
    auto* optionBox = new QVBoxLayout(options);
    optionBox->addWidget(chkENFORCE_MANDATORY_FIELDS = WrappedCheck(options, "chkENFORCE_MANDATORY_FIELDS",
        "Enforce all mandatory fields when SAVING a form. [By default, mandatory fields will always be enforced "
        "when returning a form.]"));
    optionBox->addWidget(chkNO_EDITS = WrappedCheck(options, "chkNO_EDITS",
        "Once a form is returned, using the RETURN TO SENDER button, it becomes read-only."));
    optionBox->addWidget(chkDELETE_FORM_AFTER_RETURN = WrappedCheck(options, "chkDELETE_FORM_AFTER_RETURN",
        "Once a form is returned, using the RETURN TO SENDER button, it is DELETED from the user's hard drive "
        "after it is closed."));
    optionBox->setSpacing(0);
    secBox->setContentsMargins(4, 2, 4, 2);
    secBox->setSpacing(2);
    secBox->addWidget(options);
    SSTab1->addTab(sec, "Security");

    // Display
    auto* display = new QWidget;
    auto* displayBox = new QHBoxLayout(display);
    auto* menuColumn = new QVBoxLayout;
    menuColumn->addWidget(Label(display, "Blocked Menu Items >>"));
    LstMenu = new QListWidget(display);
    LstMenu->setObjectName("LstMenu");
    menuColumn->addWidget(LstMenu);
    displayBox->addLayout(menuColumn);
    displayBox->addWidget(Label(display,
        "If you plan on using programmed buttons on the form, then you might want to block access to certain "
        "menu items.  Please select any menu items that you want blocked while this form is open."));
    SSTab1->addTab(display, "Display");

    // Buttons and the template row
    auto* templateButtons = new QHBoxLayout;
    templateButtons->addWidget(bttnSaveToTemplate = NamedButton(this, "bttnSaveToTemplate", "Save Settings to &Template"));
    templateButtons->addStretch();
    templateButtons->addWidget(bttnRetrieveFromTemplate =
                                   NamedButton(this, "bttnRetrieveFromTemplate", "&Retrieve from Template"));
    outer->addLayout(templateButtons);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(bttnCancel = NamedButton(this, "bttnCancel", "&Cancel"));
    buttons->addWidget(bttnHelp = NamedButton(this, "bttnHelp", "Help"));
    buttons->addWidget(bttnOK = NamedButton(this, "bttnOK", "OK"));
    outer->addLayout(buttons);
    auto* templateRow = new QHBoxLayout;
    templateRow->addWidget(lblTemplates = Label(this, "Select a Template", "lblTemplates"));
    cboTemplates = new QComboBox(this);
    cboTemplates->setObjectName("cboTemplates");
    cboTemplates->setEditable(true);
    cboTemplates->setInsertPolicy(QComboBox::NoInsert);
    templateRow->addWidget(cboTemplates);
    templateRow->addWidget(bttnTemplates = NamedButton(this, "bttnTemplates", ""));
    outer->addLayout(templateRow);

    connect(cboDEFAULT_PAGE_TYPE, &QComboBox::activated, this,
            [this] { common::Guarded("cboDEFAULT_PAGE_TYPE_Click", [this] { cboDEFAULT_PAGE_TYPE_Click(); }); });
    connect(cboPROTECTION_LEVEL, &QComboBox::activated, this,
            [this] { common::Guarded("cboPROTECTION_LEVEL_Click", [this] { Explain(); }); });
    connect(SSTab1, &QTabWidget::currentChanged, this,
            [this](int index) { common::Guarded("SSTab1_Click", [&] { SSTab1_Click(index); }); });
    connect(bttnCmdlgLAN, &QPushButton::clicked, this, [this] {
        common::Guarded("bttnCmdlgLAN_Click", [this] { common::PickFolderIntoBox(txtRETURN_LAN_ADDRESS, this); });
    });
    connect(bttnSaveToTemplate, &QPushButton::clicked, this,
            [this] { common::Guarded("bttnSaveToTemplate_Click", [this] { StartTemplateAction("SAVE"); }); });
    connect(bttnRetrieveFromTemplate, &QPushButton::clicked, this, [this] {
        common::Guarded("bttnRetrieveFromTemplate_Click", [this] { StartTemplateAction("RETRIEVE"); });
    });
    connect(bttnTemplates, &QPushButton::clicked, this,
            [this] { common::Guarded("bttnTemplates_Click", [this] { bttnTemplates_Click(); }); });
    connect(bttnHelp, &QPushButton::clicked, this,
            [this] { common::Guarded("bttnHelp_Click", [this] { bttnHelp_Click(); }); });
    connect(bttnOK, &QPushButton::clicked, this,
            [this] { common::Guarded("bttnOK_Click", [this] { bttnOK_Click(); }); });
    connect(bttnCancel, &QPushButton::clicked, this,
            [this] { common::Guarded("bttnCancel_Click", [this] { bttnCancel_Click(); }); });
    // F1 from any control opens the current tab's help.
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    f1->setContext(Qt::WindowShortcut);
    connect(f1, &QShortcut::activated, this,
            [this] { common::Guarded("bttnHelp_Click", [this] { bttnHelp_Click(); }); });

    Load();
}

// --- Loading ----------------------------------------------------------------------------------------------

void frmFormProperties::Load() {
    setFixedSize(kWidth, kNormalHeight);
    lblTemplates->hide();
    cboTemplates->hide();
    bttnTemplates->hide();
    const std::string folder = common::WorkingFolder();
    if (txtNAME->text().trimmed().isEmpty()) {
        int n = 1;
        while (QFile::exists(common::FromAnsi(folder + "Documents/Form_" + std::to_string(n) + ".dsgn")))
            ++n;
        txtNAME->setText(QString("Form_%1").arg(n));
    }
    SSTab1->blockSignals(true);
    SSTab1->setCurrentIndex(0);
    SSTab1->blockSignals(false);
    for (const PageType& t : kPageTypes)
        cboDEFAULT_PAGE_TYPE->addItem(t.entry);
    cboDEFAULT_PAGE_TYPE->setCurrentIndex(-1);
    for (const char* level : kLevels)
        cboPROTECTION_LEVEL->addItem(level);
    cboPROTECTION_LEVEL->setCurrentIndex(0);
    Explain();
    SetPageDimensions({}, {}, false);
    const QDir templates(common::FromAnsi(folder + "Templates"));
    for (const QString& entry : templates.entryList({"*.xml"}, QDir::Files | QDir::Hidden, QDir::Unsorted))
        cboTemplates->addItem(entry.left(entry.size() - 4));
    cboTemplates->setEditText({});

    const std::string commands = common::GetFileData(common::FindFileIgnoringCase(folder, "Commands.xml"));
    try {
        const std::string menu = common::GetValue("ReaderMenuItems", commands);
        if (!menu.empty())
            for (const std::string& piece : common::SplitBars(menu)) {
                auto* item = new QListWidgetItem(common::FromAnsi(Replaced(piece, "~", std::string(100, ' '))), LstMenu);
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                item->setCheckState(Qt::Unchecked);
            }
        openDocument_ = session_.canvasLoaded && session_.canvasLoaded();
        if (openDocument_) {
            if (!session_.document)
                throw std::logic_error("no document");
            const ActiveDocument& d = session_.document();
            chkENFORCE_MANDATORY_FIELDS->setChecked(d.EnforceMandatoryFields() != 0);
            chkNO_EDITS->setChecked(d.NoEdits() != 0);
            chkDELETE_FORM_AFTER_RETURN->setChecked(d.DeleteFormAfterReturn() != 0);
            if (d.ProtectionLevel() >= 1 && d.ProtectionLevel() <= 4)
                cboPROTECTION_LEVEL->setCurrentIndex(d.ProtectionLevel() - 1);
            Explain();
            // The stored password is a hash: the box stays empty and a typed one replaces it.
            txtAUTHOR->setText(common::FromAnsi(d.Author()));
            txtDATABASE_TABLE_NAME->setText(common::FromAnsi(d.DatabaseTableName()));
            txtDEFAULT_PAGE_HEIGHT->setText(QString::number(d.DefaultPageHeight()));
            txtDEFAULT_PAGE_WIDTH->setText(QString::number(d.DefaultPageWidth()));
            cboDEFAULT_PAGE_TYPE->setCurrentIndex(cboDEFAULT_PAGE_TYPE->findText(common::FromAnsi(d.DefaultPageType())));
            SetText(txtDESCRIPTION, d.Description());
            txtNAME->setText(common::FromAnsi(d.NameOfDocument()));
            txtORGANIZATION->setText(common::FromAnsi(d.Organization()));
            txtRETURN_URL_ADDRESS->setText(common::FromAnsi(d.ReturnURLAddress()));
            txtRETURN_EMAIL_ADDRESS->setText(common::FromAnsi(d.ReturnEmailAddress()));
            txtRETURN_LAN_ADDRESS->setText(common::FromAnsi(d.ReturnLANAddress()));
            txtRETURN_FTP_ADDRESS->setText(common::FromAnsi(d.ReturnFTPAddress()));
            txtWORKFLOW_NAME->setText(common::FromAnsi(d.WorkflowName()));
            txtRETURN_FTP_LOGIN->setText(common::FromAnsi(d.ReturnFTPUserID()));
            txtRETURN_FTP_PASSWORD->setText(common::FromAnsi(d.ReturnFTPPassword()));
            txtRETURN_FTP_DIRECTORY->setText(PlainFTPDirectory(d.ReturnFTPDirectory()));
            txtRETURN_URL_LOGIN->setText(common::FromAnsi(d.ReturnURLUserID()));
            txtRETURN_URL_PASSWORD->setText(common::FromAnsi(d.ReturnURLPassword()));
            txtSUBJECT->setText(common::FromAnsi(d.Subject()));
            MenuBlock(d.BlockedMenuItems());
            const std::string type = d.DefaultPageType();
            const QString w = QString::number(d.DefaultPageWidth()), h = QString::number(d.DefaultPageHeight());
            if (!type.empty() && type[0] == '6')
                SetPageDimensions(w, h, true);
            else if (type.empty() || type[0] != '0')
                SetPageDimensions(w, h, false);
        }
    } catch (const std::logic_error&) {
        openDocument_ = false;
        if (txtDATABASE_TABLE_NAME->text().trimmed().isEmpty()) {
            std::string table = Without(TextOf(txtNAME), {" ", "."});
            txtDATABASE_TABLE_NAME->setText(common::FromAnsi(table.empty() ? "Main" : table));
        }
        return;
    } catch (...) {
        return;
    }
    SetText(txtHTTPInstructions, common::GetValue("ReturnViaHTTP", commands));
}

// --- Reactions --------------------------------------------------------------------------------------------

void frmFormProperties::cboDEFAULT_PAGE_TYPE_Click() {
    const QString entry = cboDEFAULT_PAGE_TYPE->currentText();
    const QChar first = entry.isEmpty() ? QChar() : entry[0];
    if (first >= '1' && first <= '5') {
        const PageType& t = kPageTypes[first.unicode() - '1'];
        SetPageDimensions(t.width, t.height, false);
    } else if (first == '6') {
        if (openDocument_) {
            const ActiveDocument& d = session_.document();
            SetPageDimensions(QString::number(d.DefaultPageWidth()), QString::number(d.DefaultPageHeight()), true);
        } else {
            SetPageDimensions({}, {}, true);
        }
    }
}

void frmFormProperties::SetPageDimensions(const QString& width, const QString& height, bool show) {
    txtDEFAULT_PAGE_HEIGHT->setText(height);
    txtDEFAULT_PAGE_WIDTH->setText(width);
    cboDEFAULT_PAGE_TYPE->setFixedWidth(show ? kNarrowTypeList : kWideTypeList);
    for (QWidget* w : std::initializer_list<QWidget*>{txtDEFAULT_PAGE_WIDTH, txtDEFAULT_PAGE_HEIGHT, lblWidth, lblHeight})
        w->setVisible(show);
}

void frmFormProperties::Explain() {
    const QString level = cboPROTECTION_LEVEL->currentText();
    const int n = level.isEmpty() ? 0 : level[0].digitValue();
    if (n < 1 || n > 4)
        return;
    lblExplanation->setText(kExplanations[n - 1]);
    if (n == 1)
        txtPASSWORD->clear();
    txtPASSWORD->setVisible(n != 1);
    lblPWTop->setVisible(n != 1);
}

void frmFormProperties::SSTab1_Click(int index) {
    if (index != 2)
        return;
    SetProcessingDefaults();
    std::string table = TextOf(txtDATABASE_TABLE_NAME);
    if (!table.empty())
        txtDATABASE_TABLE_NAME->setText(common::FromAnsi(common::CleanTableName(table, true)));
}

void frmFormProperties::SetProcessingDefaults() {
    const std::string name = TextOf(txtNAME);
    if (txtDATABASE_TABLE_NAME->text().isEmpty())
        txtDATABASE_TABLE_NAME->setText(common::FromAnsi(Without(name, {" ", ".", "-"})));
    if (txtWORKFLOW_NAME->text().isEmpty())
        txtWORKFLOW_NAME->setText(common::FromAnsi(Without(Without(name, {" "}), {".dsgn"})));
}

void frmFormProperties::MenuBlock(const std::string& codes) {
    if (codes.empty())
        return;
    for (const std::string& code : common::SplitBars(codes))
        for (int i = 0; i < LstMenu->count(); ++i) {
            QListWidgetItem* item = LstMenu->item(i);
            if (item->text().right(6).trimmed() == common::FromAnsi(code)) {
                item->setCheckState(Qt::Checked);
                break;
            }
        }
}

std::string frmFormProperties::BlockedCodes() const {
    std::string text;
    for (int i = 0; i < LstMenu->count(); ++i) {
        const QListWidgetItem* item = LstMenu->item(i);
        if (item->checkState() != Qt::Checked)
            continue;
        const std::string code = common::ToAnsi(item->text().right(10).trimmed());
        if (text.find("|" + code + "|") == std::string::npos)
            text += "|" + code + "|";
    }
    text = Replaced(text, "||", "|");
    return text.size() > 1 ? text.substr(1, text.size() - 2) : text;
}

void frmFormProperties::bttnHelp_Click() {
    const int tab = SSTab1->currentIndex();
    if (session_.showHelp && tab >= 0 && tab < 5)
        session_.showHelp(kHelpKeys[tab]);
}

void frmFormProperties::bttnCancel_Click() {
    newDocumentCreated_ = false;
    done(QDialog::Rejected);
}

// The dialog has no close box and Esc presses Help: it closes only through OK and Cancel.
void frmFormProperties::reject() {}

void frmFormProperties::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Escape:
        common::Guarded("bttnHelp_Click", [this] { bttnHelp_Click(); });
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return; // no default button
    default:
        QDialog::keyPressEvent(event);
    }
}

// --- Templates --------------------------------------------------------------------------------------------

void frmFormProperties::StartTemplateAction(const QString& action) {
    setFixedSize(kWidth, kTemplateHeight);
    lblTemplates->show();
    cboTemplates->show();
    bttnTemplates->show();
    bttnTemplates->setText(action);
    SSTab1->setEnabled(false);
}

void frmFormProperties::bttnTemplates_Click() {
    const std::string name = common::ToAnsi(cboTemplates->currentText());
    if (const char c = NotAFileName(name)) {
        common::MsgBox(common::FromAnsi(common::ReservedCharacterMessage(c)), common::MsgButtons::OK,
                       common::MsgIcon::Information, "Reserved Character.");
        return; // the template row stays for another name
    }
    setFixedSize(kWidth, kNormalHeight);
    lblTemplates->hide();
    cboTemplates->hide();
    bttnTemplates->hide();
    if (bttnTemplates->text() == "RETRIEVE")
        RetrieveTemplate();
    else if (bttnTemplates->text() == "SAVE")
        SaveTemplate();
    SSTab1->setEnabled(true);
}

namespace {

// What a template holds: the element name and the control it fills, in the file's order.
struct TemplateField {
    const char* element;
    QLineEdit* frmFormProperties::*box = nullptr;
    QPlainTextEdit* frmFormProperties::*text = nullptr;
    QComboBox* frmFormProperties::*list = nullptr;
    QCheckBox* frmFormProperties::*check = nullptr;
};
using F = frmFormProperties;
const TemplateField kTemplateFields[] = {
    {"Templates", nullptr, nullptr, &F::cboTemplates},
    {"WORKFLOW_NAME", &F::txtWORKFLOW_NAME},
    {"DATABASE_TABLE_NAME", &F::txtDATABASE_TABLE_NAME},
    {"HTTPInstructions", nullptr, &F::txtHTTPInstructions},
    {"DELETE_FORM_AFTER_RETURN", nullptr, nullptr, nullptr, &F::chkDELETE_FORM_AFTER_RETURN},
    {"ENFORCE_MANDATORY_FIELDS", nullptr, nullptr, nullptr, &F::chkENFORCE_MANDATORY_FIELDS},
    {"NO_EDITS", nullptr, nullptr, nullptr, &F::chkNO_EDITS},
    {"RETURN_FTP_DIRECTORY", &F::txtRETURN_FTP_DIRECTORY},
    {"RETURN_FTP_LOGIN", &F::txtRETURN_FTP_LOGIN},
    {"RETURN_URL_LOGIN", &F::txtRETURN_URL_LOGIN},
    {"PROTECTION_LEVEL", nullptr, nullptr, &F::cboPROTECTION_LEVEL},
    {"RETURN_LAN_ADDRESS", &F::txtRETURN_LAN_ADDRESS},
    {"DEFAULT_PAGE_TYPE", nullptr, nullptr, &F::cboDEFAULT_PAGE_TYPE},
    {"DEFAULT_PAGE_WIDTH", &F::txtDEFAULT_PAGE_WIDTH},
    {"DEFAULT_PAGE_HEIGHT", &F::txtDEFAULT_PAGE_HEIGHT},
    {"RETURN_EMAIL_ADDRESS", &F::txtRETURN_EMAIL_ADDRESS},
    {"RETURN_URL_ADDRESS", &F::txtRETURN_URL_ADDRESS},
    {"RETURN_FTP_ADDRESS", &F::txtRETURN_FTP_ADDRESS},
    {"NAME", &F::txtNAME},
    {"ORGANIZATION", &F::txtORGANIZATION},
    {"AUTHOR", &F::txtAUTHOR},
    {"DESCRIPTION", nullptr, &F::txtDESCRIPTION},
    {"SUBJECT", &F::txtSUBJECT},
    // Never written; a template that holds them fills the boxes.
    {"PASSWORD", &F::txtPASSWORD},
    {"RETURN_FTP_PASSWORD", &F::txtRETURN_FTP_PASSWORD},
    {"RETURN_URL_PASSWORD", &F::txtRETURN_URL_PASSWORD},
};

bool IsPassword(const TemplateField& f) {
    return std::string_view(f.element).find("PASSWORD") != std::string_view::npos;
}

} // namespace

void frmFormProperties::SaveTemplate() {
    const std::string name = common::ToAnsi(cboTemplates->currentText());
    std::string line = "<" + name + ">";
    for (const TemplateField& f : kTemplateFields) {
        if (IsPassword(f))
            continue;
        std::string value;
        if (f.box)
            value = TextOf(this->*f.box);
        else if (f.text)
            value = TextOf(this->*f.text);
        else if (f.list)
            value = common::ToAnsi((this->*f.list)->currentText());
        else if ((this->*f.check)->isChecked())
            value = "X";
        line += std::string("<") + f.element + ">" + value + "</" + f.element + ">";
    }
    line += "</" + name + ">";
    const std::string folder = common::WorkingFolder() + "Templates";
    if (!QDir(common::FromAnsi(folder)).exists())
        return; // nowhere to keep it
    common::TryWriteFileAtomically(folder + "/" + name + ".xml", Replaced(line, "&", "&amp;") + "\r\n");
}

void frmFormProperties::RetrieveTemplate() {
    const std::string name = common::ToAnsi(cboTemplates->currentText());
    const std::string path = common::WorkingFolder() + "Templates/" + name + ".xml";
    if (!QFile::exists(common::FromAnsi(path)))
        return;
    const std::string text = Replaced(common::GetFileData(path), "&amp;", "&");
    if (text.empty())
        return;
    for (const TemplateField& f : kTemplateFields) {
        if (f.box == &F::txtNAME || f.box == &F::txtDATABASE_TABLE_NAME)
            continue;
        const std::string open = std::string("<") + f.element + ">", close = std::string("</") + f.element + ">";
        const std::size_t end = text.find(close);
        if (end == std::string::npos)
            continue;
        const std::size_t start = text.find(open);
        const std::string content =
            start == std::string::npos || start + open.size() > end ? std::string()
                                                                     : text.substr(start + open.size(), end - start - open.size());
        if (f.box) {
            (this->*f.box)->setText(common::FromAnsi(content));
        } else if (f.text) {
            SetText(this->*f.text, content);
        } else if (f.list) {
            QComboBox* list = this->*f.list;
            if (list->isEditable())
                list->setEditText(common::FromAnsi(content));
            else if (const int i = list->findText(common::FromAnsi(content)); i >= 0 || content.empty())
                list->setCurrentIndex(i);
        } else {
            (this->*f.check)->setChecked(!content.empty());
        }
    }
}

// --- OK ---------------------------------------------------------------------------------------------------

void frmFormProperties::bttnOK_Click() {
    const auto whole = [](const QLineEdit* box) -> std::optional<long> {
        bool ok = false;
        const long v = box->text().trimmed().toLong(&ok);
        return ok && v > 0 ? std::optional<long>(v) : std::nullopt;
    };
    const auto width = whole(txtDEFAULT_PAGE_WIDTH), height = whole(txtDEFAULT_PAGE_HEIGHT);
    if (txtDEFAULT_PAGE_HEIGHT->text().isEmpty() || txtDEFAULT_PAGE_WIDTH->text().isEmpty() || !width || !height) {
        common::MsgBox("Please pick a paper size.");
        return;
    }
    if (txtNAME->text().isEmpty()) {
        common::MsgBox("Please give this file a name.");
        return;
    }
    if (!txtDATABASE_TABLE_NAME->text().isEmpty()) {
        std::string table = TextOf(txtDATABASE_TABLE_NAME);
        txtDATABASE_TABLE_NAME->setText(common::FromAnsi(common::CleanTableName(table, true)));
    }
    SetProcessingDefaults();
    if (!openDocument_)
        hide();
    ActiveDocument& d = openDocument_ ? session_.document() : session_.replaceDocument();
    d.SetAuthor(TextOf(txtAUTHOR));
    const std::string now = common::GeneralDate();
    if (!openDocument_) {
        d.SetCurrentPageNumberNoNav(0);
        d.SetDateCreated(now);
        d.SetDateLastModified(now);
    } else {
        d.SetDateLastModified(d.DateLastModified() + "|" + now);
    }
    d.SetEnforceMandatoryFields(chkENFORCE_MANDATORY_FIELDS->isChecked() ? 1 : 0);
    d.SetDeleteFormAfterReturn(chkDELETE_FORM_AFTER_RETURN->isChecked() ? 1 : 0);
    d.SetIsLocked(false);
    d.SetNoEdits(chkNO_EDITS->isChecked() ? 1 : 0);
    const QString level = cboPROTECTION_LEVEL->currentText();
    const int protection = level.isEmpty() ? 1 : level[0].digitValue();
    d.SetProtectionLevel(protection);
    // Only a typed password replaces the stored one; the free level keeps none.
    if (protection == 1)
        d.SetNewPassword({});
    else if (!txtPASSWORD->text().isEmpty())
        d.SetNewPassword(TextOf(txtPASSWORD));
    d.SetDatabaseTableName(TextOf(txtDATABASE_TABLE_NAME));
    d.SetDefaultPageHeight(*height);
    d.SetDefaultPageWidth(*width);
    d.SetDefaultPageType(common::ToAnsi(cboDEFAULT_PAGE_TYPE->currentText()));
    d.SetDescription(TextOf(txtDESCRIPTION));
    d.SetNameOfDocument(TextOf(txtNAME));
    d.SetOrganization(TextOf(txtORGANIZATION));
    if (!openDocument_)
        d.SetPathOfDocument(common::WorkingFolder() + "Documents/");
    d.SetReturnURLAddress(TextOf(txtRETURN_URL_ADDRESS));
    d.SetReturnURLUserID(TextOf(txtRETURN_URL_LOGIN));
    d.SetReturnURLPassword(TextOf(txtRETURN_URL_PASSWORD));
    d.SetReturnEmailAddress(TextOf(txtRETURN_EMAIL_ADDRESS));
    d.SetReturnLANAddress(TextOf(txtRETURN_LAN_ADDRESS));
    d.SetReturnFTPAddress(TextOf(txtRETURN_FTP_ADDRESS));
    d.SetReturnFTPUserID(TextOf(txtRETURN_FTP_LOGIN));
    d.SetReturnFTPDirectory(TextOf(txtRETURN_FTP_DIRECTORY));
    d.SetReturnFTPPassword(TextOf(txtRETURN_FTP_PASSWORD));
    d.SetWorkflowName(TextOf(txtWORKFLOW_NAME));
    d.SetSubject(TextOf(txtSUBJECT));
    d.SetBlockedMenuItems(BlockedCodes());
    if (!openDocument_) {
        d.InsertNewPage(); // page 1 at the default size, white
        newDocumentCreated_ = true;
        if (session_.deleteUndoFiles)
            session_.deleteUndoFiles();
    } else {
        d.SetIsDirty(true);
        if (session_.resizeEditedPage)
            session_.resizeEditedPage(*width, *height);
    }
    d.Page().SetIsDirty(true);
    done(QDialog::Accepted);
}

} // namespace designer
