// One station file analysed without a terminal: the automatic run of
// start-up on an off-screen console, and its results as text, JSON and CSV.
#pragma once

#include <string>
#include <vector>

#include "data/input_format.h"

namespace headless {

// What the dialogs and the INI file would set, and what is written.
struct Settings {
    std::vector<std::string> shareDirs;  // where an installed Quorv.INI stands
    std::string iniFile;                 // --ini; "" looks for Quorv.INI as the program does
    float chiReliability = 0;            // 0: the program's own (0.9)
    float ksReliability = 0;
    int classes = 0;  // 0: Sturges' rule as the automatic run proposes
    data::ColumnChoice column;
    std::vector<float> periods;  // beyond 5, 10, 50, 100 and 200 years
    double confidence = 0;       // the level of the confidence limits; 0: none
    std::string written;         // the time the reports give as written
    std::string chartDir;        // "": no charts
    bool force = false;          // charts may replace files
    bool text = false, json = false, csv = false;
};

struct StationResult {
    bool ok = false;
    std::string error;               // why the file could not be analysed
    std::string text;                // the report of the run
    std::string json;                // one line, with its line end
    std::string csv;                 // its rows, each with CR LF
    std::vector<std::string> notes;  // what went wrong besides (a chart not written)
};

// The return periods every result gives.
inline constexpr float kPeriods[] = {5, 10, 50, 100, 200};

// The CSV header row, with CR LF.
[[nodiscard]] std::string CsvHeader(const Settings& settings);

// Analyses `path`; never throws.
[[nodiscard]] StationResult AnalyseStation(const std::string& path, const Settings& settings);

// A float in the fewest digits that read back as the same single-precision
// value; "null" for NaN and the infinities.
[[nodiscard]] std::string JsonNumber(float v);

// A double in the fewest digits that read back as the same value.
[[nodiscard]] std::string JsonNumber(double v);

// A JSON string literal.
[[nodiscard]] std::string JsonString(std::string_view text);

// A CSV field quoted as RFC 4180 asks when it holds a comma, quote or line end.
[[nodiscard]] std::string CsvField(std::string_view text);

}  // namespace headless
