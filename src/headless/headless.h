// The program without a terminal: GNU-style options, many station files
// analysed on all cores, results as text reports, JSON and CSV.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "headless/station.h"

namespace headless {

// A command line in the GNU style: its first argument starts with "--".
// Any other command line is the DOS-style one of the interactive program.
[[nodiscard]] bool IsGnuCommandLine(const std::vector<std::string>& args);

struct Options {
    Settings settings;
    std::vector<std::string> files;  // "-" reads names from standard input
    std::string outputDir;           // "": standard output
    int jobs = 0;                    // 0: the number of cores
    bool help = false;
    bool version = false;
};

// The options, or nullopt with `error` set to the one line of a usage error.
[[nodiscard]] std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);

[[nodiscard]] std::string HelpText();
[[nodiscard]] std::string VersionText();

// Runs the analyses; the exit status: 0 when every file was analysed and
// written, 1 when some were not (each named on `err` with the reason).
int Run(const Options& options, std::FILE* in, std::FILE* out, std::FILE* err);

// The whole GNU-style program: parse, run, exit status (2 for a usage error).
int Main(const std::vector<std::string>& args, const std::vector<std::string>& shareDirs);

}  // namespace headless
