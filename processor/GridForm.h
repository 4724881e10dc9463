#pragma once
// The returned-data viewer: the tables of ReturnedData.db, a typed query, and the export of a table or
// a query's result as TAB-separated text.
#include "common/system/HeldFile.h"

#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QTableView>

namespace processor {

class GridForm : public QDialog {
    Q_OBJECT
public:
    explicit GridForm(const std::string& workingFolder, QWidget* parent = nullptr);
    ~GridForm() override;
    // The query a table name or typed text stands for; empty when it is not allowed.
    static QString QueryFor(const QString& text);
    void Run();
    void Export();

    QComboBox* cboTables;
    QPushButton *cmdRun, *cmdExport, *cmdRejects, *cmdProcessedFiles;
    QTableView* grdDataGrid;

private:
    // The database file, held while the viewer's connection is open (see HeldFile).
    common::HeldFile held_;
    std::string folder_;
    QString connection_;
    QSqlQueryModel* model_;
};

} // namespace processor
