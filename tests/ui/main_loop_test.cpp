#include "ui/main_loop.h"

#include <gtest/gtest.h>

#include "menu_fixture.h"
#include "support/screen_text.h"
#include "ui/clock.h"
#include "ui/primitives.h"

namespace {

using menu_fixture::Alt;
using menu_fixture::MenuApp;
using testing_support::RowText;
namespace keys = platform::keys;

using Commands = std::vector<std::pair<int, int>>;
const char* const kTitle = " Quorvane 0.53  test title";

// Runs the loop with the given keys; menu 1 item 1 returns "Exit".
struct LoopRun : MenuApp {
    int exitQuestions = 0;
    std::function<std::string()> confirmExit = [this] {
        ++exitQuestions;
        return std::string("Exit");
    };
    void Run(const std::vector<std::string>& typed) {
        command = [](int m, int j) { return m == 1 && j == 1 ? std::string("Exit") : std::string(); };
        con.Type(typed);
        ui::MainLoop(con, cfg, hooks, kTitle, [this] { return confirmExit() == "Exit"; });
    }
};

TEST(MainLoop, MenuKeysAndNavigation) {
    struct Case {
        const char* name;
        std::vector<int> disabled;  // main items
        std::vector<std::string> keys;
        Commands commands;
    };
    const Case cases[] = {
        {"a locked menu's key passes on to the next enabled one, 7 wrapping to 1",
         {2, 3, 4, 5, 6, 7},
         {Alt('s'), keys::kEnter},
         {{1, 1}}},
        {"Left from 1 reopens 1 when all others are locked",
         {2, 3, 4, 5, 6, 7},
         {Alt('f'), keys::kLeft, keys::kEnter},
         {{1, 1}}},
        {"Right from 7 opens 1", {}, {Alt('a'), keys::kRight, keys::kEnter}, {{1, 1}}},
        {"Right onto a locked menu moves on to the next enabled one",
         {2, 4, 5, 6, 7},
         {Alt('s'), keys::kRight, keys::kEnter},
         {{1, 1}}},
        {"Esc closes the pull-down; unknown keys are ignored",
         {},
         {Alt('d'), keys::kEsc, "q", Alt('e'), keys::kDown, keys::kEnter, Alt('f'), keys::kEnter},
         {{2, 2}, {1, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoopRun run;
        for (int m : c.disabled) run.cfg.menu.MenuDisabled[ui::Entry(m, 0)] = 1;
        // The first key only takes the title line away.
        run.Run([&] {
            std::vector<std::string> k = {"x"};
            k.insert(k.end(), c.keys.begin(), c.keys.end());
            return k;
        }());
        EXPECT_EQ(run.commands, c.commands);
        EXPECT_EQ(run.con.KeysLeft(), 0u);
        EXPECT_EQ(run.con.ExtraReads(), 0);
    }
}

// Where Alt cannot be typed: F10, Esc and then a letter within a second, and
// mouse clicks on the menu bar and on a pull-down's sub-items.
TEST(MainLoop, WaysInWithoutAlt) {
    struct Case {
        const char* name;
        std::vector<std::string> keys;
        Commands commands;
        int lateKey = 0;  // the clock moves on 1.5 s before this key (counting from 1)
    };
    const Case cases[] = {
        {"F10 opens the first enabled menu", {keys::kF10, keys::kEnter}, {{1, 1}}},
        {"Esc, then a letter",
         {keys::kEsc, "t", keys::kDown, keys::kEnter, keys::kEsc, "F", keys::kEnter},
         {{5, 2}, {1, 1}}},
        {"a letter more than a second after Esc is only a letter",
         {keys::kEsc, "t", Alt('f'), keys::kEnter},
         {{1, 1}},
         2},
        {"Esc before another key leaves that key as it is", {keys::kEsc, Alt('f'), keys::kEnter}, {{1, 1}}},
        {"a click on a bar name opens its menu",
         {platform::MouseClick(1, 43), keys::kEnter, Alt('f'), keys::kEnter},
         {{5, 1}, {1, 1}}},
        {"a click beside the names does nothing",
         {platform::MouseClick(1, 79), Alt('f'), keys::kEnter},
         {{1, 1}}},
        {"a click on a sub-item chooses it; on another bar name moves there",
         {Alt('d'), platform::MouseClick(4, 30), Alt('s'), platform::MouseClick(1, 4), keys::kEnter},
         {{4, 2}, {1, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoopRun run;
        int handed = 0;
        run.con.OnKey([&](const platform::TextScreen&) {
            if (++handed == c.lateKey + 1) run.con.AdvanceClock(1.5);
        });
        run.Run([&] {
            std::vector<std::string> k = {"x"};
            k.insert(k.end(), c.keys.begin(), c.keys.end());
            return k;
        }());
        EXPECT_EQ(run.commands, c.commands);
        EXPECT_EQ(run.con.KeysLeft(), 0u);
    }
}

// The hint line at every key wait, read by the clock tick that each wait serves.
TEST(MainLoop, HintsAtEachWait) {
    LoopRun run;
    std::vector<std::string> hints;
    run.con.Timer().SetHandler([&] {
        hints.push_back(RowText(run.con.Screen(), 0, 25, 1, 62));
        run.con.AdvanceClock(1);
    });
    run.con.Timer().Start();
    run.Run({"q", "z", keys::kAltF4});
    ASSERT_EQ(hints.size(), 3u);
    EXPECT_EQ(hints[0].substr(0, 26), kTitle);
    EXPECT_EQ(hints[1], std::string(ui::kMenuHint) + std::string(62 - ui::kMenuHint.size(), ' '));
    EXPECT_EQ(hints[2], hints[1]);
    EXPECT_EQ(run.exitQuestions, 1);
}

TEST(MainLoop, AltF4AnsweredNoRestoresTheScreen) {
    LoopRun run;
    menu_fixture::LockAllButFirst(run.cfg);
    auto& screen = run.con.Screen();
    ui::DrawMenuBar(run.con, run.cfg);
    screen.Locate(5, 3);
    screen.Print("some results");
    platform::Page seen{};
    run.confirmExit = [&] {
        if (++run.exitQuestions == 1) {
            seen = screen.PageCells(0);
            screen.View(2, 23);
            screen.Color(15, 1);
            screen.Cls();
            return std::string();
        }
        // Asked again: the screen is as it was when the first question came.
        EXPECT_TRUE(screen.PageCells(0) == seen);
        return std::string("Exit");
    };
    run.Run({keys::kAltF4, keys::kAltF4, "left over"});
    EXPECT_EQ(run.exitQuestions, 2);
    EXPECT_EQ(RowText(screen, 0, 5, 3, 14), "some results");
    EXPECT_EQ(run.con.KeysLeft(), 1u);  // "Exit" ends the loop at once
}

// No menu can be opened: the key goes round once and is dropped.
TEST(MainLoop, AllMenusLockedDoesNotSpin) {
    LoopRun run;
    for (int m = 1; m <= 7; ++m) run.cfg.menu.MenuDisabled[ui::Entry(m, 0)] = 1;
    run.Run({Alt('g'), keys::kAltF4});
    EXPECT_TRUE(run.commands.empty());
    EXPECT_EQ(run.exitQuestions, 1);
}

// While the loop waits at the menu hint it offers the wait to the idle hook
// (late print answers); what the hook shows is followed by the hint again,
// and the keys typed then are the loop's.
TEST(MainLoop, IdleHookRunsAtTheMenuWait) {
    LoopRun run;
    int idles = 0;
    run.hooks.Idle = [&] {
        if (++idles > 1) return false;
        ui::ShowHint(run.con, " a message over the hint");
        run.con.Type({Alt('f'), keys::kEnter});
        return true;
    };
    std::vector<std::string> hints;
    run.con.OnKey(
        [&](const platform::TextScreen& screen) { hints.push_back(RowText(screen, 0, 25, 1, 24)); });
    run.Run({"q"});
    EXPECT_EQ(idles, 1);
    EXPECT_EQ(run.commands, (Commands{{1, 1}}));
    ASSERT_EQ(hints.size(), 3u);
    EXPECT_EQ(hints[1], std::string(ui::kMenuHint) + std::string(24 - ui::kMenuHint.size(), ' '));
}

}  // namespace
