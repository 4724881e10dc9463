/*
 * Takes the raw text of a mail message apart and builds a file name from its date and sender. Load
 * keeps the Date and From headers and hands the whole text to ReadPart, which splits headers from
 * body, cuts a multipart body at its boundary and calls itself for each piece; named pieces are
 * decoded and stored in order. The accessors then read what the last Load stored, and
 * SavedMailName turns the date and name part into the saved name.
 */
#include "common/mail/MailMessage.h"

#include "common/text/SafeNames.h"

#include "common/text/Text.h"

#include <QByteArray>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <map>

namespace common {

namespace {

using common::Lower;

std::string Trim(const std::string& s) {
    const std::size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos)
        return {};
    return s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1);
}

// Headers (names in lower case, folded lines joined) and the body of one part.
std::pair<std::map<std::string, std::string>, std::string> Split(const std::string& text) {
    std::map<std::string, std::string> headers;
    std::size_t pos = 0, end;
    std::string last;
    while ((end = text.find('\n', pos)) != std::string::npos) {
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            return {headers, text.substr(pos)};
        if ((line[0] == ' ' || line[0] == '\t') && !last.empty()) {
            headers[last] += " " + Trim(line);
            continue;
        }
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        last = Lower(Trim(line.substr(0, colon)));
        // Folded lines of a repeated header are gathered under the "\x01" entry, which is not
        // looked up, so they cannot lengthen the first one's value.
        if (!headers.count(last))
            headers[last] = Trim(line.substr(colon + 1));
        else
            last = "\x01"; // only the first header of a name counts
    }
    // No empty line ended the headers, so there is no body; a last line without a newline was not
    // read.
    return {headers, std::string()};
}

// A parameter of a header value, such as boundary= or filename=.
std::string Parameter(const std::string& value, const std::string& name) {
    // Positions found in the lower-case copy are used on the original, which keeps the value's own
    // case, as a boundary needs. Lower must therefore keep the length, and name must come in lower
    // case.
    const std::string lower = Lower(value);
    for (std::size_t at = lower.find(name + "="); at != std::string::npos;
         at = lower.find(name + "=", at + 1)) {
        // A hit counts only at the start of a parameter: looking for name= in filename="a.kwf"
        // finds position 4, after an "e", and passes over it.
        if (at > 0 && lower[at - 1] != ';' && lower[at - 1] != ' ' && lower[at - 1] != '\t')
            continue;
        std::string v = value.substr(at + name.size() + 1);
        if (!v.empty() && v[0] == '"') {
            const std::size_t close = v.find('"', 1);
            return v.substr(1, close == std::string::npos ? std::string::npos : close - 1);
        }
        return Trim(v.substr(0, v.find(';')));
    }
    return {};
}

std::string Decode(const std::string& body, const std::string& encoding) {
    const std::string e = Lower(Trim(encoding));
    if (e == "base64")
        return QByteArray::fromBase64(QByteArray::fromStdString(body)).toStdString();
    if (e == "quoted-printable") {
        std::string out;
        for (std::size_t i = 0; i < body.size(); ++i) {
            // An "=" at the end of a line joins it to the next, so it is dropped along with the
            // line break.
            if (body[i] == '=' && i + 2 < body.size() + 0 && body[i + 1] == '\r' && body[i + 2] == '\n') {
                i += 2;
            } else if (body[i] == '=' && i + 1 < body.size() && body[i + 1] == '\n') {
                i += 1;
            } else if (body[i] == '=' && i + 2 < body.size() &&
                       std::isxdigit(static_cast<unsigned char>(body[i + 1])) &&
                       std::isxdigit(static_cast<unsigned char>(body[i + 2]))) {
                // Both digits were checked, so stoi cannot throw; "=3D" gives 61, an "=" again.
                out += static_cast<char>(std::stoi(body.substr(i + 1, 2), nullptr, 16));
                i += 2;
            } else {
                out += body[i];
            }
        }
        return out;
    }
    return body;
}

} // namespace

void MailMessage::Load(const std::string& text) {
    date_.clear();
    from_.clear();
    attachments_.clear();
    const auto [headers, body] = Split(text);
    if (auto d = headers.find("date"); d != headers.end())
        date_ = d->second;
    if (auto f = headers.find("from"); f != headers.end())
        from_ = f->second;
    ReadPart(text, 0);
}

void MailMessage::ReadPart(const std::string& part, int depth) {
    if (depth > 8)
        return; // nesting deeper than any real mail
    const auto [headers, body] = Split(part);
    const std::string type = headers.count("content-type") ? headers.at("content-type") : std::string();
    if (Lower(type).rfind("multipart/", 0) == 0) {
        const std::string boundary = Parameter(type, "boundary");
        if (boundary.empty())
            return;
        const std::string marker = "--" + boundary;
        std::size_t at = body.find(marker);
        while (at != std::string::npos) {
            // Here at stands on a marker, and the part begins on the line after it; two more
            // dashes mark the last marker, which opens no part.
            std::size_t start = body.find('\n', at);
            if (start == std::string::npos || body.compare(at + marker.size(), 2, "--") == 0)
                break;
            ++start;
            const std::size_t next = body.find("\n" + marker, start);
            std::string sub =
                body.substr(start, next == std::string::npos ? std::string::npos : next - start);
            // The line break before a marker belongs to the marker: the search stopped at its
            // newline, and the carriage return goes here.
            if (!sub.empty() && sub.back() == '\r')
                sub.pop_back();
            ReadPart(sub, depth + 1);
            at = next == std::string::npos ? next : next + 1;
        }
        return;
    }
    const std::string disposition =
        headers.count("content-disposition") ? headers.at("content-disposition") : std::string();
    std::string name = Parameter(disposition, "filename");
    if (name.empty())
        name = Parameter(type, "name");
    // Only parts inside a multipart count; a message that names a file in its own headers is at
    // depth 0 and adds no attachment.
    if (name.empty() || depth == 0)
        return;
    const std::string encoding =
        headers.count("content-transfer-encoding") ? headers.at("content-transfer-encoding") : "";
    attachments_.push_back({name, Decode(body, encoding)});
}

std::string MailMessage::NamePart() const {
    std::string address = from_;
    const std::size_t lt = address.find('<');
    if (lt != std::string::npos)
        address = address.substr(lt + 1, address.find('>', lt) - lt - 1);
    std::string local = Trim(address.substr(0, address.find('@')));
    for (char& c : local)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return local.substr(0, 40);
}

std::string MailMessage::AttachmentName(int number) const {
    return number >= 1 && number <= AttachmentCount() ? attachments_[number - 1].name : std::string();
}

// The reference stays good until the next Load, which clears the list; a number out of range gives
// the static empty text.
const std::string& MailMessage::AttachmentData(int number) const {
    static const std::string none;
    return number >= 1 && number <= AttachmentCount() ? attachments_[number - 1].data : none;
}

std::string SavedMailName(const std::string& date, const std::string& namePart) {
    // Characters 6 to 25 of an RFC 2822 date with a day name: "15 Dec 2026 04:00:00".
    const std::string part = date.size() > 5 ? Trim(date.substr(5, 20)) : std::string();
    QDateTime when = QLocale::c().toDateTime(QString::fromStdString(part), "d MMM yyyy HH:mm:ss");
    if (!when.isValid())
        when = QLocale::c().toDateTime(QString::fromStdString(part), "d MMM yyyy HH:mm");
    // The date above with the name part "office" gives 20261215office040000.kwf before
    // SafeBaseName; an unreadable date gives zeros for both parts.
    const std::string day = when.isValid() ? when.toString("yyyyMMdd").toStdString() : "00000000";
    const std::string time = when.isValid() ? when.toString("HHmmss").toStdString() : "000000";
    return SafeBaseName(day + namePart + time + ".kwf");
}

} // namespace common
