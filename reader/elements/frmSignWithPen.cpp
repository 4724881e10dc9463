/*
 * Lets a person draw a signature with the left button and stores it as the picture of an image
 * element. The pad keeps the strokes in an image and tracks the box they cover; the dialog crops
 * to that box, shrinks the crop to the signature area and repaints the area's original signing
 * line over it. Submitting first builds the preview again, then writes that same image to the page
 * control and, as BMP bytes, to the element. The preview image links the buttons: while it is null
 * there is nothing to submit.
 */
#include "reader/elements/frmSignWithPen.h"

#include "reader/elements/DialogFont.h"

#include "common/dialogs/Dialogs.h"

#include <QBuffer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace reader {

namespace {

constexpr int kPenWidth = 3;
constexpr int kMargin = 3; // the preview shows the signature this far from its left and top

// Weighs the colours rather than asking for black: pure red has a grey of 87 and counts as ink,
// yellow with 215 does not.
bool Ink(QRgb c) {
    return qGray(c) < 128;
}

// The line a signature is written on in `picture`, the area's picture before signing, placed in an
// area of `area` pixels as the picture is stretched over it: the lowest band of rows that each hold an
// unbroken dark run across at least half the picture. None when the picture has no such line.
QRect SignatureLine(const QImage& picture, QSize area) {
    if (picture.isNull() || area.isEmpty())
        return {};
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    const int w = image.width(), h = image.height();
    QRect line;
    // Rows are read from the bottom up, so the first band found is the lowest, and the first row
    // above it without a long enough run ends the search.
    for (int y = h - 1; y >= 0; --y) {
        int bestStart = 0, bestLength = 0;
        for (int x = 0; x < w;) {
            if (!Ink(image.pixel(x, y))) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < w && Ink(image.pixel(x, y)))
                ++x;
            if (x - start > bestLength)
                bestStart = start, bestLength = x - start;
        }
        if (2 * bestLength >= w)
            line |= QRect(bestStart, y, bestLength, 1);
        else if (!line.isNull())
            break;
    }
    if (line.isNull())
        return {};
    // Scales the band's outer edges and keeps it at least one pixel thick. In a 200 by 50 picture,
    // a line over columns 10 to 189 and rows 40 to 41, shown in a 300 by 75 area, becomes columns
    // 15 to 284 and rows 60 to 62. The closing subtraction is needed because QRect's corner points
    // are inclusive.
    const double sx = double(area.width()) / w, sy = double(area.height()) / h;
    const int top = static_cast<int>(line.top() * sy);
    const int bottom = std::max(top + 1, static_cast<int>((line.bottom() + 1) * sy));
    const int left = static_cast<int>(line.left() * sx);
    const int right = std::max(left + 1, static_cast<int>((line.right() + 1) * sx));
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

} // namespace

PenPad::PenPad(QWidget* parent) : QWidget(parent) {
    setObjectName("pctBegin");
    setAttribute(Qt::WA_OpaquePaintEvent);
    ResetBounds();
}

// Starts the bounds inside out, maxima at 0 and minima at the far edges, so that the first move
// sets all four. A maximum still at 0 tells the preview that nothing was drawn.
void PenPad::ResetBounds() {
    MaxX = MaxY = 0;
    MinX = static_cast<float>(width());
    MinY = static_cast<float>(height());
}

void PenPad::Clear() {
    drawing_.fill(Qt::white);
    ResetBounds();
    update();
}

// Keeps the image the same size as the widget, which the opaque paint attribute relies on: every
// exposed pixel must come from the image. The first resize also creates it.
void PenPad::resizeEvent(QResizeEvent*) {
    QImage grown(size(), QImage::Format_RGB32);
    grown.fill(Qt::white);
    QPainter(&grown).drawImage(0, 0, drawing_);
    drawing_ = grown;
    ResetBounds();
}

void PenPad::paintEvent(QPaintEvent*) {
    QPainter(this).drawImage(0, 0, drawing_);
}

void PenPad::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton)
        return;
    // Each move draws from this point, so a stroke must begin here or it would be joined to the
    // end of the previous one.
    last_ = e->position();
    QPainter p(&drawing_);
    p.setPen(QPen(Qt::black, kPenWidth, Qt::SolidLine, Qt::RoundCap));
    p.drawPoint(last_);
    update();
}

void PenPad::mouseMoveEvent(QMouseEvent* e) {
    if (e->buttons() != Qt::LeftButton) // exactly the left button
        return;
    const QPointF to = e->position();
    {
        QPainter p(&drawing_);
        p.setPen(QPen(Qt::black, kPenWidth, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(last_, to);
    }
    last_ = to;
    const auto x = static_cast<float>(to.x()), y = static_cast<float>(to.y());
    MaxX = std::max(MaxX, x);
    MaxY = std::max(MaxY, y);
    MinX = std::min(MinX, x);
    MinY = std::min(MinY, y);
    update();
}

frmSignWithPen::frmSignWithPen(ImageControl& target, Bitmap& element, PenHost host, QWidget* parent)
    : QDialog(parent), target_(&target), element_(element), host_(std::move(host)) {
    setObjectName("frmSignWithPen");
    setWindowTitle("Pen Signature Screen");
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    Label1 = new QLabel("Please use your mouse, stylus, or other pointing device to draw your signature in the "
                        "space below. Press CLEAR to redo, PREVIEW to see how it will appear in the signature "
                        "space, and SUBMIT to insert the image onto your form. ",
                        this);
    Label1->setObjectName("Label1");
    Label1->setFont(SigningDialogFont());
    Label1->setWordWrap(true);
    Label1->setGeometry(9, 12, 499, 67);
    auto button = [this](const char* name, const char* caption, int top) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        // Push buttons in a dialog otherwise become automatic defaults that answer the Enter key.
        b->setAutoDefault(false);
        b->setGeometry(537, top, 127, 22);
        return b;
    };
    bttnPreview = button("bttnPreview", "&Preview", 6);
    bttnClear = button("bttnClear", "&Clear", 30);
    bttnSubmit = button("bttnSubmit", "&Submit", 54);
    pctBegin = new PenPad(this);
    pctBegin->setGeometry(6, 90, 664, 204);
    pctEnd = new QLabel(this);
    pctEnd->setObjectName("pctEnd");
    pctEnd->setAutoFillBackground(true);
    // Sized like the signature area as the page shows it now.
    pctEnd->setGeometry(9, 315, std::max(1, target.width()), std::max(1, target.height()));
    // Read once, before submitting replaces the target's picture, because the line must come from
    // the area as it was when the dialog opened.
    line_ = SignatureLine(target.pixmap().toImage(), pctEnd->size());
    setFixedSize(std::max(676, pctEnd->x() + pctEnd->width() + 6), pctEnd->y() + pctEnd->height() + 50);
    connect(bttnPreview, &QPushButton::clicked, this, &frmSignWithPen::bttnPreview_Click);
    connect(bttnClear, &QPushButton::clicked, this, &frmSignWithPen::bttnClear_Click);
    connect(bttnSubmit, &QPushButton::clicked, this, &frmSignWithPen::bttnSubmit_Click);
}

void frmSignWithPen::bttnPreview_Click() {
    const PenPad& pad = *pctBegin;
    if (pad.MaxX == 0 || pad.MaxY == 0)
        return;
    const int w = static_cast<int>(pad.MaxX - pad.MinX), h = static_cast<int>(pad.MaxY - pad.MinY);
    // A box less than one pixel wide or high, as from a perfectly level stroke, gives no preview.
    if (w <= 0 || h <= 0)
        return;
    // The drawing cropped to the strokes' box, with a white margin on its left and top.
    QImage crop(w + kMargin, h + kMargin, QImage::Format_RGB32);
    crop.fill(Qt::white);
    QPainter(&crop).drawImage(QPoint(kMargin, kMargin), pad.Drawing(),
                              QRect(static_cast<int>(pad.MinX), static_cast<int>(pad.MinY), w, h));
    // Shrunk to fit the area, never enlarged, in proportion.
    scale_ = 1.0f;
    // The smaller ratio wins. A 600 by 200 box in a 300 by 50 area has ratios 0.5 and 0.25, so it
    // is drawn 150 by 50.
    const float heightRatio = static_cast<float>(pctEnd->height()) / static_cast<float>(h);
    if (heightRatio < 1.0f)
        scale_ = heightRatio;
    const float widthRatio = static_cast<float>(pctEnd->width()) / static_cast<float>(w);
    if (widthRatio < scale_)
        scale_ = widthRatio;
    preview_ = QImage(pctEnd->size(), QImage::Format_RGB32);
    preview_.fill(Qt::white);
    {
        QPainter p(&preview_);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QRectF(0, 0, scale_ * w, scale_ * h), crop);
        // The signature stands on the line the area showed before it was signed.
        p.fillRect(line_, Qt::black);
    }
    pctEnd->setPixmap(QPixmap::fromImage(preview_));
}

void frmSignWithPen::bttnClear_Click() {
    pctBegin->Clear();
    // An empty pad makes the preview return early without touching the old image, so it has to be
    // dropped here or a cleared signature could still be submitted.
    preview_ = QImage();
    pctEnd->clear();
}

void frmSignWithPen::bttnSubmit_Click() {
    // Brings the image up to date with strokes drawn since the last preview, or with no preview at
    // all.
    bttnPreview_Click();
    if (preview_.isNull()) {
        common::MsgBox("There is no signature to submit: please draw it in the space above first.",
                       common::MsgButtons::OK, common::MsgIcon::Information, {}, 1, this);
        return;
    }
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    if (!preview_.save(&buffer, "BMP")) {
        common::MsgBox("The signature could not be stored as a picture.", common::MsgButtons::OK,
                       common::MsgIcon::Information, {}, 1, this);
        return;
    }
    // The control may be destroyed while the dialog is open, which nulls the pointer; the element
    // is still filled. The element is held by plain reference and must outlive the dialog.
    if (target_) {
        target_->setPixmap(QPixmap::fromImage(preview_));
        target_->SetBorderStyle(0);
    }
    element_.values.Data = bmp.toStdString();
    element_.values.ImageFile = "SIGNED";
    // Either host callback may be left empty, and calling an empty std::function throws.
    if (host_.markPageDirty)
        host_.markPageDirty();
    accept();
}

void frmSignWithPen::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1 && host_.showHelp) {
        host_.showHelp();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace reader
