// Showing and hiding elements of the shown page by their kind and control index.
#include "reader/fillin/CommandInterpreter.h"

#include "reader/document/ActiveDocument.h"
#include "reader/document/PageContext.h"
#include "reader/document/ActivePage.h"
#include "reader/document/PageControls.h"

#include "common/dialogs/Dialogs.h"
#include "common/page/Kinds.h"

#include <optional>
#include <type_traits>

namespace reader {

namespace {

// The overloads let ShowIndex treat every control type alike. A widget changes at once, and a null
// pointer is passed over.
void Show(QWidget* w, bool visible) {
    if (w)
        w->setVisible(visible);
}
// A shape only gets its flag changed here; the surface update at the end of SetControlVisibility
// asks for the repaint.
void Show(ShapeControl* c, bool visible) {
    if (c)
        c->Values().IsVisible = visible;
}
void Show(LineControl* c, bool visible) {
    if (c)
        c->Values().IsVisible = visible;
}

// The loop does not stop at the first match, so all elements that share the index change together.
template <class C> void ShowIndex(C& collection, int index, bool visible) {
    for (auto& e : collection)
        if (e->vbIndex == index)
            Show(e->vbControl, visible);
}

} // namespace

// The first field is the flag and each further one names an element as kind, underscore and index.
// One bad reference is reported and the remaining ones are still handled.
void CommandInterpreter::SetControlVisibility(const QString& parameter) {
    ActiveDocument& document = Document();
    auto report = [&document](const QString& description) {
        document.WriteSysLog("Error in the HideButton command: " + description.toStdString());
        common::MsgBox(description, common::MsgButtons::OK, common::MsgIcon::Information, "HideButton command");
    };
    // Handles must not stay around an element that goes out of sight.
    document.Context().DiscardSelection();
    const QStringList fields = parameter.split('^');
    bool visible = false;
    const QString flag = fields.value(0).trimmed();
    bool number = false;
    // Numbers are tried before words: "0" hides, and any other number such as "-1" shows. A flag
    // that is neither is reported, and the run goes on with False.
    const double value = flag.toDouble(&number);
    if (number)
        visible = value != 0;
    else if (flag.compare("True", Qt::CaseInsensitive) == 0)
        visible = true;
    else if (flag.compare("False", Qt::CaseInsensitive) != 0)
        report("Type mismatch: \"" + flag + "\" is neither True nor False.");
    PageControls& pc = document.Page().PageControls();
    frmDesign& surface = document.Surface();
    for (qsizetype i = 1; i < fields.size(); ++i) {
        const QString& reference = fields[i];
        const qsizetype bar = reference.indexOf('_');
        const std::optional<common::page::Kind> kind =
            common::page::KindOfBlock((bar < 0 ? reference : reference.left(bar)).toStdString());
        bool ok = false;
        const int index = bar < 0 ? 0 : reference.mid(bar + 1).trimmed().toInt(&ok);
        // An unknown kind is skipped silently, before the number is looked at. A known kind
        // without an underscore leaves ok false and is reported below.
        if (!kind)
            continue;
        // A reference without a readable number names no element: it is reported and changes nothing.
        if (!ok) {
            report("Type mismatch: \"" + reference + "\" names no element.");
            continue;
        }
        pc.WithCollection(*kind, [&](auto& collection) {
            // Free lines carry their number in the element values and their visibility in each
            // stroke, so ShowIndex does not fit them. The choice must be made at compile time
            // because the lambda is instantiated for each collection type.
            if constexpr (std::is_same_v<std::decay_t<decltype(collection)>, FreeLines>) {
                for (auto& e : collection)
                    if (e->values.ArrayNum == index)
                        for (auto& stroke : e->strokes)
                            stroke.IsVisible = visible;
            } else {
                ShowIndex(collection, index, visible);
            }
        });
    }
    // One repaint request after the loop covers all the flags changed above.
    surface.update();
}

} // namespace reader
