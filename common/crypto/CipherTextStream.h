#pragma once
// The cipher text of a text that is made a piece at a time: the same characters EncryptString gives
// for the pieces joined (but for the fresh salt and nonce), handed to a sink a chunk at a time as the
// pieces come, so that neither the whole text nor the whole cipher text is ever held. A large file
// body is then sealed, encoded and written while it is being put together.
#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>

namespace common {

class CipherTextStream {
public:
    // Receives the characters of the cipher text, in order, in chunks of any size.
    using Sink = std::function<void(std::string_view)>;

    // Derives the cipher key for `key` now, so that a failing library shows before anything is
    // written. Throws std::runtime_error as EncryptString does.
    explicit CipherTextStream(std::string_view key);
    ~CipherTextStream();
    CipherTextStream(const CipherTextStream&) = delete;
    CipherTextStream& operator=(const CipherTextStream&) = delete;

    // The characters of the whole cipher text of a text of `textBytes` bytes under this stream's key,
    // known before the first piece: a reader may be told the size of what is still being sealed.
    std::size_t Length(std::size_t textBytes) const;

    // Gives the sink "VZ1:" and the header. A stream is started once: its nonce is never used twice,
    // so a second Start throws std::logic_error.
    void Start(Sink sink);
    // The next piece of the text.
    void Append(std::string_view piece);
    // Seals what is left, adds the tag and the padding; the sink has had every character once this
    // returns.
    void Finish();

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace common
