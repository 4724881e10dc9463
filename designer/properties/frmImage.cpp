/*
 * Opens a page's background picture, or a new scan, over the design canvas and writes the result
 * back into the page on closing. EditBitmapPageImage() puts the background into the working image
 * file, while ScanDocs() sets ScanRequested instead; both then create a frmImage. Its one-shot
 * timer runs StartStep(), which scans if asked, loads the working file and shows the editor.
 * However the surface is closed, closeEvent() ends in StoreIntoPage(). Current() holds the one
 * open surface, which matters because all edits and scans share the same working file.
 */
#include "designer/properties/frmImage.h"

#include "common/dialogs/Dialogs.h"
#include "common/Errors.h"
#include "common/system/FileWrite.h"
#include "common/text/TagText.h"
#include "common/text/Text.h"
#include "common/text/WorkingFolder.h"
#include "designer/elements/ActivePage.h"
#include "designer/elements/frmDesign.h"
#include "designer/properties/DialogSession.h"
#include "designer/properties/ScannerSource.h"
#include "designer/properties/frmImageEditor.h"
#include "designer/properties/frmTwain.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QPointer>

namespace designer {

namespace {
// A QPointer turns null by itself when the widget is destroyed, so OpenImageSurface() cannot
// return a deleted surface.
QPointer<frmImage>& Current() {
    static QPointer<frmImage> surface;
    return surface;
}

// An enhanced metafile carries " EMF" at byte 40 of its header.
bool IsMetafile(const std::string& bytes) {
    // The size is tested first because compare() throws when its start lies past the end; 40 plus
    // 4 characters need 44 bytes.
    return bytes.size() >= 44 && bytes.compare(40, 4, " EMF") == 0;
}
} // namespace

bool ScanRequested = false;

std::string WorkingImagePath() {
    return common::WorkingFolder() + "PageBackImage.bmp";
}

frmImage::frmImage(ActivePage& page) : QWidget(page.Surface().parentWidget()), page_(page) {
    setObjectName("frmImage");
    setAttribute(Qt::WA_DeleteOnClose);
    if (!parentWidget())
        setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    ImageEditor = new ImageBox(this);
    ImageEditor->setObjectName("ImageEditor");
    ImageEditor->onClick = [] { common::Guarded("ImageEditor_OnClick", [] { ShowImageEditor(); }); };
    cmdCancelScan = new QPushButton("Cancel", this);
    cmdCancelScan->setObjectName("cmdCancelScan");
    cmdCancelScan->hide();
    // The click only sets a flag; the loop in WaitForAcquisition() sees it after its next
    // processEvents().
    connect(cmdCancelScan, &QPushButton::clicked, this, [this] { cancelled_ = true; });
    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(50);
    connect(Timer1, &QTimer::timeout, this, [this] { StartStep(); });
    common::Guarded("Form_Load", [this] { FitOverCanvas(); });
    Current() = this;
    // A page change or the document's close first closes the editor and this surface, so the
    // picture goes into the page it was taken from.
    DialogDocument().SetLeavingPageHook([] {
        // Closing the editor also closes the surface from the editor's own close handler, so the
        // surface is closed directly only when no editor is open.
        if (frmImageEditor* editor = OpenImageEditor())
            editor->close();
        else if (frmImage* surface = OpenImageSurface())
            surface->close();
    });
    // StartStep() runs from the event loop 50 ms later, after the caller has had time to show the
    // surface, and not inside this constructor.
    Timer1->start();
}

frmImage::~frmImage() {
    // closeEvent() has normally cleared the entry already, and a newer surface may have registered
    // since; the test keeps this destructor from removing that one.
    if (Current() == this)
        Current() = nullptr;
}

void frmImage::FitOverCanvas() {
    // As siblings under the same parent, canvas and surface share one coordinate system, so the
    // geometry can be taken over unchanged.
    setGeometry(page_.Surface().geometry());
}

void frmImage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    common::Guarded("Form_Resize", [this] { ImageEditor->setGeometry(rect()); });
}

namespace {
void Warn(const QString& text) {
    common::MsgBox(text, common::MsgButtons::OK, common::MsgIcon::Exclamation);
}

// How long a scan may take before it is abandoned, in seconds: ScanTimeout of config.ini, 120 when unset.
int ScanTimeoutSeconds() {
    bool ok = false;
    const int seconds = QString::fromStdString(common::ReadIniValue("GENERAL", "ScanTimeout")).toInt(&ok);
    // "30" gives 30 and "0" is accepted as no waiting time at all, while "-5", "abc" or a missing
    // entry gives 120.
    return ok && seconds >= 0 ? seconds : 120;
}
} // namespace

int ScannerSetting() {
    bool ok = false;
    const int index = QString::fromStdString(common::ReadIniValue("GENERAL", "Scanner")).trimmed().toInt(&ok);
    // "-1" is a valid number and passes through; ScanDocs() and Scan() treat it as no scanner
    // chosen.
    return ok ? index : 0;
}

// Polls the source piece by piece and handles window events in between, so that Cancel, closing
// and the time limit take effect during a scan. The limit is looked at only between pieces.
bool frmImage::WaitForAcquisition(ScannerSource& source) {
    const QPointer<frmImage> alive(this);
    const qint64 limit = ScanTimeoutSeconds() * 1000LL;
    QElapsedTimer clock;
    clock.start();
    cmdCancelScan->show();
    cmdCancelScan->raise();
    while (!source.ReadPiece()) {
        QCoreApplication::processEvents();
        // The events just handled may have deleted this surface, so this test has to come before
        // any member is read.
        if (!alive)
            return false;
        if (cancelled_ || closed_) {
            source.Cancel();
            return false;
        }
        if (clock.elapsed() >= limit) {
            source.Cancel();
            cmdCancelScan->hide();
            Warn(QStringLiteral("The scanner did not finish within %1 seconds, so the scan was abandoned.")
                     .arg(ScanTimeoutSeconds()));
            return false;
        }
    }
    cmdCancelScan->hide();
    // The scan is in: a second's pause with the window alive, as scanners want to settle.
    common::Guarded("ImageEditor_OnAcquireFinish", [this] {
        QEventLoop pause;
        QTimer::singleShot(1000, &pause, &QEventLoop::quit);
        pause.exec();
        acquireFinished_ = true;
    });
    return alive && !closed_ && acquireFinished_;
}

// Returns true only when the scanned picture is both in the image box and in the working file. The
// device checks come first, each with its own message, and the settings are made before Acquire().
bool frmImage::Scan() {
    ScannerSource source;
    if (source.Count() == 0) {
        Warn("No TWAIN Devices are Installed.");
        return false;
    }
    source.SetCurrent(ScannerSetting());
    if (source.Current() == -1) {
        Warn("No TWAIN device has been selected.");
        return false;
    }
    // Indexes start at 0: with two sources 0 and 1 are valid, and a current index of 2 asks for a
    // new choice.
    if (source.Current() >= source.Count()) {
        Warn("Please reselect your TWAIN device.");
        return false;
    }
    if (source.PreviewOn())
        source.SetPreview(false);
    if (source.OffersMode(1))
        source.SetMode(1);
    source.SetWholeArea(true);
    source.SetResolution(100);
    source.SetEightBit(true);
    source.Acquire();
    if (!WaitForAcquisition(source))
        return false;
    ImageEditor->SetImage(source.Image());
    // StartStep() loads this file next, and the editor's Reset() returns to it later, so the scan
    // has to be on disk as well.
    ImageEditor->SaveFile(WorkingImagePath());
    return true;
}

void frmImage::StartStep() {
    // Stopping the timer first makes this step run once, even though a scan handles events for
    // longer than the interval.
    Timer1->stop();
    const QPointer<frmImage> alive(this);
    try {
        FitOverCanvas();
        if (ScanRequested && !Scan()) {
            // imageFile_ is still empty here, so closing after an abandoned scan leaves the page's
            // background alone.
            if (alive && !closed_)
                close();
            return;
        }
        imageFile_ = WorkingImagePath();
        ImageEditor->LoadFile(imageFile_);
        ShowImageEditor();
    } catch (const std::exception& e) {
        if (!alive)
            return;
        // The name was set before loading; clearing it stops StoreIntoPage() from saving a picture
        // that failed to load over the page's background.
        imageFile_.clear();
        Warn(common::FromAnsi(e.what()));
        if (!closed_)
            close();
    }
}

void frmImage::StoreIntoPage() {
    if (imageFile_.empty())
        return;
    // The page takes the picture only once it is safely in the file; a failed save leaves the page's
    // background and the canvas as they were.
    try {
        ImageEditor->SaveFile(imageFile_);
    } catch (const std::exception& e) {
        common::ReportError("Form_Unload", e.what());
        return;
    }
    page_.Surface().LoadPicture(imageFile_);
    page_.Header.BackImage = common::GetFileData(imageFile_);
}

void frmImage::closeEvent(QCloseEvent* event) {
    // Closing the editor below calls close() on this surface again; the flag keeps the picture
    // from being stored twice.
    if (!closed_) {
        closed_ = true;
        Timer1->stop();
        if (frmImageEditor* editor = OpenImageEditor())
            editor->close();
        StoreIntoPage();
        // Deletion comes later than closing, so the entry is cleared here to let a new surface
        // open in the meantime.
        if (Current() == this)
            Current() = nullptr;
        if (CurrentDialogSession().document)
            DialogDocument().SetLeavingPageHook({});
    }
    QWidget::closeEvent(event);
}

frmImage* OpenImageSurface() {
    return Current();
}

void EditBitmapPageImage(QWidget* owner) {
    common::Guarded("mnuEditBitmap_Click", [owner] {
        ActivePage& page = DialogPage();
        if (page.Header.BackImage.empty()) {
            common::MsgBox("There is nothing in the background of this page.", common::MsgButtons::OK,
                           common::MsgIcon::None, {}, 1, owner);
            return;
        }
        if (IsMetafile(page.Header.BackImage)) {
            common::MsgBox("The background of this page is a metafile, which cannot be edited here.",
                           common::MsgButtons::OK, common::MsgIcon::Exclamation, {}, 1, owner);
            return;
        }
        // An edit already running owns the working file, so this returns before the file would be
        // overwritten and only brings the editor forward.
        if (OpenImageSurface()) {
            ShowImageEditor();
            return;
        }
        // The file must be complete before the surface exists, since StartStep() loads the picture
        // from it and not from the page.
        common::WriteFileAtomically(WorkingImagePath(), page.Header.BackImage);
        page.SetIsDirty(true);
        ScanRequested = false;
        auto* surface = new frmImage(page);
        surface->show();
        surface->raise();
    });
}

void ScanDocs(QWidget* owner) {
    common::Guarded("ScanDocs", [owner] {
        if (OpenImageSurface())
            return; // one scan or edit at a time
        ScanRequested = true;
        const int chosen = ScannerSetting();
        auto* surface = new frmImage(DialogPage());
        surface->show();
        // Scan() reads the setting again when it runs; the value read here only decides whether
        // the choice is shown.
        if (chosen == -1)
            ChooseScanner(owner);
    });
}

} // namespace designer
