// The audio-signature box: its facts, its properties as the page text and the Properties window hold them, the lines
// the reader writes of it, and the orders in which the programs list its properties.
#include "common/page/kinds/KindSource.h"

namespace common::page {
namespace {

using A = AudioSignBoxValues;
// The first name is the page text's and the later one the Properties window's; they differ for
// LockFields, which the window calls LockAfterSign. Truth suits both storage types: IsMandatory is
// a long long and gets -1 or 0, while IsSaved and IsSigned hold a bool.
const std::array kDescription = {
    BOX(A),
    Property<A>{"TabIndex", &A::TabIndex, C::Strict16, W::Both, "TabIndex", E::Number},
    Property<A>{"AudioSignature", &A::AudioSignature},
    Property<A>{"MessageToBeRead", &A::MessageToBeRead, C::Text, W::Both, "MessageToBeRead", E::Text},
    Property<A>{"BackColor", &A::BackColor, C::Strict, W::Both, "BackColor", E::Colour},
    Property<A>{"IsSaved", &A::IsSaved, C::Truth},
    Property<A>{"IsSigned", &A::IsSigned, C::Truth, W::Both, "IsSigned", E::List},
    Property<A>{"WhichReturn", &A::WhichReturn, C::Rounded},
    Property<A>{"FontSize", &A::FontSize, C::Rounded, W::Both, "FontSize", E::Font},
    FONT_STYLE(A),
    Property<A>{"IsMandatory", &A::IsMandatory, C::Truth, W::Both, "IsMandatory", E::YesNo},
    Property<A>{"FieldName", &A::FieldName, C::Text, W::Both, "FieldName", E::Text},
    Property<A>{"LockFields", &A::LockFields, C::Strict16, W::Both, "LockAfterSign", E::YesNo},
    Property<A>{"Sec508Refs", &A::Sec508Refs, C::Text, W::Both, "Sec508Refs", E::Text, kSec508},
    Property<A>{"Text", &A::Text, C::Text, W::Both, "Text", E::Text},
    VISIBLE(A),
    GROUP(A),
};

// TabIndex and LockFields name a codec other than their Strict16 in kDescription. For a whole
// number, Leading ends in TakeValue's default branch, which rounds what Val reads without a 16-bit
// range check.
constexpr std::array kReaderLines = {
    R{"Name"},
    GEOMETRY_LINES,
    BLOCK_LINES,
    R{"TabIndex", C::Rounded},
    R{"AudioSignature"},
    R{"BackColor"},
    R{"IsSaved"}, // written as IsSigned says
    R{"WhichReturn"},
    R{"MessageToBeRead"},
    R{"IsSigned"},
    R{"FontSize"},
    FONT_LINES,
    R{"IsMandatory"},
    R{"FieldName"},
    R{"LockFields", C::Leading},
    R{"Sec508Refs"},
    R{"Text"},
    R{"IsVisible"},
};

// The orders are plain strings, so a renamed property must be changed here too. The window order
// uses window names such as IsBold and LockAfterSign, the copy order page names such as FontBold
// and LockFields. The pieces of the copy order are joined by the compiler, so each but the last
// must end in a bar, or WhichReturn and FontSize would fuse into one name.
constexpr KindTables kTables = {
    .facts = {Kind::AudioSignBox, "AudioSignBox", "sgn", true, 5, Placing::Box, 50},
    .orders = {.window = "BackColor|FieldName|FontName|FontSize|Height|IsBold|IsItalic|IsStricken|IsUnderlined|IsMandatory|IsVisible|LockAfterSign|MessageToBeRead|Left|Sec508Refs|TabIndex|Text|Top|Width",
               .multi = "AudioSignature|BackColor|FieldName|IsSaved|FontName|FontSize|Height|IsBold|IsItalic|IsStricken|IsUnderlined|IsVisible|IsMandatory|Left|IsSigned|LockFields|MessageToBeRead|Sec508Refs|Top|Width",
               .copy = "Name|Height|Width|Left|Top|TabIndex|AudioSignature|MessageToBeRead|BackColor|IsSaved|IsSigned|WhichReturn|"
                       "FontSize|FontName|FontBold|FontItalic|FontUnderline|FontStrikethrough|IsMandatory|FieldName|LockFields|"
                       "Sec508Refs|Text|IsVisible"},
    .fieldTags = {"FieldName", "TableName", "RowNumber", "FieldType", "Text", {}},
};

} // namespace

KIND_SOURCE(AudioSignBoxValues)

} // namespace common::page
