// Routewright's six pages walked on the screen with a configuration whose form is chosen: on each page,
// with what a person opens there (the configuration selected, its table made, the condition editor, a
// new report), every caption, heading, list entry and hint fits the control it stands in, as the program
// measures it with the X server's fonts. On Page 4 the value box takes "Dover" typed after a click on it,
// and Save stores it.
#include "tests/screen/Screen.h"

#include "common/text/Ini.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>
#include <QVariant>
#include <functional>
#include <gtest/gtest.h>

using namespace screentest;

namespace {

std::string Shown(const XServer& x) {
    return SaveShot(x) + "\n" + x.Tree().toStdString();
}

bool RunSql(const QString& database, const QStringList& statements) {
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "walk");
        db.setDatabaseName(database);
        ok = db.open();
        for (const QString& sql : statements)
            if (ok && !QSqlQuery(db).exec(sql)) {
                ADD_FAILURE() << sql.toStdString();
                ok = false;
            }
        db.close();
    }
    QSqlDatabase::removeDatabase("walk");
    return ok;
}

std::vector<std::string> Rows(const QString& database, const QString& sql) {
    std::vector<std::string> rows;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "read");
        db.setDatabaseName(database);
        db.setConnectOptions("QSQLITE_OPEN_READONLY");
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(sql))
                while (q.next()) {
                    QStringList row;
                    for (int i = 0; i < q.record().count(); ++i)
                        row << q.value(i).toString();
                    rows.push_back(row.join('|').toStdString());
                }
        }
    }
    QSqlDatabase::removeDatabase("read");
    return rows;
}

// A home whose workflow database holds the configuration "Orders", named in the working folder's settings
// so that the first page opens at once: its form chosen (a long path), its fields read from it, one return
// of one step, a target SQLite database through the data source "Lite", and a site folder and domain.
struct Seeded {
    testsupport::TempFolder home;
    QString database;
    QStringList environment;

    bool Make(const Look& look) {
        const QString program = QFileInfo(ROUTEWRIGHT_PATH).absolutePath();
        const QString working = home.path() + "/Documents/VelmoraVeruz/Routewright";
        const QString forms = home.path() + "/Documents/VelmoraVeruz/Routewright/Forms of the North Survey";
        const QString site = working + "/Sites/North Survey Orders";
        database = home.path() + "/workflow.db";
        if (!QDir().mkpath(forms) || !QDir().mkpath(site) ||
            !QFile::copy(program + "/ServerData/Database/workflow.db", database) ||
            !QFile::copy(program + "/data/config.ini", working + "/Config.ini"))
            return false;
        QFile::setPermissions(working + "/Config.ini", QFile::ReadOwner | QFile::WriteOwner);
        if (!common::WriteProfileString((working + "/Config.ini").toStdString(), "Database", "ConnectString",
                                        "Provider=SQLite;Data Source=" + database.toStdString() +
                                            ";Persist Security Info=False"))
            return false;
        const QString form = forms + "/Orders.kwf";
        QFile f(form);
        if (!f.open(QIODevice::WriteOnly))
            return false;
        f.write(QByteArray("D\x01i\x01s\x01t").leftJustified(100, ' ') + "Orders\x02" + QByteArray(200, ' '));
        f.close();
        QFile odbc(home.file("odbc.ini"));
        if (!odbc.open(QIODevice::WriteOnly))
            return false;
        odbc.write(QString("[Lite]\nDriver=SQLite3\nDatabase=%1\n").arg(home.file("target.db")).toUtf8());
        odbc.close();
        environment = look.environment() << "ODBCINI=" + home.file("odbc.ini");
        QStringList sql = {
            QString("INSERT INTO Configurations (ConfigID, ConfigName, SampleForm, DocHasPW, ODBC_DSN, ODBC_Brand, "
                    "FrontEndTargetDirectory, FrontEndDomain) VALUES (1, 'Orders', '%1', 'No', 'Lite', 'SQLite', "
                    "'%2', 'http://127.0.0.1/sites/north-survey-orders/reports')")
                .arg(form, site),
            "INSERT INTO Returns (ReturnID, ConfigReturnID, ReturnOrder) VALUES (1, 1, 1)",
            "INSERT INTO Steps (StepID, ReturnStepID, StepOrder) VALUES (1, 1, 1)"};
        for (const char* field : {"Customer_Name", "Daytime_Phone_Number", "Order_Count", "sw_Name_of_Returned_Form",
                                  "sw_ID_of_Returner", "sw_Date_of_Return", "sw_Form_ID"})
            sql << QString("INSERT INTO FormDatabaseMatch (ConfigurationID, FormTableName, FormFieldName, "
                           "FormFieldType, FormFieldWidth, FormRow, IsParentTable) VALUES (1, 'Main', '%1', '%2', "
                           "'%3', 0, -1)")
                       .arg(field, QString(field) == "Order_Count" ? "I" : "L", "40");
        return RunSql(database, sql);
    }
};

// The page titled "PAGE n" as the program has it, once it has loaded: its NEXT PAGE button is shown.
std::optional<Inside> PageInside(const Look& look, int n) {
    std::optional<Inside> page;
    WaitUntil(
        [&] {
            page = look.Find(QStringLiteral("PAGE %1").arg(n), 3000);
            return page && !page->control("bttnNext").isEmpty();
        },
        30000);
    return page;
}

// What a person does on a page before reading it: on Page 2 the configuration is selected, on Page 3 its
// table made, on Page 4 the condition editor of its step opened for a new line, on Page 6 a new report.
struct PageCase {
    int number;
    std::function<void(const XServer&, const Look&, const Inside&)> open;
};

// Clicks the control named `name` of the page, in its middle.
void ClickOn(const XServer& x, const Inside& page, const QString& name) {
    const QRect at = page.control(name);
    EXPECT_FALSE(at.isEmpty()) << name.toStdString() << " is not shown";
    x.Click(at.center());
}

// The page as it is once `done` holds of it.
std::optional<Inside> PageWhen(const Look& look, int n, const std::function<bool(const Inside&)>& done) {
    std::optional<Inside> page;
    WaitUntil([&] { return (page = look.Find(QStringLiteral("PAGE %1").arg(n), 3000)) && done(*page); }, 20000);
    return page && done(*page) ? page : std::nullopt;
}

const PageCase kPages[] = {
    {1, {}},
    {2, [](const XServer& x, const Look&, const Inside& page) { ClickOn(x, page, "LstConfiguration:Orders"); }},
    {3,
     [](const XServer& x, const Look& look, const Inside& page) {
         ClickOn(x, page, "cmdMakeTable");
         EXPECT_TRUE(PageWhen(look, 3, [](const Inside& p) { return !p.control("lvLinked:Customer_Name").isEmpty(); }))
             << "the table was not made";
     }},
    {4,
     [](const XServer& x, const Look& look, const Inside& page) {
         // The return opened by keys, then its step; then a click on the step's If.
         ClickOn(x, page, "tvReturns:Return 01");
         x.Key("Right");
         x.Key("Down");
         x.Key("Right");
         const auto opened = PageWhen(look, 4, [](const Inside& p) { return !p.control("tvReturns:If").isEmpty(); });
         ASSERT_TRUE(opened) << "the step did not open";
         ClickOn(x, *opened, "tvReturns:If");
         const auto editor = PageWhen(look, 4, [](const Inside& p) { return !p.control("cmdIfAdd").isEmpty(); });
         ASSERT_TRUE(editor) << "no condition editor";
         ClickOn(x, *editor, "cmdIfAdd");
         EXPECT_TRUE(PageWhen(look, 4, [](const Inside& p) { return !p.control("cboFieldName").isEmpty(); }));
     }},
    {5, {}},
    {6, [](const XServer& x, const Look&, const Inside& page) { ClickOn(x, page, "cmdAddNew"); }},
};

} // namespace

TEST(RoutewrightPagesOnScreen, EveryTextOfEachPageFitsItsControl) {
    XServer x;
    SCREEN_OR_SKIP(x);
    Look look;
    Seeded seeded;
    ASSERT_TRUE(seeded.Make(look));
    Program routewright(x, ROUTEWRIGHT_PATH, {}, seeded.home.path(), seeded.environment);
    for (const PageCase& c : kPages) {
        SCOPED_TRACE("page " + std::to_string(c.number));
        auto page = PageInside(look, c.number);
        ASSERT_TRUE(page) << Shown(x) << routewright.output().toStdString();
        if (c.open) {
            c.open(x, look, *page);
            if (::testing::Test::HasFatalFailure())
                return;
            QThread::msleep(300); // the page lays itself out for what was opened
            page = look.Find(page->title);
            ASSERT_TRUE(page) << Shown(x);
        }
        EXPECT_EQ(page->cut, std::vector<std::string>{}) << SaveShot(x);
        x.Click(page->control("bttnNext").center());
    }
}

// Page 4's condition editor: a field and a verb picked from their lists by keys, then a click on the value
// box's text and "Dover" typed; Save stores it.
TEST(RoutewrightPagesOnScreen, TheValueBoxTakesDoverTypedAfterAClick) {
    XServer x;
    SCREEN_OR_SKIP(x);
    Look look;
    Seeded seeded;
    ASSERT_TRUE(seeded.Make(look));
    Program routewright(x, ROUTEWRIGHT_PATH, {}, seeded.home.path(), seeded.environment);
    std::optional<Inside> page;
    for (const PageCase& c : kPages) {
        page = PageInside(look, c.number);
        ASSERT_TRUE(page) << Shown(x) << routewright.output().toStdString();
        if (c.open)
            c.open(x, look, *page);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        if (c.number == 4)
            break;
        x.Click(page->control("bttnNext").center());
    }
    page = look.Find("PAGE 4");
    ASSERT_TRUE(page);
    const auto pick = [&](const QString& box, const QString& entry) {
        const std::vector<Window> before = x.Windows();
        x.Click(page->control(box).center());
        EXPECT_TRUE(WaitUntil([&] { return x.Windows().size() > before.size(); }, 5000))
            << box.toStdString() << " opened no list\n" << Shown(x);
        x.Type(entry);
        x.Key("Return");
        EXPECT_TRUE(WaitUntil([&] { return x.Windows().size() == before.size(); }, 5000)) << Shown(x);
    };
    pick("cboFieldName", "System_Date");
    pick("cboOperator", "equals");
    // On the value box's text, left of its arrow.
    const QRect value = page->control("cboValue");
    const std::size_t windows = x.Windows().size();
    x.Click(QPoint(value.left() + 20, value.center().y()));
    EXPECT_FALSE(WaitUntil([&] { return x.Windows().size() > windows; }, 1000)) << "a list opened on the click";
    x.Type("Dover");
    ClickOn(x, *page, "cmdIfUpdate");
    std::vector<std::string> stored;
    EXPECT_TRUE(WaitUntil([&] {
        return !(stored = Rows(seeded.database, "SELECT Subject, Verb, Object FROM Conditions")).empty();
    }, 10000)) << Shown(x);
    EXPECT_EQ(stored, std::vector<std::string>{"System_Date|equals|Dover"}) << Shown(x);
}
