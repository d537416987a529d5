#include "ui/main_loop.h"

#include <algorithm>
#include <cstdint>

#include "platform/keys.h"
#include "ui/clock.h"
#include "ui/menu.h"
#include "ui/primitives.h"

namespace ui {
namespace {

// How long after Esc a letter still counts as Alt + that letter.
constexpr double kEscLetterWait = 1.0;

// The first enabled main item's key, for F10; "" when every menu is disabled.
std::string FirstEnabledMenuKey(const MenuTable& menu) {
    const int count = std::min(menu.MenuCount(), kMaxMainItems);
    for (int i = 1; i <= count; ++i)
        if (menu.MenuDisabled[Entry(i, 0)] == 0) return menu.MenuKeyCode[Entry(i, 0)];
    return {};
}

// The next key, serving the clock while it waits; `inTime` tells whether it
// came within `seconds`.
std::string NextKeyWithin(platform::Console& con, double seconds, bool& inTime) {
    const double start = con.Now();
    for (;;) {
        std::string key = con.PollKeyServed();
        const double now = con.Now();
        // Midnight wraps the clock; the wait then counts as over.
        inTime = now >= start && now - start < seconds;
        if (!key.empty() || !inTime) return key;
        con.WaitInput(50);
    }
}

// Keys for those who cannot type Alt: F10 opens the first enabled menu, Esc
// and then a letter within a second act as Alt + that letter (Esc before any
// other key is dropped), a click on a name of the menu bar opens it.
std::string WithoutAlt(platform::Console& con, const MenuTable& menu, std::string k) {
    while (k == platform::keys::kEsc) {
        bool inTime = false;
        std::string after = NextKeyWithin(con, kEscLetterWait, inTime);
        if (after.empty()) return k;
        if (inTime && after.size() == 1 && platform::LetterScanCode(after[0]) != 0)
            return platform::AltLetter(after[0]);
        k = std::move(after);
    }
    if (k == platform::keys::kF10) return FirstEnabledMenuKey(menu);
    if (std::string bar = MenuKeyOfClick(menu, k); !bar.empty()) return bar;
    return k;
}

// A key typed at the menu hint, offering the idle hook the wait.
std::string WaitMenuKey(platform::Console& con, const MenuHooks& hooks) {
    if (!hooks.Idle) return WaitKey(con);
    con.DiscardTypeAhead();
    for (;;) {
        std::string key = con.PollKeyServed();
        if (!key.empty()) return key;
        if (hooks.Idle()) {
            ShowHint(con, kMenuHint);
            continue;
        }
        con.Present(true);
        con.WaitInput(50);
    }
}

// The next key of the loop: the key handed on, or else one typed at the menu hint.
std::string NextLoopKey(platform::Console& con, const MenuTable& menu, const MenuHooks& hooks,
                        std::string& pending) {
    std::string k;
    if (pending.empty()) {
        ShowHint(con, kMenuHint);
        k = WaitMenuKey(con, hooks);
        ShowHint(con, kPullDownHint);
    } else {
        ShowHint(con, kPullDownHint);
        k = std::move(pending);
    }
    pending.clear();
    return WithoutAlt(con, menu, std::move(k));
}

// Alt+F4: the exit question over the screen kept on page 7; true when the
// program is to end.
bool AskExit(platform::Console& con, const Config& cfg, const std::function<bool()>& confirmExit) {
    auto& screen = con.Screen();
    ShowClock(con, cfg.colors);
    screen.CopyPage(0, 7);
    ShowClock(con, cfg.colors);
    if (confirmExit && confirmExit()) return true;
    ShowClock(con, cfg.colors);
    screen.CopyPage(7, 0);
    ShowClock(con, cfg.colors);
    return false;
}

// Opens the pull-down whose main item has key k; a disabled item hands the
// next slot's key on, `passes` counting such keys in a row, and a key of no
// item goes to the shell. True when the program is to end.
bool OpenMenuOfKey(platform::Console& con, const Config& cfg, MenuHooks& hooks, const std::string& k,
                   int& passes, std::string& pending) {
    const MenuTable& menu = cfg.menu;
    const int count = std::min(menu.MenuCount(), kMaxMainItems);
    bool passed = false;
    bool taken = false;
    for (int i = 1; i <= count; ++i) {
        if (menu.MenuKeyCode[Entry(i, 0)] != k) continue;
        taken = true;
        if (menu.MenuDisabled[Entry(i, 0)] != 0) {
            if (++passes <= count) {
                // The next slot to the right, wrapping from the last menu to menu 1.
                const int n = i % count + 1;
                pending = menu.MenuKeyCode[Entry(n, 0)];
                passed = true;
            }
        } else {
            std::int16_t choice = 0;
            MenuStep step = PullDownMenu(con, cfg, hooks, i, choice);
            if (step.exit) return true;
            pending = std::move(step.nextKey);
        }
        break;
    }
    if (!passed) passes = 0;
    if (!taken && hooks.OtherKey) pending = hooks.OtherKey(k);
    return false;
}

}  // namespace

void MainLoop(platform::Console& con, const Config& cfg, MenuHooks& hooks, std::string_view titleLine,
              const std::function<bool()>& confirmExit) {
    ShowHint(con, titleLine);
    std::string pending = WaitKey(con);
    // Keys handed on by disabled menus in a row; a full turn ends the chain,
    // so a bar with every menu disabled cannot spin.
    int passes = 0;

    for (;;) {
        const std::string k = NextLoopKey(con, cfg.menu, hooks, pending);
        if (k == platform::keys::kAltF4) {
            passes = 0;
            if (AskExit(con, cfg, confirmExit)) return;
        } else if (OpenMenuOfKey(con, cfg, hooks, k, passes, pending)) {
            return;
        }
    }
}

}  // namespace ui
