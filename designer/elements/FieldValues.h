#pragma once
// What the design-time field controls read the same way from the element's values they show: names,
// table, type, references, tab and row numbers. Show binds a control to its element's values;
// from then on a command that changes them is seen through the control at once, and the control's
// setters change them there. A control that shows no element works on blank values of its own.
#include "common/page/BoundValues.h"

#include <string>
#include <utility>

namespace designer {

template <class V> class FieldValues {
public:
    void Bind(V& v) { values_.Bind(v); }
    void Unbind() { values_.Unbind(); }
    bool IsBound() const { return values_.IsBound(); }
    // The element's values, or the control's own while it shows none.
    V& Values() const { return values_.Edit(); }

    const std::string& FieldName() const { return values_->FieldName; }
    const std::string& TableName() const { return values_->TableName; }
    const std::string& FieldType() const { return values_->FieldType; }
    const std::string& Sec508Refs() const { return values_->Sec508Refs; }
    void SetSec508Refs(const std::string& refs) { Values().Sec508Refs = refs; }
    const std::string& TipText() const requires requires(const V& v) { v.TipText; } {
        return values_->TipText;
    }
    int TabOrder() const { return Int(values_->TabIndex); }
    void SetTabOrder(int n) { Values().TabIndex = n; }
    int RowNumber() const { return Int(values_->RowNumber); }
    void SetRowNumber(int n) { Values().RowNumber = n; }
    int IsMandatory() const { return Int(values_->IsMandatory); }
    int DecimalPlaces() const requires requires(const V& v) { v.DecimalPlaces; } {
        return Int(values_->DecimalPlaces);
    }

protected:
    explicit FieldValues(V blank = {}) : values_(std::move(blank)) {}
    static int Int(long long n) { return static_cast<int>(n); }

    common::page::BoundValues<V> values_;
};

} // namespace designer
