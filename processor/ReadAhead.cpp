#include "processor/ReadAhead.h"

#include "processor/DatabaseWriter.h"
#include "processor/DocumentReader.h"

#include "common/system/FreedMemory.h"
#include "common/page/DocumentCaps.h"

#include <algorithm>
#include <exception>
#include <utility>
#if defined(__linux__)
#include <sched.h>
#endif

namespace processor {

ReadAhead::ReadAhead(const PasswordList& passwords, std::string folder, std::vector<std::string> names,
                     std::size_t ahead, int threads, std::size_t budget)
    : passwords_(passwords), folder_(std::move(folder)), names_(std::move(names)),
      ahead_(std::max<std::size_t>(1, ahead)), budget_(budget), lastWeight_(common::page::kMaxDocumentTextSize),
      done_(names_.size()), claimedAt_(names_.size()) {
    // Reading a document allocates and frees a few hundred kilobytes on its thread; given back after
    // nearly every document, each give-back stops every core of the process to flush its address cache.
    common::KeepFreedMemoryForReuse(1 << 20, 4 << 20);
    const std::size_t count = std::min(names_.size(), static_cast<std::size_t>(std::max(1, threads)));
    spent_.resize(count);
    // The first document is read here while the helpers start on the ones after it: it is needed at
    // once, and a helper just started may wait for a processor well beyond the document's reading.
    claimed_ = names_.empty() ? 0 : 1;
    // The first helper starts the others, and ends once they have: starting a thread takes the
    // starting one tens of microseconds, which the run thread spends reading instead.
    if (count > 0)
        first_ = std::thread([this, count] {
            std::vector<std::thread> others;
            others.reserve(count - 1);
            for (std::size_t i = 1; i < count; ++i)
                others.emplace_back([this, i] { Work(i); });
            Work(0);
            for (std::thread& helper : others)
                helper.join();
        });
    if (!names_.empty()) {
        Read first = ReadOne(0, count);
        const std::lock_guard lock(mutex_);
        done_[0] = std::move(first);
    }
}

ReadAhead::~ReadAhead() {
    Stop();
    if (first_.joinable())
        first_.join();
}

void ReadAhead::Stop() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    ++room_;
    room_.notify_all();
}

void ReadAhead::Work(std::size_t helper) {
#if defined(__linux__)
    // Reading is bulk work that keeps ahead of storing: marked as such, a helper that wakes does not take
    // the processor from the run thread, which would otherwise wait for the helper's whole turn.
    const sched_param batch{};
    sched_setscheduler(0, SCHED_BATCH, &batch);
#endif
    std::unique_lock lock(mutex_);
    // Lets go of the documents given back to this helper, outside the lock.
    const auto letGo = [&] {
        std::vector<ReturnedDocument> spent;
        spent.swap(spent_[helper]);
        lock.unlock();
        spent.clear();
    };
    for (;;) {
        while (!stopping_ && claimed_ < names_.size() && !Room()) {
            // A document given back waits for no room: let go of it first, or it is held beside those
            // the budget counts for as long as the wait lasts.
            if (!spent_[helper].empty()) {
                letGo();
                lock.lock();
                continue;
            }
            // Read under the lock: room made after it changes the count, and the wait returns at once.
            const unsigned seen = room_.load();
            ++waiting_;
            heldByWeight_ = claimed_ < taken_ + ahead_;
            lock.unlock();
            room_.wait(seen);
            lock.lock();
            --waiting_;
        }
        if (stopping_) {
            letGo();
            return;
        }
        if (claimed_ >= names_.size()) {
            // Nothing is left to read: the helper stays to let go of the documents given back to it
            // while the run stores the last ones, rather than leave them all for the end of the pass.
            const unsigned seen = room_.load();
            ++idle_;
            letGo();
            room_.wait(seen);
            lock.lock();
            --idle_;
            continue;
        }
        const std::size_t at = claimed_++;
        const auto started = std::chrono::steady_clock::now();
        claimedAt_[at] = started;
        ++reading_;
        letGo();
        Read read = ReadOne(at, helper);
        const auto took = std::chrono::steady_clock::now() - started;
        lock.lock();
        --reading_;
        lastWeight_ = read.weight;
        // A reading that waited long for a processor counts as twice the usual at most.
        usualRead_ = usualRead_ == Clock::duration::zero()
                         ? took
                         : (usualRead_ * 7 + std::min(took, 2 * usualRead_)) / 8;
        if (at < taken_ || done_[at]) {
            // The taker read it as well, and first: this copy goes, here on the thread that made it.
            lock.unlock();
            read = Read();
            lock.lock();
            continue;
        }
        held_ += read.weight;
        done_[at] = std::move(read);
        if (at == taken_)
            read_.notify_one();
    }
}

bool ReadAhead::Room() const {
    if (claimed_ >= taken_ + ahead_)
        return false;
    if (held_ == 0 && reading_ == 0)
        return true; // a document past the budget goes through alone
    const std::size_t weight = held_ + (reading_ + 1) * lastWeight_;
    return weight <= budget_;
}

ReadAhead::Read ReadAhead::ReadOne(std::size_t at, std::size_t reader) const {
    Read read;
    read.helper = reader;
    common::ReportCollector collector;
    read.doc.file = names_[at];
    try {
        ReadReturnedDocument(read.doc, folder_ + names_[at], passwords_);
        // What storing needs of the document alone is done here too, off the storing thread.
        if (read.doc.status == StatusProcessed && !read.doc.fieldsMisaligned)
            read.doc.preparedRows = DatabaseWriter::PrepareRows(read.doc);
        if (!read.doc.fields.empty())
            read.weight = read.doc.statedText;
        std::string().swap(read.doc.text); // the body is let go here, once its fields are read
    } catch (const std::exception& e) {
        // A document that cannot be read is rejected, not tried again on every pass.
        read.doc.status = StatusCorrupt;
        common::ReportError("ReadReturnedDocument", read.doc.file + ": " + e.what());
    }
    read.reports = collector.Take();
    return read;
}

ReadAhead::Next ReadAhead::WaitForNext(std::unique_lock<std::mutex>& lock, Clock::time_point deadline) const {
    for (;;) {
        if (done_[taken_])
            return Next::Read;
        // Overdue once a helper has held it far longer than documents take, however fast they are.
        const Clock::time_point overdue =
            taken_ < claimed_
                ? claimedAt_[taken_] + std::max<Clock::duration>(4 * usualRead_, std::chrono::milliseconds(1))
                : Clock::time_point::max();
        const Clock::time_point now = Clock::now();
        if (now >= overdue)
            return Next::Overdue;
        if (now >= deadline)
            return Next::Late;
        read_.wait_until(lock, std::min(deadline, overdue));
    }
}

bool ReadAhead::ReadBy(Clock::time_point deadline) const {
    std::unique_lock lock(mutex_);
    return WaitForNext(lock, deadline) != Next::Late;
}

void ReadAhead::GiveBack(ReturnedDocument doc) {
    const std::lock_guard lock(mutex_);
    // A document the taker read itself goes here, on the thread that read it.
    if (heldReader_ < spent_.size())
        spent_[heldReader_].push_back(std::move(doc));
}

ReturnedDocument ReadAhead::Take() {
    std::optional<Read> spare; // a copy read here too late, let go once the lock is
    std::unique_lock lock(mutex_);
    if (claimed_ == taken_ && claimed_ < names_.size()) {
        // No helper has come to the next document yet (they are still starting, as at the start of a
        // pass, or a loaded machine keeps them waiting): it is read here rather than waited for.
        const std::size_t at = claimed_++;
        lock.unlock();
        Read read = ReadOne(at, spent_.size());
        lock.lock();
        done_[at] = std::move(read);
    } else if (WaitForNext(lock, Clock::time_point::max()) == Next::Overdue) {
        // The helper reading it has waited long for a processor on a busy machine, or the document is
        // long: it is read here as well, and the copy done first is taken.
        const std::size_t at = taken_;
        lock.unlock();
        spare = ReadOne(at, spent_.size());
        lock.lock();
        if (!done_[at])
            done_[at] = std::exchange(spare, std::nullopt);
    }
    read_.wait(lock, [this] { return done_[taken_].has_value(); });
    Read read = std::move(*done_[taken_]);
    done_[taken_++].reset();
    // A document read here was never counted.
    held_ -= read.helper < spent_.size() ? std::min(held_, read.weight) : 0;
    heldReader_ = std::exchange(lastReader_, read.helper);
    // Held-back helpers go on once a quarter of the room is free, not after every document: waking a
    // thread costs the run thread more than the document it lets through. Nor later: on a loaded
    // machine a woken helper may wait milliseconds for a processor, which the documents already read
    // must cover. Helpers with nothing left to read are woken as seldom, to let go of what was given
    // back to them.
    // Helpers held back by the weight of what is read go on as soon as there is room for it.
    const bool wake = (waiting_ > 0 && (heldByWeight_ ? Room() : claimed_ - taken_ <= ahead_ - ahead_ / 4)) ||
                      (idle_ > 0 && taken_ % std::max<std::size_t>(1, ahead_ / 4) == 0);
    lock.unlock();
    if (wake) {
        ++room_;
        room_.notify_all();
    }
    common::ReportCollector::Replay(read.reports);
    return std::move(read.doc);
}

} // namespace processor
