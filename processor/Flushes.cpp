#include "processor/Flushes.h"

#include <algorithm>
#include <utility>

namespace processor {

Flushes::Flushes(Flush flush) : flush_(std::move(flush)) {}

Flushes::~Flushes() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    asked_.notify_all();
    if (ahead_.joinable())
        ahead_.join();
}

std::uint64_t Flushes::Committed(const std::vector<std::string>& files) {
    const std::lock_guard lock(mutex_);
    ++committed_;
    for (const std::string& name : files) {
        auto found =
            std::find_if(files_.begin(), files_.end(), [&](const File& f) { return f.name == name; });
        if (found == files_.end()) {
            found = files_.insert(files_.end(), File{});
            found->name = name;
        }
        found->written = committed_;
    }
    return committed_;
}

bool Flushes::Durable(std::uint64_t commit, std::string* why) {
    std::unique_lock lock(mutex_);
    return MakeDurable(lock, commit, why, false);
}

void Flushes::Ahead(std::uint64_t commit) {
    {
        const std::lock_guard lock(mutex_);
        askedAhead_ = std::max(askedAhead_, commit);
        if (!ahead_.joinable())
            ahead_ = std::thread([this] { FlushAhead(); });
    }
    asked_.notify_one();
}

void Flushes::StartAhead() {
    const std::lock_guard lock(mutex_);
    if (!ahead_.joinable())
        ahead_ = std::thread([this] { FlushAhead(); });
}

void Flushes::FlushAhead() {
    std::unique_lock lock(mutex_);
    for (;;) {
        asked_.wait(lock, [this] { return stopping_ || askedAhead_ > doneAhead_; });
        if (stopping_)
            return;
        const std::uint64_t commit = askedAhead_;
        MakeDurable(lock, commit, nullptr, true);
        doneAhead_ = commit;
    }
}

bool Flushes::MakeDurable(std::unique_lock<std::mutex>& lock, std::uint64_t commit, std::string* why,
                          bool ahead) {
    for (;;) {
        // The files that still hold a write of the commits up to `commit`: those no flush under way
        // covers are flushed here, and the others are waited for.
        std::vector<std::size_t> mine;
        bool covered = true;
        for (std::size_t i = 0; i < files_.size(); ++i) {
            File& f = files_[i];
            const std::uint64_t needed = std::min(f.written, commit);
            if (!ahead && f.failed && needed > f.failedAfter) {
                // A flush ahead of this call could not take the file: told here, once.
                f.failed = false;
                if (why)
                    *why = std::exchange(f.failure, {});
                return false;
            }
            if (f.flushed >= needed)
                continue;
            covered = false;
            if (f.flushing < needed)
                mine.push_back(i);
        }
        if (covered)
            return true;
        if (mine.empty()) {
            if (ahead)
                return true; // under way already
            done_.wait(lock);
            continue;
        }
        // One file at a time: a thread that needs the commit meanwhile takes the next one, so that the
        // files of one commit (a new database's file, folder and log) are flushed side by side.
        mine.resize(1);
        const std::uint64_t through = committed_;
        std::vector<std::string> names;
        for (const std::size_t i : mine) {
            files_[i].flushing = through;
            names.push_back(files_[i].name);
        }
        lock.unlock();
        std::size_t flushed = 0; // the first ones of the names; the one after them failed
        std::string failure;
        while (flushed < names.size() && flush_(names[flushed], &failure))
            ++flushed;
        lock.lock();
        for (std::size_t k = 0; k < mine.size(); ++k) {
            File& f = files_[mine[k]];
            if (k == flushed && ahead) {
                f.failedAfter = f.failed ? std::min(f.failedAfter, f.flushed) : f.flushed;
                f.failed = true;
                f.failure = failure;
            }
            if (k < flushed)
                f.flushed = std::max(f.flushed, through);
            if (f.flushing == through)
                f.flushing = 0; // no later flush is under way
        }
        done_.notify_all();
        if (flushed < names.size()) {
            if (why)
                *why = failure;
            return false;
        }
    }
}

} // namespace processor
