// The export to a workbook made from the template: the template's sheets and parts kept through
// exports, cells of their columns' kinds, sheet names a sheet can carry, and every failure reported
// with no half workbook left behind.
#include "tests/resume/reporter/ReporterFixture.h"
#include "tests/support/SmallDisk.h"

#include "resume/reporter/ReporterData.h"

#include <QStandardPaths>

using testreporter::Reporter;

namespace {

// The workbook as openpyxl reads it: the sheet names, the template sheet's heading, its boldness, its
// column width and formula, and the first rows of the last sheet.
const char* const kReadBack = R"(
import openpyxl, sys
wb = openpyxl.load_workbook(sys.argv[1])
print(wb.sheetnames)
about = wb['About this export']
print(about['A1'].value, about['A1'].font.b, about.column_dimensions['A'].width, about['B8'].value)
last = wb.worksheets[-1]
for row in last.iter_rows(max_row=min(last.max_row, 3)):
    print([c.value for c in row])
)";

// The parts of the export that differ from the template's, those it adds, and what the document
// properties and content types say of the sheets.
const char* const kParts = R"(
import re, sys, zipfile
old, new = zipfile.ZipFile(sys.argv[1]), zipfile.ZipFile(sys.argv[2])
print('changed', sorted(n for n in old.namelist() if old.read(n) != new.read(n)))
print('added', sorted(set(new.namelist()) - set(old.namelist())))
app = new.read('docProps/app.xml').decode()
print(re.findall(r'<vt:i4>(\d+)</vt:i4>', app), re.findall(r'<vt:lpstr>([^<]*)</vt:lpstr>', app))
print(len(re.findall(r'worksheet\+xml', new.read('[Content_Types].xml').decode())))
)";

struct Export : Reporter {
    std::string Python(const QString& script, const QStringList& args = {}) {
        return Tool(QStringList{"/usr/bin/python3", "-c", script} + args);
    }
    QString File(const std::string& name) const { return QString::fromStdString(data + name); }
    std::string ReadBack() { return Python(kReadBack, {File("Export.xlsx")}); }
    std::string Parts() { return Python(kParts, {File("Template.xlsx"), File("Export.xlsx")}); }
    // Exports the table as the user does: "Raw Data", the table's entry, "Export to Excel".
    void ExportTable(const std::string& table) {
        const std::vector<std::string> shown = Captions();
        if (std::find(shown.begin(), shown.end(), "Export to Excel") == shown.end())
            Click("Raw Data");
        ClickEntry(table);
        dialogs.answer(common::MsgAnswer::OK);
        Click("Export to Excel");
    }
    // The hidden files of the data folder: a write that failed midway would leave its temporary one.
    QStringList Hidden() const {
        return QDir(QString::fromStdString(data)).entryList(QDir::Files | QDir::Hidden).filter(QRegularExpression("^\\."));
    }
    QByteArray Bytes(const std::string& name) const {
        QFile f(File(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    }
};

TEST_F(Export, TheTemplateSheetsStayThroughTwoExports) {
    ExportTable("tallywright_education");
    ASSERT_FALSE(dialogs.asked().empty());
    EXPECT_EQ(dialogs.asked().back().text.toStdString(),
              "The table tallywright_education was exported to " + data + "Export.xlsx.");
    EXPECT_EQ(ReadBack(), "['About this export', 'tallywright_education']\n"
                          "Tallywright: Export to Excel True 100.0 =2^16-1\n"
                          "['ID', 'Ed_Inst_Name', 'Ed_Inst_Year', 'Ed_Inst_Credential', 'Ed_WhatStudied', "
                          "'sw_Name_of_Returned_Form', 'sw_ID_of_Returner', 'sw_Date_of_Return', 'sw_Time_of_Return']\n"
                          "[1, 'State U', '1999', 'BA', 'History', 'ann.kwf', None, None, None]\n"
                          "[2, 'Tech', '2003', '', '', 'ann.kwf', None, None, None]\n");
    // Only the workbook, its relations, the content types and the properties change; no date column,
    // so the cell formats stay as they are.
    const std::string parts = "changed ['[Content_Types].xml', 'docProps/app.xml', 'xl/_rels/workbook.xml.rels', "
                              "'xl/workbook.xml']\nadded ['xl/worksheets/sheet2.xml']\n";
    EXPECT_EQ(Parts(), parts + "['2'] ['Worksheets', 'About this export', 'tallywright_education']\n2\n");

    // The second export holds the second table's sheet beside the template's, and no trace of the first.
    ExportTable("tallywright_languages");
    EXPECT_EQ(ReadBack(), "['About this export', 'tallywright_languages']\n"
                          "Tallywright: Export to Excel True 100.0 =2^16-1\n"
                          "['ID', 'LanguageName', 'OralAbility', 'WrittenAbility', 'sw_Name_of_Returned_Form', "
                          "'sw_ID_of_Returner', 'sw_Date_of_Return', 'sw_Time_of_Return']\n"
                          "[1, 'French', 80, 60, 'ann.kwf', None, None, None]\n"
                          "[2, 'German', 50, 40, 'cy.kwf', None, None, None]\n");
    EXPECT_EQ(Parts(), parts + "['2'] ['Worksheets', 'About this export', 'tallywright_languages']\n2\n");
    EXPECT_TRUE(Hidden().isEmpty()) << Hidden().join(' ').toStdString();
}

TEST_F(Export, CellsKeepTheKindTheirColumnDeclares) {
    struct Case {
        const char* type;
        const char* stored; // an SQL expression
        const char* read;   // value, openpyxl's data type, whether it shows as a date
    };
    const std::vector<Case> cases = {
        {"INTEGER", "7", "7|n|False"},
        {"REAL", "2.5", "2.5|n|False"},
        {"NUMERIC(10,2)", "-0.125", "-0.125|n|False"},
        {"INTEGER", "'many'", "many|s|False"}, // SQLite keeps a text in any column
        {"VARCHAR(20)", "'0012'", "0012|s|False"},
        {"TEXT", "42", "42|s|False"},
        {"DATE", "'2024-05-01'", "2024-05-01 00:00:00|d|True"},
        {"DATETIME", "'2024-05-01 13:45:30'", "2024-05-01 13:45:30|d|True"},
        {"TIMESTAMP", "'2024-05-01T06:00:00'", "2024-05-01 06:00:00|d|True"},
        {"TIME", "'08:30:00'", "08:30:00|d|True"},
        {"DATE", "'1900-02-28'", "1900-02-28 00:00:00|d|True"}, // before the day that never was
        {"DATE", "'1900-03-01'", "1900-03-01 00:00:00|d|True"},
        {"DATE", "'soon'", "soon|s|False"},
        {"DATE", "'1850-01-01'", "1850-01-01|s|False"}, // before the first day a sheet counts
        {"DATE", "3", "3|n|False"},
        {"TEXT", "'x<5 & \"y\"'", "x<5 & \"y\"|s|False"},
        {"TEXT", "' lead'", " lead|s|False"},
        {"TEXT", "'a' || char(1)", "a_x0001_|s|False"}, // a character XML cannot carry, escaped
        {"TEXT", "NULL", "None|n|False"},
    };
    std::string columns, values, expected;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        columns += (i ? ", " : "") + std::string("\"c") + std::to_string(i) + "\" " + cases[i].type;
        values += (i ? ", " : "") + std::string(cases[i].stored);
        expected += cases[i].read + std::string("\n");
    }
    Exec("CREATE TABLE tallywright_kinds (" + columns + ")");
    Exec("INSERT INTO tallywright_kinds VALUES (" + values + ")");
    ExportTable("tallywright_kinds");
    EXPECT_EQ(Python("import openpyxl, sys\n"
                     "ws = openpyxl.load_workbook(sys.argv[1])['tallywright_kinds']\n"
                     "for c in ws[2][:" + QString::number(cases.size()) + "]:\n"
                     "    print(f'{c.value}|{c.data_type}|{c.is_date}')\n",
                     {File("Export.xlsx")}),
              expected);
    // The date formats join the template's cell formats, which stay as they were: the heading is
    // still bold.
    const std::string parts = Parts();
    EXPECT_NE(parts.find("'xl/styles.xml'"), std::string::npos) << parts;
    EXPECT_NE(ReadBack().find("Tallywright: Export to Excel True 100.0 =2^16-1\n"), std::string::npos);
}

TEST_F(Export, ANameASheetCannotCarryIsShortenedAndSaidSo) {
    struct Case {
        std::string table, sheet;
    };
    const std::vector<Case> cases = {
        {"tallywright_a_name_longer_than_a_sheet_holds", "tallywright_a_name_longer_than_"},
        {"tallywright_q[1]:x*?/\\", "tallywright_q_1__x____"},
        {"tallywright_x'", "tallywright_x_"},
    };
    for (const Case& c : cases)
        Exec("CREATE TABLE " + resume::QuoteName(c.table) + " (Name TEXT)");
    for (const Case& c : cases) {
        ExportTable(c.table);
        ASSERT_FALSE(dialogs.asked().empty());
        EXPECT_EQ(dialogs.asked().back().text.toStdString(),
                  "The table " + c.table + " was exported to " + data + "Export.xlsx. Its sheet is named " + c.sheet +
                      ": a sheet name holds at most 31 characters, none of []:*?/\\ and no apostrophe at either end.");
        EXPECT_EQ(Python("import openpyxl, sys; print(openpyxl.load_workbook(sys.argv[1]).sheetnames[-1])",
                         {File("Export.xlsx")}),
                  c.sheet + "\n");
    }
}

TEST_F(Export, FailuresAreReportedAndLeaveTheLastExportWhole) {
    struct Case {
        const char* what;
        std::function<void(Export&)> make;
        int number;
        std::string text;
    };
    // A template rebuilt by Python from the one seeded: `body` changes `parts` (name to bytes).
    const auto rebuilt = [](const char* body) {
        return [body](Export& t) {
            t.Python(QString("import sys, zipfile\n"
                             "parts = {n: zipfile.ZipFile(sys.argv[1]).read(n) for n in "
                             "zipfile.ZipFile(sys.argv[1]).namelist()}\n") +
                         body +
                         "\nwith zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
                         "    [z.writestr(n, b) for n, b in parts.items()]\n",
                     {t.File("Template.xlsx")});
        };
    };
    const std::string templ = data + "Template.xlsx";
    const std::vector<Case> cases = {
        {"missing", [](Export& t) { QFile::remove(t.File("Template.xlsx")); }, 53,
         "The template " + templ + " is missing; Export to Excel copies it and adds the table's sheet. "
         "Tallywright puts it back from its program folder at its next start."},
        {"no zip", [](Export& t) { testdocs::Write(t.data + "Template.xlsx", "not a workbook"); }, 3274,
         "The workbook " + templ + " cannot be read: Not a zip archive."},
        {"cut short",
         [](Export& t) {
             const QByteArray whole = t.Bytes("Template.xlsx");
             testdocs::Write(t.data + "Template.xlsx", whole.left(whole.size() / 2).toStdString());
         },
         3274, "The workbook " + templ + " cannot be read: Not a zip archive."},
        {"no workbook part", rebuilt("del parts['xl/workbook.xml']"), 3274,
         "The workbook " + templ + " cannot be read: it holds no xl/workbook.xml."},
        {"broken workbook part", rebuilt("parts['xl/workbook.xml'] = b'<workbook><sheets>'"), 3274,
         "The workbook " + templ + " cannot be read: xl/workbook.xml: Premature end of document (line 1)."},
        {"the sheet is there",
         [](Export& t) {
             t.Python("import openpyxl, sys\nwb = openpyxl.load_workbook(sys.argv[1])\n"
                      "wb.create_sheet('TallyWright_Awards')\nwb.save(sys.argv[1])",
                      {t.File("Template.xlsx")});
         },
         3010,
         "The template " + templ + " already holds a sheet named TallyWright_Awards, the sheet that the "
         "export adds. Rename or remove that sheet in the template and export again."},
        {"still open", [](Export& t) { testdocs::Write(t.data + ".~lock.Export.xlsx#", "someone,host"); }, 70,
         "Export.xlsx is still open in another program (" + data +
             ".~lock.Export.xlsx# is there). Close it there and export again."},
    };
    ExportTable("tallywright_awards");
    const QByteArray last = Bytes("Export.xlsx");
    const QByteArray seeded = Bytes("Template.xlsx");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.make(*this);
        dialogs.answer(common::MsgAnswer::OK);
        Click("Export to Excel");
        ASSERT_FALSE(dialogs.asked().empty());
        EXPECT_EQ(dialogs.asked().back().title.toStdString(), "Error # " + std::to_string(c.number));
        EXPECT_EQ(dialogs.asked().back().text.toStdString().substr(0, c.text.size()), c.text);
        EXPECT_EQ(Bytes("Export.xlsx"), last);
        EXPECT_EQ(QStringList(Hidden().filter(QRegularExpression("^\\.Export"))), QStringList());
        // The window goes on as before.
        EXPECT_EQ(window->SSTab1->currentIndex(), 4);
        QFile::remove(File(".~lock.Export.xlsx#"));
        QFile::remove(File("Template.xlsx"));
        ASSERT_TRUE(QFile::copy(QString::fromStdString(program + "Template.xlsx"), File("Template.xlsx")));
    }
    EXPECT_EQ(Bytes("Template.xlsx"), seeded);
}

// The data folder on a small disk of its own, to fill up or make read-only. The database stays on
// the disk of the test, linked from the data folder, since a disk with a file open for writing
// cannot be made read-only.
struct ExportOnSmallDisk : Export {
    testsupport::TempFolder database;
    testsupport::SmallDisk disk;
    void SetUp() override {
        const std::string why = disk.Mount("16m");
        if (!why.empty())
            GTEST_SKIP() << why;
        ASSERT_TRUE(QDir().mkpath(home.file("VelmoraVeruz")));
        ASSERT_TRUE(QFile::link(QString::fromStdString(disk.path()), home.file("VelmoraVeruz/Tallywright")));
        ASSERT_TRUE(QFile::copy(RESUME_SEED_DB, database.file("ReturnedData.db")));
        ASSERT_TRUE(QFile::link(database.file("ReturnedData.db"), File("ReturnedData.db")));
        Export::SetUp();
    }
    void TearDown() override {
        disk.ReadOnly(false);
        Export::TearDown();
    }
};

TEST_F(ExportOnSmallDisk, AFullOrReadOnlyDiskLeavesTheLastExportWhole) {
    ExportTable("tallywright_awards");
    const QByteArray last = Bytes("Export.xlsx");
    ASSERT_GT(last.size(), 1000);
    struct Case {
        const char* what;
        std::function<void()> make, undo;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"full", [&] { disk.Fill(); }, [&] { disk.Free(); }, "No space left on device"},
        {"read-only", [&] { ASSERT_TRUE(disk.ReadOnly(true)); }, [&] { disk.ReadOnly(false); },
         "Read-only file system"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.make();
        ClickEntry("tallywright_education");
        dialogs.answer(common::MsgAnswer::OK);
        Click("Export to Excel");
        c.undo();
        ASSERT_FALSE(dialogs.asked().empty());
        EXPECT_EQ(dialogs.asked().back().title.toStdString(), "Error # 75");
        EXPECT_TRUE(dialogs.asked().back().text.startsWith(QString::fromStdString(
            "The file " + data + "Export.xlsx could not be written: " + c.reason +
            ". The file that was there is unchanged.")))
            << dialogs.asked().back().text.toStdString();
        EXPECT_EQ(Bytes("Export.xlsx"), last);
        EXPECT_EQ(Hidden(), QStringList());
    }
}

TEST_F(Export, ASpreadsheetProgramFindsEverySheet) {
    const QString soffice = QStandardPaths::findExecutable("soffice");
    if (soffice.isEmpty())
        GTEST_SKIP() << "no soffice (libreoffice-calc-nogui) here";
    ExportTable("tallywright_education");
    testsupport::TempFolder out, profile;
    // One CSV file for each sheet (the filter's last field, -1); a profile of its own keeps the
    // program off the user's.
    QProcess p;
    p.start(soffice, {"-env:UserInstallation=" + QUrl::fromLocalFile(profile.path()).toString(), "--headless",
                      "--convert-to", "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false,false,-1",
                      "--outdir", out.path(), File("Export.xlsx")});
    // Waited for until it ends, however loaded the machine: the test's own time limit stops one that hangs.
    ASSERT_TRUE(p.waitForFinished(-1));
    const QStringList sheets = QDir(out.path()).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(sheets, QStringList({"Export-About this export.csv", "Export-tallywright_education.csv"}))
        << p.readAllStandardError().toStdString();
    // The template's formula is worked out; the table's rows are there.
    const std::string about = testdocs::Read(out.path().toStdString() + "/Export-About this export.csv");
    EXPECT_NE(about.find("65535"), std::string::npos) << about;
    const std::string rows = testdocs::Read(out.path().toStdString() + "/Export-tallywright_education.csv");
    EXPECT_NE(rows.find("\n1,State U,1999,BA,History,ann.kwf,"), std::string::npos) << rows;
}

} // namespace
