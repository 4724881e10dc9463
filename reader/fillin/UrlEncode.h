#pragma once
// Query-form encoding of a text for the addresses that the reader builds and posts to.
#include <QString>

namespace reader {

// "%" first, then a line break (CR LF as %0A, a lone LF as %0D), "+" as %2B and a blank as "+", then
// punctuation (not the backslash) and a fixed set of Latin-1 letters and signs as "%" and two upper-case
// hex digits. Every other character stays.
QString URLEncode(const QString& text);

} // namespace reader
