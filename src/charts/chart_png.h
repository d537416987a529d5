// Saving a chart as a PNG file in the [Options] ChartDir directory.
#pragma once

#include <ctime>
#include <string>
#include <string_view>

#include "platform/png_writer.h"

namespace platform {
class Raster;
}

namespace charts {

struct SavedPng {
    bool ok = false;
    std::string path;   // the file written
    std::string error;  // why nothing was written
};

// Writes the picture as <dir>/<prefix>nnnn.PNG with the lowest number from
// 0001 whose file does not exist yet. An existing file is never replaced:
// each name is created exclusively. A file left incomplete by a failed
// write is removed again.
[[nodiscard]] SavedPng SaveChartPng(const platform::Raster& raster, const std::string& dir,
                                    std::string_view prefix, const platform::PngText& text = {});

// What a chart's file tells of itself: the title "<data file>: <chart>",
// the program and its version, and the time of day given as RFC 1123 text
// of the local time ("Thu, 24 Dec 2026 13:40:28 +0000").
[[nodiscard]] platform::PngText ChartPngText(std::string_view dataFile, std::string_view chart);
[[nodiscard]] std::string Rfc1123Time(std::time_t t);

// Where ChartDir points: a relative directory counts from the start
// directory (when known); blanks around it are ignored. "" when unset.
[[nodiscard]] std::string ChartDirectory(std::string_view chartDir, std::string_view startDir);

}  // namespace charts
