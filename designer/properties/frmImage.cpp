#include "designer/properties/frmImage.h"

#include "common/Dialogs.h"
#include "common/Errors.h"
#include "common/FileWrite.h"
#include "common/TagText.h"
#include "common/Text.h"
#include "common/WorkingFolder.h"
#include "designer/elements/ActivePage.h"
#include "designer/elements/frmDesign.h"
#include "designer/properties/DialogSession.h"
#include "designer/properties/frmImageEditor.h"

#include <QCloseEvent>
#include <QImage>
#include <QPointer>

namespace designer {

namespace {
QPointer<frmImage>& Current() {
    static QPointer<frmImage> surface;
    return surface;
}

// An enhanced metafile carries " EMF" at byte 40 of its header.
bool IsMetafile(const std::string& bytes) {
    return bytes.size() >= 44 && bytes.compare(40, 4, " EMF") == 0;
}
} // namespace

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
    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(50);
    connect(Timer1, &QTimer::timeout, this, [this] { StartStep(); });
    common::Guarded("Form_Load", [this] { FitOverCanvas(); });
    Current() = this;
    // A page change or the document's close first closes the editor and this surface, so the
    // picture goes into the page it was taken from.
    DialogDocument().SetLeavingPageHook([] {
        if (frmImageEditor* editor = OpenImageEditor())
            editor->close();
        else if (frmImage* surface = OpenImageSurface())
            surface->close();
    });
    Timer1->start();
}

frmImage::~frmImage() {
    if (Current() == this)
        Current() = nullptr;
}

void frmImage::FitOverCanvas() {
    setGeometry(page_.Surface().geometry());
}

void frmImage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    common::Guarded("Form_Resize", [this] { ImageEditor->setGeometry(rect()); });
}

void frmImage::StartStep() {
    Timer1->stop();
    try {
        FitOverCanvas();
        imageFile_ = WorkingImagePath();
        ImageEditor->LoadFile(imageFile_);
        ShowImageEditor();
    } catch (const std::exception& e) {
        imageFile_.clear();
        common::MsgBox(common::FromAnsi(e.what()), common::MsgButtons::OK, common::MsgIcon::Exclamation);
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
    page_.BackImage = common::GetFileData(imageFile_);
}

void frmImage::closeEvent(QCloseEvent* event) {
    if (!closed_) {
        closed_ = true;
        Timer1->stop();
        if (frmImageEditor* editor = OpenImageEditor())
            editor->close();
        StoreIntoPage();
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
        if (page.BackImage.empty()) {
            common::MsgBox("There is nothing in the background of this page.", common::MsgButtons::OK,
                           common::MsgIcon::None, {}, 1, owner);
            return;
        }
        if (IsMetafile(page.BackImage)) {
            common::MsgBox("The background of this page is a metafile, which cannot be edited here.",
                           common::MsgButtons::OK, common::MsgIcon::Exclamation, {}, 1, owner);
            return;
        }
        if (OpenImageSurface()) {
            ShowImageEditor();
            return;
        }
        common::WriteFileAtomically(WorkingImagePath(), page.BackImage);
        page.SetIsDirty(true);
        auto* surface = new frmImage(page);
        surface->show();
        surface->raise();
    });
}

} // namespace designer
