#pragma once
// What every field control reads the same way from the element's values it shows: its names, table,
// type, references, flags and tab place. A control offers the readings its kind's values hold.
#include "common/page/BoundValues.h"
#include "reader/elements/ShownValues.h"

#include <QString>

namespace reader {

template <class V>
class FieldValues {
public:
    // The element's values that the control shows: bound by Show, let go by Unbind. A command
    // changes them there, and the control's setters change them and show the change.
    void Bind(V& v) { values_.Bind(v); }
    void Unbind() { values_.Unbind(); }
    bool IsBound() const { return values_.IsBound(); }
    V& Values() const { return values_.Edit(); }

    QString FieldName() const requires requires(const V& v) { v.FieldName; } { return Displayed(values_->FieldName); }
    QString TableName() const requires requires(const V& v) { v.TableName; } { return Displayed(values_->TableName); }
    QString FieldType() const requires requires(const V& v) { v.FieldType; } { return Displayed(values_->FieldType); }
    QString Sec508Refs() const requires requires(const V& v) { v.Sec508Refs; } {
        return Displayed(values_->Sec508Refs);
    }
    QString TipText() const requires requires(const V& v) { v.TipText; } { return Displayed(values_->TipText); }
    int RowNumber() const requires requires(const V& v) { v.RowNumber; } { return Int(values_->RowNumber); }
    int IsRepeatingField() const requires requires(const V& v) { v.IsRepeatingField; } {
        return Int(values_->IsRepeatingField);
    }
    int IsMandatory() const requires requires(const V& v) { v.IsMandatory; } { return Int(values_->IsMandatory); }
    int DecimalPlaces() const requires requires(const V& v) { v.DecimalPlaces; } {
        return Int(values_->DecimalPlaces);
    }
    int TabOrder() const requires requires(const V& v) { v.TabIndex; } { return Int(values_->TabIndex); }
    void SetTabOrder(int n) requires requires(V& v) { v.TabIndex; } { Values().TabIndex = n; }
    int PrintBorder() const requires requires(const V& v) { v.PrintBorder; } { return Int(values_->PrintBorder); }
    int Appearance() const requires requires(const V& v) { v.Appearance; } { return Int(values_->Appearance); }

protected:
    FieldValues() : values_(Blank()) {}
    static int Int(long long n) { return static_cast<int>(n); }

    common::page::BoundValues<V> values_;

private:
    // What a control reads while it is bound to no element: fresh values on a white field.
    static V Blank() {
        V v{};
        if constexpr (requires { v.BackColor; })
            v.BackColor = 0xFFFFFF;
        return v;
    }
};

} // namespace reader
