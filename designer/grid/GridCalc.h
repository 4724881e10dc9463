#pragma once
// The calculations a grid offers over a run of its cells (a row's columns or a column's rows): the
// operation over the cells' values read as numbers, and the result written in a number pattern.
#include <string>
#include <vector>

namespace designer {

// The operation named (any case: sum, average or avg, min or minimum, max or maximum, count, product)
// over the cell texts. Empty and blank cells are left out; count counts the others whatever they hold,
// every other operation reads them as numbers ("." as the decimal point, blanks around it allowed).
// Throws std::invalid_argument for an unknown operation, common::ValueError for a cell that is no
// number, a result too large for a number, or an average, minimum, maximum or product of no cells.
// `names[i]` names the cell of `texts[i]` in a message.
double CalculateCells(const std::string& operation, const std::vector<std::string>& texts,
                      const std::vector<std::string>& names);

// The number in a pattern of "0" (a digit always written), "#" (a digit written when it counts), one
// "." and "," between the digits before it (thousands separated): "0", "0.00", "#,##0.00". Rounded
// as the number's shortest text reads, halves away from zero. The empty pattern gives the shortest
// text that reads back as the same number. Throws std::invalid_argument for another pattern.
std::string FormatCellNumber(double value, const std::string& pattern);

} // namespace designer
