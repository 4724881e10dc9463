// Loaded into a program under measurement (LD_PRELOAD) and nowhere else: it watches the program's events
// from outside its code and writes, with the monotonic clock's time in nanoseconds, the moments a person
// waits for, one line each, to the file that VELMORA_BENCH_MARKS names:
//   window <ns> <width> <height>  the first top-level window painted (and flushed) in full
//   page <ns> <elements>          the first pass that painted the page's elements, and how many it painted
//   focus <ns>                    the first element of the page given the keyboard focus
// With VELMORA_BENCH_BUTTON naming a button by its object name, for the page switches it starts:
//   button <ns> <x> <y> <on>      the middle of the button on the screen and 1 when it is enabled (else
//                                 0), once the page is painted and after each pass below, and whenever
//                                 the button was enabled or disabled, or it or a widget it is in moved or
//                                 changed its size, as the button moves with what the window shows
//   press <ns>                    the button released under the mouse, or a key pressed with Alt
//   paint <ns> <elements>         after a press, each pass that painted the page's elements, and how many
//   empty <ns>                    after a press, the area behind the page painted while the page was hidden
// The page is the widget whose class or object name is VELMORA_BENCH_PAGE; its elements are its direct
// children. A program run without the library carries none of this.
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <set>
#include <string>
#include <unistd.h>

namespace {

long long Now() {
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

class Marks : public QObject {
public:
    Marks(std::string file, QString page, QString button)
        : file_(std::move(file)), page_(std::move(page)), buttonName_(std::move(button)) {}

    bool eventFilter(QObject* object, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (!buttonName_.isEmpty() && pageDone_ && IsPress(object, event)) {
            pressed_ = true;
            Write("press " + std::to_string(Now()));
            return false;
        }
        // A widget moved is not always painted again: Qt may move its pixels as they are.
        if (button_ && !buttonDue_ && object->isWidgetType() &&
            ((type == QEvent::EnabledChange && object == button_) ||
             ((type == QEvent::Move || type == QEvent::Resize) &&
              (object == button_ || static_cast<QWidget*>(object)->isAncestorOf(button_))))) {
            buttonDue_ = true;
            QTimer::singleShot(0, this, [this] {
                buttonDue_ = false;
                WriteButton();
            });
        }
        if (type != QEvent::Paint && type != QEvent::FocusIn)
            return false;
        auto* widget = qobject_cast<QWidget*>(object);
        if (!widget)
            return false;
        QWidget* element = ElementOf(widget);
        if (pressed_ && type == QEvent::Paint) {
            if (element) {
                if (passed_.empty())
                    QTimer::singleShot(0, this, [this] {
                        Write("paint " + std::to_string(Now()) + " " + std::to_string(passed_.size()));
                        passed_.clear();
                        WriteButton();
                    });
                passed_.insert(element);
            } else if (HidesPage(widget)) {
                Write("empty " + std::to_string(Now()));
            }
        }
        if (type == QEvent::FocusIn) {
            if (element && !focused_) {
                focused_ = true;
                Write("focus " + std::to_string(Now()));
            }
            return false;
        }
        // A paint pass paints a window and all of its children before its pixels are flushed to the
        // server; a zero timer runs after that.
        if (!windowSeen_ && widget->isWindow()) {
            windowSeen_ = true;
            const QSize size = widget->size();
            QTimer::singleShot(0, this, [this, size] {
                Write("window " + std::to_string(Now()) + " " + std::to_string(size.width()) + " " +
                      std::to_string(size.height()));
            });
        }
        if (element && !pageDone_) {
            if (painted_.empty())
                QTimer::singleShot(0, this, [this] {
                    pageDone_ = true;
                    Write("page " + std::to_string(Now()) + " " + std::to_string(painted_.size()));
                    WriteButton();
                });
            painted_.insert(element);
        }
        return false;
    }

private:
    bool IsPress(QObject* object, QEvent* event) const {
        if (event->type() == QEvent::MouseButtonRelease)
            return object->objectName() == buttonName_ && object->isWidgetType() &&
                   static_cast<QWidget*>(object)->rect().contains(
                       static_cast<QMouseEvent*>(event)->position().toPoint());
        // A key reaches the focus first as a shortcut's override, the window after it when the focus
        // did not take it: once a press.
        const QWidget* first =
            QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
        if (event->type() != QEvent::ShortcutOverride || object != first)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        return (key->modifiers() & Qt::AltModifier) && key->key() != Qt::Key_Alt && !key->isAutoRepeat();
    }
    // The widget the page stands on, painted while the page is hidden.
    bool HidesPage(const QWidget* w) const {
        for (const QObject* child : w->children())
            if (child->isWidgetType() && IsPage(static_cast<const QWidget*>(child)))
                return static_cast<const QWidget*>(child)->isHidden();
        return false;
    }
    void WriteButton() {
        if (buttonName_.isEmpty())
            return;
        if (!button_ || !button_->isVisible()) {
            button_ = nullptr;
            for (QWidget* w : QApplication::allWidgets())
                if (w->objectName() == buttonName_ && w->isVisible())
                    button_ = w;
        }
        if (!button_)
            return;
        const QPoint at = button_->mapToGlobal(button_->rect().center());
        Write("button " + std::to_string(Now()) + " " + std::to_string(at.x()) + " " +
              std::to_string(at.y()) + (button_->isEnabled() ? " 1" : " 0"));
    }
    bool IsPage(const QWidget* w) const {
        return w->objectName() == page_ || page_ == QLatin1String(w->metaObject()->className());
    }
    // The direct child of the page that holds `w`; null outside the page.
    QWidget* ElementOf(QWidget* w) const {
        for (QWidget* parent = w->parentWidget(); parent; w = parent, parent = parent->parentWidget())
            if (IsPage(parent))
                return w;
        return nullptr;
    }
    void Write(const std::string& line) const {
        const int fd = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (fd < 0)
            return;
        const std::string text = line + "\n";
        [[maybe_unused]] const ssize_t put = ::write(fd, text.data(), text.size());
        ::close(fd);
    }

    std::string file_;
    QString page_, buttonName_;
    QPointer<QWidget> button_; // once found
    bool windowSeen_ = false, pageDone_ = false, focused_ = false, pressed_ = false, buttonDue_ = false;
    std::set<const QWidget*> painted_, passed_;
};

void Install() {
    const char* file = std::getenv("VELMORA_BENCH_MARKS");
    if (!file || !*file || !QCoreApplication::instance())
        return;
    auto* marks = new Marks(file, QString::fromUtf8(std::getenv("VELMORA_BENCH_PAGE")),
                            QString::fromUtf8(std::getenv("VELMORA_BENCH_BUTTON")));
    // A caret that blinks paints its field twice a second, which would pass for the end of a switch.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        QApplication::setCursorFlashTime(0);
    marks->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(marks);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(Install)
