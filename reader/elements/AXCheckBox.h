#pragma once
// The check field: a box whose mark shows the value (-1 checked, 0 not), toggled by a click or the
// space bar unless the document is locked.
#include "reader/elements/FieldValues.h"
#include "reader/elements/KeptControl.h"
#include "reader/elements/ListenedSignals.h"

#include "common/page/Values.h"

#include <QString>
#include <QVariant>
#include <QWidget>

namespace reader {

struct Session;

class AXCheckBox : public QWidget, public FieldValues<common::page::CheckBoxValues> {
    Q_OBJECT
    // Its place in its control array, which the array gives it at every load, read by name.
    Q_PROPERTY(int Index MEMBER index_)
public:
    void SetArrayIndex(int index) { index_ = index; }
    // The control works in `session`: its zoom, lock, changed flags and status line.
    explicit AXCheckBox(Session& session, QWidget* parent = nullptr);

    // The element's values that the box shows are bound by Show; its tick is the box's own until the
    // page is saved.
    int Value() const { return value_; }
    // Numbers (non-zero is checked), "True"/"False" and numeric texts; anything else throws
    // std::invalid_argument and leaves the value.
    void SetValue(const QVariant& value);
    long long BackColor() const { return values_->BackColor; }
    void SetBackColor(long long ole);
    void Toggle();
    // Binds the box to `v` and shows them.
    void Show(common::page::CheckBoxValues& v, float zoom);
    // A box kept for the next page stands as a new one again: unbound, unticked, unwatched, with no
    // connection to its signals; one that Show sets up at once keeps its place, its watch and the
    // surface's press handler.
    void Reset(KeptFor next = KeptFor::Waiting);
    // The surface's handler of the press, which a box set up again at once keeps as long as nothing
    // else has listened to the press since the handler was made.
    void KeepPressHandler(const QMetaObject::Connection& handler);
    bool HasPressHandler() const { return static_cast<bool>(pressHandler_); }

signals:
    // Raised before the click toggles the box; the surface clears the box's option group here.
    void MouseDown(int button, int shift);
    void KeyDownEvent(int keyCode, int shift);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void connectNotify(const QMetaMethod& signal) override;

private:
    int index_ = 0;
    // The signals whose listeners a reset lets go: nothing of ours listens to the keys, and only the
    // surface to the press.
    enum Listened { kKeyDown, kMouseDown };
    static const std::array<QMetaMethod, 2>& ListenedOnes();
    ListenedSignals<2> listened_{ListenedOnes()};
    QMetaObject::Connection pressHandler_;
    void DropPressListeners();
    Session& session_;
    int value_ = 0;
    bool pressed_ = false;
};

} // namespace reader
