#include "processor/DocumentReader.h"

#include "processor/PasswordList.h"

#include "common/crypto/Container.h"
#include "common/crypto/Crypto.h"
#include "common/Errors.h"
#include "common/crypto/PageCompression.h"
#include "common/text/TagText.h"
#include "common/text/Text.h"
#include "common/page/DocumentCaps.h"
#include "common/page/Fields.h"

#include <QCryptographicHash>
#include <algorithm>
#include <array>
#include <cmath>
#include <ctime>
#include <memory>
#include <optional>
#include <openssl/evp.h>
#include <string_view>
#include <unordered_map>

namespace processor {

namespace {

using common::Trim;

bool Blank(const std::string& s) {
    return s.find_first_not_of(" \t\r\n") == std::string::npos;
}

// Milliseconds since local midnight by the clock now. The local time of a second is worked out once
// per thread: the conversion takes a lock of the whole process, which the threads reading documents
// side by side would otherwise take in turn for every document.
long long MillisecondsToday() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    thread_local std::time_t second = -1;
    thread_local long long secondsToday = 0;
    if (now.tv_sec != second) {
        std::tm local{};
        localtime_r(&now.tv_sec, &local);
        secondsToday = local.tm_hour * 3600LL + local.tm_min * 60 + local.tm_sec;
        second = now.tv_sec;
    }
    return secondsToday * 1000 + now.tv_nsec / 1000000;
}

// The SHA-256 of the file as received, in lower-case hex. The hash runs on the processor's own SHA
// instructions where it has them: it is taken of every document a run reads.
std::string ContentHash(std::string_view bytes) {
    static EVP_MD* const sha256 = EVP_MD_fetch(nullptr, "SHA256", nullptr);
    struct FreeContext {
        void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
    };
    thread_local const std::unique_ptr<EVP_MD_CTX, FreeContext> context(EVP_MD_CTX_new());
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!sha256 || !context || EVP_DigestInit_ex(context.get(), sha256, nullptr) != 1 ||
        EVP_DigestUpdate(context.get(), bytes.data(), bytes.size()) != 1 ||
        EVP_DigestFinal_ex(context.get(), digest, &length) != 1)
        return QCryptographicHash::hash(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())),
                                        QCryptographicHash::Sha256)
            .toHex()
            .toStdString();
    static constexpr char digits[] = "0123456789abcdef";
    std::string hex(2 * std::size_t{length}, '0');
    for (unsigned int i = 0; i < length; ++i) {
        hex[2 * i] = digits[digest[i] >> 4];
        hex[2 * i + 1] = digits[digest[i] & 0xF];
    }
    return hex;
}

bool HasPasswordMarker(const std::string& text) {
    const std::string_view front = std::string_view(text).substr(0, common::kMarkerLength);
    return common::HasProtectionMark(text) || front.find("~pwpr~") != std::string_view::npos;
}

} // namespace

std::string TrimPlus(std::string_view text) {
    constexpr std::string_view strip = "\r\n\t ";
    const std::size_t first = text.find_first_not_of(strip);
    if (first == std::string_view::npos)
        return {};
    return std::string(text.substr(first, text.find_last_not_of(strip) - first + 1));
}

void ReadReturnedDocument(ReturnedDocument& doc, const std::string& path, const PasswordList& passwords) {
    GetWholeDocument(doc, path, passwords);
    if (doc.status == StatusProcessed)
        LoadDocHeaderData(doc, passwords);
    if (doc.status == StatusProcessed)
        SplitPages(doc);
}

void GetWholeDocument(ReturnedDocument& doc, const std::string& path, const PasswordList& passwords) {
    const std::string file = doc.file;
    doc = ReturnedDocument();
    doc.file = file;
    doc.text = common::GetFileData(path);
    doc.contentHash = ContentHash(doc.text);
    if (Blank(doc.text)) {
        doc.status = StatusNoData;
        return;
    }
    // The head names the configuration between position 101 and chr(2); without chr(2) the document
    // carries no configuration and cannot be filed under one.
    if (doc.text.size() < common::kMarkerLength || doc.text.find('\x02', 99) == std::string::npos ||
        doc.text.find('\x02', 99) >= common::kMarkerLength) {
        doc.status = StatusCorrupt;
        return;
    }
    std::string name = common::MarkerWorkflowName(doc.text);
    common::page::DropControlCharacters(name);
    doc.configurationName = Trim(name);
    const bool marked = HasPasswordMarker(doc.text);
    const std::string listPassword = marked ? passwords.LookUpPassword(doc.configurationName) : std::string();
    const auto cipher = common::CutCipherText(doc.text);
    if (marked && listPassword.empty()) {
        doc.status = StatusNeedsPassword;
        return;
    }
    // A file that broke off on its way does not open with any key; its missing end tells it from a
    // wrong password.
    const bool whole = common::EndsWithTrailer(doc.text);
    doc.text = cipher ? common::DecryptString(*cipher, marked ? listPassword : common::Keys().FormDocumentKey)
                      : std::string();
    if (!common::HasRootTag(doc.text))
        doc.status = whole ? StatusBadPassword : StatusCutShort;
}

void LoadDocHeaderData(ReturnedDocument& doc, const PasswordList& passwords) {
    const std::string header = common::GetValue("DOCUMENT_HEADER", doc.text);
    // Every value is taken without control characters: a NUL in the database name would open another
    // file than the name says.
    const auto value = [&header](std::string_view tag) { return common::page::HeaderValue(tag, header); };
    // The head stands outside the cipher; the header's name is sealed with the body. A head that names
    // another configuration would file the rows under it.
    if (TrimPlus(value("WORKFLOW_NAME")) != doc.configurationName) {
        doc.status = StatusCorrupt;
        return;
    }
    const double seconds = static_cast<double>(MillisecondsToday()) / 1000.0;
    std::string digits = common::NumberText(seconds);
    std::erase(digits, '.');
    const std::string guid = value("GUID");
    doc.returnerId = value("ID_CODE") + digits + "_" + guid;
    const long level = std::lround(common::Val(value("PROTECTION_LEVEL")));
    const std::string listPassword = passwords.LookUpPassword(doc.configurationName);
    if (level == 2) {
        if (listPassword.empty()) {
            doc.status = StatusNeedsPassword;
            return;
        }
        const std::string stored = value("PASSWORD");
        // The header keeps a hash of the password; older documents keep the password itself.
        const bool matches = stored.rfind("$argon2", 0) == 0 ? common::VerifyPassword(stored, listPassword)
                                                             : common::SecretsEqual(stored, listPassword);
        if (!matches) {
            doc.status = StatusBadPassword;
            return;
        }
    }
    doc.pageSizeList = common::DecryptString(value("PAGE_KEY"), common::Keys().PageSizeKey);
    doc.databaseName = value("DATABASE_NAME");
    doc.formId = guid;
}

void SplitPages(ReturnedDocument& doc) {
    const std::vector<std::string> sizes =
        doc.pageSizeList.empty() ? std::vector<std::string>() : SplitBars(doc.pageSizeList);
    doc.fields.clear();
    doc.fieldsMisaligned = false;
    std::size_t i = 1; // entry 0 precedes the first "|"
    const std::vector<common::PageBlockView> pages = common::PageBlockViews(doc.text);
    doc.statedText = static_cast<std::size_t>(common::page::StatedTextSize(sizes));
    if (std::string why = common::page::PagesPastCap(pages.size(), sizes); !why.empty()) {
        doc.status = StatusCorrupt;
        doc.problem = std::move(why);
        return;
    }
    bool firstRead = false;
    for (const common::PageBlockView& page : pages) {
        if (page.addPage || i >= sizes.size() || doc.status != StatusProcessed)
            break;
        const std::string& sizeText = sizes[i++];
        if (sizeText.empty() || sizeText.find_first_not_of("0123456789") != std::string::npos ||
            sizeText.size() > 9)
            continue; // a page without a usable size is not read
        ParsePageControls(doc, page.number, page.compressed, std::stol(sizeText));
        // The pages of a form mostly hold alike numbers of fields: room for as many on every page
        // spares the list its growth.
        if (!firstRead && !doc.fields.empty()) {
            firstRead = true;
            doc.fields.reserve(std::min(doc.fields.size() * std::min(pages.size(), sizes.size() - 1),
                                        common::page::kMaxDocumentFields));
        }
    }
}

namespace {

// A page past the document's caps makes no field: the document is refused for `why`, when it says one.
bool PastCap(ReturnedDocument& doc, std::string why) {
    if (why.empty())
        return false;
    doc.status = StatusCorrupt;
    doc.problem = std::move(why);
    doc.fields.clear();
    return true;
}

// The rows of a page go into the document's fields. A signature stands under the page's parent table,
// looked for only on a page that has one: building the lists for it costs as much as the page itself.
class DocumentRows final : public common::page::RowSink {
public:
    DocumentRows(ReturnedDocument& doc, int page) : doc_(doc), page_(page) {}
    void Take(const common::page::PageField&, common::page::FieldRow&& row) override {
        doc_.fields.push_back({std::move(row.name), std::move(row.table), std::move(row.type), std::move(row.row),
                               std::move(row.value)});
    }
    std::size_t Held() const override { return doc_.fields.size(); }
    bool Reading() const override { return doc_.status == StatusProcessed; }
    bool GridFits(const common::page::PageField& f, const std::array<std::string_view, 5>& lists) override {
        return !PastCap(doc_, common::page::GridPastCap(page_, f.number, lists, doc_.fields.size()));
    }
    // A cell list that does not line up would shift every later field.
    void Misaligned(const common::page::PageField&) override { doc_.fieldsMisaligned = true; }
    std::optional<std::string> SignatureTable() override {
        if (!primary_)
            primary_ = GetPrimaryTable(doc_.TableNameList(), doc_.RowNumberList(), doc_.databaseName);
        return primary_;
    }

private:
    ReturnedDocument& doc_;
    int page_;
    std::optional<std::string> primary_;
};

} // namespace

void ParsePageControls(ReturnedDocument& doc, int page, std::string_view compressedText, long pageSize) {
    // The page text is inflated into a buffer the thread keeps from page to page; a page far larger
    // than most gives its memory back once it is read.
    thread_local std::string text;
    struct Keep {
        ~Keep() {
            if (text.capacity() > (std::size_t{4} << 20))
                std::string().swap(text);
        }
    } keep;
    try {
        common::InflatePageInto(text, compressedText, pageSize);
    } catch (const std::exception& e) {
        common::ReportError("ParsePageControls", "Page " + std::to_string(page) + ": " + e.what());
        return;
    }
    using namespace common::page;
    // The fields in the processor's order, read in one pass over the page's controls: the texts are
    // taken as they stand in the page, the numbers decoded by the engine's rules.
    const std::string_view controls = common::GetValueView("CONTROLS", text);
    // The pass over the page's controls counts their entry tags, and the count is checked before any
    // field is made.
    const PageFields fields(controls, ReadingOf(FieldUse::Processor), ControlScan::Text::Controls,
                            PageFieldsRoom(doc.fields.size()));
    if (PastCap(doc, PageFieldsPastCap(page, fields, doc.fields.size())))
        return;
    // Every entry of the page makes at most one field, a grid's cells aside.
    if (const std::size_t wanted = doc.fields.size() + fields.Count(); wanted > doc.fields.capacity())
        doc.fields.reserve(std::max(wanted, 2 * doc.fields.capacity()));
    DocumentRows rows(doc, page);
    Rows(fields, page, rows);
}

std::string GetPrimaryTable(const std::string& tables, const std::string& rows,
                            const std::string& databaseName) {
    const auto t = SplitBars(tables);
    const auto r = SplitBars(rows);
    for (std::size_t i = 0; i + 1 < t.size(); ++i) {
        if (i >= r.size()) {
            common::ReportError("GetPrimaryTable", "The row list is shorter than the table list");
            return {};
        }
        const std::string row = Trim(r[i]);
        if (Trim(t[i]).empty() || row.empty())
            continue;
        bool ok = false;
        const double n = QString::fromStdString(row).toDouble(&ok);
        if (ok && n == 0)
            return Trim(t[i]);
    }
    return databaseName;
}

} // namespace processor
