// Numbering the selected data-entry elements in reading order: tab order or row numbers.
#include "designer/elements/ActivePage.h"
#include "designer/elements/TabNumber.h"
#include "designer/selection/PageKinds.h"
#include "designer/selection/SelectionContext.h"

#include "common/dialogs/Dialogs.h"
#include "common/text/Text.h"

#include <QString>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <type_traits>

namespace designer {
namespace {


} // namespace

std::vector<CanvasControl> ReadingOrder(std::vector<ReadingEntry> entries) {
    // Top to bottom: the first of the remaining entries gives way only to a strictly higher one, so
    // equal tops keep their order; an element that stands twice is taken once.
    std::vector<ReadingEntry> ordered;
    while (!entries.empty()) {
        ReadingEntry candidate = entries.front();
        float candidateTop = static_cast<float>(common::RoundEven(candidate.top));
        for (std::size_t i = 1; i < entries.size(); ++i)
            if (entries[i].top < candidateTop) {
                candidate = entries[i];
                candidateTop = static_cast<float>(common::RoundEven(candidate.top));
            }
        ordered.push_back(candidate);
        std::erase(entries, candidate);
    }
    // Within a band of neighbours whose tops lie at most 5 pixels apart, left to right.
    for (bool swapped = true; swapped;) {
        swapped = false;
        for (std::size_t i = 0; i + 1 < ordered.size(); ++i) {
            ReadingEntry& a = ordered[i];
            ReadingEntry& b = ordered[i + 1];
            if (common::RoundEven(b.left) < common::RoundEven(a.left) && std::fabs(a.top - b.top) <= 5) {
                std::swap(a, b);
                swapped = true;
                break;
            }
        }
    }
    std::vector<CanvasControl> out;
    for (const ReadingEntry& e : ordered)
        out.push_back(e.control);
    return out;
}

void SelectedObjects::SetTabs() {
    Number(false);
}

void SelectedObjects::SetRowsNumbersInColumn() {
    Number(true);
}

void SelectedObjects::Number(bool rows) {
    frmDesign& s = context_.Surface();
    SelectionSurface& canvas = context_.Canvas();
    std::vector<ReadingEntry> entries;
    // Tab numbers go to every kind in the tab list, row numbers to the kinds bound to a field of their
    // own; a signature box counts in the row order but holds no row number.
    for (const auto& r : records_) {
        const std::optional<common::page::Kind> kind = r->ctlObject.KindShown();
        if (!kind || !(rows ? HoldsOneField(*kind) : common::page::Facts(*kind).inTabList))
            continue;
        const ControlBox box = BoxOf(s, canvas, r->ctlObject);
        entries.push_back({r->ctlObject, box.Left, box.Top});
    }
    const std::vector<CanvasControl> ordered = ReadingOrder(std::move(entries));

    const std::optional<QString> answer =
        rows ? common::InputBox("Begin with what row number?", "Row Numbering Feature", "1")
             : common::InputBox("Begin with what tab?", "Tab Indexing Feature", "1");
    if (!answer || answer->isEmpty())
        return;
    const double start = common::Val(common::ToAnsi(*answer));
    try {
        for (std::size_t p = 0; p < ordered.size(); ++p) {
            const CanvasControl& c = ordered[p];
            const int number = common::CInt(static_cast<double>(p) + start);
            context_.Page().PageControls().WithCollection(c.Kind, [&](auto& coll) {
                if constexpr (TabNumberedControls<std::decay_t<decltype(coll)>>) {
                    auto& control = coll.Controls()(c.Index);
                    if (!rows)
                        SetTabNumber(control, number);
                    else if constexpr (requires { control.SetRowNumber(number); })
                        control.SetRowNumber(number);
                }
            });
        }
        TakeBackRecords();
        const int last = common::CInt(static_cast<double>(ordered.size()) + start - 1);
        context_.Page().SetIsDirty(true);
        common::MsgBox(QString::fromStdString((rows ? "Last Row number is " : "Last tab number is ") +
                                              std::to_string(last)),
                       common::MsgButtons::OK, common::MsgIcon::Information, rows ? "Rows Set" : "Tabs Set");
    } catch (const std::overflow_error& e) {
        common::MsgBox(QString::fromStdString(e.what()), common::MsgButtons::OK, common::MsgIcon::Critical, "6");
    } catch (const std::exception& e) {
        common::MsgBox(QString::fromStdString(e.what()), common::MsgButtons::OK, common::MsgIcon::Critical, "5");
    }
}

} // namespace designer
