#pragma once
// The imaging surface: a borderless window over the design canvas holding the page's background
// picture while the background editor works on it. Its start step loads the working image file and
// opens the editor; closing it saves the picture and gives it to the page it was opened for.
#include "designer/properties/ImageBox.h"

#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <string>

namespace designer {

class ActivePage;
class ScannerSource;

// Designer-wide: true when the surface is opened by a scan, false when it opens on the page's own
// background.
extern bool ScanRequested;

// The working image file: the picture being edited, in the working folder.
std::string WorkingImagePath();

class frmImage : public QWidget {
public:
    explicit frmImage(ActivePage& page);
    ~frmImage() override;

    ImageBox* ImageEditor;
    QTimer* Timer1;
    // Shown while a scan is read: abandons it.
    QPushButton* cmdCancelScan;
    ActivePage& Page() const { return page_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void StartStep();
    // False when the scan was abandoned: cancelled, timed out or the surface closed meanwhile.
    bool Scan();
    bool WaitForAcquisition(ScannerSource& source);
    void StoreIntoPage();
    void FitOverCanvas();

    ActivePage& page_;
    std::string imageFile_; // set by the start step; empty until then
    bool closed_ = false;
    bool cancelled_ = false;
    bool acquireFinished_ = false;
};

// The open surface, or null.
frmImage* OpenImageSurface();

// The Page menu's "Edit Bitmap Page Image": the page's background into the working image file and
// the surface opened on it, or a message when the page has no background.
void EditBitmapPageImage(QWidget* owner);

// The setting Scanner of config.ini: the chosen source's index, 0 when missing or no number.
int ScannerSetting();
// Starting a scan into the current page: the surface opened on a scan, and the scanner choice first
// shown when none was chosen.
void ScanDocs(QWidget* owner);

} // namespace designer
