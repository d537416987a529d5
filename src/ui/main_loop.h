// The main loop: waits for keys on the menu bar and opens the pull-downs.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/console.h"
#include "ui/config.h"
#include "ui/menu.h"

namespace ui {

inline constexpr std::string_view kMenuHint = " <Alt+Hot Key>";
inline constexpr std::string_view kPullDownHint =
    " <Alt+Hot Key> <Esc=Cancel> <Enter=Select> <Arrow=Next Item>";

// Shows titleLine on the hint line until the first key, then runs the menus
// until a command (or the exit question after Alt+F4) asks to end the
// program. confirmExit asks whether to leave and returns true to leave.
void MainLoop(platform::Console& con, const Config& cfg, MenuHooks& hooks, std::string_view titleLine,
              const std::function<bool()>& confirmExit);

}  // namespace ui
