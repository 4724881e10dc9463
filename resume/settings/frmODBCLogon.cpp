/*
 * Asks for the parts of an ODBC logon and joins them into one connection string. The constructor
 * fills the lists from the ODBC driver manager. The choice in the source list then decides which
 * half of the form counts: a named data source, or a driver with a server. OK puts the string into
 * result_, which the caller reads after the dialog is accepted.
 */
#include "resume/settings/frmODBCLogon.h"

#include "resume/settings/Database.h"

#include "common/text/Text.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>
#include <sql.h>
#include <sqlext.h>

namespace resume {

namespace {

// The data sources unixODBC knows for this user and the machine, with the driver each names.
void ListDataSources(QStringList& names, QStringList& drivers) {
    SQLHENV env = SQL_NULL_HENV;
    // Without an ODBC environment both lists stay as they came, so the dialog still opens and
    // offers "(None)".
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env)))
        return;
    // ODBC requires the version to be declared on a new environment before it is put to use.
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLCHAR name[1024], description[1024];
    SQLSMALLINT nameLength = 0, descriptionLength = 0;
    SQLUSMALLINT direction = SQL_FETCH_FIRST;
    // The first call asks for the first source and the later ones for the next. SQL_NO_DATA after
    // the last source ends the loop.
    while (SQLDataSources(env, direction, name, sizeof name, &nameLength, description, sizeof description,
                          &descriptionLength) == SQL_SUCCESS) {
        direction = SQL_FETCH_NEXT;
        const QString n = QString::fromLocal8Bit(reinterpret_cast<const char*>(name)).trimmed();
        if (n.isEmpty())
            continue;
        names << n;
        drivers << QString::fromLocal8Bit(reinterpret_cast<const char*>(description));
    }
    SQLFreeHandle(SQL_HANDLE_ENV, env);
}

} // namespace

frmODBCLogon::frmODBCLogon(QWidget* parent) : QDialog(parent) {
    setObjectName("frmODBCLogon");
    setWindowTitle("Set ODBC Connection");
    // A title bar without a close button: the dialog is left by OK, Cancel or Esc.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* frame = new QGroupBox("Connection Values", this);
    auto* form = new QFormLayout(frame);
    cboDSNList = new QComboBox(frame);
    cboDSNList->setObjectName("cboDSNList");
    txtUID = new QLineEdit(frame);
    txtUID->setObjectName("txtUID");
    txtPWD = new QLineEdit(frame);
    txtPWD->setObjectName("txtPWD");
    txtPWD->setEchoMode(QLineEdit::Password);
    txtDatabase = new QLineEdit(frame);
    txtDatabase->setObjectName("txtDatabase");
    cboDrivers = new QComboBox(frame);
    cboDrivers->setObjectName("cboDrivers");
    cboDrivers->setEnabled(false);
    txtServer = new QLineEdit(frame);
    txtServer->setObjectName("txtServer");
    txtServer->setEnabled(false);
    form->addRow("&DSN:", cboDSNList);
    form->addRow("&UID:", txtUID);
    form->addRow("&Password:", txtPWD);
    form->addRow("Data&base:", txtDatabase);
    form->addRow("Dri&ver:", cboDrivers);
    form->addRow("&Server:", txtServer);
    cmdOK = new QPushButton("&OK", this);
    cmdOK->setObjectName("cmdOK");
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton("Cancel", this);
    cmdCancel->setObjectName("cmdCancel");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* box = new QVBoxLayout(this);
    box->addWidget(frame);
    box->addLayout(buttons);

    // OK reads entry 0 as "no data source", so "(None)" has to stay on top after the sort; "("
    // sorts ahead of letters and digits.
    QStringList names{"(None)"}, drivers;
    ListDataSources(names, drivers);
    names.sort();
    drivers.sort();
    // Several sources often name the same driver. std::unique drops equal neighbours alone, which
    // is why the list is sorted first.
    drivers.erase(std::unique(drivers.begin(), drivers.end()), drivers.end());
    cboDSNList->addItems(names);
    cboDrivers->addItems(drivers);
    cboDSNList->setCurrentIndex(0);
    // The signal is connected further down, so the first state of the driver and server boxes is
    // set by a direct call.
    DSNChosen();

    connect(cboDSNList, &QComboBox::currentIndexChanged, this, [this] { DSNChosen(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { OK(); });
    // Esc closes the dialog as Cancel does (QDialog::reject).
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// A data source brings its own driver and server, so those two boxes are open just while none is
// chosen.
void frmODBCLogon::DSNChosen() {
    const bool none = cboDSNList->currentText() == "(None)";
    txtServer->setEnabled(none);
    cboDrivers->setEnabled(none);
}

// Source "Res", user "ann" and password "a;b" give "PROVIDER=MSDASQL;DSN=Res;UID=ann;PWD={a;b};".
// Each value is braced by itself, so that a ";" typed into one box cannot start a new key.
void frmODBCLogon::OK() {
    const auto value = [](const QString& text) { return BracedValue(common::ToAnsi(text)); };
    std::string source;
    if (cboDSNList->currentIndex() <= 0)
        source = "Driver=" + value(cboDrivers->currentText()) + ";Server=" + value(txtServer->text()) + ";";
    else
        source = "DSN=" + value(cboDSNList->currentText()) + ";";
    // UID and PWD are written even when empty, the database just when one was typed.
    std::string rest = "UID=" + value(txtUID->text()) + ";PWD=" + value(txtPWD->text()) + ";";
    if (!txtDatabase->text().isEmpty())
        rest += "Database=" + value(txtDatabase->text()) + ";";
    // OpenResumeDatabase takes this prefix off again before the text reaches Qt's ODBC driver.
    result_ = "PROVIDER=MSDASQL;" + source + rest;
    accept();
}

} // namespace resume
