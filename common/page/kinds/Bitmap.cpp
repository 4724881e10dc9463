// The bitmap: its facts, its properties as the page text and the Properties window hold them, the lines
// the reader writes of it, and the orders in which the programs list its properties.
#include "common/page/kinds/KindSource.h"

namespace common::page {
namespace {

const std::array kDescription = {
    BOX(BitmapValues),
    Property<BitmapValues>{"ImageFile", &BitmapValues::ImageFile, C::Text, W::Both, "PictureFile", E::Picker,
                           "Contains the image file's name and path."},
    Property<BitmapValues>{"Data", &BitmapValues::Data},
    Property<BitmapValues>{"Appearance", &BitmapValues::Appearance, C::Strict16, W::Both, "Appearance", E::List},
    Property<BitmapValues>{"BorderStyle", &BitmapValues::BorderStyle, C::Strict16, W::Both, "BorderStyle",
                           E::List},
    Property<BitmapValues>{"Caption", &BitmapValues::Caption, C::Text, W::Both, "Caption", E::Text},
    VISIBLE(BitmapValues),
    GROUP(BitmapValues),
};

constexpr std::array kReaderLines = {
    R{"Name"}, GEOMETRY_LINES,   R{"ImageFile"}, R{"Data"},     R{"Appearance"},
    R{"BorderStyle"}, R{"Caption"}, BLOCK_LINES, R{"IsVisible"},
};

constexpr KindTables kTables = {
    .facts = {Kind::Bitmap, "Bitmap", "pic", false, 0, Placing::Box, 40},
    .orders = {.window = "Appearance|BorderStyle|Caption|Height|IsVisible|Left|PictureFile|Top|Width",
               .multi = "Appearance|BorderStyle|Caption|Height|IsVisible|Left|PictureFile|Top|Width",
               .copy = "Name|Height|Width|Left|Top|ImageFile|Data|Appearance|BorderStyle|Caption|IsVisible"},
};

} // namespace

KIND_SOURCE(BitmapValues)

} // namespace common::page
