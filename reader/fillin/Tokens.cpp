/*
 * Replaces names in square brackets with system values, numbers or field contents.
 * SubstituteVariables makes one pass over the text and copies what it does not replace, while
 * SubstituteUrlVariables searches for a fixed list of system names and leaves other tokens alone.
 * Both take system values from SystemValue, so a new name has to be added there first, and also to
 * the list if addresses are to have it.
 */
#include "reader/fillin/Tokens.h"

#include "reader/fillin/CommandInterpreter.h"
#include "reader/fillin/FieldReferences.h"
#include "reader/fillin/UrlEncode.h"

#include "common/dialogs/Dialogs.h"

#include <QHash>
#include <QLocale>
#include <array>
#include <optional>

namespace reader {

// An empty USER counts as unset; with LOGNAME unset as well the answer is empty.
QString LoginName() {
    const QString user = qEnvironmentVariable("USER");
    return user.isEmpty() ? qEnvironmentVariable("LOGNAME") : user;
}

namespace {

// None means that the name is no system name, and the caller goes on to numbers and fields. A
// known name without a state behind it gives an empty text instead, which ends the search. Names
// match by exact case. For 5 March 2024 at 14:30, SysDate is "20240305" in an address and "March
// 05, 2024 at 14:30:00" elsewhere.
std::optional<QString> SystemValue(const QString& name, const TokenContext& c, bool forUrl) {
    const QLocale en = QLocale::c();
    if (name == "SysDate")
        return forUrl ? en.toString(c.now.date(), "yyyyMMdd")
                      : en.toString(c.now.date(), "MMMM dd, yyyy") + " at " + en.toString(c.now.time(), "HH:mm:ss");
    if (name == "SysTime")
        return en.toString(c.now.time(), "HH:mm:ss");
    if (name == "SysVarSession")
        return c.state ? c.state->SysVarSession : QString();
    if (name == "SysVarCalDate")
        return c.state ? c.state->SysVarCalDate : QString();
    if (name == "SysMACAddress")
        return c.macAddress;
    if (name == "SysLANID")
        return LoginName();
    if (name == "SysDomain")
        return qEnvironmentVariable("USERDOMAIN");
    if (name == "SysUploadCopyPathAndFile")
        return c.state ? c.state->SysUploadCopyPathAndFile : QString();
    return std::nullopt;
}

} // namespace

QString SubstituteVariables(const QString& text, const TokenContext& context, bool forUrl) {
    // Built left to right, so that a value is never scanned for tokens again; a token written several
    // times is looked up once.
    QString out;
    QHash<QString, QString> known;
    qsizetype from = 0;
    while (true) {
        const qsizetype open = text.indexOf('[', from);
        if (open < 0)
            return out + text.mid(from);
        const qsizetype close = text.indexOf(']', open + 1);
        if (close < 0) {
            // A lone bracket at the very start is kept as plain text without a message, and the
            // scan goes on behind it.
            if (open == 0) {
                out += '[';
                from = 1;
                continue;
            }
            common::MsgBox("The text has a \"[\" without a \"]\" after it.", common::MsgButtons::OK,
                           common::MsgIcon::Critical, "Error Found");
            return out + text.mid(from);
        }
        out += text.mid(from, open - from);
        from = close + 1;
        const QString written = text.mid(open, close - open + 1);
        QString name = written.mid(1, written.size() - 2);
        // An inner opening bracket makes the rebuilt token differ from the written one: "[a[b]"
        // gives the name "ab", "[ab]" does not match, and the text stays as written.
        name.remove('[');
        // An address keeps a token whose name the encoder would change: it is not found there.
        if (("[" + name + "]") != written || (forUrl && URLEncode(name) != name)) {
            out += written;
            continue;
        }
        if (auto it = known.constFind(name); it != known.constEnd()) {
            out += *it;
            continue;
        }
        QString value;
        // System names come first, then numbers, so "[12]" becomes "12". The rest are fields, and
        // a name without parentheses means row 0: "Total" is looked up as "Total(0)". Without a
        // document the token becomes empty.
        if (auto system = SystemValue(name, context, forUrl)) {
            value = *system;
        } else {
            bool number = false;
            name.toDouble(&number);
            if (number)
                value = name;
            else if (context.document)
                value = GetFieldValue(*context.document,
                                      name.contains('(') || name.contains(')') ? name : name + "(0)");
        }
        known.insert(name, value);
        out += value;
    }
}

QString SubstituteUrlVariables(const QString& text, const TokenContext& context) {
    static const std::array<const char*, 8> kTokens = {"SysDate",  "SysTime",      "SysMACAddress", "SysVarCalDate",
                                                       "SysLANID", "SysVarSession", "SysDomain",     "SysUploadCopyPathAndFile"};
    QString s = text;
    for (const char* name : kTokens) {
        const QString token = QString("[%1]").arg(name);
        const QString value = SystemValue(name, context, true).value_or(QString());
        // Matching ignores case here. The search resumes behind the inserted value, so a value
        // that contains its own token cannot keep the loop running: after "20240305" at position 0
        // it goes on at 8.
        for (qsizetype at = s.indexOf(token, 0, Qt::CaseInsensitive); at >= 0;
             at = s.indexOf(token, at + value.size(), Qt::CaseInsensitive))
            s.replace(at, token.size(), value);
    }
    return s;
}

} // namespace reader
