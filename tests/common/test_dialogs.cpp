// The dialog seam under a script: answers in order, every request recorded, and a request that
// cannot be answered reported instead of blocking.
#include "common/dialogs/Dialogs.h"

#include <gtest/gtest.h>

using namespace common;

namespace {

// A script whose failures are counted instead of aborting the test program.
struct CountingScript : DialogScript {
    // The handler holds a pointer to this very object, so a CountingScript has to stay where it
    // was built: in a copy, the handler would still append to the original's list.
    CountingScript() {
        // It records the request and returns, so the dialog call carries on and hands its caller a
        // cancelling result that the test can check.
        onUnanswered = [this](const DialogRequest& r) { failed.push_back(r); };
    }
    // Requests that found no usable answer, in the order they came; asked() lists these as well as
    // the answered ones.
    std::vector<DialogRequest> failed;
};

} // namespace

TEST(DialogSeam, MessageBoxesTakeTheirAnswersInOrderAndRecordWhatWasAsked) {
    // The title outlives this test's script, so the last line clears it again for the tests that
    // follow.
    SetApplicationTitle("Plotwright");
    CountingScript script;
    script.answer(MsgAnswer::No).answer(MsgAnswer::Retry).answer(MsgAnswer::OK);

    EXPECT_EQ(MsgBox("Save changes?", MsgButtons::YesNoCancel, MsgIcon::Question, "Save", 2), MsgAnswer::No);
    // Retry/Cancel has two buttons, so a default of 7 is out of range and is recorded as 1.
    EXPECT_EQ(MsgBox("Disk busy", MsgButtons::RetryCancel, MsgIcon::Exclamation, "Disk", 7),
              MsgAnswer::Retry);
    EXPECT_EQ(MsgBox("Done"), MsgAnswer::OK);

    // An assertion that ends the test, since the lines below index into the list.
    ASSERT_EQ(script.asked().size(), 3u);
    const DialogRequest& first = script.asked()[0];
    EXPECT_EQ(first.kind, DialogKind::Message);
    EXPECT_EQ(first.title, "Save");
    EXPECT_EQ(first.text, "Save changes?");
    EXPECT_EQ(first.buttons, MsgButtons::YesNoCancel);
    EXPECT_EQ(first.icon, MsgIcon::Question);
    EXPECT_EQ(first.defaultButton, 2);
    EXPECT_EQ(script.asked()[1].defaultButton, 1) << "a default button the box lacks falls back to the first";
    EXPECT_EQ(script.asked()[2].title, "Plotwright") << "a box without a title shows the program's";
    // Three answers were queued and three boxes took one each.
    EXPECT_EQ(script.pending(), 0u);
    EXPECT_TRUE(script.failed.empty());
    SetApplicationTitle({});
}

// An empty optional is an answer in its own right, a dialog the user cancelled, and so does not
// count as a failure. Its type still matters, because it says which kind of dialog it can answer.
TEST(DialogSeam, EveryKindOfDialogIsAnsweredAndRecorded) {
    CountingScript script;
    script.answer(std::optional<QString>("secret"))
        .answer(std::optional<QString>())
        .answer(std::optional<QString>("/tmp/a.dsgn"))
        .answer(std::optional<QString>("/tmp/b.kwf"))
        .answer(std::optional<QString>("/tmp"))
        .answer(std::optional<QColor>(QColor(1, 2, 3)))
        .answer(std::optional<QFont>())
        .answer(true);

    EXPECT_EQ(InputBox("Password:", "Open", "", true), std::optional<QString>("secret"));
    EXPECT_EQ(InputBox("Name:", "Rename", "Page 1"), std::nullopt);
    EXPECT_EQ(OpenFileDialog("Open", "/home", "Designs (*.dsgn)"), std::optional<QString>("/tmp/a.dsgn"));
    EXPECT_EQ(SaveFileDialog("Save", "/home/x.kwf", "Forms (*.kwf)"), std::optional<QString>("/tmp/b.kwf"));
    EXPECT_EQ(FolderDialog("Folder", "/home"), std::optional<QString>("/tmp"));
    EXPECT_EQ(ColorDialog(Qt::white), std::optional<QColor>(QColor(1, 2, 3)));
    EXPECT_EQ(FontDialog(QFont()), std::nullopt);
    EXPECT_TRUE(PrintDialog(nullptr));

    const auto& asked = script.asked();
    ASSERT_EQ(asked.size(), 8u);
    EXPECT_EQ(asked[0].kind, DialogKind::Input);
    EXPECT_TRUE(asked[0].masked);
    EXPECT_FALSE(asked[1].masked);
    EXPECT_EQ(asked[1].value, "Page 1");
    EXPECT_EQ(asked[2].kind, DialogKind::OpenFile);
    // For a file dialog, value holds the starting path and extra the filter.
    EXPECT_EQ(asked[2].value, "/home");
    EXPECT_EQ(asked[2].extra, "Designs (*.dsgn)");
    EXPECT_EQ(asked[3].kind, DialogKind::SaveFile);
    EXPECT_EQ(asked[4].kind, DialogKind::Folder);
    EXPECT_EQ(asked[5].kind, DialogKind::Color);
    // The colour offered at the start is recorded as text, so Qt::white becomes #ffffff.
    EXPECT_EQ(asked[5].value, "#ffffff");
    EXPECT_EQ(asked[6].kind, DialogKind::Font);
    EXPECT_EQ(asked[7].kind, DialogKind::Print);
    EXPECT_TRUE(script.failed.empty());
}

// An answer that does not fit is used up all the same. Box "a" takes the string, "b" takes Yes and
// the input box takes OK, which leaves nothing for the last three calls.
TEST(DialogSeam, UnansweredAndWrongAnswersAreFailuresThatCancel) {
    CountingScript script;
    script
        .answer(std::optional<QString>("not a button")) // wrong kind for a message box
        .answer(MsgAnswer::Yes)                         // a button the OK/Cancel box lacks
        .answer(MsgAnswer::OK);                         // wrong kind for an input box

    EXPECT_EQ(MsgBox("a", MsgButtons::OKCancel), MsgAnswer::Cancel);
    EXPECT_EQ(MsgBox("b", MsgButtons::OKCancel), MsgAnswer::Cancel);
    EXPECT_EQ(InputBox("c"), std::nullopt);
    // A Yes/No box has no Cancel button, so No stands in for it.
    EXPECT_EQ(MsgBox("d", MsgButtons::YesNo), MsgAnswer::No); // nothing left
    EXPECT_EQ(ColorDialog(Qt::red), std::nullopt);
    EXPECT_FALSE(PrintDialog(nullptr));

    // Three misfits and three calls on an empty queue make six; index 3 is the first of the
    // latter.
    ASSERT_EQ(script.failed.size(), 6u);
    EXPECT_EQ(script.failed[0].text, "a");
    EXPECT_EQ(script.failed[3].text, "d");
    EXPECT_EQ(script.asked().size(), 6u);
}

TEST(DialogSeam, InnerScriptGivesWayToTheOuterOne) {
    CountingScript outer;
    outer.answer(MsgAnswer::OK);
    {
        // The inner block ends this script's life before the outer one is used again.
        CountingScript inner;
        inner.answer(MsgAnswer::Cancel);
        EXPECT_EQ(DialogScript::current(), &inner);
        EXPECT_EQ(MsgBox("inner", MsgButtons::OKCancel), MsgAnswer::Cancel);
    }
    EXPECT_EQ(DialogScript::current(), &outer);
    EXPECT_EQ(MsgBox("outer"), MsgAnswer::OK);
    // The box shown under the inner script was recorded there alone.
    EXPECT_EQ(outer.asked().size(), 1u);
}

// A plain DialogScript keeps its default handler, which ends the process with a message naming the
// request.
TEST(DialogSeamDeathTest, AnUnansweredDialogStopsTheProgram) {
    // The threadsafe style runs the test program afresh for the child process, instead of carrying
    // on from a fork that may have lost threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            DialogScript script;
            MsgBox("Delete page 3?", MsgButtons::YesNo, MsgIcon::Question, "Delete");
        },
        "no answer left.*Delete page 3\\?");
    // Here an answer is waiting, but a button cannot answer an input box, and the message gives
    // that reason instead.
    EXPECT_DEATH(
        {
            DialogScript script;
            script.answer(MsgAnswer::OK);
            InputBox("Name:", "Rename");
        },
        "wrong kind");
}
