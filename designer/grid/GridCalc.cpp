/*
 * Turns the texts of a run of cells into one number, and turns a number into text in a digit
 * pattern. The two public functions share no state and report every refusal by throwing. The
 * calculation settles the operation word before it looks at a cell, so an unknown word throws even
 * for an empty run. The formatting reads its pattern first, then rounds, pads and groups the
 * number as a string of decimal digits, not by arithmetic on the double.
 */
#include "designer/grid/GridCalc.h"

#include "common/text/Text.h"
#include "common/text/ValueRules.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>

namespace designer {

namespace {

enum class Operation { Sum, Average, Min, Max, Count, Product };

Operation OperationNamed(const std::string& name) {
    struct Word {
        const char* word;
        Operation operation;
    };
    static constexpr Word kWords[] = {{"sum", Operation::Sum},     {"average", Operation::Average},
                                      {"avg", Operation::Average}, {"min", Operation::Min},
                                      {"minimum", Operation::Min}, {"max", Operation::Max},
                                      {"maximum", Operation::Max}, {"count", Operation::Count},
                                      {"product", Operation::Product}};
    const std::string lower = common::Lower(name);
    for (const Word& w : kWords)
        if (lower == w.word)
            return w.operation;
    throw std::invalid_argument("Invalid procedure call or argument: the operation \"" + name +
                                "\" is none of sum, average, min, max, count and product");
}

// True for the empty text too, as the search then finds nothing. Only spaces and tabs count: a
// cell holding just a line break goes on to be read as a number.
bool Blank(const std::string& text) {
    return text.find_first_not_of(" \t") == std::string::npos;
}

double CellNumber(const std::string& text, const std::string& name) {
    // Starting from NaN lets one finite check below catch both a failed reading and an infinite
    // one, with a message that names the cell.
    double v = NAN;
    try {
        v = common::StrictNumber(text);
    } catch (const common::ValueError&) {
    }
    // The reading takes "inf" and "nan" too, which nobody types as a number.
    if (!std::isfinite(v))
        throw common::ValueError("Type mismatch: cell " + name + " holds \"" + text + "\", which is not a number");
    return v;
}

// For "#,##0.00" this holds wholeDigits 1, grouped true and both place counts 2. leastPlaces never
// exceeds mostPlaces.
struct Pattern {
    int wholeDigits = 0; // written even when they are leading zeros
    bool grouped = false;
    int leastPlaces = 0, mostPlaces = 0;
};

bool Placeholder(char c) {
    return c == '0' || c == '#';
}

Pattern ReadPattern(const std::string& text) {
    const auto refuse = [&text]() {
        return std::invalid_argument("Invalid procedure call or argument: the output format \"" + text +
                                     "\" is no number pattern such as 0, 0.00 or #,##0.00");
    };
    Pattern p;
    // Only the first point splits the pattern. A second one lands in the places and is refused
    // there.
    const std::size_t point = text.find('.');
    const std::string whole = text.substr(0, point);
    const std::string places = point == std::string::npos ? std::string() : text.substr(point + 1);
    bool digits = false;
    for (std::size_t i = 0; i < whole.size(); ++i) {
        const char c = whole[i];
        if (Placeholder(c)) {
            digits = true;
            p.wholeDigits += c == '0' ? 1 : 0;
        } else if (c == ',' && i > 0 && i + 1 < whole.size() && Placeholder(whole[i - 1]) &&
                   Placeholder(whole[i + 1])) {
            // Only between digits: elsewhere other programs read a comma as "divide by 1000".
            p.grouped = true;
        } else {
            throw refuse();
        }
    }
    for (const char c : places) {
        // A "0" is accepted only while no "#" has come before it: "0.0#" gives 1 and 2 places,
        // "0.#0" is refused.
        if (c == '0' && p.mostPlaces == p.leastPlaces)
            ++p.leastPlaces;
        else if (c != '#')
            throw refuse();
        ++p.mostPlaces;
    }
    if (!digits && p.mostPlaces == 0)
        throw refuse();
    return p;
}

} // namespace

double CalculateCells(const std::string& operation, const std::vector<std::string>& texts,
                      const std::vector<std::string>& names) {
    const Operation op = OperationNamed(operation);
    double result = op == Operation::Product ? 1 : 0;
    long count = 0;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (Blank(texts[i]))
            continue;
        // Counts the cells that are not blank, so a count of 1 below marks the first number even
        // when blank cells come before it.
        ++count;
        if (op == Operation::Count)
            continue;
        const double v = CellNumber(texts[i], i < names.size() ? names[i] : std::to_string(i + 1));
        switch (op) {
        case Operation::Sum:
        case Operation::Average:
            result += v;
            break;
        case Operation::Product:
            result *= v;
            break;
        case Operation::Min:
            result = count == 1 ? v : std::min(result, v);
            break;
        case Operation::Max:
            result = count == 1 ? v : std::max(result, v);
            break;
        case Operation::Count:
            break;
        }
    }
    if (op == Operation::Count)
        return static_cast<double>(count);
    // A sum of no cells stays 0; count has already returned.
    if (count == 0 && op != Operation::Sum)
        throw common::ValueError("Invalid use of Null: no cell of the range holds a number");
    if (op == Operation::Average)
        result /= static_cast<double>(count);
    if (!std::isfinite(result))
        throw common::ValueError("Overflow: the result is too large for a number");
    return result;
}

std::string FormatCellNumber(double value, const std::string& pattern) {
    if (!std::isfinite(value))
        throw common::ValueError("Overflow: the result is too large for a number");
    if (value == 0)
        value = 0; // no "-0"
    char text[64];
    if (pattern.empty())
        return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
    const Pattern p = ReadPattern(pattern);

    // The shortest digits that read back as the value, d.ddde+xx, laid out as whole digits and places.
    const char* end = std::to_chars(text, text + sizeof text, std::fabs(value), std::chars_format::scientific).ptr;
    const std::string sci(text, static_cast<std::size_t>(end - text));
    const std::size_t e = sci.find('e');
    // The exponent mark stands at index 1 when there is a single digit, as in "5e+00", and then
    // there is no fraction to append. 1234.5 gives digits "12345" with 4 before the point.
    std::string digits = sci.substr(0, 1) + (e > 2 ? sci.substr(2, e - 2) : std::string());
    long before = std::stol(sci.substr(e + 1)) + 1; // digits before the point
    // 0.05 reads "5e-02", so before is -1: two zeros go in front, giving whole "0" and places
    // "05".
    if (before <= 0) {
        digits.insert(0, static_cast<std::size_t>(1 - before), '0');
        before = 1;
    }
    // 1200 has only the digits "12" but needs 4 before the point.
    if (static_cast<long>(digits.size()) < before)
        digits.append(static_cast<std::size_t>(before) - digits.size(), '0');
    std::string whole = digits.substr(0, static_cast<std::size_t>(before));
    std::string places = digits.substr(static_cast<std::size_t>(before));

    const auto most = static_cast<std::size_t>(p.mostPlaces);
    if (places.size() > most) {
        // The first dropped digit decides alone, so 1.005 in "0.00" becomes 1.01.
        const bool up = places[most] >= '5';
        places.resize(most);
        if (up) {
            // Whole digits and places are joined so that a carry can cross the point: 9.99 in
            // "0.0" goes from "99" to "100", split again as "10" and "0".
            std::string all = whole + places;
            std::size_t i = all.size();
            while (i > 0 && all[i - 1] == '9')
                all[--i] = '0';
            if (i == 0)
                all.insert(0, 1, '1');
            else
                ++all[i - 1];
            whole = all.substr(0, all.size() - places.size());
            places = all.substr(whole.size());
        }
    }
    while (places.size() > static_cast<std::size_t>(p.leastPlaces) && places.back() == '0')
        places.pop_back();
    if (places.size() < static_cast<std::size_t>(p.leastPlaces))
        places.append(static_cast<std::size_t>(p.leastPlaces) - places.size(), '0');
    // Erases everything when the whole part is all zeros, so 0.5 in "#.00" gives ".50".
    whole.erase(0, whole.find_first_not_of('0'));
    if (whole.size() < static_cast<std::size_t>(p.wholeDigits))
        whole.insert(0, static_cast<std::size_t>(p.wholeDigits) - whole.size(), '0');
    if (whole.empty() && places.empty())
        whole = "0";
    // Working from the right keeps the positions still to come valid: 1234567 becomes 1234,567 and
    // then 1,234,567.
    if (p.grouped)
        for (std::size_t i = whole.size(); i > 3; i -= 3)
            whole.insert(i - 3, 1, ',');
    // Tested after rounding, so -0.004 in "0.00" is written without a minus sign.
    const bool nonZero = (whole + places).find_first_not_of("0,") != std::string::npos;
    return (value < 0 && nonZero ? "-" : "") + whole + (places.empty() ? "" : "." + places);
}

} // namespace designer
