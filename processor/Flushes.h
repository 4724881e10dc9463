#pragma once
// The flushes that make committed rows durable, done before the documents of a commit are filed. A
// flush of a file covers every commit written to it before the flush began: a group whose commit an
// earlier flush covered is filed without waiting for the disk again, groups waiting behind a slow flush
// share the next one, and a thread that needs a commit durable while a flush that covers it is under
// way waits for that flush rather than starting another.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace processor {

class Flushes {
public:
    // Makes what was written to a file durable; false with `why` set when it could not.
    using Flush = std::function<bool(const std::string& file, std::string* why)>;
    explicit Flushes(Flush flush);

    // Once a commit is through: the files whose flush makes it durable (DatabaseWriter::Commit). The
    // number of the commit, for Durable.
    std::uint64_t Committed(const std::vector<std::string>& files);
    // Makes every commit up to `commit` durable, on any thread; false, with `why` set, when a file
    // could not be flushed, which a later call tries again.
    bool Durable(std::uint64_t commit, std::string* why);
    // The number of the last commit.
    std::uint64_t Last();

private:
    struct File {
        std::string name;
        std::uint64_t written = 0;  // the last commit that wrote to it
        std::uint64_t flushed = 0;  // every commit up to this one is on the disk
        std::uint64_t flushing = 0; // a flush under way covers the commits up to this one
    };
    Flush flush_;
    std::mutex mutex_;
    std::condition_variable done_; // a flush ended
    std::vector<File> files_;
    std::uint64_t committed_ = 0;
};

} // namespace processor
