// A console for tests: scripted keys, a clock that moves only when told,
// every cell of every page readable, nothing presented.
#pragma once

#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/console.h"

namespace platform {

// Thrown when a test keeps reading keys long after its script ran out.
struct ScriptExhausted : std::runtime_error {
    ScriptExhausted() : std::runtime_error("key script exhausted") {}
};

class FakeConsole final : public Console {
public:
    FakeConsole() = default;
    explicit FakeConsole(std::vector<std::string> keys) { Type(keys); }

    // Queues keys; each element is one PC key text.
    void Type(const std::vector<std::string>& keys) { keys_.insert(keys_.end(), keys.begin(), keys.end()); }
    // Queues every character of a text as ordinary keys.
    void TypeText(const std::string& text);

    void SetClock(double secondsSinceMidnight) { now_ = secondsSinceMidnight; }
    void AdvanceClock(double seconds) { now_ += seconds; }
    // When set, every empty wait moves the clock on by this much.
    void SetClockStepPerWait(double seconds) { stepPerWait_ = seconds; }

    // Reads made after the script ran out (each answered with Esc).
    [[nodiscard]] int ExtraReads() const { return extraReads_; }
    [[nodiscard]] size_t KeysLeft() const { return keys_.size(); }
    [[nodiscard]] int RastersShown() const { return rastersShown_; }
    [[nodiscard]] const Raster* LastRaster() const { return lastRaster_; }
    [[nodiscard]] const std::vector<std::string>& ProgramsRun() const { return programsRun_; }
    void SetProgramStatus(int status) { programStatus_ = status; }
    // Called with the screen just before each scripted key is handed out, so
    // a test can look at what a key wait shows.
    void OnKey(std::function<void(const TextScreen&)> callback) { onKey_ = std::move(callback); }

    std::string PollKey() override;
    void DiscardTypeAhead() override {}
    void WaitInput(int) override { now_ += stepPerWait_; }
    double Now() override { return now_; }
    void Present(bool) override {}
    void ShowRaster(const Raster& raster) override {
        ++rastersShown_;
        lastRaster_ = &raster;
    }
    int RunInteractive(const std::string& program) override { return RunInteractive(program, {}, {}); }
    int RunInteractive(const std::string& program, const std::vector<std::string>& args,
                       const std::vector<std::string>& env) override {
        programsRun_.push_back(program);
        return runner_ ? runner_(program, args, env) : programStatus_;
    }
    // Runs the interactive programs for real (say, with a script as input);
    // returns the status RunInteractive reports.
    using Runner = std::function<int(const std::string& program, const std::vector<std::string>& args,
                                     const std::vector<std::string>& env)>;
    void SetRunner(Runner runner) { runner_ = std::move(runner); }

private:
    static constexpr int kMaxExtraReads = 200;
    std::deque<std::string> keys_;
    double now_ = 12 * 3600.0;
    double stepPerWait_ = 0.0;
    int extraReads_ = 0;
    int rastersShown_ = 0;
    const Raster* lastRaster_ = nullptr;
    std::vector<std::string> programsRun_;
    int programStatus_ = 0;
    Runner runner_;
    std::function<void(const TextScreen&)> onKey_;
    // Polls that found no key since the last key was handed out; a waiting
    // loop polls many times per key, so only every few thousand counts as a read.
    int emptyPolls_ = 0;
};

}  // namespace platform
