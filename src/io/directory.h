// Directories the program writes into (ChartDir=, ReportDir=).
#pragma once

#include <string>

namespace io {

// Makes the directory, with any missing parents. "" when it exists (or was
// made); otherwise the reason it cannot be used, as the system words it
// ("Permission denied", "Not a directory").
[[nodiscard]] std::string MakeDirectory(const std::string& path);

}  // namespace io
