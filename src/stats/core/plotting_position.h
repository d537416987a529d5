// Plotting positions: the probability assigned to the i-th smallest of n
// observations.
#pragma once

#include <optional>
#include <string_view>

namespace stats {

// (i - a) / (n + 1 - 2a) with a = 0 (Weibull), 0.44 (Gringorten), 0.4
// (Cunnane) and 0.5 (Hazen).
enum class PlottingFormula { Weibull, Gringorten, Cunnane, Hazen };

// The non-exceedance probability of the i-th (1..n) smallest of n values;
// its exceedance probability is 1 minus it.
[[nodiscard]] double PlottingPosition(PlottingFormula formula, int i, int n);

// The formula of a name ("Weibull", "Gringorten", "Cunnane", "Hazen"; case
// and surrounding blanks ignored); nullopt for any other text.
[[nodiscard]] std::optional<PlottingFormula> ParsePlottingFormula(std::string_view name);

[[nodiscard]] std::string_view PlottingFormulaName(PlottingFormula formula);

}  // namespace stats
