// Reports to the system's print spooler through its lp client, started
// without a shell; the wait for the spooler to take the job is bounded.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "report/report_file.h"

namespace report {

struct PrintRequest {
    std::string queue = {};  // "" or "None": the default queue
    std::string title = {};  // the job's title
    std::string program = "lp";
    int timeoutMs = 10000;
    // Called between the polls while the spooler takes the job (the clock goes on).
    std::function<void()> idle = {};
};

// Hands `content` to the spooler. The outcome's message is the spooler's
// answer: the request id, or why the job was refused.
[[nodiscard]] Outcome PrintText(const PrintRequest& request, std::string_view content);

}  // namespace report
