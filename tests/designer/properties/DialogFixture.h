#pragma once
// A page being edited in a fresh working folder, the dialogs' session pointed at its document, errors
// going to the working folder's Errors.log, and a way to act on a modal window once it shows.
#include "tests/designer/elements/PageFixture.h"

#include "common/dialogs/Dialogs.h"
#include "common/Errors.h"
#include "common/system/FileWrite.h"
#include "common/text/TagText.h"
#include "common/text/Text.h"
#include "designer/properties/DialogSession.h"
#include "designer/support/Help.h"

#include <QApplication>
#include <QTimer>
#include <functional>

namespace dialogtest {

class DialogFixture : public pagetest::PageFixture {
protected:
    void SetUp() override {
        PageFixture::SetUp();
        common::SetErrorSettings({common::ErrorStyle::ErrorsLog, folder.str() + "/Errors.log"});
        designer::DialogSession session;
        session.document = &doc;
        designer::SetDialogSession(session);
        designer::SetHelpOpener([this](const QString& path) { helpPages.push_back(path); });
    }
    void TearDown() override {
        designer::SetDialogSession({});
        designer::SetHelpOpener({});
    }

    void WriteWorkingFile(const std::string& name, const std::string& bytes) {
        common::WriteFileAtomically(folder.str() + "/" + name, bytes);
    }
    std::string ErrorsLog() const { return common::GetFileData(folder.str() + "/Errors.log"); }

    // Runs `act` on the modal window of type W as soon as the event loop shows it.
    template <class W> static void WhenShown(std::function<void(W&)> act) {
        QTimer::singleShot(0, [act] {
            auto* window = dynamic_cast<W*>(QApplication::activeModalWidget());
            if (!window) {
                ADD_FAILURE() << "the modal window did not show";
                if (QWidget* other = QApplication::activeModalWidget())
                    other->close();
                return;
            }
            act(*window);
        });
    }

    std::vector<QString> helpPages;
};

} // namespace dialogtest
