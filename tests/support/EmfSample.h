#pragma once
// A small metafile made here, byte by byte, for the tests that draw page backgrounds.
#include <cstdint>
#include <initializer_list>
#include <string>

namespace testsupport {

inline void PutU32(std::string& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b += static_cast<char>((v >> (8 * i)) & 0xFF);
}
inline void EmfRecord(std::string& b, std::uint32_t type, std::initializer_list<std::uint32_t> fields) {
    PutU32(b, type);
    PutU32(b, static_cast<std::uint32_t>(8 + 4 * fields.size()));
    for (std::uint32_t f : fields)
        PutU32(b, f);
}

// A 200 x 100 pixel metafile: a white frame with a red rectangle over its left half.
inline std::string RedHalfEmf() {
    std::string body;
    EmfRecord(body, 39, {1, 0 /* solid */, 0x000000FF /* red */, 0});       // create brush 1
    EmfRecord(body, 37, {1});                                              // select it
    EmfRecord(body, 38, {2, 5 /* null pen */, 0, 0, 0});                   // create pen 2
    EmfRecord(body, 37, {2});
    EmfRecord(body, 43, {0, 0, 100, 100});                                 // rectangle
    EmfRecord(body, 14, {0, 16, 20});                                      // end
    std::string h;
    PutU32(h, 1);
    PutU32(h, 108);
    for (std::uint32_t v : {0u, 0u, 199u, 99u})                         // bounds, pixels
        PutU32(h, v);
    for (std::uint32_t v : {0u, 0u, 5291u, 2645u})                      // frame, 0.01 mm at 96 dpi
        PutU32(h, v);
    PutU32(h, 0x464D4520);
    PutU32(h, 0x10000);
    PutU32(h, static_cast<std::uint32_t>(108 + body.size()));
    PutU32(h, 7);                                                          // records
    PutU32(h, 3);                                                          // handles (16 bits) and reserved
    for (std::uint32_t v : {0u, 0u, 0u, 1920u, 1080u, 508u, 286u, 0u, 0u, 0u, 508000u, 285750u})
        PutU32(h, v);
    return h + body;
}

} // namespace testsupport
