#include "reader/shell/DeferredIconStyle.h"

#include <QIconEngine>
#include <QPointer>
#include <QWidget>
#include <memory>

namespace reader {

namespace {

// An icon that asks the base style for the real one at its first use and hands it every question a
// button asks of its icon.
class DeferredIconEngine : public QIconEngine {
public:
    // The base style is asked as the menu bar asked, without an option; the widget is watched, as it may
    // go before the icon is drawn.
    DeferredIconEngine(const QStyle& base, QStyle::StandardPixmap which, const QWidget* widget)
        : state_(std::make_shared<State>(State{&base, which, widget, {}, false})) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Icon().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        return Icon().pixmap(size, scale, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return Icon().availableSizes(mode, state);
    }
    // The icons deferred here are never null in the style; saying so unread keeps them unread while a
    // button only asks whether it has an icon.
    bool isNull() override { return state_->made ? state_->icon.isNull() : false; }
    QString key() const override { return QStringLiteral("DeferredIconEngine"); }
    // Copies share the one icon, read once.
    QIconEngine* clone() const override { return new DeferredIconEngine(*this); }

private:
    struct State {
        QPointer<const QStyle> base;
        QStyle::StandardPixmap which;
        QPointer<const QWidget> widget;
        QIcon icon;
        bool made;
    };

    const QIcon& Icon() {
        State& s = *state_;
        if (!s.made && s.base) {
            s.icon = s.base->standardIcon(s.which, nullptr, s.widget);
            s.made = true;
        }
        return s.icon;
    }

    std::shared_ptr<State> state_;
};

} // namespace

DeferredIconStyle::DeferredIconStyle() : QProxyStyle(nullptr) {}

QIcon DeferredIconStyle::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const {
    // Asked with an option, the style answers by it, and an option lives only for the call.
    if (!option && (icon == SP_ToolBarHorizontalExtensionButton || icon == SP_ToolBarVerticalExtensionButton))
        return QIcon(new DeferredIconEngine(*baseStyle(), icon, widget));
    return QProxyStyle::standardIcon(icon, option, widget);
}

} // namespace reader
