// The shown page's tab pointer and its first control.
#include "reader/document/ActiveControl.h"
#include "reader/document/ActiveDocument.h"
#include "reader/document/ActivePage.h"
#include "reader/elements/KindTraits.h"
#include "reader/grid/AXGridBox.h"

#include "common/text/Text.h"

#include <algorithm>
#include <cstdlib>
#include <type_traits>

namespace reader {

using common::page::Kind;

namespace {

template <class C> QWidget* FindByControlTab(C& collection, int n) {
    for (const auto& e : collection)
        if (e->vbControl && e->vbControl->TabOrder() == n)
            return e->vbControl;
    return nullptr;
}

} // namespace

void ActivePage::SetControlByTab(int n) {
    // The numbers tried are n to n + 8, then 1, 2, 3 ... up to 1000.
    for (int round = 1; n <= 1000; ++round, ++n) {
        if (round == 10)
            n = 1;
        QWidget* found = nullptr;
        for (const Kind kind : kTabSearchKinds) {
            controls_.WithCollection(kind, [&](auto& collection) {
                constexpr TabOrderFrom from =
                    Traits(kKindOfCollection<std::decay_t<decltype(collection)>>).tabOrder;
                if constexpr (from == TabOrderFrom::Control)
                    found = FindByControlTab(collection, n);
                else if constexpr (from == TabOrderFrom::Values)
                    for (const auto& e : collection)
                        if (e->values.TabIndex == n) {
                            found = e->vbControl;
                            break;
                        }
            });
            if (found)
                break;
        }
        if (found) {
            controlByTab_ = found;
            return;
        }
    }
}

void ActivePage::SelectFirstControl() {
    if (!DefaultControl)
        return;
    const std::optional<Kind> kind = KindOfControl(DefaultControl);
    if (!kind || !common::page::Facts(*kind).inTabList)
        return;
    document_.Context().Active().ElementTest(*this, *kind, DefaultControl->property("Index").toInt());
}

namespace {

struct TabLine {
    int number = 0;
    std::optional<Kind> kind; // none: the line names no element's array
    int index = 0;
};

std::vector<TabLine> TabLines(const std::string& list) {
    std::vector<TabLine> lines;
    std::size_t at = 0;
    while (at < list.size()) {
        std::size_t end = list.find("\r\n", at);
        if (end == std::string::npos)
            end = list.size();
        const std::string line = list.substr(at, end - at);
        at = end + 2;
        const std::size_t a = line.find('|'), b = a == std::string::npos ? a : line.find('|', a + 1);
        if (b == std::string::npos)
            continue;
        TabLine t;
        t.number = common::ValInt(line.substr(0, a));
        t.kind = common::page::KindOfArray(line.substr(a + 1, b - a - 1));
        t.index = common::ValInt(line.substr(b + 1));
        lines.push_back(t);
    }
    return lines;
}

void SetTabIndex(QWidget* control, int tabIndex) {
    control->setProperty("TabIndex", tabIndex);
}

void SetTabStop(QWidget* control) {
    control->setProperty("TabStop", true);
    control->setFocusPolicy(static_cast<Qt::FocusPolicy>(control->focusPolicy() | Qt::TabFocus));
}

QString TextOf(QWidget* control) {
    if (auto* t = qobject_cast<AXTextBox*>(control))
        return t->Text();
    if (auto* c = qobject_cast<AXCombo*>(control))
        return c->Text();
    if (auto* s = qobject_cast<AudioSign*>(control))
        return s->Text();
    return {};
}

void SetTextOf(QWidget* control, const QString& text) {
    if (auto* t = qobject_cast<AXTextBox*>(control))
        t->SetText(text);
    else if (auto* c = qobject_cast<AXCombo*>(control))
        c->SetText(text);
    else if (auto* s = qobject_cast<AudioSign*>(control))
        s->SetText(text);
}

int TabOrderOf(QWidget* control) {
    if (auto* t = qobject_cast<AXTextBox*>(control))
        return t->TabOrder();
    if (auto* c = qobject_cast<AXCombo*>(control))
        return c->TabOrder();
    if (auto* s = qobject_cast<AudioSign*>(control))
        return s->TabOrder();
    return 0;
}

} // namespace

QWidget* ActivePage::TabControl(std::optional<Kind> kind, int index) {
    // Only the kinds of the tab list are reached with the tab key.
    if (!kind || !common::page::Facts(*kind).inTabList)
        return nullptr;
    return surface_.WithArray(*kind, [index](auto& family) -> QWidget* {
        if constexpr (std::is_convertible_v<decltype(family[index]), QWidget*>)
            return family.IsLoaded(index) ? family[index] : nullptr;
        return nullptr;
    });
}

void ActivePage::DoTabs() {
    QWidget* first = nullptr;
    int lowest = 0;
    for (const TabLine& line : TabLines(tabList_)) {
        QWidget* control = TabControl(line.kind, line.index);
        if (!control)
            continue; // a line naming a missing control is passed over
        SetTabIndex(control, line.number + 8);
        SetTabStop(control);
        if (!first || line.number < lowest) {
            first = control;
            lowest = line.number;
        }
    }
    if (first)
        first->setFocus();
    document_.Shell().setBar(100);
}

void ActivePage::SetTabs() {
    struct Place {
        QWidget* control;
        Kind kind;
        int left, top;
    };
    std::vector<Place> ordered;
    for (QObject* child : surface_.children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (!w)
            continue;
        const std::optional<Kind> kind = KindOfControl(w);
        if (kind && common::page::Facts(*kind).inTabList)
            ordered.push_back({w, *kind, w->x(), w->y()});
    }
    // Top to bottom; lines at the same height keep the surface's order.
    std::stable_sort(ordered.begin(), ordered.end(), [](const Place& a, const Place& b) { return a.top < b.top; });
    // Left to right within a row: neighbours at most 5 pixels apart in height are one row. Each step
    // swaps the first neighbours out of order; a swap at i leaves every pair before i - 1 as it was, so
    // the search for the next goes on from there.
    for (std::size_t i = 0; i + 1 < ordered.size();) {
        if (ordered[i + 1].left < ordered[i].left && std::abs(ordered[i + 1].top - ordered[i].top) <= 5) {
            std::swap(ordered[i], ordered[i + 1]);
            i = i > 0 ? i - 1 : 0;
        } else {
            ++i;
        }
    }
    // A field's place goes into its element's values; a control that shows no element (a template, a
    // box kept for the next page) has no place to keep, though it still takes up its number.
    auto place = [](auto* field, int k) {
        if (field->IsBound())
            field->SetTabOrder(k);
    };
    int k = 0;
    for (const Place& p : ordered) {
        ++k;
        if (auto* t = qobject_cast<AXTextBox*>(p.control))
            place(t, k);
        else if (auto* c = qobject_cast<AXCombo*>(p.control))
            place(c, k);
        else if (auto* b = qobject_cast<AXCheckBox*>(p.control))
            place(b, k);
        else if (auto* s = qobject_cast<AudioSign*>(p.control))
            place(s, k);
        else if (auto* g = qobject_cast<AXGridBox*>(p.control))
            place(g, k);
        else if (p.kind == Kind::PushButton)
            SetTabIndex(p.control, k); // a push button's own number stays with its element
    }
    SetIsDirty(true);
}

void ActivePage::ShowOwnTexts() {
    for (auto& [control, text] : ownTexts_)
        if (control)
            SetTextOf(control, text);
}

void ActivePage::ShowTabNumbers() {
    for (auto& [control, text] : ownTexts_)
        if (control)
            SetTextOf(control, QString::number(TabOrderOf(control)));
}

void ActivePage::ShowTabs() {
    const std::vector<TabLine> lines = TabLines(tabList_);
    if (!tabsShown_) {
        ownTexts_.clear();
        for (const TabLine& line : lines) {
            QWidget* control = TabControl(line.kind, line.index);
            if (!control || line.kind == Kind::GridBox)
                continue;
            SetTabIndex(control, line.number + 8);
            if (line.kind == Kind::CheckBox || line.kind == Kind::PushButton)
                SetTabStop(control);
            else
                ownTexts_.emplace_back(control, TextOf(control));
        }
        tabsShown_ = true;
        ShowTabNumbers();
        return;
    }
    for (const TabLine& line : lines) {
        QWidget* control = TabControl(line.kind, line.index);
        if (!control || line.kind == Kind::CheckBox || line.kind == Kind::GridBox)
            continue;
        SetTabIndex(control, line.number + 8);
        if (line.kind == Kind::PushButton || line.kind == Kind::AudioSignBox)
            SetTabStop(control);
    }
    ShowOwnTexts();
    ownTexts_.clear();
    tabsShown_ = false;
}

} // namespace reader
