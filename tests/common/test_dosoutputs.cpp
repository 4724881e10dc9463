// The command runner with real processes: pieces of output, the stored command line, no shell, and
// the messages for what cannot be run.
#include "common/system/DOSOutputs.h"
#include "common/dialogs/Dialogs.h"
#include "tests/support/Waits.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

using namespace common;

namespace {

// Runs real programs through DOSOutputs and compares what ExecuteCommand returns with what the
// ReceiveOutputs signal delivered on the way. Recorder gathers the signalled pieces of one runner,
// and an empty piece marks the end of a run. NoDialogs turns an unanswered message box into a test
// failure, while the test of commands that cannot be run scripts an OK answer and reads the
// message back.
struct Recorder {
    DOSOutputs runner;
    std::vector<QByteArray> pieces;
    Recorder() {
        QObject::connect(&runner, &DOSOutputs::ReceiveOutputs,
                         [this](const QByteArray& p) { pieces.push_back(p); });
    }
    std::string joined() const {
        std::string s;
        // Appending by size rather than as a C string keeps a zero byte inside a piece.
        for (const auto& p : pieces)
            s.append(p.constData(), static_cast<std::size_t>(p.size()));
        return s;
    }
};

struct NoDialogs : DialogScript {
    NoDialogs() {
        onUnanswered = [](const DialogRequest& r) { ADD_FAILURE() << DescribeRequest(r).toStdString(); };
    }
};

} // namespace

TEST(DOSOutputs, LongOutputArrivesInSmallPiecesThenAnEmptyOne) {
    NoDialogs noDialogs;
    std::string expected;
    // The letters run on from piece to piece, so a lost or swapped piece changes the joined text,
    // and none of them needs quoting in the command.
    for (int i = 0; i < 600; ++i)
        expected.push_back(static_cast<char>('A' + i % 26));
    Recorder run;
    const std::string result = run.runner.ExecuteCommand("printf " + expected);

    EXPECT_EQ(result, expected);
    EXPECT_EQ(run.runner.Outputs(), expected);
    EXPECT_EQ(run.joined(), expected);
    ASSERT_GE(run.pieces.size(), 4u); // 600 bytes need at least three pieces before the empty one
    for (std::size_t i = 0; i + 1 < run.pieces.size(); ++i) {
        EXPECT_LE(run.pieces[i].size(), DOSOutputs::PieceSize);
        EXPECT_FALSE(run.pieces[i].isEmpty()) << "only the last piece is empty";
    }
    EXPECT_TRUE(run.pieces.back().isEmpty());
}

TEST(DOSOutputs, RunsTheProgramWithItsArgumentsNotAShell) {
    NoDialogs noDialogs;
    // The outputs show who split the line: a shell would have replaced $HOME even inside the
    // double quotes, whereas here printf gets the text as it stands.
    struct Case {
        const char* command;
        std::string output;
    } cases[] = {
        {"printf \"%s|%s\" \"a b\" c", "a b|c"},
        {"printf \"$HOME;echo hi\"", "$HOME;echo hi"},
        {"sh -c \"printf out; printf err >&2\"", "outerr"}, // standard error is captured as well
        {"sh -c \"printf x; exit 3\"", "x"},                // the exit code does not matter
        {"true", ""},
    };
    for (const auto& c : cases) {
        Recorder run;
        EXPECT_EQ(run.runner.ExecuteCommand(c.command), c.output) << c.command;
        // Even a program that prints nothing sends the closing empty piece; without this stop,
        // back() on an empty vector would be undefined.
        ASSERT_FALSE(run.pieces.empty()) << c.command;
        EXPECT_TRUE(run.pieces.back().isEmpty()) << c.command;
    }
}

TEST(DOSOutputs, StoredCommandLineAndOutputOfTheLastRun) {
    NoDialogs noDialogs;
    DOSOutputs runner;
    runner.setCommandLine("printf aaa");
    EXPECT_EQ(runner.Outputs(), "");
    EXPECT_EQ(runner.ExecuteCommand(), "aaa");
    EXPECT_EQ(runner.CommandLine(), "printf aaa");
    EXPECT_EQ(runner.ExecuteCommand("printf b"), "b");
    EXPECT_EQ(runner.CommandLine(), "printf b");
    EXPECT_EQ(runner.Outputs(), "b") << "each run starts with an empty output";
    // An empty argument raises no message here because a command line is stored; with none stored,
    // the same call ends in "Command Line empty".
    EXPECT_EQ(runner.ExecuteCommand(""), "b");
}

TEST(DOSOutputs, WhatCannotBeRunIsSaidAndGivesNothing) {
    // Three blanks are not taken for an empty command line: they get as far as the search for a
    // program and fail there.
    struct Case {
        const char* command;
        const char* message;
    } cases[] = {
        {"", "Command Line empty"},
        {"velmora-no-such-program --x", "File or command not found"},
        {"   ", "File or command not found"},
    };
    for (const auto& c : cases) {
        DialogScript script;
        script.answer(MsgAnswer::OK);
        Recorder run;
        EXPECT_EQ(run.runner.ExecuteCommand(c.command), "") << c.command;
        // A command that never started sends no closing empty piece either.
        EXPECT_TRUE(run.pieces.empty()) << c.command;
        ASSERT_EQ(script.asked().size(), 1u) << c.command;
        EXPECT_EQ(script.asked()[0].text, c.message);
        EXPECT_EQ(script.asked()[0].icon, MsgIcon::Critical);
        EXPECT_EQ(script.asked()[0].buttons, MsgButtons::OK);
    }
}

TEST(DOSOutputs, ACommandThatNeverEndsIsStoppedAtTheTimeLimit) {
    NoDialogs noDialogs;
    Recorder run;
    // In the command below, exec lets sleep take over the shell's own process, so stopping that
    // one process leaves no child holding the output open.
    run.runner.setTimeLimit(300);
    QElapsedTimer clock;
    clock.start();
    // The command would outlast any bound a loaded machine needs: only the limit ends it in time.
    EXPECT_EQ(run.runner.ExecuteCommand("sh -c \"printf early; exec sleep 600\""), "early");
    EXPECT_LT(clock.elapsed(), testsupport::kGuardMs);
    ASSERT_FALSE(run.pieces.empty());
    EXPECT_TRUE(run.pieces.back().isEmpty());
}
