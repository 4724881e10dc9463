#pragma once
// Compression of page texts as documents carry them: zlib's one-call format (RFC 1950) at the default
// level, held one byte per character in a std::string. Every zlib return code is checked, and a size
// that a document states is checked before any memory is given to it.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace common {

// No page text of a document is larger than this; a stated size above it marks a damaged document.
constexpr std::size_t kMaxPageTextSize = 256u * 1024u * 1024u;

// Thrown when a page text cannot be compressed or decompressed; what() is a message for the user.
class PageDataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Gives the compressed form of `text` (zlib compress, default level). Throws PageDataError when zlib
// fails or the text is larger than kMaxPageTextSize. The length of `text` is the size to store with it.
std::string CompressPage(std::string_view text);

// Gives the page text back from `compressed`, whose page text the document states to be `statedSize`
// characters long. Throws PageDataError when the stated size is negative, above kMaxPageTextSize or
// more than the compressed bytes can hold, when zlib rejects the data, or when the result is not
// exactly `statedSize` characters long.
std::string DecompressPage(std::string_view compressed, long long statedSize);

// DecompressPage into `out`, whose memory is reused: a reader of many pages keeps one buffer for them
// all, so no page costs a fresh allocation and its zero filling. Throws as DecompressPage does; on
// failure `out` holds nothing of use.
void InflatePageInto(std::string& out, std::string_view compressed, long long statedSize);

// For a page whose size the document does not state (the add pages of a form document): inflates with
// a growing buffer, never beyond `cap` characters. Throws PageDataError as above.
std::string DecompressPageUnsized(std::string_view compressed, std::size_t cap = kMaxPageTextSize);

// Non-throwing form of DecompressPage: false, with the user's message in `error`, on failure.
bool TryDecompressPage(std::string_view compressed, long long statedSize, std::string& out,
                       std::string* error = nullptr);

} // namespace common
