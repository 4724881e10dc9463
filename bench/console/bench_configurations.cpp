// A configuration's two heavy writes against the bare work they rest on, on SQLite targets:
// - Make/Map of a 500-field section against one CREATE TABLE and 500 link updates in one prepared
//   transaction;
// - the save's field work for a form of 500 fields (reading the form, comparing and rebuilding its
//   rows) against reading the form and 500 prepared inserts in one transaction.
#include "console/configurations/FieldMapping.h"
#include "console/configurations/TargetTables.h"
#include "console/core/FormReader.h"
#include "console/core/ModMain.h"
#include "console/core/TargetDatabase.h"
#include "console/core/Workflow.h"

#include "common/Container.h"
#include "common/Crypto.h"
#include "common/PageCompression.h"
#include "common/TagText.h"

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

// The workflow database (the seed the build makes) and an SQLite target data source "Big".
void Setup() {
    static const bool done = [] {
        common::SetKeys({"Tp6@wQ2!mZ8&cN5^yL7*eR", "Qm4&Zr2#Lw7$Kp9!xd", "Hv3#Nd8!Wq5&Ts1^Bk", "Jx7$Fm2@Rc9*Gu4!Pz6"});
        std::filesystem::copy_file(CONSOLE_SERVER_DATA "/Database/workflow.db", Path("workflow.db"));
        WriteFile(Path("odbc.ini"), "[Big]\nDriver=SQLite3\nDatabase=" + Path("target.db") + "\n");
        setenv("ODBCINI", Path("odbc.ini").c_str(), 1);
        console::OpenWorkflowConnection(console::WorkflowConnectionText(Path("workflow.db")));
        console::RunWorkflow("INSERT INTO Configurations (ConfigID, ConfigName, ODBC_DSN, ODBC_Brand) VALUES (1, 'Big', 'Big', 'SQLite')");
        std::string error;
        console::OpenTarget("Big", "", "", &error);
        return true;
    }();
    (void)done;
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

void DropBig() {
    QSqlQuery q(console::TargetConnection());
    q.exec("DROP TABLE IF EXISTS \"Big\"");
}

void BM_MakeMapSection(benchmark::State& state) {
    Setup();
    console::MapFields(1, console::ReadFormFields(FormPath()));
    for (auto _ : state) {
        state.PauseTiming();
        DropBig();
        state.ResumeTiming();
        console::MakeMapSection(console::TargetConnection(), "SQLite", 1, "Big");
    }
    if (console::TargetColumns(console::TargetConnection(), console::Dialect::SQLite, "Big").size() != 506)
        state.SkipWithError("the table does not have its 506 columns");
}

void BM_CreateAndPreparedLinks(benchmark::State& state) {
    Setup();
    console::MapFields(1, console::ReadFormFields(FormPath()));
    std::vector<console::FormColumn> columns;
    std::vector<long> ids;
    for (const auto& r : console::SectionRows(1, "Big")) {
        columns.push_back({r.formField, r.formType, "40"});
        ids.push_back(r.id);
    }
    const std::string create = console::CreateTableStatements(console::Dialect::SQLite, "Big", columns).front();
    QSqlDatabase wf = console::WorkflowConnection();
    for (auto _ : state) {
        state.PauseTiming();
        DropBig();
        state.ResumeTiming();
        QSqlQuery make(console::TargetConnection());
        make.exec(QString::fromStdString(create));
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

BENCHMARK(BM_MakeMapSection)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CreateAndPreparedLinks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveFieldWork)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAndPreparedInserts)->Unit(benchmark::kMillisecond);
