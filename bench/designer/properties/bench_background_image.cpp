// A brightness step and a rotation of a 1024 x 768 page background, next to the plain QImage pass that
// makes the same change, in the same run. The change goes in through the background editor as the author
// makes it (the feature picked, the slider dragged one notch, Right pressed with 90 degrees), the surface
// repainting after each, and through the imaging control alone, which tells the control's own cost from
// the windows'. The editor should cost less than two plain passes.
#include "common/crypto/PageCompression.h"
#include "common/richtext/BitmapBytes.h"
#include "common/text/WorkingFolder.h"
#include "designer/elements/ActivePage.h"
#include "designer/elements/frmDesign.h"
#include "designer/properties/DialogSession.h"
#include "designer/properties/ImageBox.h"
#include "designer/properties/frmImage.h"
#include "designer/properties/frmImageEditor.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>
#include <QTransform>
#include <benchmark/benchmark.h>
#include <stdexcept>

namespace {

QImage Background() {
    QImage image(1024, 768, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x % 256, y % 256, (x + y) % 256));
    return image;
}

using common::BitmapBytes;

// A one-page design whose page has the background, its surface and editor open on it.
struct Editing {
    QTemporaryDir dir;
    designer::NullDocumentWindow window;
    designer::frmDesign surface;
    designer::ActiveDocument doc{window, [this](designer::ActiveDocument& d) {
                                     designer::PageSession session;
                                     session.undoFolder = dir.path().toStdString() + "/";
                                     session.graphicsFolder = dir.path().toStdString() + "/Graphics/";
                                     return std::make_unique<designer::ActivePage>(d, window, surface, session);
                                 }};
    designer::frmImageEditor* editor = nullptr;

    Editing() {
        common::SetWorkingFolder(dir.path().toStdString() + "/");
        const std::string empty = "<PAGE_HEADER>\r\n</PAGE_HEADER>\r\n<CONTROLS>\r\n</CONTROLS>\r\n";
        doc.Pages().Add(1, static_cast<long>(empty.size()), common::CompressPage(empty));
        doc.SetCurrentPageNumberNoNav(1);
        surface.resize(1024, 768);
        auto& page = static_cast<designer::ActivePage&>(doc.Page());
        page.SetWidth(1024);
        page.SetHeight(768);
        page.Header.BackImage = BitmapBytes(Background());
        designer::DialogSession session;
        session.document = &doc;
        designer::SetDialogSession(session);
        designer::EditBitmapPageImage(nullptr);
        QElapsedTimer clock;
        clock.start();
        while (!(editor = designer::OpenImageEditor()) && clock.elapsed() < 5000)
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        if (!editor)
            throw std::runtime_error("the background editor did not open");
        QApplication::processEvents();
    }
    designer::ImageBox& Box() const { return *designer::OpenImageSurface()->ImageEditor; }
    void Choose(const char* entry) const {
        const int index = editor->cboFeatures->findText(entry);
        editor->cboFeatures->setCurrentIndex(index);
        emit editor->cboFeatures->activated(index);
    }
};

// Made once and left to the process's end: its widgets must not outlive the application's teardown.
Editing& TheEditing() {
    static Editing* editing = new Editing;
    return *editing;
}

// The slider dragged from the middle one notch up: one brightness step, then the repaint.
void BM_BrightnessThroughEditor(benchmark::State& state) {
    Editing& e = TheEditing();
    e.Choose("01) Adjust Brightness");
    QSlider& slider = *e.editor->vsChange;
    for (auto _ : state) {
        slider.setSliderDown(false);
        slider.setValue(50); // not a drag: the picture stays
        slider.setSliderDown(true);
        slider.setSliderPosition(51);
        QApplication::processEvents();
        benchmark::DoNotOptimize(e.Box().Image().constBits());
    }
    slider.setSliderDown(false);
}

void BM_BrightnessImageBox(benchmark::State& state) {
    designer::ImageBox box;
    box.SetImage(Background());
    for (auto _ : state) {
        box.Brightness(51);
        benchmark::DoNotOptimize(box.Image().constBits());
    }
}

void BM_BrightnessRawQImage(benchmark::State& state) {
    QImage image = Background();
    for (auto _ : state) {
        for (int y = 0; y < image.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = row[x];
                row[x] = qRgb(std::min(255, qRed(p) + 5), std::min(255, qGreen(p) + 5), std::min(255, qBlue(p) + 5));
            }
        }
        benchmark::DoNotOptimize(image.constBits());
    }
}

// 90 degrees typed, Right pressed, then the repaint.
void BM_RotateThroughEditor(benchmark::State& state) {
    Editing& e = TheEditing();
    e.Choose("09) Rotate by Degrees");
    e.editor->cboRotate->setEditText("90");
    for (auto _ : state) {
        e.editor->cmdRight->click();
        QApplication::processEvents();
        benchmark::DoNotOptimize(e.Box().Image().constBits());
    }
}

void BM_RotateImageBox(benchmark::State& state) {
    designer::ImageBox box;
    box.SetImage(Background());
    for (auto _ : state) {
        box.Rotate(90);
        benchmark::DoNotOptimize(box.Image().constBits());
    }
}

void BM_RotateRawQImage(benchmark::State& state) {
    QImage image = Background();
    for (auto _ : state) {
        image = image.transformed(QTransform().rotate(90), Qt::FastTransformation);
        benchmark::DoNotOptimize(image.constBits());
    }
}

BENCHMARK(BM_BrightnessThroughEditor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BrightnessImageBox)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BrightnessRawQImage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RotateThroughEditor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RotateImageBox)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RotateRawQImage)->Unit(benchmark::kMillisecond);

} // namespace
