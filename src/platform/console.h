// The one interface through which the program draws, reads keys and asks the
// time. TerminalConsole presents it on a real terminal; FakeConsole runs
// scripted keys against a clock that tests set.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/text_screen.h"

namespace platform {

class Raster;

// A one-second event served only at waiting points (key waits and the steps
// that long loops offer), never inside a screen operation.
class ClockTimer {
public:
    void SetHandler(std::function<void()> handler) { handler_ = std::move(handler); }
    void Start() {
        running_ = true;
        suspended_ = false;
        last_ = -1;
    }
    void Stop() { running_ = false; }
    void Suspend() { suspended_ = true; }
    void Resume() {
        suspended_ = false;
        last_ = -1;
    }
    [[nodiscard]] bool Running() const { return running_ && !suspended_; }

    // Runs the handler when the whole second of `now` differs from the last one served.
    void Serve(double now) {
        if (!Running() || !handler_) return;
        const auto second = static_cast<std::int64_t>(now);
        if (second == last_) return;
        last_ = second;
        handler_();
    }

private:
    std::function<void()> handler_;
    bool running_ = false;
    bool suspended_ = false;
    std::int64_t last_ = -1;
};

// What the last drawing of a progress bar on a console left, so that a call
// that would draw the very same cells can skip the drawing. Each console has
// its own; a fresh console draws in full.
struct ProgressMemo {
    float lo = 1;  // done in [lo, hi] draws nothing new; empty while lo > hi
    float hi = 0;
    std::int32_t totalBits = 0;  // total > 0, compared by its bits
    int lastCol = -1;            // widened: one instruction less in the test
    int row = 0;
    std::uint64_t generation = 0;
    std::uint64_t colorKey = 0;
    int page = -1;
    // The state the drawing ends in; the window is the row alone.
    int endCol = 0, endFg = 0, endBg = 0;
    // The screen's state generation after the drawing: equal means the
    // window, cursor, colours, page and cells are all still as drawn.
    std::uint64_t state = 0;
    float lastDone = 0;         // done of the last drawing call
    std::uint64_t redraws = 0;  // calls that drew, for tests and benchmarks
};

class Console {
public:
    // The cursor is hidden until a line field reads text, as on the PC.
    Console();
    virtual ~Console();
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    TextScreen& Screen() { return screen_; }
    // The 640 x 480 graphics screen the charts draw on: one per console, as
    // on the display adapter; shown with ShowRaster.
    Raster& Graphics();
    ClockTimer& Timer() { return timer_; }
    ProgressMemo& Progress() { return progress_; }

    // Non-blocking: "" when no key waits, else a PC key text.
    virtual std::string PollKey() = 0;
    // Drops keys typed ahead.
    virtual void DiscardTypeAhead() = 0;
    // Blocks until input may be there or `ms` milliseconds have passed.
    virtual void WaitInput(int ms) = 0;
    // Seconds since local midnight.
    virtual double Now() = 0;
    // Pushes page 0 to the terminal; without `force` at most about 60 times a second.
    virtual void Present(bool force) = 0;

    // Shows a 640 x 480 picture until the next Present; for the charts.
    virtual void ShowRaster(const Raster& raster) = 0;
    // Hands the terminal to an interactive program and takes it back.
    // Returns the program's exit status, or -1 when it could not be started.
    virtual int RunInteractive(const std::string& program) = 0;
    // The same with arguments and with "NAME=value" entries added to the
    // program's environment. A console that cannot pass them starts nothing.
    virtual int RunInteractive(const std::string& program, const std::vector<std::string>& args,
                               const std::vector<std::string>& env) {
        return args.empty() && env.empty() ? RunInteractive(program) : -1;
    }

    // True while a line field reads text: characters that terminals also
    // send for Alt + a letter (é, ó) are then that character.
    void SetTextEntry(bool on) { textEntry_ = on; }

    // A console that nobody watches draws no progress bars: the long loops
    // then only offer it their steps.
    void SetProgressHidden(bool on) { progressHidden_ = on; }
    [[nodiscard]] bool ProgressHidden() const { return progressHidden_; }
    [[nodiscard]] bool TextEntry() const { return textEntry_; }

    // Waiting point: serves the timer, presents, and returns a key or "".
    std::string PollKeyServed() {
        timer_.Serve(Now());
        std::string key = PollKey();
        if (key.empty()) Present(false);
        return key;
    }

    // Offered by long loops at every step: serves the timer and presents
    // now and then, cheaply enough to call hundreds of millions of times.
    void Step() {
        if (--stepCountdown_ > 0) return;
        stepCountdown_ = kStepsPerCheck;
        timer_.Serve(Now());
        Present(false);
    }
    // How many of the next Step() calls return at once, without serving.
    [[nodiscard]] int QuietSteps() const { return stepCountdown_ - 1; }
    // Stands for `count` Step() calls, count at most QuietSteps().
    void SkipSteps(int count) { stepCountdown_ -= count; }

private:
    static constexpr int kStepsPerCheck = 4096;
    TextScreen screen_;
    std::unique_ptr<Raster> graphics_;
    ClockTimer timer_;
    ProgressMemo progress_;
    int stepCountdown_ = kStepsPerCheck;
    bool textEntry_ = false;
    bool progressHidden_ = false;
};

// Blocks for one key, serving the timer while it waits. Keys typed ahead count.
std::string ReadKey(Console& con);

}  // namespace platform
