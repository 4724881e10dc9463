#include "processor/ReadAhead.h"

#include "processor/DocumentReader.h"

#include <QThreadPool>
#include <exception>
#include <memory>

namespace processor {

ReadAhead::ReadAhead(const PasswordList& passwords) : passwords_(passwords) {}

ReadAhead::~ReadAhead() {
    // The helpers read with state of this object; they must be done before that goes.
    for (auto& read : pending_)
        if (read.valid())
            read.wait();
}

void ReadAhead::Start(const std::string& folder, const std::string& name) {
    auto task = std::make_shared<std::packaged_task<Read()>>([this, path = folder + name, name] {
        Read read;
        common::ReportCollector collector;
        read.doc.file = name;
        try {
            ReadReturnedDocument(read.doc, path, passwords_);
        } catch (const std::exception& e) {
            // A document that cannot be read is rejected, not tried again on every pass.
            read.doc.status = StatusCorrupt;
            common::ReportError("ReadReturnedDocument", read.doc.file + ": " + e.what());
        }
        read.reports = collector.Take();
        return read;
    });
    pending_.push_back(task->get_future());
    QThreadPool::globalInstance()->start([task] { (*task)(); });
}

bool ReadAhead::ReadBy(std::chrono::steady_clock::time_point deadline) const {
    return pending_.front().wait_until(deadline) == std::future_status::ready;
}

ReturnedDocument ReadAhead::Take() {
    Read read = pending_.front().get();
    pending_.pop_front();
    common::ReportCollector::Replay(read.reports);
    return std::move(read.doc);
}

} // namespace processor
