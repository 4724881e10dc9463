// The check that the reader is installed, against XDG folders of the test's own: the type of a form
// document from the MIME globs, its program from the mimeapps lists and the desktop entries, and what
// the start does with the answer.
#include "tests/support/TempFolder.h"

#include "resume/DesktopAssociation.h"
#include "resume/StartUp.h"

#include "common/dialogs/Dialogs.h"
#include "common/text/Ini.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Every XDG folder of the desktop inside one temporary folder, the process's own put back after.
struct ReaderCheck : ::testing::Test {
    // Declared first because data is built from its path; members are initialised in the order of
    // their declaration.
    testsupport::TempFolder root;
    std::string data = root.str() + "/data/";
    // SetUp and TearDown both walk this list, so a variable that a test changes has to be named
    // here to be put back.
    const std::vector<QByteArray> variables{"XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_HOME",
                                            "XDG_CONFIG_DIRS", "XDG_CURRENT_DESKTOP"};
    // Runs parallel to variables, with one entry for each. An empty optional means that the
    // variable was not set, which differs from being set to an empty text.
    std::vector<std::optional<QByteArray>> saved;

    void SetUp() override {
        // Saves the old values before the first qputenv below; afterwards they would be lost to
        // the process.
        for (const QByteArray& v : variables)
            saved.push_back(qEnvironmentVariableIsSet(v) ? std::optional(qgetenv(v)) : std::nullopt);
        // The four folders under root take the places of the user's and the system's data and
        // configuration. The tests write to them by the same short names: home, system, config and
        // etc.
        qputenv("XDG_DATA_HOME", root.file("home").toUtf8());
        qputenv("XDG_DATA_DIRS", root.file("system").toUtf8());
        qputenv("XDG_CONFIG_HOME", root.file("config").toUtf8());
        qputenv("XDG_CONFIG_DIRS", root.file("etc").toUtf8());
        // A desktop name would let lists meant for that desktop, such as gnome-mimeapps.list, take
        // part in the choice of program.
        qunsetenv("XDG_CURRENT_DESKTOP");
        QDir().mkpath(QString::fromStdString(data));
    }
    void TearDown() override {
        for (std::size_t i = 0; i < variables.size(); ++i) {
            // A variable that was not set before is removed again and not left behind as an empty
            // text.
            if (saved[i])
                qputenv(variables[i], *saved[i]);
            else
                qunsetenv(variables[i]);
        }
    }
    // Writes a file below root and creates its folders as needed. The path is relative, as in
    // "home/mime/globs2".
    void Write(const QString& relative, const QByteArray& text) {
        const QString path = root.file(relative);
        // Cuts off the file name: section 0 to -2 of "/tmp/x/home/mime/globs2" is
        // "/tmp/x/home/mime".
        QDir().mkpath(path.section('/', 0, -2));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    // A desktop entry that starts `exec` and, when given, says which types it opens.
    void Entry(const QString& folder, const QString& exec, const QByteArray& types = {}) {
        // The program is quoted so that a path with spaces stays one argument; %f is where the
        // desktop puts the file to open.
        QByteArray text = "[Desktop Entry]\nType=Application\nName=Fillwright\nExec=\"" + exec.toUtf8() + "\" %f\n";
        // Without types the entry says nothing about what it opens, so it can be found only
        // through a list that names it.
        if (!types.isEmpty())
            text += "MimeType=" + types + "\n";
        // The file name has to match the one in kDefault, because a mimeapps list refers to a
        // program by the name of its desktop entry.
        Write(folder + "/applications/velmora-fillwright.desktop", text);
    }
};

const QString kFormGlob = "home/mime/globs2";
// A line of globs2 holds the weight, the type and the pattern, separated by colons.
const QByteArray kFormType = "50:application/x-velmora-form:*.kwf\n";
// The entry for another type in the section before it checks that the right section and key are
// read, not simply the first line that names a desktop file.
const QByteArray kDefault = "[Added Associations]\ntext/plain=other.desktop;\n"
                            "[Default Applications]\napplication/x-velmora-form=velmora-fillwright.desktop;\n";

TEST_F(ReaderCheck, TheStartGoesOnOnlyWhenAProgramOpensFormDocuments) {
    // The running test program serves as the installed reader, since it is an executable that is
    // sure to exist.
    const QString here = QCoreApplication::applicationFilePath();
    struct Case {
        const char* what;
        std::function<void()> install;
        bool installed;
    };
    const Case cases[] = {
        {"nothing registered", [] {}, false},
        {"the type with its default program",
         [&] {
             Write(kFormGlob, kFormType);
             Write("config/mimeapps.list", kDefault);
             Entry("home", here);
         },
         true},
        {"the default named, its desktop entry missing",
         [&] {
             Write(kFormGlob, kFormType);
             Write("config/mimeapps.list", kDefault);
         },
         false},
        {"the desktop entry's program gone",
         [&] {
             Write(kFormGlob, kFormType);
             Write("config/mimeapps.list", kDefault);
             Entry("home", root.file("gone/fillwright"));
         },
         false},
        {"no default set, a system entry that opens the type",
         [&] {
             // Here the type and the program come from the system folder alone. With no mimeapps
             // list, the MimeType line of the entry is the only link between them.
             Write("system/mime/globs2", kFormType);
             Entry("system", here, "application/x-velmora-form;");
         },
         true},
        {"an entry for another type only",
         [&] {
             Write(kFormGlob, kFormType);
             Entry("home", here, "application/x-velmora-design;");
         },
         false},
        {"form documents unknown, text opened by a program",
         [&] {
             // With no glob for the form's extension, the form document is typed by its content as
             // text. The cache then leads from text/plain to the program, which counts as
             // installed.
             Write("system/applications/mimeinfo.cache", "[MIME Cache]\ntext/plain=velmora-fillwright.desktop;\n");
             Entry("system", here);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row builds its own installation, so what the row before wrote must go first.
        for (const char* folder : {"home", "system", "config", "etc"})
            QDir(root.file(folder)).removeRecursively();
        // A status of "Loaded" left by an earlier row would be taken as it stands, and the check
        // would not look at the folders at all.
        QFile::remove(QString::fromStdString(data + "config.ini"));
        c.install();
        common::DialogScript script;
        // An answer is queued only where the question is expected, and the count of boxes below
        // confirms both cases.
        if (!c.installed)
            script.answer(common::MsgAnswer::No);
        EXPECT_EQ(resume::CheckReaderInstalled(data), c.installed);
        EXPECT_EQ(common::ReadProfileString(data + "config.ini", "Fillwright", "Status"),
                  c.installed ? "Loaded" : "");
        // Has to stop the test on a mismatch, since asked()[0] is read next.
        ASSERT_EQ(script.asked().size(), c.installed ? 0u : 1u);
        if (!c.installed) {
            EXPECT_EQ(script.asked()[0].title, "Not so fast . . .");
            EXPECT_TRUE(script.asked()[0].text.startsWith("You need the Fillwright installed"));
        }
        // The check needs a real form document to ask about; it has to be removed again whether or
        // not a program was found.
        EXPECT_FALSE(QFile::exists(QString::fromStdString(data + "test.kwf"))) << "the probe is left behind";
    }
}

// The XDG folders are empty here, so looking for a program would fail and ask. The result can be
// true only because of the stored status.
TEST_F(ReaderCheck, AStatusAlreadySetIsTakenAsItIs) {
    common::WriteProfileString(data + "config.ini", "Fillwright", "Status", "Loaded");
    common::DialogScript script;
    EXPECT_TRUE(resume::CheckReaderInstalled(data));
    EXPECT_TRUE(script.asked().empty());
}

TEST_F(ReaderCheck, TheTypeOfAFileByItsName) {
    // Both globs2 files take part together. "Intake.KWF" matches *.kwf with weight 50 here and 40
    // in the system file, so this one wins; "a.long.kwf" also matches the pattern of weight 60,
    // which beats both.
    Write("home/mime/globs2", "# comment\n50:application/x-velmora-form:*.kwf\n"
                              "50:text/x-upper:*.UP:cs\n");
    Write("system/mime/globs2", "40:application/x-weak:*.kwf\n60:application/x-long-strong:*.long.kwf\n");
    Write("f/plain.txt", "just words\r\n");
    // The length is given because the bytes include a zero, at which a plain C string would end.
    Write("f/binary.bin", QByteArray("\x01\x02\x00\x03", 4));
    const struct {
        const char* name;
        const char* type;
    } cases[] = {
        {"Intake.KWF", "application/x-velmora-form"},    // the extension in any case
        {"a.long.kwf", "application/x-long-strong"},     // the greater weight wins
        {"x.UP", "text/x-upper"},                        // a case-sensitive glob in its case
        {"x.up", "text/plain"},                          // and not in another
        {"plain.txt", "text/plain"},                     // no glob: text by its bytes
        {"binary.bin", "application/octet-stream"},      // or not text
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = root.file("f/") + c.name;
        // Creates the files whose name decides the type, with plain text inside. plain.txt and
        // binary.bin exist already and must keep their own bytes, since those decide their type.
        if (!QFile::exists(path))
            Write("f/" + QString(c.name), "text\n");
        EXPECT_EQ(resume::MimeTypeOfFile(path.toStdString()), c.type);
    }
}

} // namespace
