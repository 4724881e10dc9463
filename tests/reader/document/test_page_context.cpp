// A document handed a context of its own works in it: what its page selects, the active-control record
// and its session's zoom and lock stay there, and the running reader's own context is left alone.
#include "reader/document/ActiveControl.h"
#include "reader/document/ActiveDocument.h"
#include "reader/document/PageContext.h"
#include "tests/support/TempFolder.h"

#include "common/WorkingFolder.h"

#include <gtest/gtest.h>

using namespace reader;

namespace {

class QuietShell : public DocumentShell {};

TEST(PageContext, ADocumentWorksInTheContextItIsHanded) {
    testsupport::TempFolder temp;
    common::SetWorkingFolder(temp.str() + "/");
    DiscardSelection();
    ClearActiveControl();
    Session session;
    PageContext context(session);
    QuietShell shell;
    frmDesign surface;
    {
        ActiveDocument doc(shell, surface, context);
        EXPECT_EQ(&doc.Context(), &context);
        TextBoxProps p;
        p.Width = 120;
        p.Height = 21;
        p.TabIndex = 1;
        doc.Page().PageControls().TextBoxes().Add(1, p);
        doc.SetIsLocked(-1);
        EXPECT_TRUE(session.IsLocked);
        EXPECT_FALSE(CurrentSession().IsLocked);

        ASSERT_TRUE(context.Active().TextBoxTest(doc.Page(), 1));
        ASSERT_TRUE(context.HasSelection());
        EXPECT_EQ(context.Selection().Count(), 1);
        EXPECT_EQ(context.Selection().Item(1).Kind, "TextBox");
        EXPECT_FALSE(HasSelection()); // the running reader's selection was never made
    }
    // Letting the record go lets its single selection go with it.
    context.ClearActive();
    EXPECT_FALSE(context.HasSelection());
}

} // namespace
