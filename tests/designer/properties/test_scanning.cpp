// Scanning a page background from SANE's test scanners, set up in the test's own SANE configuration
// folder: the scanner choice, the checks that end a scan, a scan handed to the page, and the ways an
// acquisition is abandoned.
#include "tests/designer/properties/DialogFixture.h"

#include "common/text/WorkingFolder.h"
#include "designer/elements/frmDesign.h"
#include "designer/properties/ScannerSource.h"
#include "designer/properties/frmImage.h"
#include "designer/properties/frmImageEditor.h"
#include "designer/properties/frmTwain.h"
#include "tests/support/Waits.h"

#include <QDir>
#include <dlfcn.h>
#include <QTest>

using designer::frmTwain;

namespace {

// SANE reads the folder's name once a process, so every test shares one folder and rewrites its files.
const std::string& SaneFolder() {
    static testsupport::TempFolder folder;
    static const std::string path = [] {
        qputenv("SANE_CONFIG_DIR", QByteArray::fromStdString(folder.str()));
        // Held open so that the backend stays loaded between scans: the read buffer it leaves behind
        // after a cancelled scan is then named after it, and tests/lsan.supp passes it over.
        dlopen(SANE_BACKEND_DIR "libsane-test.so.1", RTLD_NOW | RTLD_NODELETE);
        return folder.str();
    }();
    return path;
}

class Scanning : public dialogtest::DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        common::SetApplicationTitle("Velmora Veruz Designer");
        Backends("test\n");
        Scanners("number_of_devices 2\n");
        background = pagetest::PictureBytes(Qt::blue);
        page().Header.BackImage = background;
        surface.resize(300, 400);
    }
    void TearDown() override {
        if (designer::frmImageEditor* editor = designer::OpenImageEditor())
            editor->close();
        if (designer::frmImage* open = designer::OpenImageSurface())
            open->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        DialogFixture::TearDown();
    }
    void Backends(const std::string& text) { common::WriteFileAtomically(SaneFolder() + "/dll.conf", text); }
    void Scanners(const std::string& text) { common::WriteFileAtomically(SaneFolder() + "/test.conf", text); }

    // Runs a scan to its end: the surface gone (abandoned) or the editor showing the scan. The bound is a
    // guard only; the wait ends as soon as the scan does.
    void ScanAndWait() {
        designer::ScanDocs(nullptr);
        ASSERT_NE(designer::OpenImageSurface(), nullptr);
        EXPECT_TRUE(QTest::qWaitFor(
            [] { return designer::OpenImageSurface() == nullptr || designer::OpenImageEditor() != nullptr; },
            testsupport::kGuardMs));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void ExpectPageUnchanged() {
        EXPECT_EQ(designer::OpenImageSurface(), nullptr);
        EXPECT_EQ(designer::OpenImageEditor(), nullptr);
        EXPECT_EQ(page().Header.BackImage, background);
    }

    std::string background;
};

TEST_F(Scanning, TheTestBackendListsTwoScanners) {
    designer::ScannerSource sources;
    ASSERT_EQ(sources.Count(), 2) << "SANE's test backend did not load from " << SaneFolder();
    EXPECT_FALSE(sources.Name(0).empty());
    EXPECT_THROW(sources.Name(2), std::out_of_range);
}

TEST_F(Scanning, TheChoiceListsTheSourcesAndOKStoresTheIndex) {
    common::WriteIniValue("GENERAL", "Scanner", "1");
    struct Case {
        const char* what;
        int choose; // -1: the close box
        const char* stored;
    };
    const Case cases[] = {
        {"OK at once stores the first, whatever was stored", 0, "0"},
        {"the second chosen", 1, "1"},
        {"the close box stores nothing", -1, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WhenShown<frmTwain>([&c](frmTwain& dialog) {
            EXPECT_EQ(dialog.windowTitle(), "Please Select a Scanner");
            EXPECT_EQ(dialog.cboTwain->count(), 2);
            EXPECT_EQ(dialog.cboTwain->currentIndex(), 0);
            if (c.choose < 0) {
                dialog.close();
                return;
            }
            dialog.cboTwain->setCurrentIndex(c.choose);
            dialog.cmdOK->click();
        });
        designer::ChooseScanner(nullptr);
        EXPECT_EQ(common::ReadIniValue("GENERAL", "Scanner"), c.stored);
    }
}

TEST_F(Scanning, NoScannersInstalled) {
    Backends("");
    common::DialogScript script;
    script.answer(common::MsgAnswer::OK).answer(common::MsgAnswer::OK).answer(common::MsgAnswer::OK);
    WhenShown<frmTwain>([](frmTwain& dialog) {
        EXPECT_EQ(dialog.cboTwain->count(), 0);
        dialog.cmdOK->click();
    });
    designer::ChooseScanner(nullptr);
    EXPECT_EQ(common::ReadIniValue("GENERAL", "Scanner"), "-1");

    // A stored -1 opens the choice again with the scan; it finds nothing either, and the surface
    // says so too.
    WhenShown<frmTwain>([](frmTwain& dialog) { dialog.close(); });
    ScanAndWait();
    ASSERT_EQ(script.asked().size(), 3u);
    for (const common::DialogRequest& r : script.asked()) {
        EXPECT_EQ(r.text, "No TWAIN Devices are Installed.");
        EXPECT_EQ(r.icon, common::MsgIcon::Exclamation);
        EXPECT_EQ(r.title, "Velmora Veruz Designer");
    }
    ExpectPageUnchanged();
}

TEST_F(Scanning, AScannerNoLongerThereEndsTheScan) {
    common::WriteIniValue("GENERAL", "Scanner", "5");
    common::DialogScript script;
    script.answer(common::MsgAnswer::OK);
    ScanAndWait();
    ASSERT_EQ(script.asked().size(), 1u);
    EXPECT_EQ(script.asked()[0].text, "Please reselect your TWAIN device.");
    ExpectPageUnchanged();
}

TEST_F(Scanning, TheScanBecomesTheBackgroundWhenTheEditorCloses) {
    // No setting: the first scanner.
    ScanAndWait();
    designer::frmImageEditor* editor = designer::OpenImageEditor();
    ASSERT_NE(editor, nullptr);
    const QImage scanned = designer::OpenImageSurface()->ImageEditor->Image();
    EXPECT_GT(scanned.width(), 100);
    EXPECT_GT(scanned.height(), 100);
    EXPECT_EQ(page().Header.BackImage, background) << "the page takes the scan only when the editor closes";

    editor->cmdClose->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const std::string file = common::GetFileData(designer::WorkingImagePath());
    EXPECT_EQ(page().Header.BackImage, file);
    EXPECT_EQ(common::GetValue("BACK_IMAGE", page().PageText()), file);
    EXPECT_EQ(surface.Picture().convertToFormat(QImage::Format_RGB32), scanned);
}

TEST_F(Scanning, AnAcquisitionIsAbandonedOnCancelOrTimeOut) {
    // The picture comes in many pieces; the wait ends after the first.
    struct Case {
        const char* what;
        const char* timeout;
        bool cancel;
        const char* message;
    };
    const Case cases[] = {
        {"Cancel", "", true, nullptr},
        {"time-out", "0", false, "The scanner did not finish within 0 seconds, so the scan was abandoned."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        common::WriteIniValue("GENERAL", "ScanTimeout", c.timeout);
        common::DialogScript script;
        if (c.message)
            script.answer(common::MsgAnswer::OK);
        QTimer press;
        if (c.cancel) {
            QObject::connect(&press, &QTimer::timeout, [] {
                if (designer::frmImage* open = designer::OpenImageSurface())
                    if (!open->cmdCancelScan->isHidden())
                        open->cmdCancelScan->click();
            });
            press.start(0);
        }
        ScanAndWait();
        ASSERT_EQ(script.asked().size(), c.message ? 1u : 0u);
        if (c.message) {
            EXPECT_EQ(script.asked()[0].text, c.message);
        }
        ExpectPageUnchanged();
    }
}

} // namespace
