// The program killed in the middle of a run and started again: every document ends in the inbox, in
// processed with all its rows, or in rejected; none is lost and no row is doubled.
#include "FormDocuments.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>
#include <QVariant>
#include <gtest/gtest.h>
#include <set>

namespace {

std::string Doc(int n) {
    using testdocs::TextBox;
    testdocs::DocumentPlan s;
    s.guid = "G" + std::to_string(n);
    s.pages = {testdocs::PageText(TextBox(1, "Answer", "Main", std::to_string(n)) +
                                  TextBox(2, "Item", "Items", "first", "L", "1") +
                                  TextBox(3, "Item", "Items", "second", "L", "2"))};
    return testdocs::Document(s);
}

QProcess* Start(const testsupport::TempFolder& home, const std::string& trigger) {
    auto* p = new QProcess;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home.path());
    env.insert("XDG_CONFIG_HOME", home.path() + "/.config");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("ASAN_OPTIONS", "detect_leaks=0");
    p->setProcessEnvironment(env);
    p->start(SORTWRIGHT_PATH, {QString::fromStdString(trigger)});
    return p;
}

std::vector<std::string> Query(const std::string& db, const std::string& sql) {
    std::vector<std::string> rows;
    {
        QSqlDatabase d = QSqlDatabase::addDatabase("QSQLITE", "fault");
        d.setDatabaseName(QString::fromStdString(db));
        d.open();
        QSqlQuery q(d);
        q.exec(QString::fromStdString(sql));
        while (q.next())
            rows.push_back(q.value(0).toString().toStdString() + "|" + q.value(1).toString().toStdString());
    }
    QSqlDatabase::removeDatabase("fault");
    return rows;
}

} // namespace

TEST(Fault, KilledInTheMiddleOfARunLosesAndDoublesNothing) {
    testdocs::UseSuiteKeys();
    testsupport::TempFolder home, source;
    const std::string wf = home.str() + "/Documents/VelmoraVeruz/Processor/";
    QDir().mkpath(QString::fromStdString(wf + "LocalInbox"));
    const int total = 200;
    for (int n = 1; n < total; ++n)
        testdocs::Write(wf + "LocalInbox/d" + std::to_string(n) + ".kwf", Doc(n));
    testdocs::Write(source.str() + "/d200.kwf", Doc(total));
    testdocs::Write(source.str() + "/trigger.kwf", Doc(total + 1));

    std::unique_ptr<QProcess> first(Start(home, source.str() + "/d200.kwf"));
    ASSERT_TRUE(first->waitForStarted(5000));
    QElapsedTimer clock;
    clock.start();
    while (testdocs::Files(wf + "ProcessedFiles").size() < 30 && clock.elapsed() < 60000)
        QThread::msleep(2);
    first->kill();
    first->waitForFinished(5000);
    const std::size_t processedAtKill = testdocs::Files(wf + "ProcessedFiles").size();
    ASSERT_GE(processedAtKill, 30u) << "the run did not get going";
    ASSERT_FALSE(testdocs::Files(wf + "LocalInbox").empty()) << "killed too late to show anything";

    std::unique_ptr<QProcess> second(Start(home, source.str() + "/trigger.kwf"));
    ASSERT_TRUE(second->waitForFinished(120000));
    ASSERT_EQ(second->exitCode(), 0) << second->readAllStandardError().toStdString();

    const auto processed = testdocs::Files(wf + "ProcessedFiles");
    EXPECT_TRUE(testdocs::Files(wf + "LocalInbox").empty());
    EXPECT_TRUE(testdocs::Files(wf + "RejectedFiles").empty());
    std::set<std::string> names(processed.begin(), processed.end());
    for (int n = 1; n <= total; ++n)
        EXPECT_TRUE(names.count("d" + std::to_string(n) + ".kwf")) << "lost d" << n;

    const std::string db = wf + "ReturnedData.db";
    EXPECT_EQ(Query(db, "SELECT count(*), count(DISTINCT sw_Form_ID) FROM Survey_main"),
              std::vector<std::string>{std::to_string(total + 1) + "|" + std::to_string(total + 1)});
    EXPECT_TRUE(
        Query(db, "SELECT sw_Form_ID, count(*) FROM Survey_items GROUP BY sw_Form_ID HAVING count(*) <> 2")
            .empty())
        << "every processed document has all its rows, once";
    EXPECT_EQ(Query(db, "SELECT count(DISTINCT sw_Form_ID), 0 FROM Survey_items"),
              std::vector<std::string>{std::to_string(total + 1) + "|0"});
}
