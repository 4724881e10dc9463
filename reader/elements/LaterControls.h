#pragma once
// The controls of a page's elements that lie out of view while the page is built: set up once the page
// in view is painted, a few at a time between the events that come, or at once when a person's input,
// a scroll into them or code that reads the whole page needs them.
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <vector>

namespace reader {

class LaterControls : public QObject {
public:
    explicit LaterControls(QWidget& surface);
    ~LaterControls() override;

    // While a page is built: controls whose box (in surface pixels) lies outside `view` and its margin
    // wait. A build with no `view` sets up every control at once.
    void BeginBuild(const QRect& view);
    void EndBuild();
    bool Waits(const QRect& box) const;
    // Keeps `setUp` for later; a control that still shows where the page is in view goes out of sight
    // until then.
    void Add(QWidget* control, const QRect& box, std::function<void()> setUp);
    // A control unloaded before it was set up is not set up.
    void Forget(const QWidget* control);
    // The page goes: nothing waiting is set up.
    void Drop();

    // Sets up every control still waiting, in the order they were built; none while a page is built.
    void SetUpAll();
    // Sets up those waiting whose box meets `area`.
    void SetUpWithin(const QRect& area);
    bool Pending() const { return waiting_ > 0; }
    // The page in view was painted: those waiting are set up a few at a time, once what follows the
    // paint has been painted too.
    void PagePainted();

    // The part of the surface in sight within the widgets it stands in, up to its window; the whole
    // surface when it is a window itself.
    static QRect ViewOf(const QWidget& surface);
    // How far beyond the view a control is set up with the page.
    static constexpr int kMargin = 64;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Waiting {
        QWidget* control;
        QRect box;
        std::function<void()> setUp;
    };
    void Watch(bool on);
    void SetUpSome();
    void Done();

    QWidget& surface_;
    bool building_ = false;
    QRect view_;
    std::vector<Waiting> queue_; // in build order; a control set up leaves its setUp empty
    std::size_t next_ = 0;       // queue_ before it is set up
    std::size_t waiting_ = 0;
    bool watching_ = false;
    QTimer step_; // the next few set up
    QPointer<QWidget> viewport_;
};

} // namespace reader
