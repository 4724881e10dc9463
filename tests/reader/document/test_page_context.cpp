// A document handed a context of its own works in it: what its page selects, the active-control record
// and its session's zoom and lock stay there, and another document's context is left alone.
#include "reader/document/ActiveControl.h"
#include "reader/document/ActiveDocument.h"
#include "reader/document/PageContext.h"
#include "tests/support/TempFolder.h"

#include "common/text/WorkingFolder.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace reader;

namespace {

class QuietShell : public DocumentShell {};

TEST(PageContext, ADocumentWorksInTheContextItIsHanded) {
    testsupport::TempFolder temp;
    common::SetWorkingFolder(temp.str() + "/");
    Session session;
    PageContext context(session);
    QuietShell shell;
    frmDesign surface(session);
    frmDesign otherSurface;
    ActiveDocument other(shell, otherSurface);
    {
        ActiveDocument doc(shell, surface, context);
        EXPECT_EQ(&doc.Context(), &context);
        common::page::TextBoxValues p;
        p.Width = 120;
        p.Height = 21;
        p.TabIndex = 1;
        doc.Page().PageControls().TextBoxes().Add(1, p);
        doc.SetIsLocked(-1);
        EXPECT_TRUE(session.IsLocked);
        EXPECT_FALSE(otherSurface.session().IsLocked);

        ASSERT_TRUE(context.Active().TextBoxTest(doc.Page(), 1));
        ASSERT_TRUE(context.HasSelection());
        EXPECT_EQ(context.Selection().Count(), 1);
        EXPECT_EQ(context.Selection().Item(1).ctlObject.Kind, common::page::Kind::TextBox);
        EXPECT_FALSE(other.Context().HasSelection()); // the other document's selection was never made

        // A tick on the page reaches the document through the session the surface was handed.
        doc.Page().SetIsDirty(false);
        common::page::CheckBoxValues box;
        box.Width = box.Height = 20;
        QTest::mouseClick(doc.Page().PageControls().CheckBoxes().Add(1, box)->vbControl, Qt::LeftButton);
        EXPECT_TRUE(doc.Page().IsDirty());
    }
    // Letting the record go lets its single selection go with it.
    context.ClearActive();
    EXPECT_FALSE(context.HasSelection());
}

TEST(PageContext, ADocumentWithoutAContextWorksInItsSurfacesSession) {
    testsupport::TempFolder temp;
    common::SetWorkingFolder(temp.str() + "/");
    QuietShell shell;
    frmDesign surface;
    ActiveDocument doc(shell, surface);
    EXPECT_EQ(&doc.Context().session(), &surface.session());
    doc.SetIsLocked(-1);
    EXPECT_TRUE(surface.session().IsLocked);
    // A return that makes the document read-only locks it with 1; any value but 0 locks the fields.
    doc.SetIsLocked(0);
    EXPECT_FALSE(surface.session().IsLocked);
    doc.SetIsLocked(1);
    EXPECT_TRUE(surface.session().IsLocked);

    // A context over another session would never hear what the surface's controls do.
    Session elsewhere;
    PageContext apart(elsewhere);
    EXPECT_THROW(ActiveDocument(shell, surface, apart), std::invalid_argument);
}

} // namespace
