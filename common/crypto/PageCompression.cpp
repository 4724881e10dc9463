#include "common/crypto/PageCompression.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <limits>

namespace common {

namespace {

// deflate never packs more than 1032 bytes into one; a stated size beyond that for the compressed
// bytes at hand cannot be true, so no memory is given to it.
constexpr unsigned long long kMaxInflateRatio = 1032;

[[noreturn]] void Fail(const std::string& what) {
    throw PageDataError(what);
}

std::string ZlibProblem(int code) {
    switch (code) {
    case Z_MEM_ERROR:
        return "there is not enough memory";
    case Z_BUF_ERROR:
        return "the page text is longer than the document states";
    case Z_DATA_ERROR:
        return "the compressed page data is damaged";
    default:
        return "zlib reported error " + std::to_string(code);
    }
}

// A zlib stream a thread keeps from page to page, ended with the thread; `ready` once it is set up.
template <int (*End)(z_streamp)> struct KeptStream {
    z_stream stream{};
    bool ready = false;
    ~KeptStream() {
        if (ready)
            End(&stream);
    }
};

} // namespace

std::string CompressPage(std::string_view text) {
    if (text.size() > kMaxPageTextSize)
        Fail("The page is too large to be stored.");
    // The thread keeps its compressor from page to page: made anew, zlib allocates and clears some
    // hundred kilobytes of window and tables for every page stored. A compressor reset writes the same
    // bytes as a new one.
    thread_local KeptStream<deflateEnd> deflater;
    z_stream& stream = deflater.stream;
    int rc = Z_OK;
    if (!deflater.ready) {
        rc = deflateInit(&stream, Z_DEFAULT_COMPRESSION);
        deflater.ready = rc == Z_OK;
    } else {
        rc = deflateReset(&stream);
    }
    if (rc != Z_OK)
        Fail("The page could not be compressed: " + ZlibProblem(rc) + ".");
    // The page size cap keeps both lengths far below 4 GB, so one call takes the whole page.
    const uLong bound = deflateBound(&stream, static_cast<uLong>(text.size()));
    std::string out(bound, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = static_cast<uInt>(text.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(bound);
    rc = deflate(&stream, Z_FINISH);
    if (rc != Z_STREAM_END)
        Fail("The page could not be compressed: " + ZlibProblem(rc) + ".");
    out.resize(stream.total_out);
    return out;
}

void InflatePageInto(std::string& out, std::string_view compressed, long long statedSize) {
    if (statedSize < 0 || static_cast<unsigned long long>(statedSize) > kMaxPageTextSize)
        Fail("The page cannot be read: the document states an impossible page size (" +
             std::to_string(statedSize) + ").");
    const auto size = static_cast<std::size_t>(statedSize);
    if (size > 0 && static_cast<unsigned long long>(size) > compressed.size() * kMaxInflateRatio + 64)
        Fail("The page cannot be read: its stated size (" + std::to_string(size) +
             ") is more than its compressed data can hold.");
    // One spare byte tells a page text longer than stated from one of exactly the stated size. Only
    // what the buffer lacks is grown (and zero-filled); bytes beyond the page are written by zlib.
    if (out.size() < size + 1)
        out.resize(size + 1);
    // The thread keeps its inflater from page to page, and a page inflated in one call with the
    // whole room at hand needs no window: no page allocates or fills one.
    thread_local KeptStream<inflateEnd> inflater;
    z_stream& stream = inflater.stream;
    if (!inflater.ready) {
        if (inflateInit(&stream) != Z_OK)
            Fail("The page cannot be read: " + ZlibProblem(Z_MEM_ERROR) + ".");
        inflater.ready = true;
    } else if (inflateReset(&stream) != Z_OK) {
        Fail("The page cannot be read: " + ZlibProblem(Z_STREAM_ERROR) + ".");
    }
    // zlib sums its check value of the page byte by byte, which cost the reading a third as much as the
    // inflating; libdeflate sums it many bytes at a time, and its sum is compared with the four bytes that
    // end the stream, which zlib reads but no longer compares.
    if (inflateValidate(&stream, 0) != Z_OK)
        Fail("The page cannot be read: " + ZlibProblem(Z_STREAM_ERROR) + ".");
    // The stated sizes are capped far below 4 GB, so one call takes the whole input and output.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
    stream.avail_in = static_cast<uInt>(std::min<std::size_t>(compressed.size(), std::numeric_limits<uInt>::max()));
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(size + 1);
    int rc = inflate(&stream, Z_FINISH);
    // The codes read as a one-call uncompress reads them: input that ends early is damaged data,
    // output that fills the room is a page longer than stated, and a check value that differs is
    // damaged data too.
    if (rc == Z_STREAM_END) {
        const auto* end = reinterpret_cast<const unsigned char*>(stream.next_in);
        const std::uint32_t stated = std::uint32_t{end[-4]} << 24 | std::uint32_t{end[-3]} << 16 |
                                     std::uint32_t{end[-2]} << 8 | end[-1];
        rc = libdeflate_adler32(1, out.data(), stream.total_out) == stated ? Z_OK : Z_DATA_ERROR;
    } else if (rc == Z_NEED_DICT || (rc == Z_BUF_ERROR && stream.avail_out > 0))
        rc = Z_DATA_ERROR;
    if (rc != Z_OK)
        Fail("The page cannot be read: " + ZlibProblem(rc) + ".");
    const std::size_t length = size + 1 - stream.avail_out;
    if (length != size)
        Fail("The page cannot be read: it holds " + std::to_string(length) +
             " characters where the document states " + std::to_string(size) + ".");
    out.resize(length);
}

std::string DecompressPage(std::string_view compressed, long long statedSize) {
    std::string out;
    InflatePageInto(out, compressed, statedSize);
    return out;
}

std::string DecompressPageUnsized(std::string_view compressed, std::size_t cap) {
    cap = std::min(cap, kMaxPageTextSize);
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        Fail("The page cannot be read: " + ZlibProblem(Z_MEM_ERROR) + ".");
    struct Closer {
        z_stream* s;
        ~Closer() { inflateEnd(s); }
    } closer{&stream};
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
    stream.avail_in = static_cast<uInt>(compressed.size());
    std::string out;
    std::size_t room = std::min<std::size_t>(cap + 1, std::max<std::size_t>(compressed.size() * 4, 4096));
    for (;;) {
        out.resize(room);
        stream.next_out = reinterpret_cast<Bytef*>(out.data() + stream.total_out);
        stream.avail_out = static_cast<uInt>(room - stream.total_out);
        const int rc = inflate(&stream, Z_NO_FLUSH);
        if (rc == Z_STREAM_END)
            break;
        if (rc == Z_BUF_ERROR && stream.avail_in == 0)
            Fail("The page cannot be read: the compressed page data is cut short.");
        if (rc != Z_OK && rc != Z_BUF_ERROR)
            Fail("The page cannot be read: " + ZlibProblem(rc) + ".");
        if (stream.avail_out == 0) {
            if (room > cap)
                Fail("The page cannot be read: it is larger than any page may be.");
            room = std::min(cap + 1, room * 2);
        }
    }
    if (stream.total_out > cap)
        Fail("The page cannot be read: it is larger than any page may be.");
    out.resize(stream.total_out);
    return out;
}

bool TryDecompressPage(std::string_view compressed, long long statedSize, std::string& out,
                       std::string* error) {
    try {
        out = DecompressPage(compressed, statedSize);
        return true;
    } catch (const std::exception& e) {
        if (error)
            *error = e.what();
        return false;
    }
}

} // namespace common
