#pragma once
// A console on fresh folders: a copy of the program folder (its config.ini naming a working folder in the
// test's temporary folder) and a copy of the seed server folder, with the workflow database in it.
#include "console/core/FormReader.h"
#include "console/core/ModMain.h"
#include "console/core/PageFrame.h"
#include "console/core/Pickers.h"
#include "console/core/StartUp.h"
#include "console/core/State.h"
#include "console/core/TargetDatabase.h"
#include "console/core/Workflow.h"
#include "console/core/frmSplash.h"

#include "common/dialogs/Dialogs.h"
#include "common/text/Ini.h"
#include "common/text/TagText.h"
#include "common/text/WorkingFolder.h"
#include "tests/support/TempFolder.h"

#include <QApplication>
#include <QSqlQuery>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace consoletest {

// Timers of WhenModal that have not acted yet; a test's end stops them.
inline std::vector<QTimer*>& PendingModal() {
    static std::vector<QTimer*> pending;
    return pending;
}

// Acts on the next modal dialog of that name as soon as it is shown (exec() blocks the test until it
// closes).
inline void WhenModal(const QString& name, std::function<void(QWidget*)> act) {
    auto* t = new QTimer;
    t->setInterval(5);
    PendingModal().push_back(t);
    QObject::connect(t, &QTimer::timeout, [t, act, name] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || w->objectName() != name)
            return;
        t->stop();
        std::erase(PendingModal(), t);
        t->deleteLater();
        act(w);
    });
    t->start();
}

inline void StopPendingModal() {
    for (QTimer* t : PendingModal()) {
        ADD_FAILURE() << "a dialog the test waited for never came";
        t->stop();
        t->deleteLater();
    }
    PendingModal().clear();
}

inline void Flush() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

inline std::string FileText(const std::string& path) {
    return common::GetFileData(path);
}

class ConsoleTest : public ::testing::Test {
protected:
    testsupport::TempFolder tmp;
    std::string program, base, server;
    std::vector<QString> helpOpened;

    void SetUp() override {
        namespace fs = std::filesystem;
        program = tmp.str() + "/program/";
        base = tmp.str() + "/base";
        server = tmp.str() + "/srv/ServerData";
        fs::copy(CONSOLE_DATA_DIR, program, fs::copy_options::recursive);
        fs::create_directories(tmp.str() + "/srv");
        fs::copy(CONSOLE_SERVER_DATA, server, fs::copy_options::recursive);
        common::WriteProfileString(program + "config.ini", "GENERAL", "WorkingDirectory", base);
        common::SetProgramFolder(program);
        console::SetSplashInterval(0);
        console::SetHelpOpener([this](const QString& path) { helpOpened.push_back(path); });
        console::SetLocalFileSystemTest([](const std::string&) { return true; });
    }
    void TearDown() override {
        StopPendingModal();
        console::EndProgram();
        Flush();
        console::ReleaseTarget();
        console::CloseWorkflowConnection();
        console::ClearFieldLists();
        console::modContainer::PageLeft = console::modContainer::PageTop = 0;
        console::ResetProgramEnded();
        console::ResetState();
    }
    std::string working() const { return base + "/VelmoraVeruz/Routewright/"; }
    std::string db() const { return server + "/Database/workflow.db"; }
    // Starts the console; the first start asks for the database, which is answered with db().
    int StartWithDatabase() {
        common::DialogScript script;
        script.answer(common::MsgAnswer::OK).answer(std::optional<QString>(QString::fromStdString(db())));
        const int code = console::Main({false});
        EXPECT_EQ(script.pending(), 0u);
        return code;
    }
    template <typename Page>
    Page* PageShown(int n) {
        return static_cast<Page*>(console::modContainer::FindPage(n));
    }
};

} // namespace consoletest
