// The desktop registration against a temporary XDG data folder: a form document's type is known by
// its extension and names Fillwright as its program, as the other programs' reader checks ask.
#include "tests/support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

struct Outcome {
    int code;
    QString out;
};

Outcome Start(const QString& program, const QStringList& arguments, const QProcessEnvironment& env) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, arguments);
    p.waitForFinished(60000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()).trimmed()};
}

// A user whose home, data and configuration folders are all inside the folder.
QProcessEnvironment UserIn(const testsupport::TempFolder& home) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home.path());
    env.insert("XDG_DATA_HOME", home.file("data"));
    env.insert("XDG_CONFIG_HOME", home.file("config"));
    env.remove("XDG_CURRENT_DESKTOP");
    return env;
}

TEST(InstallDesktop, AFormDocumentOpensInFillwright) {
    testsupport::TempFolder home;
    const QProcessEnvironment env = UserIn(home);
    const Outcome install = Start(SOURCE_DIR "/scripts/install-desktop", {FILLWRIGHT_DIR}, env);
    ASSERT_EQ(install.code, 0) << install.out.toStdString();

    QFile entry(home.file("data/applications/velmora-fillwright.desktop"));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(entry.readAll());
    EXPECT_TRUE(text.contains("Exec=\"" FILLWRIGHT_DIR "/fillwright\" %f")) << text.toStdString();
    EXPECT_TRUE(text.contains("MimeType=application/x-velmora-form;"));

    QFile probe(home.file("Intake.KWF"));
    ASSERT_TRUE(probe.open(QIODevice::WriteOnly));
    probe.write("XXXXXXXXXXXXXXXXXX\r\n");
    probe.close();
    const Outcome type = Start("xdg-mime", {"query", "filetype", probe.fileName()}, env);
    EXPECT_EQ(type.out, "application/x-velmora-form");
    const Outcome handler = Start("xdg-mime", {"query", "default", "application/x-velmora-form"}, env);
    EXPECT_EQ(handler.out, "velmora-fillwright.desktop");

    // A second run replaces the entries, it does not add to them.
    ASSERT_EQ(Start(SOURCE_DIR "/scripts/install-desktop", {FILLWRIGHT_DIR}, env).code, 0);
    EXPECT_EQ(QDir(home.file("data/applications")).entryList({"velmora-fillwright*"}).size(), 1);
}

TEST(InstallDesktop, AFolderWithoutProgramsIsRefused) {
    testsupport::TempFolder home;
    const QProcessEnvironment env = UserIn(home);
    EXPECT_NE(Start(SOURCE_DIR "/scripts/install-desktop", {home.path()}, env).code, 0);
    EXPECT_FALSE(QFile::exists(home.file("data/applications/velmora-fillwright.desktop")));
}

} // namespace
