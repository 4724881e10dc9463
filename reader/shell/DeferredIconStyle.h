#pragma once
// The application's style with the icons of the toolbar and menu bar extension buttons decoded when one
// is first drawn. Every menu bar asks for its extension button's icon as it is made, and decoding that
// picture makes Qt load and ask every image format plugin it has (and the libraries behind them): the
// main window's first showing paid for it, though the button shows only when the menus do not fit. All
// else, and the icons themselves once drawn, are the desktop style's own.
#include <QProxyStyle>

namespace reader {

class DeferredIconStyle : public QProxyStyle {
    Q_OBJECT
public:
    // Over the style the application would have used.
    DeferredIconStyle();

    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};

} // namespace reader
