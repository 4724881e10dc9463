#pragma once
// What the design-time field controls read the same way from the element's values they show: names,
// table, type, references, tab and row numbers. Show binds a control to its element's values;
// from then on a command that changes them is seen through the control at once, and the control's
// setters change them there. A control that shows no element works on blank values of its own.
#include "designer/controls/BoundControl.h"

#include <string>
#include <utility>

namespace designer {

// The name after the field-name rule; with `explain` each change is told.
std::string CleanedFieldName(const std::string& name, bool explain);

template <class V> class FieldValues : public BoundControl<V> {
public:
    using BoundControl<V>::Bind;
    using BoundControl<V>::Values;

    const std::string& FieldName() const { return Values().FieldName; }
    const std::string& TableName() const { return Values().TableName; }
    const std::string& FieldType() const { return Values().FieldType; }
    const std::string& Sec508Refs() const { return Values().Sec508Refs; }
    void SetSec508Refs(const std::string& refs) { Values().Sec508Refs = refs; }
    const std::string& TipText() const requires requires(const V& v) { v.TipText; }
    { return Values().TipText; }
    int TabOrder() const { return Int(Values().TabIndex); }
    void SetTabOrder(int n) { Values().TabIndex = n; }
    int RowNumber() const { return Int(Values().RowNumber); }
    void SetRowNumber(int n) { Values().RowNumber = n; }
    int IsMandatory() const { return Int(Values().IsMandatory); }
    int DecimalPlaces() const requires requires(const V& v) { v.DecimalPlaces; }
    { return Int(Values().DecimalPlaces); }

    // The last name this control was given and what the field-name rule made of it: a take-back of
    // either needs no second pass of the rule, which reads the commands file.
    struct Naming {
        std::string given, cleaned;
    };
    const Naming& LastNaming() const { return naming_; }

protected:
    explicit FieldValues(V blank = {}) : BoundControl<V>(std::move(blank)) {}
    static int Int(long long n) { return static_cast<int>(n); }
    // Names the field by the field-name rule, with its messages.
    void NameField(const std::string& name) {
        naming_ = {name, CleanedFieldName(name, true)};
        Values().FieldName = naming_.cleaned;
    }

private:
    Naming naming_;
};

} // namespace designer
