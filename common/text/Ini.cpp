#include "common/text/Ini.h"

#include "common/system/FileBytes.h"
#include "common/system/FileState.h"
#include "common/system/FileWrite.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <sys/stat.h>
#include <unordered_map>
#include <vector>

namespace common {

namespace {

// Windows-1252 letters compare without regard to case, as the profile functions do.
unsigned char Fold(unsigned char ch) {
    if (ch >= 'A' && ch <= 'Z')
        return static_cast<unsigned char>(ch + 32);
    if (ch >= 0xC0 && ch <= 0xDE && ch != 0xD7)
        return static_cast<unsigned char>(ch + 32);
    switch (ch) {
    case 0x8A:
        return 0x9A;
    case 0x8C:
        return 0x9C;
    case 0x8E:
        return 0x9E;
    case 0x9F:
        return 0xFF;
    default:
        return ch;
    }
}

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Fold(static_cast<unsigned char>(a[i])) != Fold(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string_view Trim(std::string_view s) {
    static constexpr std::string_view blanks = " \t";
    const std::size_t first = s.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}

enum class Kind { Other, Section, Key };

// A line's parts are views into the file's bytes, or into the texts a write gave the lines it changed
// or added: a file is read whole, and a string of its own for every part of every line cost more than
// the reading.
struct Line {
    std::string_view text; // without its line end
    std::string_view end;  // "\r\n", "\n" or "" for a last line without one
    Kind kind = Kind::Other;
    std::string_view name; // section or key name
    std::string_view value;
};

// The name of a tag block that a line opens ("<Name>" at its start, its closing tag not on the line).
std::optional<std::string> OpenedBlock(std::string_view trimmed) {
    if (trimmed.size() < 3 || trimmed[0] != '<' || trimmed[1] == '/')
        return std::nullopt;
    const std::size_t close = trimmed.find('>');
    if (close == std::string_view::npos || close == 1)
        return std::nullopt;
    const std::string_view name = trimmed.substr(1, close - 1);
    if (name.find_first_of("<>= \t") != std::string_view::npos)
        return std::nullopt;
    const std::string closing = "</" + std::string(name) + ">";
    if (trimmed.find(closing, close + 1) != std::string_view::npos)
        return std::nullopt;
    return closing;
}

class IniFile {
public:
    explicit IniFile(std::string bytes) : bytes_(std::move(bytes)) { Parse(bytes_); }
    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;

    // The file's bytes as they were read.
    const std::string& Original() const { return bytes_; }

    // Index of the key's line, or npos.
    std::size_t FindKey(std::string_view section, std::string_view key) const {
        bool inSection = false;
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            const Line& line = lines_[i];
            if (line.kind == Kind::Section)
                inSection = SameName(line.name, section);
            else if (inSection && line.kind == Kind::Key && SameName(line.name, key))
                return i;
        }
        return npos;
    }

    std::string_view Value(std::size_t index) const { return lines_[index].value; }

    void Set(const std::string& section, const std::string& key, const std::string& value) {
        const std::string entry = key + "=" + value;
        const std::size_t at = FindKey(section, key);
        if (at != npos) {
            Line& line = lines_[at];
            line.text = Keep(std::string(line.name) + "=" + value);
            return;
        }
        // A new key goes after the last key of the section's first block, so that a tag block
        // standing below the section's keys stays in one piece.
        std::size_t header = npos;
        for (std::size_t i = 0; i < lines_.size(); ++i)
            if (lines_[i].kind == Kind::Section && SameName(lines_[i].name, section)) {
                header = i;
                break;
            }
        if (header == npos) {
            Append("[" + section + "]");
            Append(entry);
            return;
        }
        std::size_t after = header;
        for (std::size_t i = header + 1; i < lines_.size() && lines_[i].kind != Kind::Section; ++i)
            if (lines_[i].kind == Kind::Key)
                after = i;
        Insert(after + 1, entry);
    }

    // True when the key was there.
    bool Remove(std::string_view section, std::string_view key) {
        const std::size_t at = FindKey(section, key);
        if (at == npos)
            return false;
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(at));
        return true;
    }

    std::string Bytes() const {
        std::string out;
        for (const Line& line : lines_)
            out.append(line.text).append(line.end);
        return out;
    }

    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

private:
    void Parse(std::string_view bytes) {
        SplitLines(bytes);

        // Lines of a tag block sharing the file are neither sections nor keys: they stay as they are.
        std::string closing;
        std::optional<ClosingTags> lastClosing; // found at the first block the file opens
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            Line& line = lines_[i];
            const std::string_view trimmed = Trim(line.text);
            if (!closing.empty()) {
                if (trimmed.find(closing) != std::string_view::npos)
                    closing.clear();
                continue;
            }
            if (const auto block = OpenedBlock(trimmed); block && ClosedLater(i, *block, lastClosing)) {
                closing = *block;
                continue;
            }
            if (trimmed.empty() || trimmed[0] == ';' || trimmed[0] == '<')
                continue;
            if (trimmed[0] == '[') {
                std::string_view name = trimmed.substr(1);
                name = name.substr(0, name.find(']'));
                line.kind = Kind::Section;
                line.name = Trim(name);
                continue;
            }
            const std::size_t eq = trimmed.find('=');
            if (eq == std::string_view::npos)
                continue;
            line.kind = Kind::Key;
            line.name = Trim(trimmed.substr(0, eq));
            line.value = Trim(trimmed.substr(eq + 1));
        }
    }

    // A line ends at CR LF, at LF or at a CR alone: a CR left in a line would end up in its value. The
    // ends are found with the C library's scan for one character, rather than a look-up of the two
    // for every byte, and room for every line is made at once, rather than the list moving its lines
    // as it grows.
    void SplitLines(std::string_view bytes) {
        const char* const begin = bytes.data();
        const char* const end = begin + bytes.size();
        auto next = [end](const char* from, char c) {
            const void* found = std::memchr(from, c, static_cast<std::size_t>(end - from));
            return found ? static_cast<const char*>(found) : end;
        };
        std::size_t ends = 0;
        for (const char c : {'\r', '\n'})
            for (const char* at = next(begin, c); at != end; at = next(at + 1, c))
                ++ends;
        lines_.reserve(ends + 1);
        bool crlf = false, lf = false;
        const char* cr = next(begin, '\r');
        const char* nl = next(begin, '\n');
        for (const char* from = begin; from < end;) {
            if (cr < from)
                cr = next(from, '\r');
            if (nl < from)
                nl = next(from, '\n');
            const char* stop = std::min(cr, nl);
            Line line;
            line.text = std::string_view(from, static_cast<std::size_t>(stop - from));
            const bool pair = stop != end && *stop == '\r' && stop + 1 < end && stop[1] == '\n';
            from = stop == end ? end : stop + (pair ? 2 : 1);
            line.end = std::string_view(stop, static_cast<std::size_t>(from - stop));
            crlf = crlf || line.end == "\r\n";
            lf = lf || line.end == "\n";
            lines_.push_back(line);
        }
        if (lf && !crlf)
            newline_ = "\n";
    }

    // The name of every closing tag in the file and the last line it stands on. A closing tag "</name>"
    // starts at a "</" and ends at the first ">" after it, with no "<" between (a name holds neither), so
    // the names are found in one pass over the file, however many blocks are opened and never closed.
    using ClosingTags = std::unordered_map<std::string_view, std::size_t>;

    ClosingTags FindClosingTags() const {
        ClosingTags last;
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            const std::string_view text = lines_[i].text;
            for (std::size_t at = text.find("</"); at != std::string_view::npos; at = text.find("</", at)) {
                const std::size_t end = text.find_first_of("<>", at + 2);
                if (end == std::string_view::npos)
                    break;
                if (text[end] == '>')
                    last[text.substr(at + 2, end - at - 2)] = i;
                at = text[end] == '>' ? end + 1 : end;
            }
        }
        return last;
    }

    // A block whose closing tag never comes is no block: the rest of the file must not vanish into it.
    bool ClosedLater(std::size_t index, const std::string& closing, std::optional<ClosingTags>& last) const {
        if (!last)
            last = FindClosingTags();
        const std::string_view name = std::string_view(closing).substr(2, closing.size() - 3);
        const auto found = last->find(name);
        return found != last->end() && found->second > index;
    }

    void Append(std::string text) { Insert(lines_.size(), std::move(text)); }

    void Insert(std::size_t at, std::string text) {
        if (at > 0 && lines_[at - 1].end.empty())
            lines_[at - 1].end = newline_;
        Line line;
        line.text = Keep(std::move(text));
        line.end = newline_;
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
    }

    std::string_view Keep(std::string text) { return written_.emplace_back(std::move(text)); }

    const std::string bytes_;
    std::deque<std::string> written_; // where its strings stay as it grows
    std::vector<Line> lines_;
    std::string_view newline_ = "\r\n";
};

std::optional<std::string> ReadFile(const std::string& file) {
    // The file is read straight into its string. A file that is not there reads as empty; one that is
    // there and cannot be read (a folder, no right to it) as nothing.
    std::string bytes;
    const WholeFileRead read = ReadWholeFileQuietly(file, [&bytes](std::size_t size) {
        bytes.resize(size);
        return bytes.data();
    });
    if (read.failed) {
        struct stat info {};
        if (read.got == 0 && ::stat(file.c_str(), &info) != 0)
            return std::string();
        return std::nullopt;
    }
    bytes.resize(read.got);
    return bytes;
}

// A file changed within this many seconds of its reading is not kept: a file system keeps its times
// coarser than the changes (two seconds on some), so a second change of the same size could leave the
// times as they were.
constexpr std::time_t kSettledSeconds = 2;

bool Settled(const struct stat& info) {
    const std::time_t now = std::time(nullptr);
    return now - info.st_mtim.tv_sec > kSettledSeconds && now - info.st_ctim.tv_sec > kSettledSeconds;
}

// The settings files read so far, parsed, each with the state of the file when it was read: a program
// reads its settings one at a time, dozens at its start, and a file as it was is answered from its kept
// lines rather than read and parsed again. The writes here drop what they change.
class KeptFiles {
public:
    // The parsed file at `path`; null when it is there and cannot be read.
    std::shared_ptr<const IniFile> Read(const std::string& path) {
        struct stat info {};
        const bool regular = ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
        if (regular) {
            const std::lock_guard lock(mutex_);
            const auto kept = files_.find(path);
            if (kept != files_.end() && kept->second.state == FileState(info))
                return kept->second.ini;
        }
        std::optional<std::string> bytes = ReadFile(path);
        if (!bytes)
            return nullptr;
        auto ini = std::make_shared<const IniFile>(std::move(*bytes));
        // Stated before it was read, a file changed in between is read anew next time.
        if (regular && Settled(info)) {
            const std::lock_guard lock(mutex_);
            files_.insert_or_assign(path, Kept{FileState(info), ini});
        }
        return ini;
    }

    void Drop(const std::string& path) {
        const std::lock_guard lock(mutex_);
        files_.erase(path);
    }

private:
    struct Kept {
        FileState state;
        std::shared_ptr<const IniFile> ini;
    };
    std::mutex mutex_;
    std::unordered_map<std::string, Kept> files_;
};

KeptFiles& Kept() {
    static KeptFiles files;
    return files;
}

std::string Unquote(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return std::string(value);
}

bool HasLineBreak(const std::string& s) {
    return s.find_first_of("\r\n") != std::string::npos;
}

} // namespace

std::string ReadProfileString(const std::string& file, const std::string& section, const std::string& key,
                              const std::string& def, std::size_t limit) {
    const std::shared_ptr<const IniFile> ini = Kept().Read(file);
    std::string value = def;
    if (ini) {
        const std::size_t at = ini->FindKey(section, key);
        if (at != IniFile::npos)
            value = Unquote(ini->Value(at));
    }
    if (limit > 0 && value.size() > limit)
        value.resize(limit);
    return value;
}

bool WriteProfileString(const std::string& file, const std::string& section, const std::string& key,
                        const std::string& value) {
    // A line break, a "=" in the key or a "]" in the section would write lines that read back as
    // other keys or sections.
    if (HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value) ||
        section.find(']') != std::string::npos || key.find('=') != std::string::npos || Trim(key).empty())
        return false;
    const std::optional<std::string> bytes = ReadFile(file);
    if (!bytes)
        return false; // an unreadable file is never replaced by a new one
    IniFile ini(std::move(*bytes));
    ini.Set(section, key, value);
    const std::string out = ini.Bytes();
    // A setting that already holds the value leaves the file as it is: no new file, no flush to disk.
    if (out == ini.Original())
        return true;
    Kept().Drop(file);
    return TryWriteFileAtomically(file, out);
}

bool DeleteProfileKey(const std::string& file, const std::string& section, const std::string& key) {
    const std::optional<std::string> bytes = ReadFile(file);
    if (!bytes)
        return false;
    IniFile ini(std::move(*bytes));
    if (!ini.Remove(section, key))
        return true;
    Kept().Drop(file);
    return TryWriteFileAtomically(file, ini.Bytes());
}

} // namespace common
