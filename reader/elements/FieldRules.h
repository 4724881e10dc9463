#pragma once
// The typing and leaving rules that the text, drop-down and grid fields share: the reserved
// characters, the "<" that would open a tag, and the formats of integer, decimal and currency values.
// Values are read and written with "." whatever the locale.
#include <QString>
#include <optional>

class QKeyEvent;

namespace reader {

// The refusal of a reserved character, as the status line shows it.
QString ReservedCharacterMessage(QChar c);

// A key that changes a field's text without typing a character into it (Delete, paste, cut, undo and
// their kin); a locked document refuses it as it refuses typed ones.
bool EditsWithoutTyping(const QKeyEvent& key);

// The refusal of every answer typed or ticked into a document locked against changes.
inline constexpr const char* kLockedDocumentMessage = "This form is locked: its answers can no longer be changed.";

// The type word ("Integer", "Decimal", "Currency") of a number field that refuses `typed`: an integer
// field takes digits, a decimal or currency one digits and "."; each takes Backspace where `backspace`
// says so. Nullptr when the field takes it or is no number field.
const char* RefusingNumberType(const QString& fieldType, QChar typed, bool backspace);

// True when putting `typed` at `caret` of `text` (replacing the selection [caret, caret+selLength))
// would make the "<" that breaks the tag text where the caret is.
bool WouldOpenTag(const QString& text, int caret, int selLength, QChar typed);
// True when the text holds such a "<".
bool HoldsTagOpening(const QString& text);

// The trimmed text as a whole number, halves to even; nullopt when it is no number or out of the
// 32-bit range.
std::optional<QString> FormatInteger(const QString& text);
// The trimmed text with exactly `places` decimals (no decimal: the text ends with "."); nullopt when it
// is no number or places is negative.
std::optional<QString> FormatDecimal(const QString& text, int places);
// The trimmed text as currency ("$1,234.50", negative in parentheses); nullopt when it is no number.
std::optional<QString> FormatCurrency(const QString& text);

// The text with blanks removed from both ends (only spaces, as the fields' placeholder rule trims).
QString TrimBlanks(const QString& text);

} // namespace reader
