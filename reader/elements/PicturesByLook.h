#pragma once
// Pictures of what a widget shows, kept by its look and shared by every widget of a kind. The first
// time a look is seen it is drawn straight onto the widget, as most looks of a page opened are shown
// only once; the second time (a page shown again) it is drawn into a picture, which shows it from then
// on as long as the widget looks the same. A look whose picture could not show the very pixels the
// widget draws, or too large to keep, is drawn straight every time.
#include "reader/elements/KeptByUse.h"

#include <QPainter>
#include <QPixmap>
#include <QWidget>
#include <cstddef>
#include <functional>
#include <optional>
#include <utility>

namespace reader {

template <class Look, class Hash> class PicturesByLook {
public:
    PicturesByLook(std::size_t count, std::size_t weight) : kept_(count, weight) {}

    // Shows `look` on `widget` at `at`, `pixels` large: `straight` draws it onto the widget, `picture`
    // draws it into a picture of `pixels` (none when a picture would not show it as drawn). `seen` is
    // what remembering the look weighs.
    void Paint(QWidget& widget, Look look, QPoint at, QSize pixels, std::size_t seen,
               const std::function<void()>& straight,
               const std::function<std::optional<QPixmap>()>& picture) {
        std::optional<Shown> shown = kept_.Find(look);
        if (!shown) {
            kept_.Keep(std::move(look), Shown{}, seen);
            straight();
            return;
        }
        if (shown->state == State::Straight) {
            straight();
            return;
        }
        if (shown->state == State::Seen) {
            const std::size_t bytes =
                static_cast<std::size_t>(pixels.width()) * static_cast<std::size_t>(pixels.height()) * 4;
            std::optional<QPixmap> drawn = kept_.Keeps(bytes) ? picture() : std::nullopt;
            if (!drawn) {
                kept_.Keep(std::move(look), Shown{State::Straight, {}}, seen);
                straight();
                return;
            }
            shown = Shown{State::Pictured, std::move(*drawn)};
            kept_.Keep(std::move(look), *shown, bytes);
        }
        QPainter painter(&widget);
        painter.drawPixmap(at, shown->picture);
    }

    void Clear() { kept_.Clear(); }

private:
    enum class State { Seen, Pictured, Straight };
    struct Shown {
        State state = State::Seen;
        QPixmap picture;
    };
    KeptByUse<Look, Shown, Hash> kept_;
};

} // namespace reader
