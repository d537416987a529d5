// A seven-item menu table in the default colours, for the menu, main-loop
// and dialog tests.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/fake_console.h"
#include "platform/keys.h"
#include "support/test_values.h"
#include "ui/config.h"
#include "ui/menu.h"

namespace menu_fixture {

// Texts with "^" before the hot letter, as in the INI file.
struct MainSpec {
    std::string name;
    std::vector<std::string> subs;
};

inline ui::HotKeyMark Mark(std::string& text) {
    const auto caret = text.find('^');
    if (caret == std::string::npos) return {1, text.empty() ? '\0' : text[0]};
    text.erase(caret, 1);
    return {static_cast<std::int16_t>(caret + 1), text[caret]};
}

// Lays the bar out from column 3 with two columns between names.
inline ui::Config MakeConfig(const std::vector<MainSpec>& mains) {
    ui::Config cfg;
    testing_support::ShippedColors(cfg.colors);
    auto& menu = cfg.menu;
    int column = 3;
    for (int m = 1; m <= static_cast<int>(mains.size()); ++m) {
        std::string name = mains[static_cast<size_t>(m - 1)].name;
        menu.HotKeys[ui::Entry(m, 0)] = Mark(name);
        auto& item = menu.MenuItems[static_cast<size_t>(m)];
        item.Column = static_cast<std::int16_t>(column);
        column += static_cast<int>(name.size()) + 2;
        name.resize(16, ' ');
        item.Name = name;
        int j = 0;
        for (std::string sub : mains[static_cast<size_t>(m - 1)].subs) {
            ++j;
            menu.HotKeys[ui::Entry(m, j)] = Mark(sub);
            item.Width = std::max<std::int16_t>(item.Width, static_cast<std::int16_t>(sub.size()));
            menu.MenuText[ui::Entry(m, j)] = sub;
        }
        item.SubCount = static_cast<std::int16_t>(j);
    }
    menu.MenuItems[0].SubCount = static_cast<std::int16_t>(mains.size());
    ui::BuildMenuKeyCodes(menu, ui::kMaxMainItems, ui::kMaxSubItems);
    return cfg;
}

// File 3, Edit 9, Statistics 15, Distribution 27, Test 41, Graphic 47, Analysis 56.
// Sub-item 3 of Distribution shares Alt+E with the main item Edit.
inline ui::Config StandardConfig() {
    return MakeConfig({
        {"^File", {"^Open File", "^DOS Shell", "E^xit"}},
        {"^Edit", {"^Colors", "^Numbers"}},
        {"^Statistics", {"^Statistics", "^Class Table", "^Moments"}},
        {"^Distribution", {"^Normal", "^Log-Normal", "^Extreme Value I", "^Pearson III", "Lo^g-Pearson III"}},
        {"^Test", {"^Chi-Square", "^K-S Test"}},
        {"^Graphic", {"^Frequency", "C^umulative"}},
        {"^Analysis", {"^Auto Execute", "^Return Period", "^Optimization"}},
    });
}

// The state after start-up: every menu but the first locked.
inline void LockAllButFirst(ui::Config& cfg) {
    for (int m = 2; m <= 7; ++m) cfg.menu.MenuDisabled[ui::Entry(m, 0)] = 1;
}

inline std::string Alt(char letter) { return platform::AltLetter(letter); }

// A console, the configuration and hooks that record every command run.
struct MenuApp {
    platform::FakeConsole con;
    ui::Config cfg = StandardConfig();
    std::int16_t lastStep = 0;
    std::vector<std::pair<int, int>> commands;
    int pendingShown = 0;
    // What the command at a place does and returns ("Exit" to end the
    // program); "" and nothing by default.
    std::function<std::string(int, int)> command;
    ui::MenuHooks hooks{
        [this](int m, int j) {
            commands.emplace_back(m, j);
            return command && command(m, j) == "Exit";
        },
        [this] { return lastStep != 0; },
        [this] { ++pendingShown; },
        [this] { lastStep = 0; },
    };
};

// The five distributions' items of menu 4, by distribution number.
inline ui::DistributionLabels Labels(const ui::MenuTable& menu) {
    ui::DistributionLabels labels;
    for (int k = 1; k <= 5; ++k)
        labels[static_cast<size_t>(k)] = {menu.MenuText[ui::Entry(4, k)], menu.HotKeys[ui::Entry(4, k)]};
    return labels;
}

// A pull-down's answer as one text: "Exit", or the next key.
inline std::string Pending(const ui::MenuStep& step) {
    return step.exit ? std::string("Exit") : step.nextKey;
}

}  // namespace menu_fixture
