#pragma once
// The imaging surface: a borderless window over the design canvas holding the page's background
// picture while the background editor works on it. Its start step loads the working image file and
// opens the editor; closing it saves the picture and gives it to the page it was opened for.
#include "designer/properties/ImageBox.h"

#include <QTimer>
#include <QWidget>
#include <string>

namespace designer {

class ActivePage;

// The working image file: the picture being edited, in the working folder.
std::string WorkingImagePath();

class frmImage : public QWidget {
public:
    explicit frmImage(ActivePage& page);
    ~frmImage() override;

    ImageBox* ImageEditor;
    QTimer* Timer1;
    ActivePage& Page() const { return page_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void StartStep();
    void StoreIntoPage();
    void FitOverCanvas();

    ActivePage& page_;
    std::string imageFile_; // set by the start step; empty until then
    bool closed_ = false;
};

// The open surface, or null.
frmImage* OpenImageSurface();

// The Page menu's "Edit Bitmap Page Image": the page's background into the working image file and
// the surface opened on it, or a message when the page has no background.
void EditBitmapPageImage(QWidget* owner);

} // namespace designer
