#pragma once
// The flushes that make committed rows durable, done before the documents of a commit are filed. A
// flush of a file covers every commit written to it before the flush began: a group whose commit an
// earlier flush covered is filed without waiting for the disk again, groups waiting behind a slow flush
// share the next one, and a thread that needs a commit durable while a flush that covers it is under
// way waits for that flush rather than starting another. The files of one commit are taken up one by
// one, so that two threads that need it flush two of them at the same time.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace processor {

class Flushes {
public:
    // Makes what was written to a file durable; false with `why` set when it could not.
    using Flush = std::function<bool(const std::string& file, std::string* why)>;
    explicit Flushes(Flush flush);
    // Waits for a flush under way ahead.
    ~Flushes();
    Flushes(const Flushes&) = delete;
    Flushes& operator=(const Flushes&) = delete;

    // Once a commit is through: the files whose flush makes it durable (DatabaseWriter::Commit). The
    // number of the commit, for Durable.
    std::uint64_t Committed(const std::vector<std::string>& files);
    // Makes every commit up to `commit` durable, on any thread; false, with `why` set, when a file
    // could not be flushed, which a later call tries again.
    bool Durable(std::uint64_t commit, std::string* why);
    // Starts making every commit up to `commit` durable on a thread of the flushes' own and returns at
    // once, so that the flush runs while the caller goes on and a later Durable finds it done or under
    // way. A file that this flush could not flush fails the next Durable that needs it, with the reason,
    // as if that call had tried it; the call after it tries the file again.
    void Ahead(std::uint64_t commit);
    // Starts the thread of the flushes ahead now, so that the first Ahead finds it waiting.
    void StartAhead();

private:
    struct File {
        std::string name;
        std::uint64_t written = 0;  // the last commit that wrote to it
        std::uint64_t flushed = 0;  // every commit up to this one is on the disk
        std::uint64_t flushing = 0; // a flush under way covers the commits up to this one
        // A flush ahead that failed, not yet told: the commits after `failedAfter` that it was to cover.
        bool failed = false;
        std::uint64_t failedAfter = 0;
        std::string failure;
    };
    // Durable's work under the lock; `ahead` flushes what no flush under way covers and waits for
    // nothing else, keeping a failure for the next Durable.
    bool MakeDurable(std::unique_lock<std::mutex>& lock, std::uint64_t commit, std::string* why, bool ahead);
    void FlushAhead();
    Flush flush_;
    std::mutex mutex_;
    std::condition_variable done_;  // a flush ended
    std::condition_variable asked_; // a flush ahead was asked for, or the flushes end
    std::vector<File> files_;
    std::uint64_t committed_ = 0;
    std::uint64_t askedAhead_ = 0, doneAhead_ = 0;
    bool stopping_ = false;
    std::thread ahead_; // started by StartAhead or the first Ahead
};

} // namespace processor
