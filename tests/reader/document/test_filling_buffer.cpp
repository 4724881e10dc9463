// A buffer filled by one writer while others read: readers see every byte in order once it is there,
// are woken by each fill, and learn at once when the writer gives up.
#include "reader/document/FillingBuffer.h"

#include <gtest/gtest.h>
#include <future>
#include <stdexcept>
#include <string>

namespace {

using reader::FillingBuffer;

// Takes the whole buffer in steps of `step`, as the disk and an upload do, on a thread of its own.
std::future<std::string> Follow(const FillingBuffer& buffer, std::size_t step) {
    return std::async(std::launch::async, [&buffer, step] {
        std::string taken;
        while (taken.size() < buffer.Size()) {
            const std::size_t ready = buffer.WaitFor(taken.size() + step);
            if (ready <= taken.size())
                break; // failed
            taken.append(buffer.Data() + taken.size(), ready - taken.size());
        }
        return taken;
    });
}

TEST(FillingBuffer, ReadersFollowTheWriterWhateverTheSteps) {
    std::string text;
    for (int i = 0; i < 70'000; ++i)
        text += static_cast<char>('a' + i % 26);
    const struct {
        std::size_t piece, step;
    } cases[] = {{1, 1}, {7, 1000}, {4096, 3}, {65'536, 65'536}, {70'000, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "pieces " << c.piece << ", steps " << c.step);
        FillingBuffer buffer(text.size());
        auto disk = Follow(buffer, c.step);
        auto upload = Follow(buffer, c.step * 2 + 1);
        for (std::size_t at = 0; at < text.size(); at += c.piece)
            buffer.Append(std::string_view(text).substr(at, c.piece));
        EXPECT_EQ(disk.get(), text);
        EXPECT_EQ(upload.get(), text);
        // A reader asking past the end is given what there is, without waiting.
        EXPECT_EQ(buffer.WaitFor(text.size() + 10), text.size());
    }
}

TEST(FillingBuffer, AFailureWakesWaitingReadersAndEndsTheFilling) {
    FillingBuffer buffer(100);
    buffer.Append("0123456789");
    EXPECT_EQ(buffer.WaitFor(5), 10u);
    auto waiting = std::async(std::launch::async, [&] { return buffer.WaitFor(100); });
    buffer.Fail();
    EXPECT_EQ(waiting.get(), 0u);
    EXPECT_TRUE(buffer.Failed());
    // What came before the failure is no good either, and what comes after is not shown.
    EXPECT_EQ(buffer.WaitFor(1), 0u);
    buffer.Append("more");
    EXPECT_EQ(buffer.WaitFor(1), 0u);
}

TEST(FillingBuffer, MoreThanTheSizeIsRefusedWithoutFillingAny) {
    FillingBuffer buffer(6);
    buffer.Append("abcd");
    EXPECT_THROW(buffer.Append("efg"), std::length_error);
    EXPECT_EQ(buffer.Written(), 4u);
    buffer.Append("ef");
    EXPECT_EQ(buffer.WaitFor(6), 6u);
    EXPECT_EQ(std::string(buffer.Data(), 6), "abcdef");
    FillingBuffer empty(0);
    EXPECT_EQ(empty.WaitFor(1), 0u);
}

} // namespace
