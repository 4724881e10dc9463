#include "common/Ini.h"

#include "common/FileWrite.h"

#include <QFile>
#include <QString>

#include <algorithm>
#include <optional>
#include <string_view>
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

struct Line {
    std::string text; // without its line end
    std::string end;  // "\r\n", "\n" or "" for a last line without one
    Kind kind = Kind::Other;
    std::string name; // section or key name
    std::string value;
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
    explicit IniFile(const std::string& bytes) { Parse(bytes); }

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
            line.text = line.name + "=" + value;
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
    void Parse(const std::string& bytes) {
        // A line ends at CR LF, at LF or at a CR alone: a CR left in a line would end up in its value.
        // Room for every line is made at once, rather than the list moving its lines as it grows.
        lines_.reserve(static_cast<std::size_t>(std::count_if(
                           bytes.begin(), bytes.end(), [](char c) { return c == '\n' || c == '\r'; })) +
                       1);
        std::size_t from = 0;
        while (from < bytes.size()) {
            const std::size_t stop = bytes.find_first_of("\r\n", from);
            Line line;
            if (stop == std::string::npos) {
                line.text = bytes.substr(from);
                from = bytes.size();
            } else {
                const std::size_t next =
                    bytes[stop] == '\r' && stop + 1 < bytes.size() && bytes[stop + 1] == '\n' ? stop + 2 : stop + 1;
                line.text = bytes.substr(from, stop - from);
                line.end = bytes.substr(stop, next - stop);
                from = next;
            }
            lines_.push_back(std::move(line));
        }
        if (bytes.find("\r\n") == std::string::npos && bytes.find('\n') != std::string::npos)
            newline_ = "\n";

        // Lines of a tag block sharing the file are neither sections nor keys: they stay as they are.
        std::string closing;
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            Line& line = lines_[i];
            const std::string_view trimmed = Trim(line.text);
            if (!closing.empty()) {
                if (trimmed.find(closing) != std::string_view::npos)
                    closing.clear();
                continue;
            }
            if (const auto block = OpenedBlock(trimmed); block && ClosedLater(i, *block)) {
                closing = *block;
                continue;
            }
            if (trimmed.empty() || trimmed[0] == ';' || trimmed[0] == '<')
                continue;
            if (trimmed[0] == '[') {
                std::string_view name = trimmed.substr(1);
                name = name.substr(0, name.find(']'));
                line.kind = Kind::Section;
                line.name = std::string(Trim(name));
                continue;
            }
            const std::size_t eq = trimmed.find('=');
            if (eq == std::string_view::npos)
                continue;
            line.kind = Kind::Key;
            line.name = std::string(Trim(trimmed.substr(0, eq)));
            line.value = std::string(Trim(trimmed.substr(eq + 1)));
        }
    }

    // A block whose closing tag never comes is no block: the rest of the file must not vanish into it.
    bool ClosedLater(std::size_t index, const std::string& closing) const {
        for (std::size_t i = index + 1; i < lines_.size(); ++i)
            if (lines_[i].text.find(closing) != std::string::npos)
                return true;
        return false;
    }

    void Append(std::string text) { Insert(lines_.size(), std::move(text)); }

    void Insert(std::size_t at, std::string text) {
        if (at > 0 && lines_[at - 1].end.empty())
            lines_[at - 1].end = newline_;
        Line line;
        line.text = std::move(text);
        line.end = newline_;
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
    }

    std::vector<Line> lines_;
    std::string newline_ = "\r\n";
};

std::optional<std::string> ReadFile(const std::string& file) {
    QFile in(QString::fromStdString(file));
    // Opened first, and asked whether it is there only when it does not open: a file that is there,
    // as it nearly always is, costs one look-up the fewer. It is read whole at once, so the device's
    // own read buffer would only be made, filled and copied out again.
    if (!in.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        if (!in.exists())
            return std::string();
        return std::nullopt;
    }
    const QByteArray bytes = in.readAll();
    return bytes.toStdString();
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
    const std::optional<std::string> bytes = ReadFile(file);
    std::string value = def;
    if (bytes) {
        const IniFile ini(*bytes);
        const std::size_t at = ini.FindKey(section, key);
        if (at != IniFile::npos)
            value = Unquote(ini.Value(at));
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
    IniFile ini(*bytes);
    ini.Set(section, key, value);
    const std::string out = ini.Bytes();
    // A setting that already holds the value leaves the file as it is: no new file, no flush to disk.
    if (out == *bytes)
        return true;
    return TryWriteFileAtomically(file, out);
}

bool DeleteProfileKey(const std::string& file, const std::string& section, const std::string& key) {
    const std::optional<std::string> bytes = ReadFile(file);
    if (!bytes)
        return false;
    IniFile ini(*bytes);
    if (!ini.Remove(section, key))
        return true;
    return TryWriteFileAtomically(file, ini.Bytes());
}

} // namespace common
