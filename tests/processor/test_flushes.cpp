// The flushes behind the filing of committed rows: a commit counts as durable only once a flush that
// began after it covered every file it wrote, and no file is flushed again for a commit that a flush
// done or under way already covers.
#include "processor/Flushes.h"

#include <chrono>
#include <condition_variable>
#include <future>
#include <gtest/gtest.h>
#include <map>
#include <mutex>
#include <set>

using processor::Flushes;

namespace {

// Counts the flushes of each file; the files named in `failing` fail once each.
struct Disk {
    std::mutex mutex;
    std::map<std::string, int> flushed;
    std::set<std::string> failing;
    Flushes flushes{[this](const std::string& file, std::string* why) {
        const std::lock_guard lock(mutex);
        if (failing.erase(file)) {
            *why = file + ": no room";
            return false;
        }
        ++flushed[file];
        return true;
    }};
};

} // namespace

TEST(Flushes, ACommitCoveredByAnEarlierFlushNeedsNone) {
    Disk disk;
    const auto first = disk.flushes.Committed({"db", "folder", "log"});
    const auto second = disk.flushes.Committed({"log"});
    std::string why;
    ASSERT_TRUE(disk.flushes.Durable(second, &why)) << why;
    EXPECT_EQ(disk.flushed, (std::map<std::string, int>{{"db", 1}, {"folder", 1}, {"log", 1}}))
        << "the first commit's files go with the later one";
    EXPECT_TRUE(disk.flushes.Durable(first, &why));
    EXPECT_TRUE(disk.flushes.Durable(second, &why));
    EXPECT_EQ(disk.flushed["log"], 1) << "nothing was written since";

    const auto third = disk.flushes.Committed({"log"});
    ASSERT_TRUE(disk.flushes.Durable(third, &why));
    EXPECT_EQ(disk.flushed, (std::map<std::string, int>{{"db", 1}, {"folder", 1}, {"log", 2}}));
}

TEST(Flushes, AFileThatCouldNotBeFlushedIsTriedAgain) {
    Disk disk;
    disk.failing = {"db"};
    const auto first = disk.flushes.Committed({"db", "log"});
    std::string why;
    EXPECT_FALSE(disk.flushes.Durable(first, &why));
    EXPECT_EQ(why, "db: no room");
    const auto second = disk.flushes.Committed({"log"});
    EXPECT_TRUE(disk.flushes.Durable(second, &why)) << why;
    EXPECT_EQ(disk.flushed["db"], 1) << "the later commit's flush takes the file that failed along";
}

// A flush under way covers the commits before it began, not one that came in while it ran: the later
// commit gets a flush of its own at once, and a thread waiting for an earlier commit waits for the flush
// under way rather than starting another.
TEST(Flushes, AFlushUnderWayCoversOnlyTheCommitsBeforeIt) {
    std::promise<void> entered, release;
    std::shared_future<void> released = release.get_future().share();
    std::mutex mutex;
    int calls = 0;
    Flushes flushes([&](const std::string&, std::string*) {
        int call;
        {
            const std::lock_guard lock(mutex);
            call = ++calls;
        }
        if (call == 1) {
            entered.set_value();
            released.wait();
        }
        return true;
    });
    const auto first = flushes.Committed({"log"});
    auto slow = std::async(std::launch::async, [&] { return flushes.Durable(first, nullptr); });
    entered.get_future().wait();
    auto same = std::async(std::launch::async, [&] { return flushes.Durable(first, nullptr); });
    const auto second = flushes.Committed({"log"});
    auto later = std::async(std::launch::async, [&] { return flushes.Durable(second, nullptr); });
    const bool alone = later.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    release.set_value();
    EXPECT_TRUE(alone) << "the later commit waited for a flush that began before it";
    EXPECT_TRUE(later.get());
    EXPECT_TRUE(slow.get());
    EXPECT_TRUE(same.get());
    EXPECT_EQ(calls, 2);
}

// The files of one commit are shared out between the threads that need it, each file flushed once: the
// first flush waits for a second one to begin beside it, which it would wait for in vain if one thread
// took up all of them.
TEST(Flushes, TheFilesOfOneCommitAreFlushedSideBySide) {
    std::mutex mutex;
    std::condition_variable begun;
    int calls = 0, under = 0, most = 0;
    std::map<std::string, int> flushed;
    Flushes flushes([&](const std::string& file, std::string*) {
        std::unique_lock lock(mutex);
        most = std::max(most, ++under);
        begun.notify_all();
        if (++calls == 1)
            begun.wait_for(lock, std::chrono::seconds(5), [&] { return most > 1; });
        --under;
        ++flushed[file];
        return true;
    });
    const auto first = flushes.Committed({"db", "folder", "log"});
    flushes.Ahead(first);
    std::string why;
    EXPECT_TRUE(flushes.Durable(first, &why)) << why;
    const std::lock_guard lock(mutex);
    EXPECT_EQ(most, 2) << "one thread flushed every file of the commit while the other waited";
    EXPECT_EQ(flushed, (std::map<std::string, int>{{"db", 1}, {"folder", 1}, {"log", 1}}));
}

// A flush asked for ahead runs without its caller: the commit it covered is durable for a later call
// without a flush of that call's own; a file it could not flush fails the next call that needs it, with
// the reason, rather than being flushed again as if nothing had failed, and the call after that tries
// the file again.
TEST(Flushes, AFlushAheadServesTheNextCallAndTellsItsFailure) {
    std::mutex mutex;
    std::condition_variable tried;
    std::map<std::string, int> attempts;
    std::set<std::string> failing;
    Flushes flushes([&](const std::string& file, std::string* why) {
        const std::lock_guard lock(mutex);
        ++attempts[file];
        tried.notify_all();
        if (failing.erase(file)) {
            *why = file + ": no room";
            return false;
        }
        return true;
    });
    const auto attempted = [&](const std::string& file, int times) {
        std::unique_lock lock(mutex);
        return tried.wait_for(lock, std::chrono::seconds(10), [&] { return attempts[file] >= times; });
    };
    std::string why;
    const auto first = flushes.Committed({"db", "log"});
    flushes.Ahead(first);
    ASSERT_TRUE(attempted("log", 1)) << "nothing was flushed ahead";
    EXPECT_TRUE(flushes.Durable(first, &why)) << why;
    EXPECT_EQ(attempts, (std::map<std::string, int>{{"db", 1}, {"log", 1}}));

    {
        const std::lock_guard lock(mutex);
        failing = {"log"};
    }
    const auto second = flushes.Committed({"log"});
    flushes.Ahead(second);
    ASSERT_TRUE(attempted("log", 2));
    EXPECT_FALSE(flushes.Durable(second, &why)) << "a failed flush ahead was taken as done";
    EXPECT_EQ(why, "log: no room");
    EXPECT_EQ(attempts["log"], 2) << "the failure was hidden by a flush once more";
    EXPECT_TRUE(flushes.Durable(second, &why)) << why;
    EXPECT_EQ(attempts["log"], 3);
}
