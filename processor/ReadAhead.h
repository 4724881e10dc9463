#pragma once
// Reads the returned documents of a pass on helper threads while the run thread stores the ones read
// before: storing waits mostly on the disk, reading mostly on the processor, so the two overlap, and
// documents read independently of each other; the rows each makes are worked out here as well, so that
// storing only binds and writes them. Documents are handed over in the order of the list;
// what the reading would report is shown when the document is taken.
#include "processor/PasswordList.h"
#include "processor/ReturnedDocument.h"

#include "common/Errors.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace processor {

class ReadAhead {
public:
    // Reads folder + each name with `threads` helpers, never more than `ahead` documents beyond the
    // last one taken, and no further one while those read and not taken state more page text than
    // `budget` (each still being read counted as the last one read, or as the most a document may
    // state before any is): one document past the budget is read alone. The first one is read before
    // the constructor returns. The password list is copied: the main window may change its own
    // meanwhile.
    ReadAhead(const PasswordList& passwords, std::string folder, std::vector<std::string> names,
              std::size_t ahead, int threads, std::size_t budget = kReadAheadBudget);
    // Once read, a document holds three to four times the page text it states (its values, its fields
    // and the rows made of them): 64 MiB of stated text keeps a run of documents at the cap under about
    // 1 GiB, one stored and one read ahead, and is far more than ordinary documents state.
    static constexpr std::size_t kReadAheadBudget = std::size_t(64) << 20;
    ~ReadAhead();
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

    // Waits for the next document of the list, shows what its reading reported and hands it over; a
    // document that no helper has come to yet is read here, on the taker's thread, and so is one that
    // a helper has held far longer than documents take: the copy done first is handed over.
    ReturnedDocument Take();
    // Takes back a document the run is done with: a helper lets it go before it reads its next one (or,
    // with nothing left to read, each time a quarter of the room has been taken since), so that the
    // memory goes back to the helpers that fill it and the run thread does not free it.
    // The run gives back each document once it has taken the next one: the document taken before the
    // last Take goes back to the helper that read it, which frees it without waiting for another
    // helper's memory; any other goes to the first helper.
    void GiveBack(ReturnedDocument doc);
    // Waits until the next document is read, or until `deadline`; true when it is read, or when a
    // helper has held it so long that Take reads it itself.
    bool ReadBy(std::chrono::steady_clock::time_point deadline) const;
    // Lets the helpers go without waiting for them: they read nothing more, let go of what was given
    // back to them and end, while the run goes on with the end of its pass; the destructor waits for
    // them. Nothing may be taken after it.
    void Stop();

private:
    using Clock = std::chrono::steady_clock;
    enum class Next { Read, Overdue, Late };
    struct Read {
        ReturnedDocument doc;
        std::vector<common::HeldReport> reports;
        std::size_t helper = 0; // which helper read it; the number of helpers for the taker itself
        std::size_t weight = 0; // the page text it states, where its fields were read
    };
    // Whether a helper may start on a further document now, under the lock.
    bool Room() const;
    void Work(std::size_t helper);
    // Reads the document at `at` of the list, collecting what the reading reports.
    Read ReadOne(std::size_t at, std::size_t reader) const;
    // Waits under the lock until the next document is read, is overdue, or `deadline` comes.
    Next WaitForNext(std::unique_lock<std::mutex>& lock, Clock::time_point deadline) const;

    PasswordList passwords_;
    const std::string folder_;
    const std::vector<std::string> names_;
    const std::size_t ahead_;
    const std::size_t budget_;
    std::size_t held_ = 0;       // the weight of the documents read and not taken
    std::size_t reading_ = 0;    // documents the helpers are reading
    std::size_t lastWeight_;     // of the document read last
    bool heldByWeight_ = false;  // a helper waits for the weight held to go down
    mutable std::mutex mutex_;
    mutable std::condition_variable read_; // a document came in
    // Counts the times a helper held back by `ahead` may look again. Waited on as an atomic, not a
    // condition variable: waking the helpers this way never holds up the run thread, where a
    // condition's broadcast waits until the helpers it woke have started running again.
    std::atomic<unsigned> room_{0};
    std::vector<std::optional<Read>> done_;
    std::vector<Clock::time_point> claimedAt_; // when a helper took each document up
    Clock::duration usualRead_{};              // how long the helpers' readings take, lately
    // Given back, to be let go by the helper that read them: memory freed on another thread than the
    // one that took it waits for that thread's allocations.
    std::vector<std::vector<ReturnedDocument>> spent_;
    std::size_t lastReader_ = 0, heldReader_ = 0; // of the last document taken, and of the one before
    std::size_t claimed_ = 0, taken_ = 0;
    int waiting_ = 0; // helpers held back by `ahead`
    int idle_ = 0;    // helpers with nothing left to read
    bool stopping_ = false;
    std::thread first_; // the first helper, which starts the others and waits for them
};

} // namespace processor
