#pragma once
// The check field: a box whose mark shows the value (-1 checked, 0 not), toggled by a click or the
// space bar unless the document is locked.
#include "common/page/Values.h"

#include <QString>
#include <QVariant>
#include <QWidget>

namespace reader {

struct Session;

class AXCheckBox : public QWidget {
    Q_OBJECT
public:
    // The control works in `session`: its zoom, lock, changed flags and status line.
    explicit AXCheckBox(Session& session, QWidget* parent = nullptr);

    QString FieldName, TableName, Sec508Refs;
    int IsMandatory = 0, RowNumber = 0, IsRepeatingField = 0, TabOrder = 0, Appearance = 1;

    int Value() const { return value_; }
    // Numbers (non-zero is checked), "True"/"False" and numeric texts; anything else throws
    // std::invalid_argument and leaves the value.
    void SetValue(const QVariant& value);
    long long BackColor() const { return backColor_; }
    void SetBackColor(long long ole);
    void Toggle();
    void Show(const common::page::CheckBoxValues& v, float zoom);

signals:
    // Raised before the click toggles the box; the surface clears the box's option group here.
    void MouseDown(int button, int shift);
    void KeyDownEvent(int keyCode, int shift);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;

private:
    Session& session_;
    int value_ = 0;
    long long backColor_ = 0xFFFFFF;
    bool pressed_ = false;
};

} // namespace reader
