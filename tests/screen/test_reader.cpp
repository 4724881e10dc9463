// Fillwright on the screen with a form that names a LAN folder and an FTP server: the first-start
// questions have the focus, the form opens; a letter in its number field is refused with a tip at the
// field while the caption keeps the document's name; the form is saved over its own file without a
// question, and Save As onto another file asks once; the return dialog opens above the reader, asks for
// a way when none is chosen, its close button takes it away and the reader's File menu answers at once;
// a return by LAN folder closes the dialog by itself and the status line says where it went; closing the
// reader ends it. A form of three pages, shown at its last, prints all three, the lists of Print Options
// open at one click, and a mail sent through the test's server is told in the status line. A start loads
// neither the sound libraries nor the OpenGL driver nor the web engine; the home page shown after the
// splash loads the driver and the engine and is drawn. A return by mail that is not sent keeps the steps
// to send it by hand on the screen, and the document it locked says so at a key typed into it. A click on
// Next turns a page of 500 fields with no frame between the two pages in which the page area is empty.
#include "tests/screen/Screen.h"

#include "tests/reader/document/FormFixture.h"
#include "tests/reader/shell/WebServer.h"
#include "tests/support/EmfSample.h"
#include "tests/support/Servers.h"

#include "reader/document/ActiveDocument.h"
#include "reader/elements/AXCombo.h"

#include "common/text/Ini.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QRegularExpression>
#include <QThread>
#include <gtest/gtest.h>
#include <cstdlib>
#include <tuple>

using namespace screentest;

namespace {

constexpr const char* kReturn = "Please select a return method";

QByteArray Contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool Dark(QRgb c) {
    return qRed(c) < 110 && qGreen(c) < 110 && qBlue(c) < 110;
}

// The dark pixels within `area`: how wide the text there runs, 0 when there is none.
int InkWidth(const QImage& shot, const QRect& area) {
    int first = -1, last = -1;
    const QRect r = area.intersected(shot.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (Dark(shot.pixel(x, y))) {
                first = first < 0 ? x : std::min(first, x);
                last = std::max(last, x);
            }
    return first < 0 ? 0 : last - first + 1;
}

// The status line, the strip along the foot of the reader's window.
QRect StatusLine(const Window& main) {
    return QRect(main.rect.left() + 1, main.rect.bottom() - 16, main.rect.width() - 2, 14);
}

// How wide `text` runs in the toolkit's own font, as the reader shows it.
int TextWidth(const QString& text) {
    return QFontMetrics(QApplication::font()).horizontalAdvance(text);
}

// Waits until the text in `area` runs as wide as `text` (within 6 pixels): the window paints a new text a
// moment after the program set it. Says how wide it ran last when it never does.
::testing::AssertionResult ShowsTextAsWide(XServer& x, const QRect& area, const QString& text) {
    int ink = 0;
    if (WaitUntil([&] { return std::abs((ink = InkWidth(x.Shot(), area)) - TextWidth(text)) <= 6; }, 10000))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the text there runs " << ink << " pixels, \"" << text.toStdString()
                                         << "\" " << TextWidth(text);
}

// A window that came up just below the field clicked at `at` (a tip at it): none when there is none.
std::optional<Window> WindowBelow(const XServer& x, QPoint at, std::uint32_t besides) {
    for (const Window& w : x.Windows())
        if (w.id != besides && w.rect.left() >= at.x() - 140 && w.rect.left() <= at.x() + 20 &&
            w.rect.top() > at.y() && w.rect.top() - at.y() < 70)
            return w;
    return std::nullopt;
}

// True when the running program `pid` has loaded a library whose file name begins with `name`.
bool Loaded(qint64 pid, const QString& name) {
    QFile maps(QString("/proc/%1/maps").arg(pid));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(("/" + name).toUtf8());
}

// The reader's settings file in `home`, seeded from the program's own; empty when it could not be made.
std::string SeededConfig(const QString& home) {
    const QString data = home + "/Documents/VelmoraVeruz/Fillwright/";
    QDir().mkpath(data);
    if (!QFile::copy(QFileInfo(FILLWRIGHT_PATH).absolutePath() + "/data/config.ini", data + "config.ini"))
        return {};
    return (data + "config.ini").toStdString();
}

// Mail sent as ann through the SMTP server on this machine at `port`, without encryption.
bool SendsMailThrough(const std::string& config, int port) {
    for (const auto& [section, key, value] :
         {std::tuple<const char*, const char*, std::string>{"GENERAL", "EmailClient", "MAPI"},
          {"SMTP", "Server", "127.0.0.1"},
          {"SMTP", "Port", std::to_string(port)},
          {"SMTP", "Security", "none"},
          {"SMTP", "User", "ann"},
          {"SMTP", "Password", "secret"},
          {"SMTP", "From", "ann@example.org"}})
        if (!common::WriteProfileString(config, section, key, value))
            return false;
    return true;
}

// The compiled form in the Forms folder of `home` under `name`; empty when it could not be put there.
QString PlaceForm(const QString& home, const std::string& compiled, const QString& name) {
    QDir().mkpath(home + "/Forms");
    const QString form = home + "/Forms/" + name;
    return QFile::copy(QString::fromStdString(compiled), form) ? form : QString();
}

// The reader's window, started on a form, once the first-start questions are answered: none when it
// did not come.
std::optional<Window> OpenedOn(const XServer& x, Program& fillwright, const QString& caption) {
    Answer(x, "Adjustment for the vision-impaired.", "alt+n");
    Answer(x, "Option Declined.", "Return");
    const auto main = WaitForWindow(x, caption);
    EXPECT_TRUE(main) << SaveShot(x) << "\n" << x.Tree().toStdString() << fillwright.output().toStdString();
    return main;
}

// The pixels of `colour` in `rect` of the shot, at every `step`-th pixel across and down.
int Sampled(const QImage& shot, const QRect& rect, QRgb colour, int step) {
    int count = 0;
    for (int y = rect.top(); y <= rect.bottom(); y += step)
        for (int x = rect.left(); x <= rect.right(); x += step)
            if (shot.rect().contains(x, y) && shot.pixel(x, y) == colour)
                ++count;
    return count;
}

// The middle of the pager's Next button in the reader's window `main`, found on the strip below the page
// area by the buttons' outlines, the only marks there that run down most of its height: First, Prior,
// then Next; none when the strip does not show them.
std::optional<QPoint> NextButton(const QImage& shot, const Window& main) {
    const auto blue = [](QRgb c) { return qBlue(c) > 150 && qRed(c) < 60 && qGreen(c) < 60; };
    const int left = main.rect.left() + 3;
    int strip = -1; // the first row below the page area
    for (int y = main.rect.bottom(); y > main.rect.top() && strip < 0; --y)
        if (blue(shot.pixel(left, y)))
            strip = y + 1;
    if (strip < 0)
        return std::nullopt;
    constexpr int kHeight = 25;
    std::vector<int> edges; // the first column of each run of outline columns
    bool inEdge = false;
    for (int x = main.rect.left() + 2; x < main.rect.right() - 2; ++x) {
        int dark = 0;
        for (int y = strip; y < strip + kHeight; ++y)
            dark += QColor(shot.pixel(x, y)).lightness() < 190 ? 1 : 0;
        const bool edge = dark >= 17;
        if (edge && !inEdge)
            edges.push_back(x);
        inEdge = edge;
    }
    if (edges.size() < 6)
        return std::nullopt;
    return QPoint((edges[4] + edges[5]) / 2, strip + kHeight / 2);
}

} // namespace

TEST(FillwrightOnScreen, AFormIsFilledSavedReturnedByLanAndTheReaderEnds) {
    XServer x;
    SCREEN_OR_SKIP(x);
    testsupport::TempFolder compileFolder, home, lan;
    fixture::UseSuiteKeys();
    common::SetWorkingFolder(compileFolder.str() + "/");
    const std::string compiled = fixture::CompileForm(
        {fixture::PageText(fixture::TextBox(1, "City", "L", 30, 40, 40, 1) +
                           fixture::TextBox(2, "Age", "I", 3, 40, 120, 2))},
        "Intake", 1, {}, {},
        [&](designer::ActiveDocument& d) {
            d.SetReturnLANAddress(lan.str());
            d.SetReturnFTPAddress("127.0.0.1:1");
        });
    const QString form = PlaceForm(home.path(), compiled, "Survey.kwf");
    ASSERT_FALSE(form.isEmpty());
    const QByteArray before = Contents(form);

    Program fillwright(x, FILLWRIGHT_PATH, {form}, home.path());
    const auto main = OpenedOn(x, fillwright, "Survey.kwf");
    ASSERT_TRUE(main);
    EXPECT_EQ(OffScreen(x), std::vector<std::string>{}) << SaveShot(x);
    EXPECT_TRUE(WaitUntil([&] { return x.Focused() == main->id; }, 10000)) << "not in front\n" << SaveShot(x);

    // A letter in the number field is refused with the field's type under it, in a tip at the field and
    // in the status line; the caption keeps the document's name. A digit is taken, and the tip goes.
    const QPoint age = main->rect.topLeft() + QPoint(287, 175);
    x.Click(age);
    x.Type("a");
    const QString refusal = "This is a Integer type field. Please make sure that your answer is in this format.";
    std::optional<Window> tip;
    EXPECT_TRUE(WaitUntil([&] { return (tip = WindowBelow(x, age, main->id)).has_value(); }, 10000))
        << "no tip at the field\n" << SaveShot(x) << "\n" << x.Tree().toStdString() << fillwright.output().toStdString();
    if (tip)
        EXPECT_NEAR(tip->rect.width(), TextWidth(refusal) + 10, 12) << SaveShot(x);
    EXPECT_TRUE(ShowsTextAsWide(x, StatusLine(*main), refusal)) << SaveShot(x);
    EXPECT_TRUE(x.Find("Survey.kwf")) << x.Tree().toStdString();
    // A second refusal keeps the tip; the toolkit would hide it a moment after the first one's end.
    x.Type("b");
    QThread::msleep(600);
    EXPECT_TRUE(WindowBelow(x, age, main->id)) << "the tip went at a second refusal\n" << SaveShot(x);
    x.Type("7");
    EXPECT_TRUE(WaitUntil([&] { return !WindowBelow(x, age, main->id); }, 10000)) << SaveShot(x);
    EXPECT_TRUE(WaitUntil([&] { return InkWidth(x.Shot(), StatusLine(*main)) == 0; }, 10000)) << SaveShot(x);
    EXPECT_TRUE(x.Find("Survey.kwf")) << x.Tree().toStdString();

    // Into the form's first text box, near the top left of the page, and saved over the opened file
    // with no question about overwriting it.
    x.Click(main->rect.topLeft() + QPoint(287, 95));
    x.Type("Paris");
    x.Key("ctrl+s");
    EXPECT_TRUE(WaitUntil([&] { return Contents(form) != before; }, 10000)) << "not saved\n" << SaveShot(x);
    if (x.Find("Potential Conflict")) {
        ADD_FAILURE() << "the save asks before it writes over the document's own file\n" << SaveShot(x);
        Answer(x, "Potential Conflict", "Return"); // so that the walk goes on
    }
    EXPECT_TRUE(WaitUntil([&] { return x.Focused() == main->id; }, 10000)) << SaveShot(x);

    // Save As onto another file that is there asks once whether to write over it; No keeps that file.
    const QString other = home.path() + "/Forms/Other.kwf";
    ASSERT_TRUE(QFile::copy(form, other));
    const QByteArray untouched = Contents(other);
    x.Key("alt+f");
    x.Key("a");
    const auto saveAs = WaitForWindow(x, "Save As");
    ASSERT_TRUE(saveAs) << SaveShot(x) << "\n" << x.Tree().toStdString();
    ASSERT_TRUE(WaitUntil([&] { return x.Focused() == saveAs->id; }, 10000)) << SaveShot(x);
    x.Key("ctrl+a");
    x.Type(other);
    x.Key("Return");
    const auto overwrite = WaitForNextBoxOver(x, *main, *saveAs, 10000);
    ASSERT_TRUE(overwrite) << SaveShot(x) << "\n" << x.Tree().toStdString();
    EXPECT_EQ(overwrite->title.toStdString(), "Potential Conflict") << SaveShot(x) << "\n" << x.Tree().toStdString();
    Answer(x, overwrite->title, "alt+n");
    EXPECT_FALSE(x.Find("Save As")) << "asked again\n" << SaveShot(x) << "\n" << x.Tree().toStdString();
    EXPECT_EQ(Contents(other), untouched);
    EXPECT_TRUE(WaitUntil([&] { return x.Focused() == main->id; }, 10000)) << SaveShot(x);

    // Two channels: the dialog waits for a choice, above the reader and with the focus.
    x.Key("ctrl+r");
    auto dialog = WaitForWindow(x, kReturn);
    ASSERT_TRUE(dialog) << SaveShot(x) << "\n" << x.Tree().toStdString();
    EXPECT_TRUE(WaitUntil([&] { return InFrontOf(x, *dialog, *main).empty(); }, 10000))
        << ::testing::PrintToString(InFrontOf(x, *dialog, *main)) << "\n" << SaveShot(x);
    EXPECT_EQ(OffScreen(x), std::vector<std::string>{}) << SaveShot(x);
    // "Return to Sender" with no way chosen keeps the dialog, which asks for one in its feedback box.
    const QPoint sendButton = dialog->rect.topLeft() + QPoint(78, dialog->rect.height() - 22);
    const QRect feedback(dialog->rect.left() + 20, dialog->rect.top() + 50, dialog->rect.width() - 40, 30);
    EXPECT_EQ(InkWidth(x.Shot(), feedback), 0) << SaveShot(x);
    x.Click(sendButton);
    EXPECT_TRUE(ShowsTextAsWide(x, feedback, "Please select a return option.")) << "nothing asked\n" << SaveShot(x);
    EXPECT_TRUE(x.Find(kReturn)) << "the dialog went without a way chosen\n" << SaveShot(x);
    EXPECT_TRUE(QDir(lan.path()).isEmpty());
    // Its close button takes it away, and the reader's File menu opens at once.
    x.Close(dialog->id);
    ASSERT_TRUE(WaitForNoWindow(x, kReturn, 10000)) << "the close button did nothing\n" << SaveShot(x);
    const std::size_t windows = x.Windows().size();
    x.Key("alt+f");
    EXPECT_TRUE(WaitUntil([&] { return x.Windows().size() > windows; }, 10000)) << "the File menu did not open\n"
                                                                               << SaveShot(x);
    EXPECT_EQ(OffScreen(x), std::vector<std::string>{}) << SaveShot(x);
    x.Key("Escape");
    EXPECT_TRUE(WaitUntil([&] { return x.Windows().size() == windows; }, 10000)) << SaveShot(x);

    // LAN chosen and sent: the dialog closes by itself once the copy is there.
    x.Key("ctrl+r");
    dialog = WaitForWindow(x, kReturn);
    ASSERT_TRUE(dialog) << SaveShot(x);
    EXPECT_TRUE(WaitUntil([&] { return x.Focused() == dialog->id; }, 10000)) << SaveShot(x);
    x.Key("space"); // the first option, LAN, has the focus
    // "Return to Sender", at the left of the row along the bottom, a little off the point of the first
    // click: a pointer already there never reports its move.
    x.Click(dialog->rect.topLeft() + QPoint(86, dialog->rect.height() - 21));
    EXPECT_TRUE(WaitForNoWindow(x, kReturn, 20000)) << "the dialog stayed after the return\n" << SaveShot(x);
    const QStringList sent = QDir(lan.path()).entryList(QDir::Files);
    ASSERT_EQ(sent.size(), 1) << SaveShot(x);
    EXPECT_TRUE(WaitUntil([&] { return x.Focused() == main->id; }, 10000)) << "the reader lost the focus\n"
                                                                           << SaveShot(x);
    // The status line says where it went, once the dialog has gone.
    const QString where = "Sent by LAN to the folder " + lan.path() + " under the name " + sent[0] + ".";
    EXPECT_TRUE(ShowsTextAsWide(x, StatusLine(*main), where)) << SaveShot(x);

    x.Close(main->id);
    EXPECT_TRUE(fillwright.WaitForEnd(20000)) << SaveShot(x) << "\n" << x.Tree().toStdString();
}

TEST(FillwrightOnScreen, TheWholeDocumentIsPrintedFromItsLastPageAndASentMailIsToldInTheStatusLine) {
    XServer x;
    SCREEN_OR_SKIP(x);
    testsupport::TempFolder compileFolder, home, out, mailRoot;
    testservers::SmtpServer smtp(mailRoot.path() + "/Maildir");
    ASSERT_TRUE(smtp.started()) << smtp.log();
    // The reader's settings from its seed, with mail sent through the test's server.
    const std::string config = SeededConfig(home.path());
    ASSERT_FALSE(config.empty());
    ASSERT_TRUE(SendsMailThrough(config, smtp.port()));
    fixture::UseSuiteKeys();
    common::SetWorkingFolder(compileFolder.str() + "/");
    std::vector<std::string> pages;
    for (int n = 1; n <= 3; ++n)
        pages.push_back(fixture::PageText(fixture::TextBox(1, "Page" + std::to_string(n), "L", 30, 40, 40, 1)));
    const std::string compiled = fixture::CompileForm(pages);
    const QString form = PlaceForm(home.path(), compiled, "Booklet.kwf");
    ASSERT_FALSE(form.isEmpty());

    Program fillwright(x, FILLWRIGHT_PATH, {form}, home.path());
    const auto main = OpenedOn(x, fillwright, "Booklet.kwf");
    ASSERT_TRUE(main);
    ASSERT_TRUE(WaitUntil([&] { return x.Focused() == main->id; }, 10000)) << "not in front\n" << SaveShot(x);
    // The pager's "Last" from page 1's first field, which has the focus from the start: the surface takes
    // the letter as Alt+L when it comes up while Alt is still held.
    x.Xdo({"keydown", "alt", "key", "l", "keyup", "alt"});
    ASSERT_TRUE(WaitUntil([&] { return x.Find("Booklet.kwf -- Page 3").has_value(); }, 10000))
        << x.Tree().toStdString() << SaveShot(x);

    x.Key("ctrl+p");
    const auto options = WaitForWindow(x, "Print Options");
    ASSERT_TRUE(options) << SaveShot(x) << "\n" << x.Tree().toStdString();
    ASSERT_TRUE(WaitUntil([&] { return x.Focused() == options->id; }, 10000)) << SaveShot(x);
    // One click on the text of "From Page:" opens its list, a window of its own below it.
    const QPoint fromPage = options->rect.topLeft() + QPoint(8 + 84 + 12, 48 + 10);
    const std::size_t windows = x.Windows().size();
    x.Click(fromPage);
    EXPECT_TRUE(WaitUntil([&] { return x.Windows().size() > windows; }, 5000)) << "the list did not open\n"
                                                                                << SaveShot(x);
    x.Key("Escape");
    EXPECT_TRUE(WaitUntil([&] { return x.Windows().size() == windows; }, 5000)) << SaveShot(x);
    ASSERT_TRUE(x.Find("Print Options")) << SaveShot(x);

    // Printed into a file: every page of the document, though the last was shown.
    x.Key("alt+p");
    const auto file = WaitForWindow(x, "Print to PDF File");
    ASSERT_TRUE(file) << SaveShot(x) << "\n" << x.Tree().toStdString();
    ASSERT_TRUE(WaitUntil([&] { return x.Focused() == file->id; }, 10000)) << SaveShot(x);
    const QString pdf = out.path() + "/Booklet.pdf";
    x.Type(pdf);
    x.Key("Return");
    QByteArray printed;
    EXPECT_TRUE(WaitUntil([&] {
        printed = Contents(pdf);
        return printed.contains("%%EOF");
    })) << "nothing printed\n" << SaveShot(x) << "\n" << x.Tree().toStdString();
    EXPECT_EQ(QString::fromLatin1(printed).count(QRegularExpression("/Type\\s*/Page[^s]")), 3) << SaveShot(x);

    EXPECT_TRUE(WaitUntil([&] { return x.Focused() == main->id; }, 10000)) << SaveShot(x);

    // Nothing has sent yet: the transfer module and libcurl behind it are not loaded.
    for (const char* library : {"libvelmora_curl", "libcurl"})
        EXPECT_FALSE(Loaded(fillwright.pid(), library)) << library;
    // Forwarded by mail: once the send window has gone, the status line says that the mail went.
    x.Key("ctrl+m");
    const auto send = WaitForWindow(x, "Send E-Mail");
    ASSERT_TRUE(send) << SaveShot(x) << "\n" << x.Tree().toStdString() << fillwright.output().toStdString();
    ASSERT_TRUE(WaitUntil([&] { return x.Focused() == send->id; }, 10000)) << SaveShot(x);
    x.Type("bob@example.org");
    x.Key("alt+s");
    EXPECT_TRUE(WaitForNoWindow(x, "Send E-Mail", 10000)) << SaveShot(x);
    EXPECT_TRUE(WaitUntil([&] { return smtp.Messages().size() == 1; }, 10000)) << smtp.log() << SaveShot(x);
    EXPECT_TRUE(WaitUntil([&] {
        return std::abs(InkWidth(x.Shot(), StatusLine(*main)) - TextWidth("The mail was sent to bob@example.org.")) <= 6;
    }, 10000)) << InkWidth(x.Shot(), StatusLine(*main)) << "\n" << SaveShot(x);
    for (const char* library : {"libvelmora_curl", "libcurl"})
        EXPECT_TRUE(Loaded(fillwright.pid(), library)) << library;

    CloseWithoutSaving(x, *main, fillwright);
    EXPECT_TRUE(fillwright.WaitForEnd(20000)) << SaveShot(x) << "\n" << x.Tree().toStdString();
}

TEST(FillwrightOnScreen, AStartLoadsNoSoundOpenGLWebEngineNetworkTransferMetafileOrImagePluginAndTheHomePageLoadsTheWebOnesAndIsDrawn) {
    XServer x;
    SCREEN_OR_SKIP(x);
    testsupport::TempFolder home, site;
    {
        QFile page(site.path() + "/home.htm");
        ASSERT_TRUE(page.open(QIODevice::WriteOnly));
        page.write("<html><body style='margin:0;background:#00c000'><p>Home</p></body></html>");
    }
    shelltest::StaticServer server(site.path());
    ASSERT_TRUE(server.started());
    const std::string config = SeededConfig(home.path());
    ASSERT_FALSE(config.empty());
    const std::string page = server.url("home.htm");
    for (const auto& [key, value] : {std::pair<const char*, std::string>{"Use508Screen", "False"},
                                     {"MacAddress", "00-1A-2B-3C-4D-5E"},
                                     {"HomePage", page},
                                     {"TestPage1", page},
                                     {"TestPage2", page}})
        ASSERT_TRUE(common::WriteProfileString(config, "GENERAL", key, value));
    // The web engine's sandbox cannot start under the test runner, and its library frees some of its own
    // objects through a base type, which the address checker would stop at.
    Program fillwright(x, FILLWRIGHT_PATH, {}, home.path(),
                       {"QTWEBENGINE_CHROMIUM_FLAGS=--no-sandbox",
                        "ASAN_OPTIONS=detect_leaks=0:new_delete_type_mismatch=0"});
    const auto main = WaitForWindow(x, "Velmora Veruz Reader");
    ASSERT_TRUE(main) << SaveShot(x) << "\n" << x.Tree().toStdString() << fillwright.output().toStdString();
    // The splash stands for three seconds before the home page is opened.
    for (const char* library : {"libQt6Multimedia", "libpulse", "libGLX_mesa", "swrast_dri", "libQt6WebEngine",
                                "libfillwright_web", "libvelmora_curl", "libcurl", "libssl", "libgnutls",
                                "libvelmora_network", "libQt6Network", "libgssapi_krb5", "libvelmora_metafile",
                                "libemf2svg", "libuemf", "imageformats/libqgif", "imageformats/libqico",
                                "imageformats/libqjpeg", "imageformats/libqsvg", "libjpeg"})
        EXPECT_FALSE(Loaded(fillwright.pid(), library)) << library;

    const auto green = [&x, &main] { return Sampled(x.Shot(), main->rect, qRgb(0, 192, 0), 4) > 1000; };
    EXPECT_TRUE(WaitUntil(green, 30000)) << "the home page was not drawn\n" << SaveShot(x) << "\n"
                                         << fillwright.output().toStdString();
    EXPECT_TRUE(Loaded(fillwright.pid(), "libGLX_mesa") || Loaded(fillwright.pid(), "swrast_dri"))
        << "the web page drew without the shared OpenGL context";
    // The home page opens only once the test pages have answered through the network module.
    for (const char* library : {"libfillwright_web", "libQt6WebEngineWidgets", "libvelmora_network"})
        EXPECT_TRUE(Loaded(fillwright.pid(), library)) << library;
}

TEST(FillwrightOnScreen, APageWithAMetafileBackgroundLoadsTheMetafileConverterAndIsDrawn) {
    XServer x;
    SCREEN_OR_SKIP(x);
    testsupport::TempFolder compileFolder, home;
    fixture::UseSuiteKeys();
    common::SetWorkingFolder(compileFolder.str() + "/");
    // A 200 x 100 metafile, red over its left half, on a page of 400 x 200.
    std::string page = fixture::PageText("", 400, 200);
    const std::string empty = "<BACK_IMAGE></BACK_IMAGE>";
    page.replace(page.find(empty), empty.size(), "<BACK_IMAGE>" + testsupport::RedHalfEmf() + "</BACK_IMAGE>");
    const QString form = PlaceForm(home.path(), fixture::CompileForm({page}), "Picture.kwf");
    ASSERT_FALSE(form.isEmpty());

    Program fillwright(x, FILLWRIGHT_PATH, {form}, home.path());
    const auto main = OpenedOn(x, fillwright, "Picture.kwf");
    ASSERT_TRUE(main);
    // The red half is 100 x 100 pixels, 2,500 of them sampled.
    const auto red = [&x, &main] { return Sampled(x.Shot(), main->rect, qRgb(255, 0, 0), 2) > 1000; };
    EXPECT_TRUE(WaitUntil(red, 20000)) << "the metafile was not drawn\n" << SaveShot(x) << "\n"
                                       << fillwright.output().toStdString();
    for (const char* library : {"libvelmora_metafile", "libemf2svg"})
        EXPECT_TRUE(Loaded(fillwright.pid(), library)) << library;

    CloseWithoutSaving(x, *main, fillwright);
    EXPECT_TRUE(fillwright.WaitForEnd(20000)) << SaveShot(x) << "\n" << x.Tree().toStdString();
}

TEST(FillwrightOnScreen, AMailReturnNotSentKeepsItsStepsShownAndTheLockedFormSaysWhyItTakesNoKeys) {
    XServer x;
    SCREEN_OR_SKIP(x);
    testsupport::TempFolder compileFolder, home;
    // Mail goes through a server, whose send window the person cancels before anything is sent.
    const std::string config = SeededConfig(home.path());
    ASSERT_FALSE(config.empty());
    ASSERT_TRUE(SendsMailThrough(config, 1));
    fixture::UseSuiteKeys();
    common::SetWorkingFolder(compileFolder.str() + "/");
    // Mail is its only way back, and a return locks it against changes.
    const std::string compiled = fixture::CompileForm(
        {fixture::PageText(fixture::TextBox(1, "City", "L", 30, 40, 40, 1))}, "Intake", 1, {}, {},
        [](designer::ActiveDocument& d) {
            d.SetReturnEmailAddress("desk@example.org");
            d.SetNoEdits(1);
        });
    const QString form = PlaceForm(home.path(), compiled, "Survey.kwf");
    ASSERT_FALSE(form.isEmpty());

    Program fillwright(x, FILLWRIGHT_PATH, {form}, home.path());
    const auto main = OpenedOn(x, fillwright, "Survey.kwf");
    ASSERT_TRUE(main);
    ASSERT_TRUE(WaitUntil([&] { return x.Focused() == main->id; }, 10000)) << "not in front\n" << SaveShot(x);

    // The only way starts by itself; the send window is cancelled, so the copy is the person's to send.
    x.Key("ctrl+r");
    const auto send = WaitForWindow(x, "Send E-Mail", 20000);
    ASSERT_TRUE(send) << SaveShot(x) << "\n" << x.Tree().toStdString();
    ASSERT_TRUE(WaitUntil([&] { return x.Focused() == send->id; }, 10000)) << SaveShot(x);
    x.Key("Escape");
    ASSERT_TRUE(WaitForNoWindow(x, "Send E-Mail", 10000)) << SaveShot(x);
    // The steps stay shown in the return dialog until the person closes it.
    QThread::msleep(1500);
    const auto dialog = x.Find(kReturn);
    ASSERT_TRUE(dialog) << "the dialog went with the steps to send the copy by hand\n" << SaveShot(x) << "\n"
                        << x.Tree().toStdString();
    EXPECT_EQ(OffScreen(x), std::vector<std::string>{}) << SaveShot(x);
    const QString copy = QDir(home.path() + "/Documents/VelmoraVeruz/Fillwright/UploadCopies/Survey")
                             .entryList(QDir::Files)
                             .value(0);
    EXPECT_FALSE(copy.isEmpty()) << "no copy to send";
    x.Close(dialog->id);
    ASSERT_TRUE(WaitForNoWindow(x, kReturn, 10000)) << "the close button did nothing\n" << SaveShot(x);
    EXPECT_TRUE(WaitUntil([&] { return x.Focused() == main->id; }, 10000)) << SaveShot(x);

    // The form is locked now: a letter typed into its field is refused with a word at the field and in
    // the status line.
    const QPoint city = main->rect.topLeft() + QPoint(287, 95);
    x.Click(city);
    x.Type("a");
    const QString refusal = "This form is locked: its answers can no longer be changed.";
    std::optional<Window> tip;
    EXPECT_TRUE(WaitUntil([&] { return (tip = WindowBelow(x, city, main->id)).has_value(); }, 10000))
        << "no tip at the field\n" << SaveShot(x) << "\n" << x.Tree().toStdString();
    if (tip)
        EXPECT_NEAR(tip->rect.width(), TextWidth(refusal) + 10, 12) << SaveShot(x);
    EXPECT_TRUE(ShowsTextAsWide(x, StatusLine(*main), refusal)) << SaveShot(x);

    CloseWithoutSaving(x, *main, fillwright);
    EXPECT_TRUE(fillwright.WaitForEnd(20000)) << SaveShot(x) << "\n" << x.Tree().toStdString();
}

// A drop-down that only picks takes the typed letters as picks of the list's entries: "g" picks Green, and
// "ggb" types nothing but picks on to Blue.
TEST(FillwrightOnScreen, ASelectOnlyDropDownPicksByTheTypedLetter) {
    XServer x;
    SCREEN_OR_SKIP(x);
    testsupport::TempFolder compileFolder, home;
    fixture::UseSuiteKeys();
    common::SetWorkingFolder(compileFolder.str() + "/");
    const std::string compiled = fixture::CompileForm(
        {fixture::PageText(fixture::TextBox(1, "City", "L", 30, 40, 40, 1) + fixture::DropDown(1, "Red|Green|Blue|Grey"))});
    const QString form = PlaceForm(home.path(), compiled, "Colours.kwf");
    ASSERT_FALSE(form.isEmpty());
    Program fillwright(x, FILLWRIGHT_PATH, {form}, home.path());
    const auto main = OpenedOn(x, fillwright, "Colours.kwf");
    ASSERT_TRUE(main);
    // The value the drop-down holds once what was typed is saved.
    const auto saved = [&] {
        const QByteArray before = Contents(form);
        x.Key("ctrl+s");
        EXPECT_TRUE(WaitUntil([&] { return Contents(form) != before; }, 10000)) << "not saved\n" << SaveShot(x);
        fixture::RecordingShell shell;
        reader::frmDesign surface;
        reader::ActiveDocument back(shell, surface);
        if (!back.DocumentSetUp(form.toStdString()))
            return QStringLiteral("(unreadable)");
        return back.Page().PageControls().DropDownBoxes().Item(1)->vbControl->Text();
    };
    x.Click(main->rect.topLeft() + QPoint(287, 95));
    x.Key("Tab");
    x.Type("g");
    EXPECT_EQ(saved().toStdString(), "Green") << SaveShot(x);
    x.Type("ggb");
    EXPECT_EQ(saved().toStdString(), "Blue") << SaveShot(x);
    x.Close(main->id);
    EXPECT_TRUE(fillwright.WaitForEnd(20000)) << SaveShot(x) << "\n" << x.Tree().toStdString();
}

// A form protected by a password, opened with a wrong one: a box says that the password does not open it,
// in front and with the focus, in place of an empty window.
TEST(FillwrightOnScreen, AWrongPasswordIsTold) {
    XServer x;
    SCREEN_OR_SKIP(x);
    testsupport::TempFolder compileFolder, home;
    fixture::UseSuiteKeys();
    common::SetWorkingFolder(compileFolder.str() + "/");
    const std::string compiled =
        fixture::CompileForm({fixture::PageText(fixture::TextBox(1, "City", "L", 30, 40, 40, 1))}, "Intake", 2, "open up");
    const QString form = PlaceForm(home.path(), compiled, "Locked.kwf");
    ASSERT_FALSE(form.isEmpty());
    Program fillwright(x, FILLWRIGHT_PATH, {form}, home.path());
    Answer(x, "Adjustment for the vision-impaired.", "alt+n");
    Answer(x, "Option Declined.", "Return");
    Answer(x, "PASSWORD NEEDED", "w r o n g Return");
    Answer(x, "PASSWORD INCORRECT", "Return");
    EXPECT_FALSE(x.Find("Locked.kwf")) << "the form counts as open\n" << x.Tree().toStdString();
}

// Forwarded by mail, a form goes to its return address without anything typed into the send window, and
// the status line says so; a mail that then fails is told there as not sent, not left as the one before.
TEST(FillwrightOnScreen, AMailGoesToTheReturnAddressAndAFailedOneIsToldInTheStatusLine) {
    XServer x;
    SCREEN_OR_SKIP(x);
    testsupport::TempFolder compileFolder, home, mailRoot;
    std::optional<testservers::SmtpServer> smtp(std::in_place, mailRoot.path() + "/Maildir");
    ASSERT_TRUE(smtp->started()) << smtp->log();
    const std::string config = SeededConfig(home.path());
    ASSERT_FALSE(config.empty());
    ASSERT_TRUE(SendsMailThrough(config, smtp->port()));
    fixture::UseSuiteKeys();
    common::SetWorkingFolder(compileFolder.str() + "/");
    const std::string compiled =
        fixture::CompileForm({fixture::PageText(fixture::TextBox(1, "City", "L", 30, 40, 40, 1))}, "Intake", 1, {}, {},
                             [](designer::ActiveDocument& d) { d.SetReturnEmailAddress("forms@example.org"); });
    const QString form = PlaceForm(home.path(), compiled, "Mailed.kwf");
    ASSERT_FALSE(form.isEmpty());
    Program fillwright(x, FILLWRIGHT_PATH, {form}, home.path());
    const auto main = OpenedOn(x, fillwright, "Mailed.kwf");
    ASSERT_TRUE(main);
    ASSERT_TRUE(WaitUntil([&] { return x.Focused() == main->id; }, 10000)) << "not in front\n" << SaveShot(x);
    const auto sendAsIs = [&] {
        x.Key("ctrl+m");
        const auto send = WaitForWindow(x, "Send E-Mail");
        EXPECT_TRUE(send) << SaveShot(x) << "\n" << x.Tree().toStdString();
        EXPECT_TRUE(send && WaitUntil([&] { return x.Focused() == send->id; }, 10000)) << SaveShot(x);
        x.Key("alt+s");
        // The send window itself goes ("Cannot Send E-Mail" may come after it).
        EXPECT_TRUE(send && WaitUntil([&] {
            const std::vector<Window> shown = x.Windows();
            return std::none_of(shown.begin(), shown.end(), [&](const Window& w) { return w.id == send->id; });
        }, 10000)) << SaveShot(x);
    };
    sendAsIs();
    std::vector<std::string> messages;
    EXPECT_TRUE(WaitUntil([&] { return (messages = smtp->Messages()).size() == 1; }, 10000)) << smtp->log() << SaveShot(x);
    if (!messages.empty())
        EXPECT_NE(messages[0].find("-> forms@example.org\r\n"), std::string::npos) << messages[0].substr(0, 300);
    EXPECT_TRUE(ShowsTextAsWide(x, StatusLine(*main), "The mail was sent to forms@example.org.")) << SaveShot(x);

    // The server is gone: the failure's box, and then the status line, say that the mail was not sent.
    smtp.reset();
    sendAsIs();
    Answer(x, "Cannot Send E-Mail", "Return");
    EXPECT_TRUE(ShowsTextAsWide(x, StatusLine(*main), "The mail was not sent: Error sending message. (NETWORK FAILURE)"))
        << SaveShot(x);
    CloseWithoutSaving(x, *main, fillwright);
    EXPECT_TRUE(fillwright.WaitForEnd(20000)) << SaveShot(x) << "\n" << x.Tree().toStdString();
}

// Next turns a page of 500 fields to the next without a frame between the two in which the page area
// shows no page: from the click until the new page is in, the rows across the top of the sheet are read
// as fast as the server gives them, and every reading holds the sheet.
// A form of two pages of 500 text boxes each ("Value n" on the first, "Other n" on the second), placed
// in the reader's home; empty when it could not be made.
QString FieldsForm(const testsupport::TempFolder& compileFolder, const testsupport::TempFolder& home) {
    if (SeededConfig(home.path()).empty())
        return {};
    fixture::UseSuiteKeys();
    common::SetWorkingFolder(compileFolder.str() + "/");
    std::vector<std::string> pages;
    for (const std::string value : {"Value", "Other"}) {
        std::string fields;
        for (int n = 1; n <= 500; ++n)
            fields += fixture::TextBox(n, "Field" + std::to_string(n), "L", 30, 10 + (n - 1) % 6 * 125,
                                       10 + (n - 1) / 6 * 24, n, value + " " + std::to_string(n));
        pages.push_back(fixture::PageText(fields, 768, 2040));
    }
    return PlaceForm(home.path(), fixture::CompileForm(pages), "Fields.kwf");
}

TEST(FillwrightOnScreen, NextTurnsAPageOf500FieldsWithNoEmptyFrameBetweenTheTwo) {
    XServer x;
    SCREEN_OR_SKIP(x);
    testsupport::TempFolder compileFolder, home;
    const QString form = FieldsForm(compileFolder, home);
    ASSERT_FALSE(form.isEmpty());

    Program fillwright(x, FILLWRIGHT_PATH, {form}, home.path());
    const auto main = OpenedOn(x, fillwright, "Fields.kwf");
    ASSERT_TRUE(main);
    QRect sheet;
    ASSERT_TRUE(WaitUntil([&] { return (sheet = PaperIn(x.Shot(), main->rect)).height() > 200; }, 20000))
        << SaveShot(x);
    const QRect band(main->rect.left(), sheet.top() + 36, main->rect.width(), 40);
    const QRect across(0, 0, band.width(), band.height());
    const auto holdsSheet = [&](const QImage& shot) {
        for (int y = 0; y < shot.height(); y += 4)
            if (PaperAcross(shot, across, y) >= 300)
                return true;
        return false;
    };
    const QImage first = x.Shot(band);
    ASSERT_TRUE(holdsSheet(first)) << SaveShot(x);

    std::optional<QPoint> next;
    ASSERT_TRUE(WaitUntil([&] { return (next = NextButton(x.Shot(), *main)).has_value(); }, 10000))
        << "no pager below the page\n" << SaveShot(x);
    x.Click(*next);
    // Read until the band has stood still for a while after it changed: the new page is in.
    int readings = 0, empty = 0;
    QImage last = first;
    QElapsedTimer still;
    const QDeadlineTimer deadline(20000);
    while (!deadline.hasExpired() && (last == first || still.elapsed() < 300)) {
        const QImage now = x.Shot(band);
        ++readings;
        empty += holdsSheet(now) ? 0 : 1;
        if (now != last)
            still.start();
        last = now;
    }
    EXPECT_NE(last, first) << "page 2 never came\n" << SaveShot(x);
    EXPECT_TRUE(x.Find("Fields.kwf -- Page 2")) << SaveShot(x);
    EXPECT_EQ(empty, 0) << "of " << readings << " readings\n" << SaveShot(x);

    CloseWithoutSaving(x, *main, fillwright);
    EXPECT_TRUE(fillwright.WaitForEnd(20000)) << SaveShot(x);
}

// A print asked for while the next page is still being built waits until that page is in: printed at
// once, it would turn the pages under the page being built.
TEST(FillwrightOnScreen, APrintAskedForWhileThePageIsBuiltWaitsForThePage) {
    XServer x;
    SCREEN_OR_SKIP(x);
    testsupport::TempFolder compileFolder, home, out;
    const QString form = FieldsForm(compileFolder, home);
    ASSERT_FALSE(form.isEmpty());
    Program fillwright(x, FILLWRIGHT_PATH, {form}, home.path());
    const auto main = OpenedOn(x, fillwright, "Fields.kwf");
    ASSERT_TRUE(main);
    ASSERT_TRUE(WaitUntil([&] { return x.Focused() == main->id; }, 10000)) << "not in front\n" << SaveShot(x);
    // Next and the print in one breath: the print's keys come while page 2's boxes are being built.
    x.Xdo({"key", "alt+x", "ctrl+p"});
    const auto options = WaitForWindow(x, "Print Options");
    ASSERT_TRUE(options) << SaveShot(x) << "\n" << x.Tree().toStdString() << fillwright.output().toStdString();
    EXPECT_TRUE(x.Find("Fields.kwf -- Page 2").has_value()) << "the print came before the page\n" << SaveShot(x);
    ASSERT_TRUE(WaitUntil([&] { return x.Focused() == options->id; }, 10000)) << SaveShot(x);
    x.Key("alt+p");
    const auto file = WaitForWindow(x, "Print to PDF File");
    ASSERT_TRUE(file) << SaveShot(x) << "\n" << fillwright.output().toStdString();
    ASSERT_TRUE(WaitUntil([&] { return x.Focused() == file->id; }, 10000)) << SaveShot(x);
    const QString pdf = out.path() + "/Fields.pdf";
    x.Type(pdf);
    x.Key("Return");
    EXPECT_TRUE(WaitUntil([&] { return Contents(pdf).contains("%%EOF"); }))
        << "nothing printed\n" << SaveShot(x) << fillwright.output().toStdString();
    EXPECT_TRUE(WaitUntil([&] { return x.Find("Fields.kwf -- Page 2").has_value(); }, 10000)) << SaveShot(x);
    EXPECT_TRUE(fillwright.running()) << fillwright.output().toStdString();
    EXPECT_FALSE(fillwright.output().contains("AddressSanitizer")) << fillwright.output().toStdString();
}
