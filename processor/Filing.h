#pragma once
// Files documents on a helper thread, in the order they are handed over, while the run thread goes on
// storing the next ones: a move costs directory look-ups and a rename that need not hold storing up.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace processor {

class Filing {
public:
    struct Job {
        std::string path, status;
    };
    struct Failure {
        std::string path;
        std::string message; // why the move failed; empty when there was nothing to move
    };
    // Moves one document by its status; the new path, or empty with the message set where a move failed.
    using Move =
        std::function<std::string(const std::string& path, const std::string& status, std::string* message)>;

    // Done before the documents of one hand-over are moved; false, with the message set, leaves all of
    // them where they are.
    using Before = std::function<bool(std::string* message)>;

    explicit Filing(Move move);
    // Files what was handed over, then stops.
    ~Filing();
    Filing(const Filing&) = delete;
    Filing& operator=(const Filing&) = delete;

    void Add(std::vector<Job> jobs, Before before = {});
    // Waits until every document handed over is filed; those that stayed where they were, in order.
    std::vector<Failure> Finish();

private:
    void Work();
    Move move_;
    std::mutex mutex_;
    std::condition_variable work_, done_;
    struct Batch {
        std::vector<Job> jobs;
        Before before;
    };
    std::deque<Batch> queue_;
    std::vector<Failure> failures_;
    bool busy_ = false, stopping_ = false;
    std::thread helper_;
};

} // namespace processor
