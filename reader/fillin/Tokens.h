#pragma once
// Tokens in square brackets inside command texts: system tokens such as [SysDate] and field references
// such as [Amount(2)] or [Amount] (the parent row).
#include <QDateTime>
#include <QString>

namespace reader {

class ActiveDocument;
struct CommandState;

struct TokenContext {
    ActiveDocument* document = nullptr; // fields are looked up here; none: they read empty
    const CommandState* state = nullptr;
    QString macAddress;
    QDateTime now = QDateTime::currentDateTime();
};

// The name the user logged in with: the value of [SysLANID].
QString LoginName();

// Replaces every token left to right; inserted values are not scanned again. A "[" without "]" after
// it (other than at the very start) shows "Error Found" and returns the text as far as it was replaced.
QString SubstituteVariables(const QString& text, const TokenContext& context, bool forUrl = false);
// Replaces the system tokens, found in any letter case, by their address values; the rest of the text
// keeps its case.
QString SubstituteUrlVariables(const QString& text, const TokenContext& context);

} // namespace reader
