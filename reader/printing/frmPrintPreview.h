#pragma once
// The preview: a borderless child of the main window lying over the page surface. It keeps what the
// renderer drew at one pixel per 15 twips.
#include <QPicture>
#include <QWidget>

namespace reader::printing {

class frmPrintPreview : public QWidget {
    Q_OBJECT
public:
    explicit frmPrintPreview(QWidget* parent, const QWidget& pageSurface);
    QPicture Drawing;

protected:
    void paintEvent(QPaintEvent*) override;
};

} // namespace reader::printing
