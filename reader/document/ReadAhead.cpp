#include "reader/document/ReadAhead.h"

#include "reader/document/StoredPages.h"

#include "common/crypto/Container.h"
#include "common/crypto/Crypto.h"
#include "common/system/FileState.h"
#include "common/crypto/PageCompression.h"
#include "common/text/TagText.h"

#include <exception>
#include <future>
#include <optional>

namespace reader {

namespace {

struct Result {
    std::string path;
    std::optional<common::FileState> state;
    std::shared_ptr<ReadAhead> ahead;
};

std::future<Result>& Started() {
    static std::future<Result> pending;
    return pending;
}

// The first page of `plain`'s body as the open stores and inflates it: the first page block of the
// body up to its footer, with the first size of the page-size list of its header.
void ReadFirstPage(ReadAhead& ahead, std::string_view body, const std::string& pageSizeKey) {
    const std::size_t footerAt = body.find("<DOCUMENT_FOOTER>");
    if (footerAt == std::string_view::npos)
        return;
    const std::string_view header = common::GetValueView("DOCUMENT_HEADER", body);
    const std::vector<std::string> sizes =
        common::SplitBarList(common::DecryptString(common::GetValueView("PAGE_KEY", header), pageSizeKey));
    const std::vector<common::PageBlockView> blocks = common::PageBlockViews(body.substr(0, footerAt + 1));
    if (blocks.empty() || sizes.size() < 2)
        return;
    // A size the page's bytes cannot hold is the open's to refuse.
    const std::string_view compressed = blocks.front().compressed;
    const std::optional<long long> size = StatedPageSize(sizes[1], compressed);
    if (!size)
        return;
    ReadAhead::Page page;
    page.compressed = compressed;
    page.size = *size;
    page.text = std::make_shared<const std::string>(common::DecompressPage(page.compressed, *size));
    page.controls = common::GetValueView("CONTROLS", *page.text);
    page.reading = std::make_shared<const PageReading>(ReadPage(page.controls));
    ahead.first = std::move(page);
}

Result Read(const std::string& path, const std::string& formKey, const std::string& pageSizeKey) {
    Result result;
    result.path = path;
    const std::optional<common::FileState> before = common::FileStateOf(path);
    if (!before)
        return result;
    result.state = before;
    auto ahead = std::make_shared<ReadAhead>();
    const common::WholeFileRead read = common::ReadWholeFileQuietly(path, [&](std::size_t size) {
        ahead->bytes.memory = std::make_shared_for_overwrite<char[]>(size);
        return ahead->bytes.memory.get();
    });
    ahead->bytes.size = read.got;
    const std::string_view file = ahead->bytes.View();
    // Only what the open would decrypt with the form key at once: a whole, unprotected form document
    // that did not change while it was read.
    if (read.failed || common::FileStateOf(path) != before || common::HasProtectionMark(file) ||
        !FormMarkerReturnAt(file))
        return result;
    const std::string_view cipher = *common::CutCipherText(file);
    ahead->plain =
        common::DecryptStringInPlace(ahead->bytes.data() + common::kMarkerLength, cipher.size(), formKey);
    if (common::HasRootTag(ahead->plain)) {
        const common::QuietFailures quiet;
        // A page that cannot be read here, or that the open would report something of, is the open's to read.
        try {
            ReadFirstPage(*ahead, ahead->plain.substr(ahead->plain.find(common::kRootTag)), pageSizeKey);
        } catch (const std::exception&) {
        }
        if (quiet.Met())
            ahead->first = {};
    }
    result.ahead = std::move(ahead);
    return result;
}

} // namespace

std::optional<std::size_t> FormMarkerReturnAt(std::string_view file) {
    const std::size_t stx =
        file.size() >= common::kMarkerLength ? file.find('\x02', 99) : std::string_view::npos;
    if (!common::IsFormDocument(file) || file.size() < common::kMarkerLength + common::kTrailerLength ||
        stx == std::string_view::npos || stx + 3 >= common::kMarkerLength)
        return std::nullopt;
    return stx;
}

void StartReadingAhead(const std::string& path, std::string formKey, std::string pageSizeKey) {
    std::future<Result>& pending = Started();
    if (pending.valid())
        pending.wait();
    pending = std::async(std::launch::async,
                         [path, formKey = std::move(formKey), pageSizeKey = std::move(pageSizeKey)] {
                             return Read(path, formKey, pageSizeKey);
                         });
}

void AwaitReadAhead() {
    if (Started().valid())
        Started().wait();
}

std::shared_ptr<ReadAhead> TakeReadAhead(const std::string& path) {
    std::future<Result>& pending = Started();
    if (!pending.valid())
        return nullptr;
    Result result = pending.get();
    if (result.path != path || !result.ahead || common::FileStateOf(path) != result.state)
        return nullptr;
    return std::move(result.ahead);
}

} // namespace reader
