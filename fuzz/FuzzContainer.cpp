#include "fuzz/Harnesses.h"

#include "common/crypto/Container.h"
#include "common/crypto/Crypto.h"
#include "common/crypto/PageCompression.h"

#include <cstdlib>

namespace fuzz {

namespace {

void ReadBody(std::string_view body, common::ContainerKind kind) {
    (void)common::HasRootTag(body);
    (void)common::FooterText(body, kind);
    (void)common::ReadPageBlocks(body);
    if (kind != common::ContainerKind::Form)
        return;
    try {
        (void)common::ReadFormPages(body, common::Keys().PageSizeKey);
    } catch (const common::PageDataError&) {
        // the reader's refusal of a damaged document
    }
}

} // namespace

int FuzzContainer(const std::uint8_t* data, std::size_t size) {
    QuietDialogs quiet;
    UseSuiteKeys();
    const std::string text = Bytes(data, size);
    (void)common::IsDesignFile(text);
    (void)common::HasProtectionMark(text);
    (void)common::MarkerVersion(text);
    (void)common::MarkerWorkflowName(text);
    (void)common::MarkerReturnNumber(text);
    if (const auto cipher = common::CutCipherText(text))
        for (const std::string& key : {common::Keys().FormDocumentKey, common::Keys().DesignFileKey})
            if (common::DecryptStringInPlace(text, common::kMarkerLength, cipher->size(), key) !=
                common::DecryptString(*cipher, key))
                std::abort(); // decrypting the file's own memory must read as decrypting a copy
    (void)common::SplitBarList(text);
    const struct {
        common::ContainerKind kind;
        const std::string& key;
    } kinds[] = {{common::ContainerKind::Form, common::Keys().FormDocumentKey},
                 {common::ContainerKind::Design, common::Keys().DesignFileKey}};
    bool opened = false;
    for (const auto& k : kinds) {
        const common::OpenedContainer c = common::OpenContainer(text, k.kind, k.key);
        if (c.status == common::OpenStatus::Opened) {
            opened = true;
            ReadBody(c.body, k.kind);
        }
    }
    // Cipher text cannot be forged by mutation: an input that does not open is read as a body, with its
    // page-size list sealed as a writer seals it.
    if (!opened) {
        const std::string body = SealPageSizeList(text);
        for (const auto& k : kinds)
            ReadBody(body, k.kind);
    }
    return 0;
}

} // namespace fuzz
