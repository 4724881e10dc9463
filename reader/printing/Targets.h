#pragma once
// The three drawing targets: a painter on a paint device (the printer, or the preview's picture), and
// a recording of every call for tests.
#include "reader/printing/PrintTarget.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPicture>
#include <memory>
#include <optional>
#include <vector>

class QPrinter;

namespace reader::printing {

// Draws in twips on any paint device. On a printer the device unit is set to a twip and the page is
// the whole sheet; a page is begun by the first drawing after NewPage, so the paper set in between
// is the one that page gets.
class PainterTarget : public PrintTarget {
public:
    explicit PainterTarget(QPrinter* printer);
    explicit PainterTarget(QPicture* picture);
    ~PainterTarget() override;

    bool SetPaper(int paperSize, int orientation) override;
    void Clear() override;
    void Line(QPointF from, QPointF to, long long color) override;
    void FilledBox(QRectF box, long long color) override;
    void Ellipse(QPointF centre, double radiusX, double radiusY, long long color) override;
    void Picture(const QImage& image, QRectF place) override;
    void Svg(const QByteArray& svg, QPointF at) override;
    void RichText(const QTextDocument& document, QRectF box) override;
    void SetFont(const QFont& font, long long color) override;
    void Print(const QString& text) override;
    double TextWidth(const QString& text) const override;
    double LineHeight() const override;
    bool NewPage() override;
    bool EndDoc() override;
    void KillDoc() override;
    bool Failed() const override { return failed_; }

    // The layout the next printer page gets (tests and the page loop read it).

private:
    QPainter* Painter(); // begins the device or the pending page; nullptr on failure
    double Scale() const;

    QPrinter* printer_ = nullptr;
    QPicture* picture_ = nullptr;
    QPainter painter_;
    QPageLayout layout_;
    QFont font_;
    const QFontMetricsF& Metrics() const;
    mutable std::optional<QFontMetricsF> metrics_; // of font_ on the device, in device units
    long long color_ = 0;
    bool begun_ = false, pagePending_ = false, failed_ = false, ended_ = false;
};

// Keeps every call as one line of text, coordinates in whole twips, for tests to compare.
class RecordingTarget : public PrintTarget {
public:
    RecordingTarget();
    bool SetPaper(int paperSize, int orientation) override;
    void Clear() override { calls.push_back("Clear"); }
    void Line(QPointF from, QPointF to, long long color) override;
    void FilledBox(QRectF box, long long color) override;
    void Ellipse(QPointF centre, double radiusX, double radiusY, long long color) override;
    void Picture(const QImage& image, QRectF place) override;
    void Svg(const QByteArray& svg, QPointF at) override;
    void RichText(const QTextDocument& document, QRectF box) override;
    void SetFont(const QFont& font, long long color) override;
    void Print(const QString& text) override;
    double TextWidth(const QString& text) const override;
    double LineHeight() const override;
    bool NewPage() override;
    bool EndDoc() override;
    void KillDoc() override { calls.push_back("KillDoc"); }
    bool Failed() const override { return failAt_ >= 0 && calls.size() > static_cast<std::size_t>(failAt_); }

    // Makes the device fail once this many calls have been recorded (-1: never).
    void FailAfter(int calls) { failAt_ = calls; }
    std::vector<QString> calls;
    QFont font;

private:
    QImage measure_;
    int failAt_ = -1;
};

} // namespace reader::printing
