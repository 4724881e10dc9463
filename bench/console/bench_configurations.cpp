// A configuration's two heavy writes against the bare work they rest on:
// - Make/Map of a 500-field section against one CREATE TABLE and 500 link updates in one prepared
//   transaction, on an SQLite file and on a throw-away MariaDB server the program starts;
// - the save's field work for a form of 500 fields (reading the form, comparing and rebuilding its
//   rows) against reading the form and 500 prepared inserts in one transaction.
#include "console/configurations/FieldMapping.h"
#include "console/configurations/TargetTables.h"
#include "console/core/FormReader.h"
#include "console/core/ModMain.h"
#include "console/core/TargetDatabase.h"
#include "console/core/Workflow.h"

#include "common/crypto/Container.h"
#include "common/dialogs/Dialogs.h"
#include "common/crypto/Crypto.h"
#include "common/crypto/PageCompression.h"
#include "common/text/TagText.h"

#include "tests/console/core/MariaDb.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>

namespace {

QTemporaryDir& Folder() {
    static QTemporaryDir dir;
    return dir;
}

std::string Path(const char* name) {
    return Folder().path().toStdString() + "/" + name;
}

void WriteFile(const std::string& path, const std::string& bytes) {
    QFile f(QString::fromStdString(path));
    f.open(QIODevice::WriteOnly);
    f.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

// The data sources: "Big", an SQLite file, and "Maria" once the MariaDB server runs.
void WriteSources(int mariaPort) {
    std::string ini = "[Big]\nDriver=SQLite3\nDatabase=" + Path("target.db") + "\n\n";
    if (mariaPort)
        ini += consoletest::MariaSourceSection(mariaPort).toStdString();
    WriteFile(Path("odbc.ini"), ini);
    setenv("ODBCINI", Path("odbc.ini").c_str(), 1);
}

// The workflow database (the seed the build makes) and an SQLite target data source "Big".
void Setup() {
    static const bool done = [] {
        common::SetKeys({"Tp6@wQ2!mZ8&cN5^yL7*eR", "Qm4&Zr2#Lw7$Kp9!xd", "Hv3#Nd8!Wq5&Ts1^Bk", "Jx7$Fm2@Rc9*Gu4!Pz6"});
        std::filesystem::copy_file(CONSOLE_SERVER_DATA "/Database/workflow.db", Path("workflow.db"));
        WriteSources(0);
        console::OpenWorkflowConnection(console::WorkflowConnectionText(Path("workflow.db")));
        console::RunWorkflow("INSERT INTO Configurations (ConfigID, ConfigName, ODBC_DSN, ODBC_Brand) VALUES (1, 'Big', 'Big', 'SQLite')");
        std::string error;
        console::OpenTarget("Big", "", "", &error);
        return true;
    }();
    (void)done;
}

// The target of a Make/Map run: 0 the SQLite file, 1 the MariaDB server (started on first use).
struct Target {
    const char* dsn;
    const char* brand;
    console::Dialect dialect;
};
const Target kTargets[] = {{"Big", "SQLite", console::Dialect::SQLite}, {"Maria", "MySQL", console::Dialect::MySQL}};

const Target* UseTarget(benchmark::State& state) {
    Setup();
    const Target& t = kTargets[state.range(0)];
    if (t.dialect == console::Dialect::MySQL) {
        static const std::unique_ptr<consoletest::MariaDbServer> server = [] {
            auto s = std::make_unique<consoletest::MariaDbServer>(QString::fromStdString(Path("maria")));
            // InnoDB's strict check refuses a row of 250 short text columns (its 8 KB in-row limit);
            // without it the table is made, as a server set up for wide forms would.
            if (s->started() && s->Sql("SET GLOBAL innodb_strict_mode = OFF"))
                WriteSources(s->port());
            return s;
        }();
        if (!server->started()) {
            state.SkipWithError(("the MariaDB server did not start: " + server->log()).c_str());
            return nullptr;
        }
    }
    std::string error;
    if (!console::OpenTarget(t.dsn, "", "", &error)) {
        state.SkipWithError(error.c_str());
        return nullptr;
    }
    state.SetLabel(t.brand);
    return &t;
}

// One page of 500 text boxes of section Big.
const std::string& FormPath() {
    static const std::string path = [] {
        std::string controls;
        for (int i = 1; i <= 500; ++i) {
            const std::string n = std::to_string(i);
            controls += "<TextBox_" + n + "><FieldName>Field" + n + "</FieldName><TableName>Big</TableName><RowNumber>0"
                        "</RowNumber><FieldType>" + (i % 2 ? "L" : "I") + "</FieldType><MaxNumOfChars>40</MaxNumOfChars>"
                        "<Text></Text></TextBox_" + n + ">";
        }
        const std::string text = "<PAGE_HEADER></PAGE_HEADER><CONTROLS>" + controls + "</CONTROLS>";
        const std::string body = "<QRN_DOCUMENT><DOCUMENT_HEADER><PROTECTION_LEVEL>1</PROTECTION_LEVEL><PAGE_KEY>" +
                                 common::EncryptString("|" + std::to_string(text.size()), common::Keys().PageSizeKey) +
                                 "</PAGE_KEY></DOCUMENT_HEADER><PAGE_1>" + common::CompressPage(text) +
                                 "</PAGE_1><DOCUMENT_FOOTER></DOCUMENT_FOOTER></QRN_DOCUMENT>";
        const std::string p = Path("big.kwf");
        WriteFile(p, common::JoinContainer(common::FormMarker("3.1", false, "Big"),
                                           common::EncryptString(body, common::Keys().FormDocumentKey)));
        return p;
    }();
    return path;
}

void DropBig(const Target& t) {
    QSqlQuery q(console::TargetConnection());
    q.exec(t.dialect == console::Dialect::MySQL ? "DROP TABLE IF EXISTS `Big`" : "DROP TABLE IF EXISTS \"Big\"");
}

void BM_MakeMapSection(benchmark::State& state) {
    const Target* t = UseTarget(state);
    if (!t)
        return;
    console::MapFields(1, console::ReadFormFields(FormPath()));
    // A message box would wait for a person: the first one ends the run with its text.
    common::DialogScript none;
    std::string refused;
    none.onUnanswered = [&](const common::DialogRequest& r) { refused = (r.title + ": " + r.text).toStdString(); };
    for (auto _ : state) {
        state.PauseTiming();
        DropBig(*t);
        state.ResumeTiming();
        console::MakeMapSection(console::TargetConnection(), t->brand, 1, "Big");
        if (!refused.empty()) {
            state.SkipWithError(refused.c_str());
            return;
        }
    }
    if (console::TargetColumns(console::TargetConnection(), t->dialect, "Big").size() != 506)
        state.SkipWithError("the table does not have its 506 columns");
}

void BM_CreateAndPreparedLinks(benchmark::State& state) {
    const Target* t = UseTarget(state);
    if (!t)
        return;
    console::MapFields(1, console::ReadFormFields(FormPath()));
    std::vector<console::FormColumn> columns;
    std::vector<long> ids;
    for (const auto& r : console::SectionRows(1, "Big")) {
        columns.push_back({r.formField, r.formType, "40"});
        ids.push_back(r.id);
    }
    const std::string create = console::CreateTableStatements(t->dialect, "Big", columns).front();
    QSqlDatabase wf = console::WorkflowConnection();
    for (auto _ : state) {
        state.PauseTiming();
        DropBig(*t);
        state.ResumeTiming();
        QSqlQuery make(console::TargetConnection());
        if (!make.exec(QString::fromStdString(create)))
            state.SkipWithError("the table was not made");
        wf.transaction();
        QSqlQuery link(wf);
        link.prepare("UPDATE FormDatabaseMatch SET DB_Table = 'Big', DB_FieldName = FormFieldName, DB_FieldType = "
                     "FormFieldType, IsMatched = -1 WHERE ID = ?");
        for (long id : ids) {
            link.bindValue(0, QVariant(static_cast<qlonglong>(id)));
            link.exec();
        }
        wf.commit();
    }
}

void BM_SaveFieldWork(benchmark::State& state) {
    Setup();
    for (auto _ : state) {
        state.PauseTiming();
        console::RunWorkflow("DELETE FROM FormDatabaseMatch");
        state.ResumeTiming();
        const console::Catalogue c = console::ReadFormFields(FormPath());
        if (console::HasMappingChanged(1, c))
            console::MapFields(1, c);
    }
}

void BM_ReadAndPreparedInserts(benchmark::State& state) {
    Setup();
    QSqlDatabase wf = console::WorkflowConnection();
    for (auto _ : state) {
        state.PauseTiming();
        console::RunWorkflow("DELETE FROM FormDatabaseMatch");
        state.ResumeTiming();
        console::ClearFieldLists();
        console::GetWholeDocument(FormPath());
        console::LoadDocHeaderData();
        console::ReadDocumentPages();
        wf.transaction();
        QSqlQuery insert(wf);
        insert.prepare("INSERT INTO FormDatabaseMatch (ConfigurationID, FormFieldName, FormFieldType, FormFieldWidth, "
                       "FormTableName, IsParentTable, FormRow) VALUES (1, ?, ?, ?, ?, -1, 0)");
        for (const auto& f : console::Reader.Fields) {
            insert.bindValue(0, QString::fromStdString(f.name));
            insert.bindValue(1, QString::fromStdString(f.type));
            insert.bindValue(2, QString::fromStdString(f.width));
            insert.bindValue(3, QString::fromStdString(f.table));
            insert.exec();
        }
        wf.commit();
    }
}

} // namespace

// 0: SQLite, 1: MariaDB.
BENCHMARK(BM_MakeMapSection)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CreateAndPreparedLinks)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveFieldWork)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAndPreparedInserts)->Unit(benchmark::kMillisecond);
