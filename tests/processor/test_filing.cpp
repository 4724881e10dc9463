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
