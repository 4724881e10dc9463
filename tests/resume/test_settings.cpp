// The settings window over a config.ini of the test's own: what it shows of the stored settings, what
// OK writes (passwords protected, addresses kept whole), the messages that keep it open, and what
// Cancel, Quit and the restart question leave the program to do.
#include "tests/processor/UserConfig.h"
#include "tests/support/WhenModal.h"

#include "resume/settings/Database.h"
#include "resume/settings/frmParameters.h"

#include "common/dialogs/AddressDialogs.h"
#include "common/dialogs/Dialogs.h"
#include "common/text/TagText.h"
#include "common/text/Ini.h"
#include "common/mail/StoredAddress.h"
#include "common/text/WorkingFolder.h"

#include <QDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace resume;
using testsupport::Child;
using testsupport::WhenModal;

namespace {

// Takes each string through the three forms it has in the program: clear for connecting, masked
// for the window and protected for config.ini. Going back from the masked or the stored form has
// to give the very same text, braces included.
TEST(ConnectStrings, PasswordsAreProtectedMaskedAndBracedValuesKept) {
    testconfig::UserConfig user;
    struct Case {
        std::string clear, masked, password;
    };
    const Case cases[] = {
        {"PROVIDER=MSDASQL;DSN=Resumes;UID=ann;PWD=s3cret;", "PROVIDER=MSDASQL;DSN=Resumes;UID=ann;PWD=******;",
         "s3cret"},
        // A braced password holds ";" and a doubled "}"; the key is matched without case.
        {"Driver=X;Server=h;UID=;pwd={a;b}}c};Database=d;", "Driver=X;Server=h;UID=;pwd=*****;Database=d;",
         "a;b}c"},
        {"Driver={SQLite3};Database=/x/ReturnedData.db;", "Driver={SQLite3};Database=/x/ReturnedData.db;", ""},
        {"Driver=X;PWD=;UID=u", "Driver=X;PWD=;UID=u", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clear);
        // The value comes back without its braces and with "}}" made single: "{a;b}}c}" gives
        // "a;b}c". Its five characters are also why the mask has five stars and not eight.
        EXPECT_EQ(ConnectValue(c.clear, "PWD"), c.password);
        EXPECT_EQ(MaskedConnectString(c.clear), c.masked);
        // The mask holds no password, so the second argument supplies the one to put back in its
        // place.
        EXPECT_EQ(UnmaskedConnectString(c.masked, c.clear), c.clear);
        const std::string stored = StoredConnectString(c.clear);
        // An empty password has to be skipped: searching for an empty text finds it at position 0,
        // so the check would fail for strings without one.
        if (!c.password.empty()) {
            EXPECT_EQ(stored.find(c.password), std::string::npos) << stored;
        }
        EXPECT_EQ(ConnectStringFromStored(stored), c.clear);
        // A settings file of an earlier version keeps the password in clear: it is read as it stands.
        EXPECT_EQ(ConnectStringFromStored(c.clear), c.clear);
    }
    // A password typed over the mask is the new one.
    EXPECT_EQ(UnmaskedConnectString("DSN=R;PWD=new;", "DSN=R;PWD=old;"), "DSN=R;PWD=new;");
    // A space inside a value needs no braces, but one at the start does.
    EXPECT_EQ(BracedValue("a b"), "a b");
    EXPECT_EQ(BracedValue(" lead"), "{ lead}");
}

// Gives each test a config.ini of its own, a script for the message boxes and a record of the
// connections tried. A test stores settings, builds the window with Dialog and either clicks OK
// directly or goes through Run.
struct Settings : ::testing::Test {
    testconfig::UserConfig user;
    testsupport::TempFolder home;
    // Built from home, as ini is from data, so the three have to stay declared in this order.
    std::string data = home.str() + "/Tallywright/";
    std::string ini = data + "config.ini";
    // One script serves the whole test, so asked() grows from row to row; this is why the loops
    // look at back() and not at a fixed position.
    common::DialogScript dialogs;
    // The type and the connection string of each attempt to connect, in the order made. Tests with
    // several rows that expect attempts clear it at the start of a row.
    std::vector<std::pair<std::string, std::string>> reconnects;
    bool reconnectWorks = true;

    void SetUp() override {
        QDir().mkpath(QString::fromStdString(data));
        common::SetWorkingFolder(data);
    }
    // Writes the settings in the form the program keeps them, with the connection string and the
    // address protected. It has to run before Dialog, because the window reads them when it is
    // built.
    void Store(const std::string& type, const std::string& connect, const std::string& server,
               const std::string& path) {
        common::WriteProfileString(ini, "Database", "Type", type);
        common::WriteProfileString(ini, "Database", "ConnectString", StoredConnectString(connect));
        common::WriteProfileString(ini, "Database", "DataReportString", "Provider=SQLite;Data Source=r.db;");
        common::WriteProfileString(ini, "Sortwright", "Server", server);
        common::WriteProfileString(ini, "Sortwright", "Path", common::StoredAddress(path));
    }
    std::string Read(const char* section, const char* key) {
        return common::ReadProfileString(ini, section, key);
    }
    std::unique_ptr<frmParameters> Dialog(bool atStartUp, const std::string& type = "ODBC") {
        auto d = std::make_unique<frmParameters>(data, type, atStartUp);
        d->reconnect = [this](const std::string& t, const std::string& c, std::string* error) {
            reconnects.emplace_back(t, c);
            if (!reconnectWorks)
                *error = "no such data source";
            return reconnectWorks;
        };
        return d;
    }
};

// OK without any change has to be harmless: the window shows masked and shortened values, yet what
// it writes back must be the full originals.
TEST_F(Settings, StoredSettingsShowWithoutPasswordsAndOKWritesThemBackWhole) {
    const std::string connect = "PROVIDER=MSDASQL;DSN=Resumes;UID=ann;PWD=db-pw;";
    struct Case {
        // What the address field shows: an FTP address up to the first "|", the others up to the
        // first comma. The row "/data/returns,2026" shows that the folder's name is cut in the
        // field but not in the file.
        std::string server, address, shown;
    };
    const Case cases[] = {
        {"An FTP Server", "AD=ftp.example.org|DR=/incoming|ID=ann|PW=ftp-pw|PN=2121|TM=30",
         "AD=ftp.example.org"},
        {"An Email Server", "pop.example.org,ann,mail-pw", "pop.example.org"},
        {"My PC or LAN", "/data/returns,2026", "/data/returns"},
        {"A Removable Drive", "[PROG-PATH]/LocalInbox", "[PROG-PATH]/LocalInbox"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.server);
        reconnects.clear();
        Store("ODBC", connect, c.server, c.address);
        auto d = Dialog(false);
        EXPECT_EQ(d->cboDatabaseType->currentText(), "ODBC");
        // Five stars for the five characters of the password "db-pw".
        EXPECT_EQ(d->txtDB->text(), "PROVIDER=MSDASQL;DSN=Resumes;UID=ann;PWD=*****;");
        EXPECT_EQ(d->cboFileDestination->currentText().toStdString(), c.server);
        EXPECT_EQ(d->txtDocument->text().toStdString(), c.shown);
        // The lists change only by a choice from them.
        QTest::keyClick(d->cboDatabaseType, Qt::Key_Down);
        EXPECT_EQ(d->cboDatabaseType->currentText(), "ODBC");
        // Arranged before Run, which blocks until the window closes; the click happens from inside
        // its event loop.
        WhenModal("frmParameters", [](QWidget* w) { Child<QPushButton>(w, "cmdOK")->click(); });
        EXPECT_EQ(d->Run(), frmParameters::Outcome::Saved);
        EXPECT_TRUE(dialogs.asked().empty()) << "nothing changed: no restart question";
        // Catches a window that writes back the shortened text of its address field and so loses
        // the account and the password.
        EXPECT_EQ(common::AddressFromStored(Read("Sortwright", "Path")), c.address);
        EXPECT_EQ(ConnectStringFromStored(Read("Database", "ConnectString")), connect);
        // Reads the file as raw text, so that a password in clear would be found under whatever
        // key it was written.
        const std::string file = common::GetFileData(ini);
        for (const char* secret : {"db-pw", "ftp-pw", "mail-pw"})
            EXPECT_EQ(file.find(secret), std::string::npos) << file;
        // Connecting needs the real password, so the string arrives unmasked. One attempt is made
        // even though nothing was changed.
        EXPECT_EQ(reconnects, (decltype(reconnects){{"ODBC", connect}}));
    }
}

// The rows leave out one field at a time, or give a string that doesn't suit the type. Each must
// end in a message, with the file untouched and no connection tried.
TEST_F(Settings, IncompleteOrWrongSettingsKeepTheWindowOpenAndWriteNothing) {
    struct Case {
        std::string type, connect, server, path, message;
    };
    const std::string incomplete = "The top three fields absolutely must be completed.";
    const Case cases[] = {
        {"", "", "", "", incomplete},
        {"ODBC", "DSN=Resumes;", "A Removable Drive", "", incomplete},
        {"ODBC", "DSN=Resumes;", "", "/data/in", incomplete},
        {"ODBC", "   ", "My PC or LAN", "/data/in", incomplete},
        {"SQLite", "DSN=Resumes;", "My PC or LAN", "/data/in",
         "The connection string syntax is incorrect for an SQLite database."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message + " " + c.connect);
        Store(c.type, c.connect, c.server, c.path);
        // The whole file is compared later, so a write to any key would show.
        const std::string before = common::GetFileData(ini);
        auto d = Dialog(false, c.type);
        dialogs.answer(common::MsgAnswer::OK);
        // The button is clicked without Run, so the window's modal loop isn't needed to check the
        // message.
        d->cmdOK->click();
        // The queued answer is used up only if a box appeared, and back() below would otherwise
        // refer to the box of an earlier row.
        ASSERT_EQ(dialogs.pending(), 0u) << "no message shown";
        EXPECT_EQ(dialogs.asked().back().text.toStdString(), c.message);
        EXPECT_EQ(common::GetFileData(ini), before);
        // The record isn't cleared between the rows, so this covers the rows before as well.
        EXPECT_TRUE(reconnects.empty());
    }
}

// Cancel while running just closes the window, but at start-up there is no program to return to,
// so it ends like Quit. After a change, the answer to the restart question decides between going
// on and ending.
TEST_F(Settings, CancelQuitAndTheRestartQuestionTellWhetherTheProgramGoesOn) {
    struct Case {
        const char* what;
        bool atStartUp;
        const char* button;
        bool typed;
        // The answer to the restart question; empty where the question must not come.
        std::optional<common::MsgAnswer> restart;
        frmParameters::Outcome outcome;
        // Saving and ending are separate matters: "typed, close now" has both of these true and
        // still ends the program.
        bool written, reconnected;
    };
    using O = frmParameters::Outcome;
    const Case cases[] = {
        {"cancel while running", false, "cmdCancel", false, {}, O::Closed, false, false},
        {"cancel at start-up", true, "cmdCancel", false, {}, O::EndProgram, false, false},
        {"quit", false, "cmdQuit", false, {}, O::EndProgram, false, false},
        {"typed, keep running", false, "cmdOK", true, common::MsgAnswer::No, O::Saved, true, true},
        {"typed, close now", false, "cmdOK", true, common::MsgAnswer::Yes, O::EndProgram, true, true},
        // At start-up the start connects with what was written, not the window.
        {"OK at start-up", true, "cmdOK", true, common::MsgAnswer::No, O::Saved, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reconnects.clear();
        // Writes the same settings again for each row, since the rows that press OK change them.
        Store("ODBC", "DSN=Resumes;", "My PC or LAN", "/data/in");
        const std::string before = common::GetFileData(ini);
        auto d = Dialog(c.atStartUp);
        if (c.restart)
            dialogs.answer(*c.restart);
        WhenModal("frmParameters", [&c](QWidget* w) {
            if (c.typed)
                QTest::keyClicks(Child<QLineEdit>(w, "txtDB"), "Timeout=5;");
            Child<QPushButton>(w, c.button)->click();
        });
        EXPECT_EQ(d->Run(), c.outcome);
        // Also shows that the restart question really came in the rows that queue an answer,
        // including the one at start-up.
        EXPECT_EQ(dialogs.pending(), 0u);
        if (c.restart) {
            EXPECT_EQ(dialogs.asked().back().title, "Parameter Change");
        }
        EXPECT_EQ(common::GetFileData(ini) != before, c.written);
        if (c.typed) {
            // The typed text goes to the end of the stored string. There is no password in it, so
            // it can be compared as read from the file.
            EXPECT_EQ(Read("Database", "ConnectString"), "DSN=Resumes;Timeout=5;");
        }
        EXPECT_EQ(!reconnects.empty(), c.reconnected);
    }
}

// The connection is tried while the window is still open, so a failure can be reported and the
// settings corrected.
TEST_F(Settings, ADatabaseThatDoesNotOpenIsToldAndTheWindowStaysOpen) {
    Store("ODBC", "DSN=Resumes;", "My PC or LAN", "/data/in");
    reconnectWorks = false;
    auto d = Dialog(false);
    dialogs.answer(common::MsgAnswer::OK);
    WhenModal("frmParameters", [](QWidget* w) {
        Child<QPushButton>(w, "cmdOK")->click();
        EXPECT_TRUE(w->isVisible());
        // The failed OK leaves the modal loop running, so the window has to be closed another way
        // for Run to return.
        Child<QPushButton>(w, "cmdCancel")->click();
    });
    EXPECT_EQ(d->Run(), frmParameters::Outcome::Closed);
    // The failure message is the only box: the restart question doesn't follow a connection that
    // failed.
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_TRUE(dialogs.asked()[0].text.contains("no such data source")) << dialogs.asked()[0].text.toStdString();
}

// Choosing a file fills in two strings, one for the program's own connection and one for the data
// reports, and both have to name that file.
TEST_F(Settings, TheSQLiteFileChosenBecomesBothConnectionStrings) {
    Store("SQLite", "", "My PC or LAN", "/data/in");
    const std::string file = data + "Other.db";
    auto d = Dialog(false, "SQLite");
    // The answers are used in the order the boxes come: first the file box opened by cmdGetDB,
    // then the restart question after OK.
    dialogs.answer(std::optional<QString>(QString::fromStdString(file))).answer(common::MsgAnswer::No);
    WhenModal("frmParameters", [](QWidget* w) {
        Child<QPushButton>(w, "cmdGetDB")->click();
        Child<QPushButton>(w, "cmdOK")->click();
    });
    EXPECT_EQ(d->Run(), frmParameters::Outcome::Saved);
    EXPECT_EQ(dialogs.asked()[0].title, "Please find ''ReturnedData.db''");
    EXPECT_EQ(d->txtDB->text().toStdString(), SQLiteConnectString(file));
    EXPECT_EQ(Read("Database", "ConnectString"), SQLiteConnectString(file));
    // Store had put another file, r.db, into this key, so a match means that it was replaced.
    EXPECT_EQ(Read("Database", "DataReportString"), SQLiteDataReportString(file));
    EXPECT_EQ(reconnects, (decltype(reconnects){{"SQLite", SQLiteConnectString(file)}}));
}

// The address is edited in a second window opened over the settings window. Each row says how to
// open it, what to do in it and which address the settings window must hold afterwards.
TEST_F(Settings, TheAddressDialogsEditTheKeptAddress) {
    // Holds an unknown key and two empty values. OK in the FTP window builds the address anew from
    // the keys it knows, so XX goes and the empty PN and TM stay; Cancel keeps the text exactly as
    // it was, XX included.
    const std::string ftp = "AD=ftp.example.org|DR=/incoming|ID=ann|PW=ftp-pw|XX=dropped|PN=|TM=";
    struct Case {
        const char* what;
        const char* server;
        std::string start;
        std::function<void(QWidget*)> onParameters;
        QString subDialog;
        std::function<void(QWidget*)> inSubDialog;
        std::string kept;
    };
    const auto pressPath = [](QWidget* w) { Child<QPushButton>(w, "cmdPath")->click(); };
    const Case cases[] = {
        {"FTP directory changed", "An FTP Server", ftp, pressPath, "frmSetFTP",
         [](QWidget* w) {
             Child<QLineEdit>(w, "txtDirectory")->setText("/other");
             Child<QPushButton>(w, "bttnOK")->click();
         },
         "AD=ftp.example.org|DR=/other|ID=ann|PW=ftp-pw|PN=|TM="},
        {"FTP cancelled", "An FTP Server", ftp, pressPath, "frmSetFTP",
         [](QWidget* w) { Child<QPushButton>(w, "bttnCancel")->click(); }, ftp},
        {"mailbox chosen from the list", "My PC or LAN", "/data/in",
         [](QWidget* w) {
             auto* list = Child<QComboBox>(w, "cboFileDestination");
             list->setCurrentIndex(1);
             // Setting the index in code doesn't emit activated, which Qt sends only for a choice
             // by the user, so it is sent by hand.
             emit list->activated(1);
         },
         "frmEmail",
         [](QWidget* w) {
             // The spaces around the name must be gone in the kept address.
             Child<QLineEdit>(w, "txtPOP_Server")->setText(" pop.example.org ");
             Child<QLineEdit>(w, "txtAccount")->setText("ann");
             Child<QLineEdit>(w, "txtPassword")->setText("mail-pw");
             Child<QPushButton>(w, "cmdOK")->click();
         },
         "pop.example.org,ann,mail-pw"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Store("ODBC", "DSN=Resumes;", c.server, c.start);
        auto d = Dialog(false);
        WhenModal("frmParameters", [&c](QWidget* w) {
            // Arranged before the sub-window is opened, because opening it blocks until it is
            // closed. Control then comes back here and OK is pressed in the settings window.
            WhenModal(c.subDialog, c.inSubDialog);
            c.onParameters(w);
            Child<QPushButton>(w, "cmdOK")->click();
        });
        EXPECT_EQ(d->Run(), frmParameters::Outcome::Saved);
        EXPECT_EQ(d->sourceAddress(), c.kept);
        EXPECT_EQ(common::AddressFromStored(Read("Sortwright", "Path")), c.kept);
        // The passwords of these rows all end in "-pw", so one search covers both the FTP and the
        // mail address.
        EXPECT_EQ(common::GetFileData(ini).find("-pw"), std::string::npos);
    }
}

} // namespace
