#include "reader/elements/MaskStyle.h"

#include <QCoreApplication>
#include <QHash>
#include <QPointer>
#include <QProxyStyle>
#include <QWidget>

namespace reader {

namespace {

class Masked : public QProxyStyle {
public:
    explicit Masked(QChar mask) : mask_(mask) {}

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override {
        if (hint == SH_LineEdit_PasswordCharacter)
            return mask_.unicode();
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }

    // A locked field's box keeps the background it has while it can be typed into.
    void polish(QWidget* widget) override {
        QProxyStyle::polish(widget);
        QPalette p = widget->palette();
        if (p.brush(QPalette::Disabled, QPalette::Base) != p.brush(QPalette::Active, QPalette::Base)) {
            p.setBrush(QPalette::Disabled, QPalette::Base, p.brush(QPalette::Active, QPalette::Base));
            widget->setPalette(p);
        }
    }
    using QProxyStyle::polish;

private:
    const QChar mask_;
};

} // namespace

QStyle* MaskStyle(QChar mask) {
    // Owned by the application, so that a style goes before the application does; a later
    // application gets styles of its own.
    static QHash<char16_t, QPointer<QStyle>> styles;
    QPointer<QStyle>& style = styles[mask.unicode()];
    if (!style) {
        style = new Masked(mask);
        style->setParent(QCoreApplication::instance());
    }
    return style;
}

} // namespace reader
