// What a data file holds, from its "DataConfig=" line.
#pragma once

#include <string_view>

namespace stats {

// None: no file loaded yet (counts as a sample wherever values are read).
// Other: a text the program does not know (case matters: "sample" is Other).
enum class DataKind { None, Sample, Population, Class, Other };

[[nodiscard]] constexpr DataKind DataKindOf(std::string_view text) {
    if (text.empty()) return DataKind::None;
    if (text == "Sample") return DataKind::Sample;
    if (text == "Population") return DataKind::Population;
    if (text == "Class") return DataKind::Class;
    return DataKind::Other;
}

// A series of values: "Sample", "Population", or nothing loaded yet.
[[nodiscard]] constexpr bool HoldsValues(DataKind kind) {
    return kind == DataKind::None || kind == DataKind::Sample || kind == DataKind::Population;
}

}  // namespace stats
