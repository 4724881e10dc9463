/*
 * Makes the wizard's pages by number and gives the configuration page its behaviour. CreatePage
 * prefers a maker handed in through RegisterPage to the built-in class and loads the page before
 * returning it. On the configuration page, Form_Load fills the lists, choosing a configuration
 * copies its stored values into the boxes and sets the shared CurrentConfigID, and
 * SetODBCConnection opens the target from whatever the boxes then hold.
 */
#include "console/core/Pages.h"

#include "console/core/ModMain.h"
#include "console/core/State.h"
#include "console/core/TargetDatabase.h"
#include "console/core/Workflow.h"
#include "console/core/frmPage01.h"

#include "common/dialogs/Dialogs.h"
#include "common/text/Text.h"
#include "common/dialogs/WaitCursor.h"

#include <QApplication>
#include <QFormLayout>
#include <QVBoxLayout>

namespace console {

namespace {
// Indexed by page number, so slot 0 stays unused; a null slot means that the built-in class is
// made.
PageMaker registered[7] = {};
} // namespace

// A number outside 1 to 6 is ignored. A second maker for the same number replaces the first, and
// pages already made are not affected.
void RegisterPage(int number, PageMaker maker) {
    if (number >= 1 && number <= 6)
        registered[number] = maker;
}

// The page comes back loaded but not shown, which is left to the caller. Form_Load is called here
// because a virtual call made from the base constructor would not reach the derived page's
// override.
WizardPage* CreatePage(int number) {
    WizardPage* page = nullptr;
    if (number >= 1 && number <= 6 && registered[number])
        page = registered[number]();
    else switch (number) {
    case 1: page = new frmPage01; break;
    case 2: page = new frmPage02; break;
    case 3: page = new frmPage03; break;
    case 4: page = new frmPage04; break;
    case 5: page = new frmPage05; break;
    // A number outside 1 to 6 ends here too, so the caller gets page 6 and not a null pointer.
    default: page = new frmPage06; break;
    }
    page->Form_Load();
    return page;
}

frmPage02::frmPage02(ControlsOnly) : WizardPage(2, "PAGE 2: Create or Edit a Configuration") {
    LstConfiguration = new QListWidget(body);
    LstConfiguration->setObjectName("LstConfiguration");
    cboDSNList = new QComboBox(body);
    cboDSNList->setObjectName("cboDSNList");
    cboDatabaseBrand = new QComboBox(body);
    cboDatabaseBrand->setObjectName("cboDatabaseBrand");
    txtUID = new QLineEdit(body);
    txtUID->setObjectName("txtUID");
    txtPWD = new QLineEdit(body);
    txtPWD->setObjectName("txtPWD");
    txtPWD->setEchoMode(QLineEdit::Password);
}

frmPage02::frmPage02() : frmPage02(ControlsOnly{}) {
    auto* form = new QFormLayout(body);
    cboDatabaseBrand->addItems({"", "SQLite", "Oracle", "SQL Server", "MySQL"});
    form->addRow("Configurations", LstConfiguration);
    form->addRow("Data source", cboDSNList);
    form->addRow("Database brand", cboDatabaseBrand);
    form->addRow("User id", txtUID);
    form->addRow("Password", txtPWD);
    // The activated signal comes only from a choice by the user. Filling the boxes from a stored
    // configuration therefore does not run this handler, and the stored brand is not replaced by
    // the driver's.
    connect(cboDSNList, qOverload<int>(&QComboBox::activated), this, [this](int) {
        if (cboDSNList->currentText() == "<ADD NEW>")
            ExplainNewDataSource(cboDSNList);
        else if (const std::string brand = BrandOfDriver(DriverOf(common::ToAnsi(cboDSNList->currentText())));
                 !brand.empty())
            cboDatabaseBrand->setCurrentText(common::FromAnsi(brand)); // the brand follows from the driver
    });
    connect(LstConfiguration, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        CurrentConfigID = item ? item->data(Qt::UserRole).toLongLong() : 0;
        if (!item)
            return;
        try {
            QSqlQuery q = RunWorkflow("SELECT * FROM Configurations WHERE ConfigID = ?", {QVariant(static_cast<qlonglong>(CurrentConfigID))});
            if (q.next()) {
                const QString dsn = common::FromAnsi(ColumnText(q, "ODBC_DSN", true));
                // The box is not editable, so setCurrentText can only pick an entry it already
                // has. A stored data source that is missing from the list is added first, or the
                // old choice would stay.
                if (cboDSNList->findText(dsn) < 0)
                    cboDSNList->addItem(dsn);
                cboDSNList->setCurrentText(dsn);
                cboDatabaseBrand->setCurrentText(common::FromAnsi(ColumnText(q, "ODBC_Brand", true)));
                txtUID->setText(common::FromAnsi(ColumnText(q, "ODBC_Logon", true)));
                txtPWD->setText(common::FromAnsi(ColumnText(q, "ODBC_Password", true)));
            }
        } catch (const std::exception& e) {
            ReportHandlerError("LstConfiguration_Click", e.what());
        }
    });
}

void frmPage02::Form_Load() {
    WizardPage::Form_Load();
    ConfigPageVisited = true;
    try {
        FillDSNListFromODBC(cboDSNList);
        QSqlQuery q = RunWorkflow("SELECT ConfigID, ConfigName FROM Configurations ORDER BY ConfigName");
        while (q.next()) {
            auto* item = new QListWidgetItem(common::FromAnsi(ColumnText(q, "ConfigName", true)), LstConfiguration);
            // The ID travels with the item; the selection handler reads it back from this role to
            // find the configuration's row.
            item->setData(Qt::UserRole, q.value(0));
        }
    } catch (const std::exception& e) {
        common::MsgBox(common::FromAnsi(e.what()), common::MsgButtons::OK, common::MsgIcon::Information, "Error 0");
    }
}

// Returns true only with the target open. A failed attempt is shown, logged and released before
// false is returned, while an empty box or "(None)" returns false without a message.
bool frmPage02::SetODBCConnection() {
    const common::WaitCursor busy;
    const std::string dsn = common::Trim(common::ToAnsi(cboDSNList->currentText()));
    if (dsn.empty() || dsn == "(None)")
        return false;
    std::string error;
    if (!OpenTarget(dsn, common::Trim(common::ToAnsi(txtUID->text())), common::Trim(common::ToAnsi(txtPWD->text())),
                    &error)) {
        common::MsgBox(common::FromAnsi(error), common::MsgButtons::OK, common::MsgIcon::Critical, "SetODBCConnection");
        WriteSysLog("Error in SetODBCConnection: " + error);
        ReleaseTarget();
        return false;
    }
    return true;
}

frmPage03::frmPage03() : WizardPage(3, "PAGE 3: Match the form fields to the database fields") {}
frmPage04::frmPage04()
    : WizardPage(4, "PAGE 4: Please select what you want the server to do each time that a form is returned.") {}
frmPage05::frmPage05() : WizardPage(5, "PAGE 5: Make an Interface to Your Database") {}
frmPage06::frmPage06() : WizardPage(6, "PAGE 6: Reporting Supplement to Interface") {}

} // namespace console
