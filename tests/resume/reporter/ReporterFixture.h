/*
 * Puts a running report window over a private data folder and gives tests the means to work it and
 * check what it did. SetUp lays out the program files, seeds the data folder, adds the resumes
 * through a database connection of its own and only then starts the tool, so the rows are there
 * from the start. Tests press menu buttons and pick entries through the helpers. They check
 * results through the same connection, the report page on disk, or the printed PDF, which
 * command-line tools turn into text. TearDown takes the window down before the connections.
 */
#pragma once
// The resume tool started as a user starts it, on a fresh data folder, with three stored resumes:
// "Ann O'Hara" with two education rows and more, "Cy & Dee" whose summary holds markup characters,
// and "Bo Lee" without child rows.
#include "tests/processor/FormDocuments.h"
#include "tests/processor/UserConfig.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UrlCatcher.h"
#include "tests/support/WhenModal.h"

#include "resume/StartUp.h"
#include "resume/reporter/ReportPreview.h"
#include "resume/reporter/frmReporter.h"

#include "common/dialogs/Dialogs.h"
#include "common/text/Ini.h"
#include "common/text/Text.h"
#include "tests/support/Waits.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSizeF>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <gtest/gtest.h>

namespace testreporter {

// The order of the members matters: program and data are built from the folders declared before
// them. Both end in a slash because file names are appended directly.
struct Reporter : ::testing::Test {
    testconfig::UserConfig user;
    testdocs::WorkingFolder wf;
    testsupport::TempFolder programFolder, home, prints;
    std::string program = programFolder.str() + "/";
    std::string data = home.str() + "/VelmoraVeruz/Tallywright/";
    common::DialogScript dialogs;
    testsupport::UrlCatcher desktop; // what the tool hands to the desktop to open
    std::unique_ptr<resume::frmReporter> window;
    QSqlDatabase check;

    void SetUp() override {
        // File links the tool opens go to the catcher, so no viewer starts during a test. The
        // handler has to be removed in TearDown, before the catcher is destroyed.
        QDesktopServices::setUrlHandler("file", &desktop, "open");
        // A failed assertion here ends SetUp and skips the test body, but TearDown still runs,
        // possibly without a window.
        ASSERT_TRUE(QFile::copy(RESUME_SEED_DB, QString::fromStdString(program + "ReturnedData.db_")));
        ASSERT_TRUE(QFile::copy(RESUME_DATA_DIR "Config.in_", QString::fromStdString(program + "Config.in_")));
        ASSERT_TRUE(QFile::copy(RESUME_DATA_DIR "Template.xlsx", QString::fromStdString(program + "Template.xlsx")));
        // The folder is made first, because QFile::copy does not create missing folders.
        QDir().mkpath(QString::fromStdString(program + "Help"));
        for (const QString& page : QDir(RESUME_DATA_DIR "Help").entryList(QDir::Files))
            QFile::copy(RESUME_DATA_DIR "Help/" + page, QString::fromStdString(program + "Help/") + page);
        // An empty text means success; otherwise the text is shown as the reason. The data folder
        // has to be seeded before its config.ini and database are used below.
        ASSERT_EQ(resume::SeedDataFolder(program, data), "");
        common::WriteProfileString(data + "config.ini", "Fillwright", "Status", "Loaded");
        // A connection with its own name leaves the tool's connection, ResumeDatabase, alone.
        // Tests can thus look at the stored rows independently of the tool.
        check = QSqlDatabase::addDatabase("QSQLITE", "check");
        check.setDatabaseName(QString::fromStdString(data + "ReturnedData.db"));
        ASSERT_TRUE(check.open());
        AddResumes();
        // Printing goes to this PDF instead of a printer. The target is global, so TearDown sets
        // it back to empty.
        resume::SetPrintTarget(prints.file("out.pdf"));
        window = resume::StartTallywright(program, data);
        ASSERT_NE(window, nullptr);
        window->resize(1200, 800);
        window->show();
        // The menu is built once more just after the start.
        EXPECT_TRUE(QTest::qWaitFor([this] { return !window->Timer1->isActive(); }, testsupport::kGuardMs));
    }
    void TearDown() override {
        QDesktopServices::unsetUrlHandler("file");
        // The window goes first, since it may still hold queries on the tool's connection, which
        // is removed below.
        window.reset();
        resume::SetPrintTarget({});
        check.close();
        // Drops the fixture's own handle. Qt expects that no handle to a connection is left when
        // removeDatabase is called, and warns otherwise.
        check = QSqlDatabase();
        QSqlDatabase::removeDatabase("check");
        QSqlDatabase::removeDatabase("ResumeDatabase");
    }

    // Values are bound to the question marks in order, so quotes as in Ann O'Hara need no
    // escaping. A failed assertion returns from this method only: the test is marked as failed,
    // but the caller goes on.
    void Exec(const std::string& sql, const std::vector<QVariant>& values = {}) {
        QSqlQuery q(check);
        ASSERT_TRUE(q.prepare(QString::fromStdString(sql))) << sql << q.lastError().text().toStdString();
        for (const QVariant& v : values)
            q.addBindValue(v);
        ASSERT_TRUE(q.exec()) << sql << q.lastError().text().toStdString();
    }
    // Rows as "|"-joined texts.
    std::vector<std::string> Rows(const std::string& sql) {
        std::vector<std::string> out;
        QSqlQuery q(check);
        EXPECT_TRUE(q.exec(QString::fromStdString(sql))) << sql << q.lastError().text().toStdString();
        while (q.next()) {
            std::string row;
            // A database null turns into empty text, so the two look alike here. An education row
            // with two blank columns at its end reads "Tech|2003||".
            for (int i = 0; i < q.record().count(); ++i)
                row += (i ? "|" : "") + q.value(i).toString().toStdString();
            out.push_back(row);
        }
        return out;
    }
    std::string Value(const std::string& sql) {
        const auto rows = Rows(sql);
        return rows.empty() ? std::string("<none>") : rows.front();
    }

    // Address and phones are the same for every resume. The mail name is the form name up to its
    // first dot, so ann.kwf gives ann and each resume can be told by its mail address.
    void AddResume(const std::string& name, const std::string& form, const std::string& summary = {}) {
        Exec("INSERT INTO Tallywright (FullName, HomeAddress, HomeCity, HomeState, HomeZip, BestPhoneType, "
             "BestPhone, NextBestType, NextBestPhone, HomeEmail, Summary, sw_Name_of_Returned_Form) VALUES "
             "(?, '1 Elm St', 'Dover', 'DE', '19901', 'Home', '555-1000', 'Work', '555-2000', ?, ?, ?)",
             {QString::fromStdString(name), QString::fromStdString(form.substr(0, form.find('.')) + "@mail.test"),
              QString::fromStdString(summary), QString::fromStdString(form)});
    }
    // Stored in the order Cy, Ann, Bo, which is not alphabetical, so a list sorted by name differs
    // from one in stored order. Child rows belong to a resume through the form name: ann.kwf links
    // to Ann and the German row to Cy.
    void AddResumes() {
        AddResume("Cy & Dee", "cy.kwf", "x<5 > 2");
        AddResume("Ann O'Hara", "ann.kwf", "Line one\r\nLine two");
        AddResume("Bo Lee", "bo.kwf");
        Exec("INSERT INTO tallywright_education (Ed_Inst_Name, Ed_Inst_Year, Ed_Inst_Credential, Ed_WhatStudied, "
             "sw_Name_of_Returned_Form) VALUES ('State U', '1999', 'BA', 'History', 'ann.kwf'), "
             "('Tech', '2003', '', '', 'ann.kwf')");
        // The end month is left empty while the end year is set, and the duties span two lines.
        Exec("INSERT INTO tallywright_workhistory (Organization, Title, HireType, FromMonth, FromYear, ToMonth, "
             "ToYear, Responsibilities, sw_Name_of_Returned_Form) VALUES ('Acme', 'Analyst', '2', '3', '2001', '', "
             "'2005', 'Plans\r\nBudgets', 'ann.kwf')");
        Exec("INSERT INTO tallywright_clearances (Clearancelevel, ClearanceYear, sw_Name_of_Returned_Form) VALUES "
             "('Secret', '2002', 'ann.kwf'), ('Top Secret', '2006', 'ann.kwf')");
        Exec("INSERT INTO tallywright_awards (AwardName, AwardingOrganization, AwdYear, AwdReason, "
             "sw_Name_of_Returned_Form) VALUES ('Gold', 'Guild', '2004', 'Work', 'ann.kwf'), "
             "('Bronze', 'Club', '1998', 'Play', 'ann.kwf')");
        Exec("INSERT INTO tallywright_languages (LanguageName, OralAbility, WrittenAbility, "
             "sw_Name_of_Returned_Form) VALUES ('French', 80, 60, 'ann.kwf'), ('German', 50, 40, 'cy.kwf')");
    }

    // All menu buttons share the object name cmdMenu, so the caption picks one out, and hidden
    // buttons are passed over. A missing caption is recorded as a failure and gives null, which
    // callers must check.
    QPushButton* Menu(const QString& caption) {
        for (QPushButton* b : window->findChildren<QPushButton*>("cmdMenu"))
            if (b->text() == caption && b->isVisibleTo(window.get()))
                return b;
        ADD_FAILURE() << "no button " << caption.toStdString();
        return nullptr;
    }
    void Click(const QString& caption) {
        if (QPushButton* b = Menu(caption))
            QTest::mouseClick(b, Qt::LeftButton);
    }
    std::vector<std::string> Captions() {
        std::vector<std::pair<int, std::string>> shown;
        for (QPushButton* b : window->findChildren<QPushButton*>("cmdMenu"))
            if (b->isVisibleTo(window.get()))
                shown.push_back({b->property("Index").toInt(), b->text().toStdString()});
        // findChildren follows the object tree, not the menu, so the buttons are sorted by their
        // Index property before the captions are taken.
        std::sort(shown.begin(), shown.end());
        std::vector<std::string> out;
        for (auto& s : shown)
            out.push_back(s.second);
        return out;
    }
    std::string Joined() {
        std::string joined;
        for (const std::string& caption : Captions())
            joined += (joined.empty() ? "" : "|") + caption;
        return joined;
    }
    // Top-level entries and their first column only.
    std::vector<std::string> ListTexts() {
        std::vector<std::string> out;
        for (int i = 0; i < window->LstMain->topLevelItemCount(); ++i)
            out.push_back(window->LstMain->topLevelItem(i)->text(0).toStdString());
        return out;
    }
    // Clicks the list entry of that text, as the user does.
    void ClickEntry(const std::string& text) {
        for (int i = 0; i < window->LstMain->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = window->LstMain->topLevelItem(i);
            if (item->text(0).toStdString() == text) {
                // Clearing first leaves the clicked entry as the only selected one, even if the
                // list allows several.
                window->LstMain->clearSelection();
                window->LstMain->setCurrentItem(item);
                item->setSelected(true);
                // Setting the selection from code does not emit itemClicked, so it is emitted by
                // hand. It comes last so that the handlers find the selection already in place.
                emit window->LstMain->itemClicked(item, 0);
                return;
            }
        }
        ADD_FAILURE() << "no entry " << text;
    }
    // Picks an entry of a drop-down as a click does.
    static void Pick(QComboBox* box, const QString& text) {
        // findText gives -1 for a missing text. Setting that index would clear the box, so the
        // assertion stops before it.
        const int index = box->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        box->setCurrentIndex(index);
        // Qt emits activated for a user's choice only, not for setCurrentIndex, so handlers on
        // that signal would otherwise not run.
        emit box->activated(index);
    }
    std::string ReportPage() { return testdocs::Read(data + "Report.htm"); }
    QString Pdf() const { return prints.file("out.pdf"); }
    // The first entry is the program and the rest are its arguments. Only standard output is
    // returned. A program that cannot be started makes the wait return false, which fails the
    // test.
    static std::string Tool(const QStringList& args) {
        QProcess p;
        p.start(args.front(), args.mid(1));
        // Waited for until it ends: a workbook of 65,536 rows takes the reader over half a minute on a
        // loaded machine, and the test's own time limit stops a tool that hangs.
        EXPECT_TRUE(p.waitForFinished(-1)) << args.join(' ').toStdString();
        return p.readAllStandardOutput().toStdString();
    }
    // The final "-" sends the text to standard output, where Tool picks it up.
    std::string PdfText() { return Tool({"pdftotext", "-layout", Pdf(), "-"}); }
    std::string PdfInfo() { return Tool({"pdfinfo", Pdf()}); }
    // The printed words with their boxes in points from the page's top left, and the page's size.
    struct Word {
        std::string text;
        double left, top, right, bottom;
    };
    // Words of all pages go into one list without a page number, while the size returned is that
    // of the first page.
    std::vector<Word> PdfWords(QSizeF* page = nullptr) {
        const QString out = QString::fromStdString(Tool({"pdftotext", "-bbox", Pdf(), "-"}));
        static const QRegularExpression pageRe(R"re(<page width="([\d.]+)" height="([\d.]+)")re");
        // Groups 1 to 4 are the box and group 5 is the text, which stays as the tool writes it,
        // with no unescaping.
        static const QRegularExpression wordRe(
            R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
        if (page) {
            // Without a page in the output the caller gets an invalid size, not the value it
            // passed in.
            const auto m = pageRe.match(out);
            *page = m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
        }
        std::vector<Word> words;
        for (auto it = wordRe.globalMatch(out); it.hasNext();) {
            const auto m = it.next();
            words.push_back({m.captured(5).toStdString(), m.captured(1).toDouble(), m.captured(2).toDouble(),
                             m.captured(3).toDouble(), m.captured(4).toDouble()});
        }
        return words;
    }
};

} // namespace testreporter
