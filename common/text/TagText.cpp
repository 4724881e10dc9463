/*
 * Reads and replaces values in text marked up as "<tag>value</tag>", by plain substring search and
 * without building a tree. The single-tag and the bar-separated path functions each locate a Span
 * first and then copy, view or replace just that range. Failures go through ReportFailure, which
 * either calls the one installed reporter or, while a QuietFailures lives on the thread, only
 * notes that something failed. Helpers for page numbers, paths, trimming, file reading and waiting
 * complete it.
 */
#include "common/text/TagText.h"

#include "common/dialogs/Dialogs.h"
#include "common/system/FileBytes.h"
#include "common/text/Text.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace common {

namespace {

// A function-local static is built at first use, so a report made during static initialisation
// elsewhere still finds it.
FailureReporter& Reporter() {
    static FailureReporter reporter;
    return reporter;
}

thread_local bool quiet = false;
thread_local bool quietFailed = false;

std::string OpeningTag(std::string_view name) {
    std::string tag;
    tag.reserve(name.size() + 2);
    tag.append("<").append(name).append(">");
    return tag;
}

std::string ClosingTag(std::string_view name) {
    std::string tag;
    tag.reserve(name.size() + 3);
    tag.append("</").append(name).append(">");
    return tag;
}

// "A|B" gives "A" and "B", "A|" gives "A" and an empty level, and an empty path gives no levels.
// The views point into path, which must outlive them.
std::vector<std::string_view> SplitPath(std::string_view path) {
    std::vector<std::string_view> levels;
    if (path.empty())
        return levels;
    std::size_t from = 0;
    for (;;) {
        const std::size_t bar = path.find('|', from);
        if (bar == std::string_view::npos) {
            levels.push_back(path.substr(from));
            return levels;
        }
        levels.push_back(path.substr(from, bar - from));
        from = bar + 1;
    }
}

// Where `needle` first stands at or after `from`. Tag text is mostly "<", so the library's search,
// which compares at every "<", costs several times a substring search made for long texts.
std::size_t Find(std::string_view text, std::string_view needle, std::size_t from = 0) {
    // Without this test the subtraction below would wrap to a huge length.
    if (from > text.size())
        return std::string_view::npos;
    const void* at = memmem(text.data() + from, text.size() - from, needle.data(), needle.size());
    return at ? static_cast<std::size_t>(static_cast<const char*>(at) - text.data()) : std::string_view::npos;
}

// Where a GetValue/SetValue value lies: [start, end) or nothing. `damaged` tells a closing tag that
// stands before its opening tag from a tag that is simply absent.
struct Span {
    std::size_t start = 0;
    std::size_t end = 0;
    bool found = false;
    bool damaged = false;
};

// Takes the first opening and the first closing tag of the whole text, each searched from the
// start. In "<A>1</A><A>2</A>" that is the range [3, 4), the "1"; in "</A><A>1</A>" the closing
// tag comes first and the span is damaged. An absent tag leaves both flags false.
Span FindValue(std::string_view tag, std::string_view text) {
    Span span;
    const std::string open = OpeningTag(tag);
    const std::size_t p = Find(text, open);
    if (p == std::string_view::npos)
        return span;
    const std::size_t c = Find(text, ClosingTag(tag));
    if (c == std::string_view::npos)
        return span;
    const std::size_t start = p + open.size();
    if (c < start) {
        span.damaged = true;
        return span;
    }
    span.start = start;
    span.end = c;
    span.found = true;
    return span;
}

// Each level is searched from the end of the one before. For "A|B" in "<A><B>5</B></A>" pos goes
// 0, 3, 6 and the value is [6, 7). Only the last level's closing tag is looked for, after its
// opening tag, so damaged is not set here. levels must not be empty, since back() is used.
Span FindDeepValue(const std::vector<std::string_view>& levels, std::string_view text) {
    Span span;
    std::size_t pos = 0;
    for (const std::string_view level : levels) {
        const std::string open = OpeningTag(level);
        const std::size_t at = Find(text, open, pos);
        if (at == std::string_view::npos)
            return span;
        pos = at + open.size();
    }
    const std::size_t c = Find(text, ClosingTag(levels.back()), pos);
    if (c == std::string_view::npos)
        return span;
    span.start = pos;
    span.end = c;
    span.found = true;
    return span;
}

} // namespace

void SetFailureReporter(FailureReporter reporter) {
    Reporter() = std::move(reporter);
}

QuietFailures::QuietFailures() : outer_(quiet) {
    // Only the outermost object clears the flag; nested ones share it, so Met() in an inner one
    // also tells of failures noted earlier in the outer one.
    if (!outer_)
        quietFailed = false;
    quiet = true;
}

QuietFailures::~QuietFailures() {
    // Restores the state found at construction, so leaving an inner object keeps the thread quiet
    // until the outermost one ends.
    quiet = outer_;
}

bool QuietFailures::Met() const {
    return quietFailed;
}

void ReportFailure(const std::string& routine, const std::string& description) {
    if (quiet) {
        quietFailed = true;
        return;
    }
    const FailureReporter& reporter = Reporter();
    if (!reporter)
        return;
    try {
        reporter(routine, description);
    } catch (...) {
        // A reporter that fails must not turn a quiet empty result into a crash.
    }
}

// The view points into the caller's text and is good only while that text lives unchanged. A
// missing tag gives the same empty result as an empty value, without a report; only a damaged pair
// is reported.
std::string_view GetValueView(std::string_view tag, std::string_view text) {
    const Span span = FindValue(tag, text);
    if (span.damaged) {
        ReportFailure("modMain_GetValue",
                      "the closing tag of " + std::string(tag) + " stands before its opening tag");
        return {};
    }
    if (!span.found)
        return {};
    return text.substr(span.start, span.end - span.start);
}

std::string GetValue(std::string_view tag, std::string_view text) {
    return std::string(GetValueView(tag, text));
}

std::string GetDeepValue(std::string_view path, std::string_view text) {
    const std::vector<std::string_view> levels = SplitPath(path);
    if (levels.empty()) {
        ReportFailure("modMain_GetDeepValue", "the path names no element");
        return {};
    }
    const Span span = FindDeepValue(levels, text);
    if (!span.found)
        return {};
    return std::string(text.substr(span.start, span.end - span.start));
}

// A tag that is missing or damaged leaves the text as it was: nothing is added and nothing is
// reported.
void SetValue(std::string& text, std::string_view tag, std::string_view value) {
    const Span span = FindValue(tag, text);
    if (span.found)
        text.replace(span.start, span.end - span.start, value);
}

// False means that the text is unchanged. An empty path also shows a message box, whereas
// GetDeepValue only reports it.
bool SetDeepValue(std::string_view path, std::string_view value, std::string& text) {
    const std::vector<std::string_view> levels = SplitPath(path);
    if (levels.empty()) {
        MsgBox(QStringLiteral("The path names no element."), MsgButtons::OK, MsgIcon::None,
               ApplicationTitle());
        return false;
    }
    const Span span = FindDeepValue(levels, text);
    if (!span.found)
        return false;
    text.replace(span.start, span.end - span.start, value);
    return true;
}

// Returns the number in the last numbered closing page tag, not a tally: a text whose last such
// tag is "</PAGE_3>" gives 3 however many came before. No such tag gives 0.
int GetPageCount(std::string_view documentText) {
    static constexpr std::string_view marker = "</PAGE_";
    int last = 0;
    std::size_t hit = documentText.find(marker);
    while (hit != std::string_view::npos) {
        const std::size_t digits = hit + marker.size();
        if (digits >= documentText.size())
            throw std::runtime_error("The document text ends inside a page tag.");
        const unsigned char first = static_cast<unsigned char>(documentText[digits]);
        // A marker followed by something other than a digit is another kind of tag and is passed
        // over; once a digit follows, the rest up to ">" must be digits too.
        if (first >= '0' && first <= '9') {
            const std::size_t close = documentText.find('>', digits);
            if (close == std::string_view::npos)
                throw std::runtime_error("A page tag of the document text is not closed.");
            const std::string_view number = documentText.substr(digits, close - digits);
            long value = 0;
            for (const char ch : number) {
                if (ch < '0' || ch > '9')
                    throw std::runtime_error("The page tag \"</PAGE_" + std::string(number) +
                                             ">\" does not hold a page number.");
                value = value * 10 + (ch - '0');
                // Tested after each digit, so value is at most 32767 before the next
                // multiplication and cannot overflow on a long run of digits.
                if (value > 32767)
                    throw std::runtime_error("The page number " + std::string(number) + " is out of range.");
            }
            last = static_cast<int>(value);
        }
        hit = documentText.find(marker, hit + 1);
    }
    return last;
}

// The lines "<TextBox_1>", "<Other>" and "<CheckBox_2>" give "TextBox_1|CheckBox_2|": order is
// kept and each entry ends in a bar.
std::string ListControlTags(const std::vector<std::string>& lines) {
    static constexpr std::string_view kinds[] = {
        "<AudioSignBox_", "<Bitmap_",       "<CheckBox_", "<DropDownBox_", "<GridBox_", "<LabelBox_",
        "<RichTextBox_",  "<StraightLine_", "<ArtShape_", "<PushButton_",  "<TextBox_",
    };
    std::string joined;
    for (const std::string& line : lines) {
        for (const std::string_view kind : kinds) {
            if (line.find(kind) != std::string::npos) {
                joined.append(line).append("|");
                // A line naming two kinds is still listed once.
                break;
            }
        }
    }
    std::erase_if(joined, [](char ch) { return ch == '<' || ch == '>'; });
    return joined;
}

// Changes path itself and returns a copy of the result. The separator stays, "a/b.kwf" becoming
// "a/", so a file name can be appended directly; a path without a separator becomes empty.
std::string StripFileName(std::string& path) {
    const std::size_t sep = path.find_last_of("\\/");
    if (sep == std::string::npos)
        path.clear();
    else
        path.erase(sep + 1);
    return path;
}

std::string GetFolder(const std::string& path) {
    std::string copy = path;
    return StripFileName(copy);
}

std::string GetFileName(const std::string& path) {
    const std::size_t sep = path.find_last_of("\\/");
    if (sep == std::string::npos)
        return path;
    return path.substr(sep + 1);
}

std::string TrimWhiteSpace(std::string& text) {
    static constexpr std::string_view white = "\r\n\t ";
    const std::size_t last = text.find_last_not_of(white);
    if (last == std::string::npos) {
        text.clear();
        return text;
    }
    text.erase(last + 1);
    // The search cannot fail here, as a character that is not white space is known to remain.
    text.erase(0, text.find_first_not_of(white));
    return text;
}

// Only "false", "f" and "0", in any case, are false. All else is true, including empty text and "
// false" with its blank.
bool ParseBoolean(std::string_view text) {
    std::string lower(text);
    for (char& ch : lower)
        if (ch >= 'A' && ch <= 'Z')
            ch = static_cast<char>(ch - 'A' + 'a');
    return !(lower == "false" || lower == "f" || lower == "0");
}

std::string RepeatText(int count, std::string_view text) {
    std::string result;
    // A negative count would become a huge size in the cast below.
    if (count <= 0)
        return result;
    result.reserve(text.size() * static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        result.append(text);
    return result;
}

float GetDistance(float x1, float y1, float x2, float y2) {
    const float dx = x2 - x1;
    const float dy = y2 - y1;
    return std::sqrt(dx * dx + dy * dy);
}

void AppendTagLine(std::string& out, std::string_view tag, std::string_view value, int tabs) {
    // Made room for once and filled in place: a page text is thousands of these lines.
    const std::size_t indent = tabs > 0 ? static_cast<std::size_t>(tabs) : 0;
    const std::size_t from = out.size();
    // The 7 counts "<", ">", "</" and ">\r\n". Tag "A", value "5" and one tab take 1 + 2 + 1 + 7 =
    // 11 characters. The sum must match what is written below exactly. The resize may move the
    // buffer, so tag and value must not be views into out.
    out.resize(from + indent + 2 * tag.size() + value.size() + 7);
    char* at = out.data() + from;
    at = std::fill_n(at, indent, '\t');
    *at++ = '<';
    at = std::copy(tag.begin(), tag.end(), at);
    *at++ = '>';
    at = std::copy(value.begin(), value.end(), at);
    *at++ = '<';
    *at++ = '/';
    at = std::copy(tag.begin(), tag.end(), at);
    std::memcpy(at, ">\r\n", 3);
}

std::string GetFileData(const std::string& path) {
    std::string data;
    // The callback sizes the buffer before the read, and the outer resize then sets the length to
    // the count that ReadWholeFile returns.
    data.resize(ReadWholeFile(path, [&data](std::size_t size) {
        data.resize(size);
        return data.data();
    }));
    return data;
}

// With a Qt application, events are handled during the wait, so slots may run and change the
// caller's state before this returns.
void Delay(double seconds) {
    // Written as a negation so that NaN returns at once too.
    if (!(seconds > 0))
        return;
    const auto ms = static_cast<int>(std::lround(seconds * 1000.0));
    // Without an application object there are no events to serve, so the thread simply sleeps.
    if (!QCoreApplication::instance()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        return;
    }
    // A local loop serves timers, clicks and repaints while we wait, without spinning the processor.
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace common
