#pragma once
// Design files for the designer's walks, written and read back with the designer's own code, and the
// page found on the screen by a colour that nothing else there has. Tests that include it link
// designer_document.
#include "designer/document/ActiveDocument.h"
#include "designer/document/DocumentWindow.h"
#include "designer/document/PageView.h"

#include "common/crypto/Crypto.h"
#include "common/crypto/PageCompression.h"
#include "common/text/TagText.h"

#include "tests/screen/Screen.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <gtest/gtest.h>

namespace screentest {

// The page's own colour, a light blue (BGR 16768200).
inline const QColor kPage(200, 220, 255);
inline constexpr const char* kPageColour = "16768200";

inline std::string Tag(const std::string& name, const std::string& value) {
    return "\t\t<" + name + ">" + value + "</" + name + ">\r\n";
}

// A letter page in the page colour holding `controls` (their blocks as page text).
inline std::string LetterPage(const std::string& controls) {
    return "\t<PAGE_HEADER>\r\n" + Tag("WIDTH", "816") + Tag("HEIGHT", "1056") + Tag("BACK_COLOR", kPageColour) +
           Tag("BACK_IMAGE", "") + Tag("HEADER_TEXT", "") + Tag("IS_ADD_PAGE", "False") + Tag("SEC_508_REFS", "") +
           Tag("PAGE_TITLE", "Title") + "\t</PAGE_HEADER>\r\n\t<CONTROLS>\r\n" + controls + "</CONTROLS>\r\n";
}

inline std::unique_ptr<designer::ActiveDocument> DesignDocument(designer::NullDocumentWindow& window) {
    common::SetKeys({"Tp6@wQ2!mZ8&cN5^yL7*eR", "Qm4&Zr2#Lw7$Kp9!xd", "Hv3#Nd8!Wq5&Ts1^Bk", "Jx7$Fm2@Rc9*Gu4!Pz6"});
    return std::make_unique<designer::ActiveDocument>(
        window, [](designer::ActiveDocument&) { return std::make_unique<designer::StoredPageView>(); });
}

// Writes the design file `name`.dsgn of one page into `folder`; its path.
inline std::string WriteDesign(const QString& folder, const std::string& name, const std::string& pageText) {
    designer::NullDocumentWindow window;
    const std::unique_ptr<designer::ActiveDocument> owned = DesignDocument(window);
    designer::ActiveDocument& doc = *owned;
    doc.Pages().Add(1, static_cast<long>(pageText.size()), common::CompressPage(pageText));
    doc.SetNameOfDocument(name);
    doc.SetPathOfDocument(folder.toStdString() + "/");
    doc.SetProtectionLevel(1);
    doc.SetDefaultPageWidth(816);
    doc.SetDefaultPageHeight(1056);
    EXPECT_TRUE(doc.DocumentSave(2));
    return folder.toStdString() + "/" + name + ".dsgn";
}

// The page text of the design file's first page; empty when it cannot be read.
inline std::string StoredPage(const std::string& path) {
    designer::NullDocumentWindow window;
    std::unique_ptr<designer::ActiveDocument> doc = DesignDocument(window);
    if (!doc->DocumentSetUp(path, 1))
        return {};
    return doc->Pages().Item(1).PageText();
}

inline bool IsPage(const QColor& c) {
    return std::abs(c.red() - kPage.red()) < 8 && std::abs(c.green() - kPage.green()) < 8 &&
           std::abs(c.blue() - kPage.blue()) < 8;
}

// The page on the screen: the bounding box of the pixels in its colour.
inline QRect PageOnScreen(const QImage& shot) {
    QRect box;
    for (int y = 0; y < shot.height(); y += 2)
        for (int x = 0; x < shot.width(); x += 2)
            if (IsPage(shot.pixelColor(x, y)))
                box |= QRect(x, y, 2, 2);
    return box;
}

// Waits for the designer's window titled `title`, makes it 1200 by 960 and clicks the page's bare
// corner, so that nothing is selected and the keys go to the designer; the page's top-left corner on
// the screen once it stands still, or none.
inline std::optional<QPoint> ShownPage(const XServer& x, std::optional<Window>& main, const QString& title) {
    if (!(main = WaitForWindow(x, title)))
        return std::nullopt;
    const QRect page = ResizedPage(
        x, main, title, QSize(1200, 960), [](const QImage& shot, const QRect&) { return PageOnScreen(shot); },
        [](const QRect& page) { return page.width() >= 600; });
    if (page.isEmpty())
        return std::nullopt;
    x.Click(page.topLeft() + QPoint(760, 700));
    return page.topLeft();
}

} // namespace screentest
