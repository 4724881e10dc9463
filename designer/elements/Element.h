#pragma once
// The element protocol: an element object records which control of the surface shows it, names its
// properties for the Properties window, fills the window's rows and applies an edited value; a
// collection per kind holds a page's elements in order, positions counted from 1, with optional keys.
#include "designer/elements/ControlArray.h"
#include "designer/elements/ElementHost.h"

#include "common/KeyedElements.h"
#include "common/Errors.h"
#include "common/text/Text.h"
#include "common/text/ValueRules.h"
#include "common/page/Engine.h"
#include "common/page/Kinds.h"

#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace designer {

// Elements are made from the page model's values of their kind, as a page text holds them.
using common::page::ArtShapeValues;
using common::page::AudioSignBoxValues;
using common::page::BitmapValues;
using common::page::CheckBoxValues;
using common::page::DropDownBoxValues;
using common::page::GridBoxValues;
using common::page::LabelBoxValues;
using common::page::PushButtonValues;
using common::page::RichTextBoxValues;
using common::page::StraightLineValues;
using common::page::TextBoxValues;

// What a kind does with an edited row beyond the page model's rules. TakeOwnRow takes the rows that
// the kind treats itself (the rows its page text does not hold, a value that needs more than a
// conversion) and says whether it took the row; AfterRow adjusts the values once the model took a row.
// A kind gives its own beside its Show(control, values, element), which sets the control from the
// values, and its TakeBack(element, control), which takes back what the control holds of its own;
// these are what every other kind does.
template <class E, class C> bool TakeOwnRow(E&, C&, const std::string&, const std::string&) {
    return false;
}
template <class E> void AfterRow(E&, common::page::Values&, const std::string&) {}

class Element {
public:
    explicit Element(ElementHost& host) : host_(host) {}
    virtual ~Element() = default;
    Element(const Element&) = delete;
    Element& operator=(const Element&) = delete;

    // The kind of element it is; none for a fake box, which stands in for a rich text box.
    virtual std::optional<common::page::Kind> ElementKind() const = 0;
    // The name its reports go under: its kind's entry name, or "FakeBox".
    std::string objName() const;
    // The names the Properties window offers when several elements are selected: the kind's list.
    std::string PropertyList() const;
    virtual void MakePropWindow() = 0;
    virtual void MakePropSetting(int intIndex, const std::string& sPropName, const std::string& vPropVal) = 0;

    ElementHost& host() const { return host_; }
    int vbIndex() const { return vbIndex_; }
    void SetvbIndex(int v) { vbIndex_ = v; }
    int ArrayNum() const { return arrayNum_; }
    void SetArrayNum(int v) { arrayNum_ = v; }
    int EditStatus() const { return editStatus_; }
    void SetEditStatus(int v) { editStatus_ = v; }

protected:
    // One row of the open Properties window; nothing when no window is shown.
    void Row(int row, const std::string& name, const std::string& note, const std::string& value) {
        if (PropertyWindow* w = host_.Properties())
            w->AddPropertyRow(row, name, note, value);
    }
    // Shows the window's rows for the element's values, as the page model lists them; `own` fills in
    // the rows that the page text does not hold.
    template <class Own> void ShowRows(const common::page::Values& values, Own&& own) {
        int r = 0;
        for (common::page::Row& row : common::page::Rows(values)) {
            if (row.tag.empty())
                own(row);
            Row(r++, row.name, row.note, row.value);
        }
    }
    // Runs one step of a property edit. A value that does not convert leaves the property as it was and
    // the edit goes on; any other failure (a control index that is not loaded, a control that refuses
    // the value) is reported under the element's edit, and the edit goes on with its next step.
    template <class F> void Step(F&& f) const {
        try {
            f();
        } catch (const common::ValueError&) {
        } catch (const std::exception& e) {
            common::ReportError(objName() + ".MakePropSetting", e.what());
        } catch (...) {
            common::ReportError(objName() + ".MakePropSetting", "The property could not be set");
        }
    }
    // Applies an edited row to the element's values by the page model's rules, and the control that shows
    // the element (member `index` of the kind's control array) shows them. A value that would break the
    // page text is refused with its message, one that does not convert is dropped; the page takes an undo
    // snapshot after every edit where the kind keeps them. Rows that a kind takes itself act on its
    // control, and what the control then holds is taken back into the values.
    template <class Self, class C>
    void EditRow(Self& self, ControlArray<C>& array, int index, const std::string& name, const std::string& text,
                 bool cellEntry = false) {
        Step([&] {
            if (common::RefuseReservedValue(text, cellEntry))
                return;
            C& c = array(index);
            if (TakeOwnRow(self, c, name, text)) {
                TakeBack(self, c);
                return;
            }
            using V = std::decay_t<decltype(self.Values())>;
            common::page::Values values = self.Values();
            if (common::page::ApplyRow(values, name, text))
                return;
            AfterRow(self, values, name);
            const V& edited = std::get<V>(values);
            Show(c, edited, self);
            self.SetValues(edited);
            TakeBack(self, c);
        });
        if (SnapshotsEdits())
            host_.TakeSnapshot();
    }
    virtual bool SnapshotsEdits() const { return true; }
    static bool Blank(const std::string& v) { return v.find_first_not_of(' ') == std::string::npos; }

    ElementHost& host_;
    int vbIndex_ = 0, arrayNum_ = 0, editStatus_ = 0;
};

// An element that shows through one control of type C and holds its kind's values V: the values are
// the element's, the control shows them.
template <class C, class V = std::monostate> class ControlElement : public Element {
public:
    using Element::Element;
    C* vbControl() const { return vbControl_; }
    void SetvbControl(C* c) { vbControl_ = c; }
    const V& Values() const { return values_; }
    V& Values() { return values_; }
    void SetValues(const V& v) { values_ = v; }

private:
    C* vbControl_ = nullptr;
    V values_{};
};

// A page's elements of one kind, on the suite's element collection: Item gives nullptr for a position
// or key that is not there; a key in use is refused (common::KeyTaken) before anything changes.
template <class E> class PageElements {
public:
    explicit PageElements(ElementHost& host) : host_(host) {}
    PageElements(const PageElements&) = delete;
    PageElements& operator=(const PageElements&) = delete;

    // The element at a position (1 = first) or under a key; nullptr when there is none.
    E* Item(int position) const { return items_.Find(position); }
    E* Item(const std::string& key) const { return items_.Find(key); }
    int Count() const { return items_.Count(); }

    // The "for each" walk, in position order.
    class Enumerator {
    public:
        using Inner = typename std::vector<std::unique_ptr<E>>::const_iterator;
        explicit Enumerator(Inner it) : it_(it) {}
        E& operator*() const { return **it_; }
        Enumerator& operator++() {
            ++it_;
            return *this;
        }
        bool operator!=(const Enumerator& o) const { return it_ != o.it_; }

    private:
        Inner it_;
    };
    struct Range {
        Enumerator b, e;
        Enumerator begin() const { return b; }
        Enumerator end() const { return e; }
    };
    Range NewEnum() const { return Range{begin(), end()}; }
    Enumerator begin() const { return Enumerator(items_.begin()); }
    Enumerator end() const { return Enumerator(items_.end()); }

protected:
    // Appends under the key when it is not empty and numbers the element by the new count.
    E& Append(std::unique_ptr<E> element, const std::string& key) {
        E& e = items_.Append(std::move(element), key);
        e.SetArrayNum(Count());
        return e;
    }
    bool KeyInUse(const std::string& key) const { return items_.HasKey(key); }
    // The position of the element named by a position or a key; throws when there is none.
    int PositionOf(int position) const {
        if (!items_.Find(position))
            throw std::out_of_range("Invalid procedure call or argument");
        return position;
    }
    int PositionOf(const std::string& key) const {
        if (const int position = items_.PositionOf(items_.Find(key)))
            return position;
        throw std::out_of_range("Invalid procedure call or argument");
    }
    void Erase(int position) { items_.Erase(position); }

    ElementHost& host_;

private:
    common::KeyedElements<E> items_;
};

inline std::string Element::objName() const {
    const std::optional<common::page::Kind> kind = ElementKind();
    return kind ? std::string(common::page::Facts(*kind).block) : std::string("FakeBox");
}

inline std::string Element::PropertyList() const {
    const std::optional<common::page::Kind> kind = ElementKind();
    return kind ? common::page::PropertyList(*kind) : std::string();
}

} // namespace designer
