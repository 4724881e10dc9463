#pragma once
// The page text of a new, empty page.
#include <optional>
#include <string>

namespace designer {

inline constexpr long kWhite = 16777215;

// An appended page has no IS_ADD_PAGE line; a page inserted in the middle carries `addPageFlag`
// ("-1" for true, "0" for false) right after BACK_IMAGE.
std::string BlankPageText(long width, long height, long backColor,
                          std::optional<bool> addPageFlag = std::nullopt);

} // namespace designer
