// Filing on a helper thread: documents are moved in the order they were handed over, and those that
// stayed where they were come back, in order, once everything handed over is done.
#include "processor/Filing.h"

#include <gtest/gtest.h>
#include <stdexcept>

using processor::Filing;

TEST(Filing, MovesInTheOrderHandedOverAndReportsWhatStayed) {
    std::vector<std::string> tried; // the helper's alone until Finish returns
    Filing filing([&](const std::string& path, const std::string& status, std::string* message) {
        tried.push_back(path + ":" + status);
        if (path == "full")
            *message = "no room for " + path;
        if (path == "throws")
            throw std::runtime_error("the folder went away");
        return path == "full" || path == "gone" ? std::string() : "filed/" + path;
    });
    filing.Add({{"a", "processed"}, {"full", "processed"}});
    filing.Add({});
    filing.Add({{"b", "rejected3"}, {"throws", "processed"}, {"gone", "rejected4"}});
    const std::vector<Filing::Failure> stayed = filing.Finish();
    EXPECT_EQ(tried, (std::vector<std::string>{"a:processed", "full:processed", "b:rejected3",
                                               "throws:processed", "gone:rejected4"}));
    ASSERT_EQ(stayed.size(), 3u);
    EXPECT_EQ(stayed[0].path, "full");
    EXPECT_EQ(stayed[0].message, "no room for full");
    EXPECT_EQ(stayed[1].path, "throws");
    EXPECT_EQ(stayed[1].message, "the folder went away");
    EXPECT_EQ(stayed[2].path, "gone");
    EXPECT_EQ(stayed[2].message, "") << "nothing was there to move";

    // Each round reports only its own.
    filing.Add({{"c", "processed"}});
    EXPECT_TRUE(filing.Finish().empty());
    EXPECT_EQ(tried.back(), "c:processed");
}

TEST(Filing, WhatWasHandedOverIsFiledBeforeItStops) {
    std::vector<std::string> tried;
    {
        Filing filing([&](const std::string& path, const std::string&, std::string*) {
            tried.push_back(path);
            return path;
        });
        std::vector<Filing::Job> jobs;
        for (int i = 0; i < 200; ++i)
            jobs.push_back({std::to_string(i), "processed"});
        filing.Add(std::move(jobs));
    }
    ASSERT_EQ(tried.size(), 200u);
    EXPECT_EQ(tried.back(), "199");
}

// What must hold before a hand-over is moved (its rows on the disk) is done first, after every earlier
// hand-over is filed; when it fails, none of that hand-over's documents moves, and the failure is told
// once, while the hand-overs around it are filed as usual.
TEST(Filing, AHandOverWhoseFirstStepFailsStaysWhole) {
    std::vector<std::string> steps;
    Filing filing([&](const std::string& path, const std::string&, std::string*) {
        steps.push_back(path);
        return "filed/" + path;
    });
    const auto before = [&](const std::string& name, bool ok) {
        return [&steps, name, ok](std::string* message) {
            steps.push_back(name);
            if (name == "throws")
                throw std::runtime_error("the disk went away");
            if (!ok)
                *message = "not flushed";
            return ok;
        };
    };
    filing.Add({{"a", "processed"}}, before("flush1", true));
    filing.Add({{"b", "processed"}, {"c", "processed"}}, before("flush2", false));
    filing.Add({{"d", "processed"}}, before("throws", true));
    filing.Add({{"e", "processed"}}, before("flush4", true));
    const std::vector<Filing::Failure> stayed = filing.Finish();
    EXPECT_EQ(steps, (std::vector<std::string>{"flush1", "a", "flush2", "throws", "flush4", "e"}));
    ASSERT_EQ(stayed.size(), 3u);
    EXPECT_EQ(stayed[0].path, "b");
    EXPECT_EQ(stayed[0].message, "not flushed");
    EXPECT_EQ(stayed[1].path, "c");
    EXPECT_EQ(stayed[1].message, "") << "the hand-over's failure is told once";
    EXPECT_EQ(stayed[2].path, "d");
    EXPECT_EQ(stayed[2].message, "the disk went away");
}
