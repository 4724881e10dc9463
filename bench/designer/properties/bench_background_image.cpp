// A brightness step and a rotation of a 1024 x 768 page background through the imaging control, next
// to the plain QImage pass that makes the same change, in the same run.
#include "designer/properties/ImageBox.h"

#include <QApplication>
#include <QImage>
#include <QTransform>
#include <benchmark/benchmark.h>

namespace {

QImage Background() {
    QImage image(1024, 768, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x % 256, y % 256, (x + y) % 256));
    return image;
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

BENCHMARK(BM_BrightnessImageBox)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BrightnessRawQImage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RotateImageBox)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RotateRawQImage)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv); // the control is a widget
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
