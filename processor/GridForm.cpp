/*
 * Shows the tables of ReturnedData.db in a grid and writes a table or a query's result to
 * Export.xls. The constructor opens a read-only connection, fills the combo box with the table
 * names and shows the first one. Run and Export both start from the combo box's text, turn it into
 * SQL with the help of QueryFor and execute it on that connection, Run for the grid's model and
 * Export for the file.
 */
#include "processor/GridForm.h"

#include "processor/DatabaseWriter.h"

#include "common/dialogs/Dialogs.h"
#include "common/Errors.h"
#include "common/system/FileWrite.h"
#include "common/text/Text.h"
#include "common/dialogs/WaitCursor.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUrl>
#include <QVBoxLayout>

namespace processor {

namespace {
// Keeps connection names apart: processor_viewer_1, then processor_viewer_2. addDatabase replaces
// a connection of the same name, which would take it from a viewer still open.
int counter = 0;
}

GridForm::GridForm(const std::string& workingFolder, QWidget* parent)
    : QDialog(parent), folder_(workingFolder) {
    setObjectName("GridForm");
    setWindowTitle("Either select a table or enter a SQL query statement in the field below.");
    auto* box = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    cboTables = new QComboBox(this);
    cboTables->setObjectName("cboTables");
    cboTables->setEditable(true);
    // Typed text is not added to the list, so count() stays the number of tables; Run and Export
    // read 0 as a database without tables.
    cboTables->setInsertPolicy(QComboBox::NoInsert);
    top->addWidget(cboTables, 1);
    cmdRun = new QPushButton("&Run Query", this);
    cmdRun->setObjectName("cmdRun");
    top->addWidget(cmdRun);
    box->addLayout(top);
    grdDataGrid = new QTableView(this);
    grdDataGrid->setObjectName("grdDataGrid");
    model_ = new QSqlQueryModel(this);
    grdDataGrid->setModel(model_);
    box->addWidget(grdDataGrid);
    auto* bar = new QHBoxLayout;
    auto button = [&](const char* name, const char* caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        bar->addWidget(b);
        return b;
    };
    cmdExport = button("cmdExport", "&Export to Spreadsheet");
    cmdRejects = button("cmdRejects", "View &Rejected Veruz");
    cmdProcessedFiles = button("cmdProcessedFiles", "View &Processed Files");
    box->addLayout(bar);

    connection_ = QString("processor_viewer_%1").arg(++counter);
    // Taken before the connection opens and released after it is closed, since members are
    // destroyed after the destructor's body.
    held_ = common::HeldFile(folder_ + "ReturnedData.db");
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", connection_);
    db.setDatabaseName(QString::fromStdString(folder_ + "ReturnedData.db"));
    db.setConnectOptions("QSQLITE_OPEN_READONLY"); // looking never changes what was stored
    if (!db.open()) {
        common::ReportError("Form_Load", db.lastError().text().toStdString());
    } else {
        QStringList names;
        for (const QString& t : db.tables())
            // SQLite's own tables (the counters of AUTOINCREMENT keys) hold no form's rows.
            if (!t.toLower().contains("msys") && !t.contains('~') && !t.startsWith("sqlite_", Qt::CaseInsensitive))
                names << t;
        names.sort(Qt::CaseInsensitive);
        cboTables->addItems(names);
    }
    connect(cboTables, qOverload<int>(&QComboBox::activated), this, [this] { Run(); });
    connect(cboTables->lineEdit(), &QLineEdit::returnPressed, this, [this] { Run(); });
    connect(cmdRun, &QPushButton::clicked, this, [this] { Run(); });
    connect(cmdExport, &QPushButton::clicked, this, [this] { Export(); });
    auto open = [this](const char* sub) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(folder_ + sub)));
    };
    connect(cmdRejects, &QPushButton::clicked, this, [open] { open("RejectedFiles/"); });
    connect(cmdProcessedFiles, &QPushButton::clicked, this, [open] { open("ProcessedFiles/"); });
    if (cboTables->count()) {
        // activated is sent only for a choice the user makes, so the first table has to be run
        // here.
        cboTables->setCurrentIndex(0);
        Run();
    }
}

// The order matters: the model drops its query, then the connection is closed, then removed, as Qt
// warns about removing a connection that a query still uses. The model is a child object and
// outlives this body.
GridForm::~GridForm() {
    model_->clear();
    QSqlDatabase::database(connection_, false).close();
    QSqlDatabase::removeDatabase(connection_);
}

// Text that starts with "select" and contains "from" comes back as typed, in either case of
// letters. Anything else is taken as a table name: Orders becomes select * from "Orders". A name
// that IsSafeName refuses gives an empty string, which Run and Export report as a table that
// cannot exist.
QString GridForm::QueryFor(const QString& text) {
    const QString lowered = text.trimmed().toLower();
    if (lowered.startsWith("select") && text.toLower().contains("from"))
        return text;
    const QString name = text.trimmed();
    // A table name goes into the query only once it is known to be a plain name.
    if (!DatabaseWriter::IsSafeName(common::ToAnsi(name)))
        return {};
    return "select * from \"" + name + "\"";
}

void GridForm::Run() {
    if (cboTables->count() == 0) {
        common::MsgBox("There is nothing to run. The database file has no tables.", common::MsgButtons::OK,
                       common::MsgIcon::Information, "Sortwright");
        return;
    }
    if (cboTables->currentText().trimmed().isEmpty()) {
        common::MsgBox("There is nothing to run. Please select a table or enter a SQL command.",
                       common::MsgButtons::OK, common::MsgIcon::Information, "Sortwright");
        return;
    }
    const QString sql = QueryFor(cboTables->currentText());
    QSqlQuery query(QSqlDatabase::database(connection_, false));
    if (sql.isEmpty() || !query.exec(sql)) {
        const QString why = sql.isEmpty()
                                ? QString("No table of that name can exist: ") + cboTables->currentText()
                                : query.lastError().text();
        QApplication::clipboard()->setText("0" + why);
        common::MsgBox(why + "\r\n\r\nThis message has been saved to the clipboard for your "
                             "convenience.\r\n\r\nProcedure Terminating.",
                       common::MsgButtons::OK, common::MsgIcon::Critical, "Error # 0");
        return;
    }
    // Reached only by a query that ran; after a failed one the grid keeps its former result.
    model_->setQuery(std::move(query));
}

// Executes the text again instead of reading the grid, whose model fetches a long result in steps.
// The file therefore holds every row, and follows the text now in the combo box even if it was not
// run.
void GridForm::Export() {
    const common::WaitCursor busy;
    auto say = [](const QString& text) {
        common::MsgBox(text, common::MsgButtons::OK, common::MsgIcon::None, "Sortwright");
    };
    if (cboTables->count() == 0) {
        common::MsgBox("There is nothing to export. The database file has no tables.", common::MsgButtons::OK,
                       common::MsgIcon::Information, "Sortwright");
        return;
    }
    const QString text = cboTables->currentText().trimmed();
    if (text.isEmpty()) {
        common::MsgBox("There is nothing selected to export. Please select a table or enter a SQL command.",
                       common::MsgButtons::OK, common::MsgIcon::Information, "Sortwright");
        return;
    }
    cboTables->setEditText(text);
    const QString lowered = text.toLower();
    QString sql;
    // The select test comes first, so a query with "insert " inside a quoted value still passes.
    // "delete from Orders" is refused as no SELECT, "My Orders" for its blank, and Orders goes on
    // to QueryFor, as does a select without " from " between blanks.
    if (lowered.startsWith("select ") && lowered.contains(" from ")) {
        sql = text;
    } else if (lowered.contains("delete ") || lowered.contains("insert ") || lowered.contains(" into ")) {
        say("Only SELECT queries are permitted.");
        return;
    } else if (!lowered.startsWith("select ") && text.contains(' ')) {
        say("Table names cannot have spaces.");
        return;
    } else {
        sql = QueryFor(text);
    }
    QSqlQuery query(QSqlDatabase::database(connection_, false));
    if (sql.isEmpty() || !query.exec(sql)) {
        say(sql.isEmpty() ? "No table of that name can exist: " + text : query.lastError().text());
        return;
    }
    QByteArray out;
    // Read before the first next(), so a result without rows still gets its header line.
    const QSqlRecord record = query.record();
    QStringList header;
    for (int i = 0; i < record.count(); ++i)
        header << record.fieldName(i);
    out += QByteArray::fromStdString(common::ToAnsi(header.join('\t'))) + "\r\n";
    while (query.next()) {
        QStringList values;
        // A NULL turns into empty text, which keeps the later columns in their places.
        for (int i = 0; i < record.count(); ++i)
            values << query.value(i).toString();
        out += QByteArray::fromStdString(common::ToAnsi(values.join('\t'))) + "\r\n";
    }
    out += "\r\n";
    const QString path = QString::fromStdString(folder_ + "Export.xls");
    if (!common::TryWriteFileAtomically(
            path.toStdString(), std::string_view(out.constData(), static_cast<std::size_t>(out.size())))) {
        say("Please close the Export.xls spreadsheet.\r\n\r\nIf you want to save it, then save it under "
            "name\r\nbecause it will be overwritten.");
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace processor
