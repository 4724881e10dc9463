#pragma once
// Page 3: the sections of the current configuration's form beside the tables of its target database;
// Make/Map creates or aligns a section's table and links its fields, Link and Unlink act on one field.
#include "console/core/PageFrame.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QTreeWidget>

namespace console::configs {

class frmPage03 : public WizardPage {
    Q_OBJECT
public:
    frmPage03();
    void Form_Load() override;

    QLabel *lblMessage, *lblODBC, *lblODBC2;
    QComboBox *cboFormTables, *cboDatabaseTables;
    QTreeWidget *lvFormFields, *lvDataFields, *lvLinked;
    QLineEdit *txtFormField, *txtDatabaseField;
    QPushButton *cmdMakeTable, *cmdLink, *cmdUnlink;
    QTimer* tmr;
    std::string DatabaseBrand;

    void ListTablesInDatabase();
    void cboFormTables_Click();
    void cboDatabaseTables_Click();
    void lvDataFields_Click();
    void cmdLink_Click();
    void cmdUnlink_Click();
    void cmdMakeTable_Click();
    void RefreshLinkedList();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Deactivate();
};

// Makes Pages 2 and 3 of the wizard from this library.
void RegisterConfigurationPages();

} // namespace console::configs
