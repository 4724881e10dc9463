// The menu bar extension icons that the reader's style decodes only when drawn are the desktop style's own,
// and every other icon is the desktop style's answer.
#include "reader/shell/DeferredIconStyle.h"

#include <QStyleFactory>
#include <gtest/gtest.h>
#include <memory>

namespace {

TEST(DeferredIconStyle, TheExtensionIconsAreTheDesktopStylesOwn) {
    reader::DeferredIconStyle style;
    const std::unique_ptr<QStyle> desktop(QStyleFactory::create(style.baseStyle()->name()));
    ASSERT_TRUE(desktop);
    for (const QStyle::StandardPixmap which :
         {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton}) {
        const QIcon deferred = style.standardIcon(which);
        const QIcon own = desktop->standardIcon(which);
        EXPECT_FALSE(deferred.isNull());
        EXPECT_EQ(deferred.availableSizes(), own.availableSizes());
        for (const QSize size : {QSize(8, 5), QSize(16, 10), QSize(32, 20), QSize(24, 24)})
            for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled})
                EXPECT_EQ(deferred.pixmap(size, mode).toImage(), own.pixmap(size, mode).toImage())
                    << which << " " << size.width() << "x" << size.height() << " " << mode;
        // A copy of the icon reads the same picture.
        const QIcon copy = deferred;
        EXPECT_EQ(copy.pixmap(16, 10).toImage(), own.pixmap(16, 10).toImage());
    }
    // Every other icon is the base style's answer.
    EXPECT_EQ(style.standardIcon(QStyle::SP_DialogOkButton).pixmap(16).toImage(),
              desktop->standardIcon(QStyle::SP_DialogOkButton).pixmap(16).toImage());
}

} // namespace
