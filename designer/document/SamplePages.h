#pragma once
// What the build-time sample makers share: the page text around a page's controls, the usual font and
// place of an element, the seed keys of a program's settings, and a document whose pages stay in store.
#include "designer/document/ActiveDocument.h"
#include "designer/document/PageView.h"

#include "common/crypto/Crypto.h"
#include "common/crypto/PageCompression.h"
#include "common/page/Values.h"

#include <cstdio>
#include <string>
#include <vector>

namespace designer::samples {

inline std::string PageText(const std::string& title, const std::string& controls) {
    return "\t<PAGE_HEADER>\r\n\t\t<WIDTH>768</WIDTH>\r\n\t\t<HEIGHT>1024</HEIGHT>\r\n"
           "\t\t<BACK_COLOR>16777215</BACK_COLOR>\r\n\t\t<BACK_IMAGE></BACK_IMAGE>\r\n"
           "\t\t<HEADER_TEXT></HEADER_TEXT>\r\n\t\t<IS_ADD_PAGE>False</IS_ADD_PAGE>\r\n"
           "\t\t<SEC_508_REFS></SEC_508_REFS>\r\n\t\t<PAGE_TITLE>" +
           title + "</PAGE_TITLE>\r\n\t</PAGE_HEADER>\r\n\t<CONTROLS>\r\n" + controls + "</CONTROLS>\r\n";
}

template <class V> void Arial(V& f, double size = 10) {
    f.FontName = "Arial";
    f.FontSize = size;
}

template <class V> void Place(V& b, float left, float top, float width, float height) {
    b.Left = left;
    b.Top = top;
    b.Width = width;
    b.Height = height;
}

// Loads the suite keys of a program's seed settings and makes them the keys in use; says what is
// missing when they cannot be read.
inline bool UseSeedKeys(const char* program, const std::string& config) {
    common::SuiteKeys keys;
    std::string missing;
    if (!common::LoadSuiteKeys(config, keys, &missing)) {
        std::fprintf(stderr, "%s: the setting %s of [Keys] is missing from %s\n", program, missing.c_str(),
                     config.c_str());
        return false;
    }
    common::SetKeys(keys);
    return true;
}

// A document whose pages are never shown, holding the given page texts as pages 1, 2, ...
class StoredDocument {
public:
    explicit StoredDocument(const std::vector<std::string>& pages = {})
        : doc_(window_, [](ActiveDocument&) { return std::make_unique<StoredPageView>(); }) {
        for (std::size_t i = 0; i < pages.size(); ++i)
            doc_.Pages().Add(static_cast<int>(i + 1), static_cast<long>(pages[i].size()),
                             common::CompressPage(pages[i]));
    }
    ActiveDocument& operator*() { return doc_; }
    ActiveDocument* operator->() { return &doc_; }

private:
    NullDocumentWindow window_;
    ActiveDocument doc_;
};

} // namespace designer::samples
