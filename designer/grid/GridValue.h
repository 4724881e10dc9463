#pragma once
// A grid-wide value that the grid's callers know as a member of its control. It lives in the values the
// control shows (see BoundControl.h), so that what a caller reads or sets there is what the page saves.
#include "designer/controls/BoundControl.h"

#include "common/page/Values.h"

#include <string>
#include <string_view>

namespace designer {

// A count or number, read and set as a whole number.
class GridNumber {
public:
    using Values = common::page::GridBoxValues;
    GridNumber(const BoundControl<Values>& grid, long long Values::*member) : grid_(grid), member_(member) {}
    GridNumber(const GridNumber&) = delete;
    GridNumber& operator=(const GridNumber&) = delete;

    operator int() const { return static_cast<int>(grid_.Values().*member_); }
    GridNumber& operator=(int n) {
        grid_.Values().*member_ = n;
        return *this;
    }

private:
    const BoundControl<Values>& grid_;
    long long Values::*member_;
};

// A text, read as the bytes it holds; the values change it.
class GridText {
public:
    using Values = common::page::GridBoxValues;
    GridText(const BoundControl<Values>& grid, std::string Values::*member) : grid_(grid), member_(member) {}
    GridText(const GridText&) = delete;
    GridText& operator=(const GridText&) = delete;

    operator const std::string&() const { return grid_.Values().*member_; }
    operator std::string_view() const { return grid_.Values().*member_; }
    friend std::string operator+(const std::string& a, const GridText& b) {
        return a + static_cast<const std::string&>(b);
    }
    friend bool operator==(const GridText& a, std::string_view b) { return std::string_view(a) == b; }

private:
    const BoundControl<Values>& grid_;
    std::string Values::*member_;
};

} // namespace designer
