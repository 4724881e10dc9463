#pragma once
// The check field: a box whose mark shows the value (-1 checked, 0 not), toggled by a click or the
// space bar unless the document is locked.
#include "reader/elements/BoundValues.h"
#include "reader/elements/ShownValues.h"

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

    // The element's values that the box shows, bound by Show; the names, table, flags and tab place
    // below are read from them and a command changes them there.
    void Bind(common::page::CheckBoxValues& v) { values_.Bind(v); }
    bool IsBound() const { return values_.IsBound(); }
    common::page::CheckBoxValues& Values() const { return values_.Edit(); }
    QString FieldName() const { return Displayed(values_->FieldName); }
    QString TableName() const { return Displayed(values_->TableName); }
    QString Sec508Refs() const { return Displayed(values_->Sec508Refs); }
    int IsMandatory() const { return static_cast<int>(values_->IsMandatory); }
    int RowNumber() const { return static_cast<int>(values_->RowNumber); }
    int IsRepeatingField() const { return static_cast<int>(values_->IsRepeatingField); }
    int TabOrder() const { return static_cast<int>(values_->TabIndex); }
    void SetTabOrder(int n) { Values().TabIndex = n; }
    int Appearance() const { return static_cast<int>(values_->Appearance); }

    int Value() const { return value_; }
    // Numbers (non-zero is checked), "True"/"False" and numeric texts; anything else throws
    // std::invalid_argument and leaves the value.
    void SetValue(const QVariant& value);
    long long BackColor() const { return backColor_; }
    void SetBackColor(long long ole);
    void Toggle();
    // Binds the box to `v` and shows them.
    void Show(common::page::CheckBoxValues& v, float zoom);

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
    BoundValues<common::page::CheckBoxValues> values_;
    int value_ = 0;
    long long backColor_ = 0xFFFFFF;
    bool pressed_ = false;
};

} // namespace reader
