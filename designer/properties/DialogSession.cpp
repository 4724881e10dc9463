/*
 * Keeps the one session in a function-local static and gives the dialogs checked access to its
 * document and page. SetDialogSession must supply a document first; until then DialogDocument and
 * DialogPage throw.
 */
#include "designer/properties/DialogSession.h"

#include "designer/elements/ActivePage.h"

#include <stdexcept>

namespace designer {

namespace {
DialogSession& Session() {
    static DialogSession session;
    return session;
}
} // namespace

void SetDialogSession(DialogSession session) {
    Session() = std::move(session);
}

DialogSession& CurrentDialogSession() {
    return Session();
}

ActiveDocument& DialogDocument() {
    if (!Session().document)
        throw std::runtime_error("No document is open");
    return *Session().document;
}

ActivePage& DialogPage() {
    // Refuses a page of another type too.
    auto* page = dynamic_cast<ActivePage*>(&DialogDocument().Page());
    if (!page)
        throw std::runtime_error("No page is being edited");
    return *page;
}

} // namespace designer
