// The push-button commands that add a continuation page after the shown page.
#include "reader/fillin/CommandInterpreter.h"

#include "reader/document/ActiveControl.h"
#include "reader/document/ActiveDocument.h"
#include "reader/document/ContinuationPage.h"
#include "reader/fillin/ContinuationRows.h"

#include "common/text/Text.h"

namespace reader {

void CommandInterpreter::InsertContinuationPage(const QString& pageKey, bool returnToStartPage) {
    ActiveDocument& document = Document();
    const ActiveControl& pressed = document.Context().Active();
    ContinuationRows pass;
    ContinuationPageRequest request;
    // Index 0 stands for "no button pressed" when the active control is of another kind.
    request.pressedButton = pressed.ControlObject.Kind == common::page::Kind::PushButton ? pressed.ControlObject.Index : 0;
    request.returnToStartPage = returnToStartPage;
    // The request only points at the local renumbering object and captures this interpreter, so it
    // must not be used after this method returns.
    request.renumbering = &pass;
    request.navigate = [this](int page) { host_.NavigateToPage(page); };
    document.InsertContinuationPage(common::ToAnsi(pageKey), request);
    // The host is told only after the document has finished inserting, so an exception above skips
    // the notice.
    host_.PagesChanged();
}

} // namespace reader
