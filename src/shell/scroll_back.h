// Scrolling back: earlier parts of the session log shown in the work area
// from the main loop, and the live screen given back exactly as it was.
#pragma once

#include <string>
#include <vector>

#include "data/app_context.h"

namespace shell {

inline constexpr int kViewRows = 22;  // rows 2..23
inline constexpr int kPageStep = kViewRows - 1;
inline constexpr int kWheelStep = 3;

class ScrollBack {
public:
    explicit ScrollBack(data::AppContext& ctx);
    ScrollBack(const ScrollBack&) = delete;
    ScrollBack& operator=(const ScrollBack&) = delete;

    // Whether `key` opens the view from the live screen: PgUp, Home, the wheel up.
    [[nodiscard]] static bool Opens(const std::string& key);

    // Opens the view for `key` and reads keys: PgUp, PgDn, Up, Down, Home and
    // the wheel move it; Esc and End give the live screen back; a menu hot
    // key (or Alt+F4, F10, a click) gives it back and is returned for the main
    // loop. Returns "" otherwise.
    std::string Run(const std::string& key);

    // Moves the view by `lines` (negative: earlier), within the log.
    void Scroll(int lines);
    void Home() { Scroll(-Total()); }
    [[nodiscard]] int Top() const { return top_; }
    [[nodiscard]] int Total() const { return static_cast<int>(lines_.size()); }
    // The first line of the view at the bottom of the log.
    [[nodiscard]] int Bottom() const { return Total() > kViewRows ? Total() - kViewRows : 0; }

private:
    struct Shown {
        const std::string* text;
        report::LineKind kind;
    };
    void Draw();
    [[nodiscard]] bool HandsOn(const std::string& key) const;

    data::AppContext& ctx_;
    std::vector<Shown> lines_;
    std::vector<std::string> owned_;  // the note of the cut and the pending line
    int top_ = 0;
};

// The main loop's hook: opens the view for a key that opens it, and returns
// the key it hands on (or "").
std::string ScrollBackKey(data::AppContext& ctx, const std::string& key);

}  // namespace shell
