/*
 * Passes batches from the run thread to one helper thread through a queue that mutex_ guards. Add
 * appends a batch and wakes the helper, Work moves its documents with the lock released, and
 * Finish waits for an empty queue and an idle helper before it takes the failures.
 */
#include "processor/Filing.h"

#include <exception>
#include <utility>

namespace processor {

// helper_ is declared last in the class, so the mutex, queue and flags exist before Work starts to
// use them.
Filing::Filing(Move move) : move_(std::move(move)), helper_([this] { Work(); }) {}

Filing::~Filing() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    work_.notify_one();
    helper_.join();
}

void Filing::Add(std::vector<Job> jobs, Before before) {
    if (jobs.empty())
        return;
    {
        const std::lock_guard lock(mutex_);
        queue_.push_back({std::move(jobs), std::move(before)});
    }
    work_.notify_one();
}

std::vector<Filing::Failure> Filing::Finish() {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return queue_.empty() && !busy_; });
    return std::exchange(failures_, {});
}

void Filing::Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        work_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) // stopping, with nothing left to file
            return;
        const Batch batch = std::move(queue_.front());
        queue_.pop_front();
        // Set before the lock is released: the queue may be empty while this batch is still being
        // moved, and Finish must not return then.
        busy_ = true;
        lock.unlock();
        std::vector<Failure> failed;
        std::string why;
        bool ready = true;
        try {
            ready = !batch.before || batch.before(&why);
        } catch (const std::exception& e) {
            ready = false;
            why = e.what();
        }
        for (const Job& job : batch.jobs) {
            // When three documents are refused, the first failure carries the reason and the other
            // two an empty message.
            if (!ready) {
                // One word for the whole hand-over.
                failed.push_back({job.path, std::exchange(why, {})});
                continue;
            }
            std::string message;
            bool moved = false;
            try {
                moved = !move_(job.path, job.status, &message).empty();
            } catch (const std::exception& e) {
                message = e.what(); // the document stays for the next run
            }
            if (!moved)
                failed.push_back({job.path, std::move(message)});
        }
        lock.lock();
        busy_ = false;
        for (Failure& failure : failed)
            failures_.push_back(std::move(failure));
        if (queue_.empty())
            done_.notify_all();
    }
}

} // namespace processor
