// A container file written from its pieces: the same file as the joined container (but for salt and
// nonce), put in place whole or not at all.
#include "common/crypto/Container.h"
#include "common/crypto/Crypto.h"
#include "common/crypto/SealedFile.h"
#include "tests/support/RandomBytes.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/TempFolder.h"

#include <QDir>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <stdexcept>

namespace {

using namespace common;

// A test that reads Keys() calls this first: the case tables copy the keys into strings while they
// are built, so keys set later would not reach them.
void UseSuiteKeys() {
    SetKeys({"Tp6@wQ2!mZ8&cN5^yL7*eR", "Qm4&Zr2#Lw7$Kp9!xd", "Hv3#Nd8!Wq5&Ts1^Bk", "Jx7$Fm2@Rc9*Gu4!Pz6"});
}

// Binary mode keeps the CR LF after the trailer as it stands on disk. A file that cannot be opened
// reads as empty, so a lost file shows as a failed comparison.
std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The stream is a temporary, closed at the end of the statement, so the bytes are out before the
// next line looks at the file.
void WriteRaw(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Hidden files are listed too, so a leftover whose name begins with a dot is counted. QDir sorts
// by name unless told otherwise, which lets callers compare with a list in fixed order.
QStringList Entries(const std::string& folder) {
    return QDir(QString::fromStdString(folder)).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

using testsupport::RandomBytes;

// The closure holds its own copy of the pieces, so the body does not depend on how long the
// caller's list lives. Each piece gets its own put call, the empty one as well.
SealedFile::Body PutAll(const std::vector<std::string>& pieces) {
    return [pieces](const SealedFile::Put& put) {
        for (const auto& piece : pieces)
            put(piece);
    };
}

TEST(SealedFile, WritesTheJoinedContainerFromItsPieces) {
    UseSuiteKeys();
    const std::string page = RandomBytes(200'000, 5);
    const struct {
        const char* name;
        std::string marker, key;
        ContainerKind kind;
        std::vector<std::string> pieces;
    } cases[] = {
        {"design file over an older one",
         DesignMarker("3.1", false),
         Keys().DesignFileKey,
         ContainerKind::Design,
         {"<QRN_DOCUMENT>\r\n", "\t<PAGE_1>", page, "</PAGE_1>\r\n", "", "</QRN_DOCUMENT>"}},
        {"form document",
         FormMarker("3.1", false, "order"),
         Keys().FormDocumentKey,
         ContainerKind::Form,
         {"<QRN_DOCUMENT></QRN_DOCUMENT>"}},
        {"protected design",
         DesignMarker("3.1", true),
         "a password",
         ContainerKind::Design,
         {"<QRN_DOCUMENT>", "x", "</QRN_DOCUMENT>"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempFolder folder;
        const std::string path = folder.str() + "/Doc.dsgn";
        // With a file already at the path, a Write that appended, or left the old bytes alone,
        // would fail the size check below.
        WriteRaw(path, "an older file");
        std::string body;
        for (const auto& piece : c.pieces)
            body += piece;

        // Each case takes a fresh object, because a second Write on one object throws, as the next
        // test shows.
        SealedFile(c.marker, c.key).Write(path, PutAll(c.pieces));

        const std::string file = Read(path);
        const std::string joined = JoinContainer(c.marker, EncryptString(body, c.key));
        EXPECT_EQ(file.size(), joined.size());
        // Two encryptions of one body differ in salt and nonce, so the byte comparison stops four
        // bytes past the marker.
        EXPECT_EQ(file.substr(0, kMarkerLength + 4), joined.substr(0, kMarkerLength + 4));
        // The 2 stands for the CR LF that follows the trailer at the very end of the file.
        EXPECT_EQ(file.substr(file.size() - kTrailerLength - 2), Trailer() + "\r\n");
        // Equal size and equal ends say nothing of the bytes between; opening the file with the
        // ordinary reader shows that the pieces came out joined and in order.
        const OpenedContainer opened = OpenContainer(file, c.kind, c.key);
        EXPECT_EQ(opened.status, OpenStatus::Opened);
        EXPECT_EQ(opened.body, body);
        EXPECT_EQ(Entries(folder.str()), QStringList{"Doc.dsgn"}) << "a temporary file stayed";
    }
}

// Whatever stops the write, the file that was there stays as it was and nothing is left beside it.
TEST(SealedFile, AFailedWriteLeavesTheOldFileWhole) {
    UseSuiteKeys();
    const std::string marker = DesignMarker("3.1", false);
    const std::string old = "the file that was there";
    const struct {
        const char* name;
        std::function<void(SealedFile&, const std::string&)> write;
        QStringList left;
    } cases[] = {
        {"the body fails half way",
         [](SealedFile& f, const std::string& path) {
             f.Write(path, [](const SealedFile::Put& put) {
                 // The failure comes after 100,000 bytes have been put, not before the body has
                 // given anything.
                 put(std::string(100'000, 'a'));
                 throw std::runtime_error("a page cannot be read");
             });
         },
         {"Doc.dsgn"}},
        {"a second write of one object",
         [](SealedFile& f, const std::string& path) {
             // The first write goes to another name, so it succeeds without touching Doc.dsgn.
             // EXPECT_ANY_THROW would also pass if this line threw, but then Doc.dsgn.first would
             // be missing from the list in left.
             f.Write(path + ".first", PutAll({"<QRN_DOCUMENT></QRN_DOCUMENT>"}));
             f.Write(path, PutAll({"<QRN_DOCUMENT></QRN_DOCUMENT>"}));
         },
         {"Doc.dsgn", "Doc.dsgn.first"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempFolder folder;
        const std::string path = folder.str() + "/Doc.dsgn";
        WriteRaw(path, old);
        SealedFile file(marker, Keys().DesignFileKey);
        EXPECT_ANY_THROW(c.write(file, path));
        EXPECT_EQ(Read(path), old);
        EXPECT_EQ(Entries(folder.str()), c.left) << "a temporary file stayed";
    }

    SealedFile nowhere(marker, Keys().DesignFileKey);
    try {
        nowhere.Write("/no/such/folder/Doc.dsgn", PutAll({"<QRN_DOCUMENT></QRN_DOCUMENT>"}));
        ADD_FAILURE() << "no error for a missing folder";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("Doc.dsgn could not be written"), std::string::npos) << e.what();
    }
}

TEST(SealedFile, AFullDiskLeavesTheOldFileWholeAndSaysSo) {
    testsupport::SmallDisk disk;
    // Mount gives an empty string when the disk is there, otherwise the reason, which becomes the
    // text of the skip.
    if (const std::string why = disk.Mount("256k"); !why.empty())
        GTEST_SKIP() << why;
    UseSuiteKeys();
    const std::string path = disk.path() + "Doc.dsgn";
    const std::string old = "the file that was there";
    // The old file has to be on the disk before the large write uses up the room.
    WriteRaw(path, old);
    // Larger than the disk: the writes of the chunks run out of room, not only the flush.
    const std::string page = RandomBytes(400'000, 9);
    try {
        SealedFile(DesignMarker("3.1", false), Keys().DesignFileKey)
            .Write(path, PutAll({"<QRN_DOCUMENT>", page, "</QRN_DOCUMENT>"}));
        ADD_FAILURE() << "no error on a full disk";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("is unchanged"), std::string::npos) << e.what();
    }
    EXPECT_EQ(Read(path), old);
    EXPECT_EQ(Entries(disk.path()), QStringList{"Doc.dsgn"}) << "a temporary file stayed";
}

} // namespace
