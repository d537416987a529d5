// A console for runs without a terminal: the pages are kept as on the
// screen (progress bars left out), nothing is presented, and every key wait
// is answered at once.
#pragma once

#include <stdexcept>
#include <string>

#include "platform/console.h"

namespace platform {

// Thrown when a run keeps waiting for keys far beyond what any analysis
// asks: a dialog that no key ends.
struct EndlessKeyWait : std::runtime_error {
    EndlessKeyWait() : std::runtime_error("the analysis kept waiting for keys") {}
};

class OffscreenConsole final : public Console {
public:
    // Every key read gets `key` (Esc: any dialog met is cancelled); the clock
    // stands at `secondsSinceMidnight`.
    explicit OffscreenConsole(double secondsSinceMidnight = 12 * 3600.0, std::string key = "\x1b")
        : now_(secondsSinceMidnight), key_(std::move(key)) {
        SetProgressHidden(true);
    }

    std::string PollKey() override;
    void DiscardTypeAhead() override {}
    void WaitInput(int) override {}
    double Now() override { return now_; }
    void Present(bool) override {}
    void ShowRaster(const Raster& raster) override { shown_ = &raster; }
    int RunInteractive(const std::string&) override { return -1; }

    [[nodiscard]] int KeysRead() const { return keysRead_; }
    [[nodiscard]] const Raster* LastRaster() const { return shown_; }

private:
    static constexpr int kMaxKeys = 10000;
    double now_;
    std::string key_;
    int keysRead_ = 0;
    const Raster* shown_ = nullptr;
};

}  // namespace platform
