#pragma once
// What the page renderer draws on: the printer, the preview, or a recording for tests. Coordinates
// are twips (1/1440 inch) from the paper's top-left corner; colours are OLE values (0x00BBGGRR).
#include <QFont>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>

class QTextDocument;

namespace reader::printing {

class PrintTarget {
public:
    virtual ~PrintTarget() = default;

    // Paper and orientation: paper 1 Letter, 5 Legal, 0 leaves the paper as it is; orientation 1
    // portrait, 2 landscape. False when the device refuses.
    virtual bool SetPaper(int paperSize, int orientation) = 0;
    virtual void Clear() = 0;

    virtual void Line(QPointF from, QPointF to, long long color) = 0;
    virtual void FilledBox(QRectF box, long long color) = 0;
    // An outline of an ellipse around `centre`.
    virtual void Ellipse(QPointF centre, double radiusX, double radiusY, long long color) = 0;
    virtual void Picture(const QImage& image, QRectF place) = 0;
    // An SVG drawing (a converted metafile) at its own size, its top-left at `at`.
    virtual void Svg(const QByteArray& svg, QPointF at) = 0;
    // Formatted text drawn into `box`, clipped to it.
    virtual void RichText(const QTextDocument& document, QRectF box) = 0;

    // Text: the font in points, drawn with its cell's top at (CurrentX, CurrentY); Print then moves
    // to the left edge one line lower.
    virtual void SetFont(const QFont& font, long long color) = 0;
    virtual void Print(const QString& text) = 0;
    virtual double TextWidth(const QString& text) const = 0; // in the current font, twips
    virtual double LineHeight() const = 0;

    // False when the device failed; the job is then no longer usable.
    virtual bool NewPage() = 0;
    virtual bool EndDoc() = 0;
    virtual void KillDoc() = 0;
    virtual bool Failed() const = 0;

    double CurrentX = 0, CurrentY = 0;
};

} // namespace reader::printing
