#pragma once
// The imaging control of the page-background surface: one image and the operations the background
// editor and the scanner apply to it. Amounts of brightness and contrast run from 0 to 100 with 50
// changing nothing; a marked rectangle is kept until the image is cut to it.
#include <QImage>
#include <QRect>
#include <QWidget>
#include <functional>
#include <string>

namespace designer {

class ImageBox : public QWidget {
public:
    explicit ImageBox(QWidget* parent = nullptr);

    const QImage& Image() const { return image_; }
    void SetImage(QImage image);

    void Clear();
    // Throws std::runtime_error when the file cannot be read as a picture.
    void LoadFile(const std::string& path);
    // Written as a Windows bitmap through the suite's checked write; throws when it fails.
    void SaveFile(const std::string& path) const;

    // Each switch selects one of red, green and blue.
    void Brightness(int amount, bool red = true, bool green = true, bool blue = true);
    void Contrast(int amount, bool red = true, bool green = true, bool blue = true);
    void Sharpen();
    void MarkRectangle(int left, int top, int right, int bottom);
    void SetRectangleSwitch(bool on) { rectangleOn_ = on; }
    // Cuts the image to the marked rectangle (the part of it inside the image) when the switch is on;
    // a rectangle outside the image leaves it whole.
    void CutToRectangle();
    // The page's rectangle; the closing call cuts the image to it and the marked rectangle together.
    void PageRectangle(int left, int top, int right, int bottom);
    void ClosingCall();
    // 0 mirrors left to right, 1 top to bottom.
    void Flip(int direction);
    void Invert();
    void Resize(int width, int height);
    // Clockwise for a positive angle; right angles turn the pixels exactly.
    void Rotate(float degrees);
    void SetOverlayMode(int mode) { overlayMode_ = mode; }
    void SetOverlayLeft(int pixels) { overlayLeft_ = pixels; }
    void SetOverlayTop(int pixels) { overlayTop_ = pixels; }
    // Draws the picture file over the image at the overlay offsets, the image keeping its size.
    void DrawImageFile(const std::string& path);

    // The control's window in twips.
    long WidthTwips() const;
    long HeightTwips() const;

    // A click on the picture.
    std::function<void()> onClick;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void Channels(const std::function<int(int)>& change, bool red, bool green, bool blue);
    QImage image_;
    QRect marked_, page_;
    bool rectangleOn_ = false;
    int overlayMode_ = 0, overlayLeft_ = 0, overlayTop_ = 0;
};

} // namespace designer
