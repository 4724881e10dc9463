/*
 * Rounds page values to whole numbers, giving 0 when the rounded result is out of range.
 */
#include "reader/elements/PageElements.h"

#include "common/text/Text.h"

namespace reader {

int RoundPixels(double value) {
    long long v = common::RoundEven(value);
    if (v > 2147483647LL || v < -2147483648LL)
        return 0;
    return static_cast<int>(v);
}

int BlockNumber(double value) {
    // The range is checked after rounding: 32767.4 stays 32767, but 32767.5 becomes 32768 and
    // gives 0.
    long long v = common::RoundEven(value);
    return v < -32768 || v > 32767 ? 0 : static_cast<int>(v);
}

} // namespace reader
