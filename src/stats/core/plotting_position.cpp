#include "stats/core/plotting_position.h"

#include <array>
#include <cctype>
#include <string>

namespace stats {

namespace {

struct FormulaInfo {
    PlottingFormula formula;
    std::string_view name;
    double a;
};

constexpr std::array<FormulaInfo, 4> kFormulas{{{PlottingFormula::Weibull, "Weibull", 0.0},
                                                {PlottingFormula::Gringorten, "Gringorten", 0.44},
                                                {PlottingFormula::Cunnane, "Cunnane", 0.4},
                                                {PlottingFormula::Hazen, "Hazen", 0.5}}};

const FormulaInfo& Info(PlottingFormula formula) {
    for (const FormulaInfo& f : kFormulas)
        if (f.formula == formula) return f;
    return kFormulas[0];
}

std::string Folded(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    s = s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
    std::string out;
    for (const char c : s) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

double PlottingPosition(PlottingFormula formula, int i, int n) {
    const double a = Info(formula).a;
    return (i - a) / (n + 1 - 2 * a);
}

std::optional<PlottingFormula> ParsePlottingFormula(std::string_view name) {
    const std::string folded = Folded(name);
    for (const FormulaInfo& f : kFormulas)
        if (Folded(f.name) == folded) return f.formula;
    return std::nullopt;
}

std::string_view PlottingFormulaName(PlottingFormula formula) { return Info(formula).name; }

}  // namespace stats
