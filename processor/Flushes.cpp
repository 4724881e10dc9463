#include "processor/Flushes.h"

#include <algorithm>
#include <utility>

namespace processor {

Flushes::Flushes(Flush flush) : flush_(std::move(flush)) {}

std::uint64_t Flushes::Committed(const std::vector<std::string>& files) {
    const std::lock_guard lock(mutex_);
    ++committed_;
    for (const std::string& name : files) {
        auto found =
            std::find_if(files_.begin(), files_.end(), [&](const File& f) { return f.name == name; });
        if (found == files_.end())
            found = files_.insert(files_.end(), File{name});
        found->written = committed_;
    }
    return committed_;
}

std::uint64_t Flushes::Last() {
    const std::lock_guard lock(mutex_);
    return committed_;
}

bool Flushes::Durable(std::uint64_t commit, std::string* why) {
    std::unique_lock lock(mutex_);
    for (;;) {
        // The files that still hold a write of the commits up to `commit`: those no flush under way
        // covers are flushed here, and the others are waited for.
        std::vector<std::size_t> mine;
        bool covered = true;
        for (std::size_t i = 0; i < files_.size(); ++i) {
            const File& f = files_[i];
            const std::uint64_t needed = std::min(f.written, commit);
            if (f.flushed >= needed)
                continue;
            covered = false;
            if (f.flushing < needed)
                mine.push_back(i);
        }
        if (covered)
            return true;
        if (mine.empty()) {
            done_.wait(lock);
            continue;
        }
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
