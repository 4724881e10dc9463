// Several designer windows: each caption tells windows of the same design apart, and the Window menu
// lists the others that show a page and brings the chosen one to the front, within one process and
// between the designer programs a user runs.
#include "tests/designer/shell/ShellFixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <QMenu>
#include <QProcess>
#include <QTest>
#include <cstring>
#include <filesystem>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using shelltest::Field;

class Instances : public shelltest::ShellTest {};

TEST_F(Instances, CaptionsCountTheOtherWindowsOfTheSameDesign) {
    window->show();
    OpenDesign({{Field("TextBox", "A", "T", 0)}});
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Order.dsgn -- Page 1"));
    // Each further window of the same design is asked about and opens it read only.
    designer::frmMain second;
    second.show();
    dialogs.answer(common::MsgAnswer::No);
    OpenDesign({{Field("TextBox", "A", "T", 0)}}, "Order", &second);
    EXPECT_EQ(second.windowTitle(), QStringLiteral("Order.dsgn (Read Only) -- Page 1"));
    designer::frmMain third;
    third.show();
    dialogs.answer(common::MsgAnswer::No);
    OpenDesign({{Field("TextBox", "A", "T", 0)}}, "Order", &third);
    EXPECT_EQ(third.windowTitle(), QStringLiteral("Order.dsgn (2) (Read Only) -- Page 1"));
}

TEST_F(Instances, TheWindowMenuListsTheOtherPagesShownAndRaisesTheChosenOne) {
    window->show();
    OpenDesign({{Field("TextBox", "A", "T", 0)}});
    designer::frmMain empty; // shows no page: not listed
    empty.show();
    designer::frmMain hidden; // not shown: not listed
    OpenDesign({{Field("TextBox", "B", "T", 0)}}, "Hidden", &hidden);
    hidden.hide();
    designer::frmMain other;
    other.show();
    OpenDesign({{Field("TextBox", "C", "T", 0)}}, "Other", &other);

    emit window->mnuWindow->aboutToShow();
    EXPECT_EQ(window->mnuActiveWindow[0]->text(), QStringLiteral("Order.dsgn -- Page 1"));
    EXPECT_TRUE(window->mnuActiveWindow[0]->isChecked());
    EXPECT_EQ(window->mnuActiveWindow[1]->text(), QStringLiteral("Other.dsgn -- Page 1"));
    EXPECT_TRUE(window->mnuActiveWindow[1]->isVisible());
    EXPECT_FALSE(window->mnuActiveWindow[2]->isVisible());

    other.showMinimized();
    window->mnuActiveWindow[1]->trigger();
    EXPECT_FALSE(other.isMinimized());
    EXPECT_FALSE(window->mnuActiveWindow[1]->isChecked());
}

TEST_F(Instances, ADesignerTooBusyToAnswerKeepsItsSocketAndOneLeftBehindIsCleared) {
    const QString folder = designer::InstanceRegistry::Folder();
    // A designer still starting up: its socket takes the connection but no answer comes in time.
    const QString busy = folder + QStringLiteral("/designer-999999-1");
    QLocalServer starting;
    starting.setSocketOptions(QLocalServer::UserAccessOption);
    ASSERT_TRUE(starting.listen(busy));
    // A designer that ended without closing its socket: the file is there, nobody listens on it.
    const QString stale = folder + QStringLiteral("/designer-999998-1");
    const QByteArray name = stale.toLocal8Bit();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(static_cast<std::size_t>(name.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, name.constData(), static_cast<std::size_t>(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
    ASSERT_TRUE(QFileInfo::exists(stale));

    for (const designer::InstanceRegistry::Peer& p : window->Instances().Peers()) {
        EXPECT_NE(p.id, QStringLiteral("designer-999999-1"));
        EXPECT_NE(p.id, QStringLiteral("designer-999998-1"));
    }
    EXPECT_TRUE(QFileInfo::exists(busy));
    EXPECT_FALSE(QFileInfo::exists(stale));
    EXPECT_FALSE(window->Instances().Raise(QStringLiteral("designer-999999-1")));
    EXPECT_TRUE(QFileInfo::exists(busy));
}

// The designer program as installed: plotwright with its data folder, and a reader beside it, so that
// the start-up finds the reader and asks nothing.
class TwoProcesses : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        const std::string suite = root.str() + "/suite/";
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(suite + "designer")));
        std::error_code linked;
        std::filesystem::create_hard_link(VELMORA_PLOTWRIGHT, suite + "designer/plotwright", linked);
        if (linked)
            ASSERT_TRUE(QFile::copy(VELMORA_PLOTWRIGHT, QString::fromStdString(suite + "designer/plotwright")));
        ASSERT_TRUE(designer::CopyFolderTree(std::filesystem::path(VELMORA_PLOTWRIGHT).parent_path().string() + "/data",
                                             suite + "designer/data/"));
        shelltest::WriteAll(suite + "reader/fillwright", "#!/bin/sh\n");
        QFile::setPermissions(QString::fromStdString(suite + "reader/fillwright"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        program_ = QString::fromStdString(suite + "designer/plotwright");
        // Both processes publish in the folder the other designer's runtime folder names.
        run_ = root.path() + QStringLiteral("/run");
        ASSERT_TRUE(QDir().mkpath(run_));
        QFile::setPermissions(run_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        designer::InstanceRegistry::SetFolder(run_ + QStringLiteral("/velmora-plotwright"));
        window = std::make_unique<designer::frmMain>();
    }
    void TearDown() override {
        if (other_.state() != QProcess::NotRunning) {
            other_.kill();
            other_.waitForFinished(10000);
        }
        ShellTest::TearDown();
    }
    void StartOther(const QStringList& arguments) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), root.path() + QStringLiteral("/home"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), run_);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        other_.setProcessEnvironment(env);
        other_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        other_.start(program_, arguments);
        ASSERT_TRUE(other_.waitForStarted(10000)) << other_.errorString().toStdString();
    }
    // The other process's window once it shows `caption`; empty when it does not within a minute.
    QString WaitForPeer(const QString& caption) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 60000 && other_.state() == QProcess::Running) {
            for (const designer::InstanceRegistry::Peer& p : window->Instances().Peers())
                if (p.caption == caption && p.id.startsWith(QStringLiteral("designer-%1-").arg(other_.processId())))
                    return p.id;
            QTest::qWait(200);
        }
        return {};
    }
    QString program_, run_;
    QProcess other_;
};

TEST_F(TwoProcesses, DesignersOfTwoProcessesCountEachOtherAndComeToTheFrontFromTheWindowMenu) {
    window->show();
    const std::string path = OpenDesign({{Field("TextBox", "A", "T", 0)}});
    // Started by a designer that found the design open here: read only.
    StartOther({QString::fromStdString(path), QStringLiteral("-r")});
    const QString other = WaitForPeer(QStringLiteral("Order.dsgn (Read Only) -- Page 1"));
    ASSERT_FALSE(other.isEmpty()) << "the second designer did not publish its window";

    // A third window of the same design counts this window and the other process's.
    designer::frmMain third;
    third.show();
    dialogs.answer(common::MsgAnswer::No);
    OpenDesign({{Field("TextBox", "A", "T", 0)}}, "Order", &third);
    EXPECT_EQ(third.windowTitle(), QStringLiteral("Order.dsgn (2) (Read Only) -- Page 1"));

    emit window->mnuWindow->aboutToShow();
    QStringList shown;
    for (QAction* item : window->mnuActiveWindow)
        if (item->isVisible())
            shown << item->text();
    shown.sort();
    // This window, the other process's and the third.
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Order.dsgn (2) (Read Only) -- Page 1"),
                                  QStringLiteral("Order.dsgn (Read Only) -- Page 1"), QStringLiteral("Order.dsgn -- Page 1")}));
    EXPECT_TRUE(window->Instances().Raise(other));

    // A designer that has ended is no longer listed and cannot be raised.
    other_.kill();
    ASSERT_TRUE(other_.waitForFinished(10000));
    EXPECT_FALSE(window->Instances().Raise(other));
    for (const designer::InstanceRegistry::Peer& p : window->Instances().Peers())
        EXPECT_NE(p.id, other);
}

} // namespace
