#include "ui/menu.h"

#include <gtest/gtest.h>

#include "menu_fixture.h"
#include "support/screen_text.h"
#include "ui/clock.h"

namespace {

using menu_fixture::Alt;
using menu_fixture::MenuApp;
using menu_fixture::Pending;
using platform::Extended;
using testing_support::RowAttrs;
using testing_support::RowText;
namespace keys = platform::keys;

std::string Line(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "─";
    return s;
}

TEST(BuildMenuKeyCodes, AltCodeOfTheHotLetterOrTwoBlanks) {
    ui::Config cfg = menu_fixture::MakeConfig({{"^File", {"E^xit", "^1 Step"}}, {"e^Dit", {}}});
    EXPECT_EQ(cfg.menu.MenuKeyCode[ui::Entry(1, 0)], Extended(33));  // Alt+F
    EXPECT_EQ(cfg.menu.MenuKeyCode[ui::Entry(1, 1)], Extended(45));  // Alt+X from "x"
    EXPECT_EQ(cfg.menu.MenuKeyCode[ui::Entry(1, 2)], "  ");          // a digit cannot be typed as Alt key
    EXPECT_EQ(cfg.menu.MenuKeyCode[ui::Entry(2, 0)], Extended(32));  // Alt+D from "D"
    EXPECT_EQ(cfg.menu.MenuKeyCode[ui::Entry(7, 6)], "  ");          // an empty slot
}

TEST(DrawMenuBar, NamesHotLettersAndDisabledItems) {
    MenuApp app;
    menu_fixture::LockAllButFirst(app.cfg);
    app.cfg.menu.MenuDisabled[ui::Entry(3, 0)] = 0;
    ui::DrawMenuBar(app.con, app.cfg);
    const auto& screen = app.con.Screen();

    EXPECT_EQ(RowText(screen, 0, 1, 1, 63),
              "  File  Edit  Statistics  Distribution  Test  Graphic  Analysis");
    // File and Statistics enabled: hot letter 14 on 1; Edit disabled: all 7 on 1.
    EXPECT_EQ(RowAttrs(screen, 0, 1, 3, 6), "1E1F1F1F");
    EXPECT_EQ(RowAttrs(screen, 0, 1, 9, 12), "17171717");
    EXPECT_EQ(RowAttrs(screen, 0, 1, 15, 16), "1E1F");
    EXPECT_EQ(RowAttrs(screen, 0, 1, 80, 80), "1F");
    EXPECT_EQ(screen.ViewTop(), 2);
    EXPECT_EQ(screen.ViewBottom(), 23);
    EXPECT_EQ(screen.Fore(), 7);
    EXPECT_EQ(screen.Back(), 0);
}

// One pull-down session: the disabled flags, the menu opened, the keys typed,
// and what comes back.
struct NavCase {
    const char* name;
    std::vector<int> disabled;  // entry indices
    int menu;
    std::vector<std::string> keys;
    std::int16_t choice;
    std::string pending;
};

TEST(PullDownMenu, Navigation) {
    const auto startUp = std::vector<int>{2, 3, 4, 5, 6, 7};
    const NavCase cases[] = {
        {"Left from 1 wraps through the locked menus back to 1", startUp, 1, {keys::kLeft}, -1, Alt('f')},
        {"Left skips locked menus", {6}, 7, {keys::kLeft}, -1, Alt('t')},
        {"Right from 7 gives the key of 1", {}, 7, {keys::kRight}, -1, Alt('f')},
        {"Right gives a locked neighbour's key", {4}, 3, {keys::kRight}, -1, Alt('d')},
        {"Enter chooses the first item", {}, 1, {keys::kEnter}, 1, ""},
        {"Esc chooses nothing", {}, 1, {keys::kEsc}, 0, ""},
        {"Alt chooses at once", {}, 1, {Alt('x')}, 3, ""},
        {"Alt of the selected item chooses it", {}, 1, {Alt('o')}, 1, ""},
        {"Alt of a locked item does nothing", {ui::Entry(1, 3)}, 1, {Alt('x'), keys::kEsc}, 0, ""},
        {"a sub-item's Alt wins over a main item's", {}, 4, {Alt('e')}, 3, ""},
        {"a locked first item is skipped", {ui::Entry(4, 1)}, 4, {keys::kEnter}, 2, ""},
        {"Down skips locked items",
         {ui::Entry(4, 2), ui::Entry(4, 3)},
         4,
         {keys::kDown, keys::kEnter},
         4,
         ""},
        {"Up skips locked items",
         {ui::Entry(4, 2), ui::Entry(4, 3)},
         4,
         {keys::kDown, keys::kUp, keys::kEnter},
         1,
         ""},
        {"Down from the last enabled wraps to the first",
         {ui::Entry(4, 1), ui::Entry(4, 5)},
         4,
         {keys::kDown, keys::kDown, keys::kDown, keys::kEnter},
         2,
         ""},
        {"Up from the first wraps to the last", {}, 7, {keys::kUp, keys::kEnter}, 3, ""},
        {"other keys are ignored", {}, 1, {"q", keys::kPageDown, keys::kEnter}, 1, ""},
        {"all items locked: Enter, Alt and arrows do nothing",
         {ui::Entry(5, 1), ui::Entry(5, 2)},
         5,
         {keys::kEnter, Alt('c'), keys::kDown, keys::kEsc},
         0,
         ""},
        {"all items locked: Right still moves on",
         {ui::Entry(5, 1), ui::Entry(5, 2)},
         5,
         {keys::kEnter, keys::kRight},
         -1,
         Alt('g')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MenuApp app;
        for (int e : c.disabled) app.cfg.menu.MenuDisabled[static_cast<size_t>(e)] = 1;
        app.con.Type(c.keys);
        std::int16_t choice = 99;
        EXPECT_EQ(Pending(ui::PullDownMenu(app.con, app.cfg, app.hooks, c.menu, choice)), c.pending);
        EXPECT_EQ(choice, c.choice);
        EXPECT_EQ(app.con.KeysLeft(), 0u);
        EXPECT_EQ(app.con.ExtraReads(), 0);
        if (c.choice > 0) {
            EXPECT_EQ(app.commands, (std::vector<std::pair<int, int>>{{c.menu, c.choice}}));
        } else {
            EXPECT_TRUE(app.commands.empty());
        }
    }
}

// With five main items, slots 6 and 7 are empty and never reached.
TEST(PullDownMenu, LeftAndRightSkipEmptySlots) {
    MenuApp app;
    app.cfg = menu_fixture::MakeConfig({{"^A", {"^x"}}, {"^B", {}}, {"^C", {}}, {"^D", {}}, {"^E", {"^y"}}});
    std::int16_t choice = 0;
    app.con.Type({keys::kRight});
    EXPECT_EQ(Pending(ui::PullDownMenu(app.con, app.cfg, app.hooks, 5, choice)), Alt('a'));
    app.con.Type({keys::kLeft});
    EXPECT_EQ(Pending(ui::PullDownMenu(app.con, app.cfg, app.hooks, 1, choice)), Alt('e'));
}

// The command's text is the pending key; a menu without sub-items runs item 1.
TEST(PullDownMenu, ReturnsTheCommandsText) {
    MenuApp app;
    app.cfg = menu_fixture::MakeConfig({{"^File", {"E^xit"}}, {"^Help", {}}});
    app.command = [](int m, int) { return m == 1 ? std::string("Exit") : std::string(); };
    std::int16_t choice = 0;
    app.con.Type({keys::kEnter});
    EXPECT_EQ(Pending(ui::PullDownMenu(app.con, app.cfg, app.hooks, 1, choice)), "Exit");
    app.con.Type({keys::kEnter});
    EXPECT_EQ(Pending(ui::PullDownMenu(app.con, app.cfg, app.hooks, 2, choice)), "");
    EXPECT_EQ(app.commands, (std::vector<std::pair<int, int>>{{1, 1}, {2, 1}}));
}

// Analysis at column 70 with Width 12 would pass column 80: the pull-down moves to c = 67.
TEST(PullDownMenu, MovedColumnNearTheRightEdge) {
    MenuApp app;
    app.cfg.menu.MenuItems[7].Column = 70;
    ASSERT_EQ(app.cfg.menu.MenuItems[7].Width, 13);  // "Return Period"
    app.cfg.menu.MenuText[ui::Entry(7, 2)] = "Return Perio";
    app.cfg.menu.MenuItems[7].Width = 12;
    EXPECT_EQ(ui::PullDownColumn(app.cfg.menu, 7), 67);
    EXPECT_EQ(ui::PullDownColumn(app.cfg.menu, 4), 27);

    const auto& screen = app.con.Screen();
    ui::DrawPullDown(app.con, app.cfg, 7);
    EXPECT_EQ(RowText(screen, 0, 2, 64, 80), " ┌" + Line(14) + "┐");
    EXPECT_EQ(RowText(screen, 0, 3, 65, 80), "│ Auto Execute │");
    EXPECT_EQ(RowText(screen, 0, 6, 65, 80), "└" + Line(14) + "┘");

    ui::DrawMenuEntrySelected(app.con, app.cfg, 7, 2);
    // A blank, the text and blanks: Width + 2 cells from c - 1, selected 0 on 6,
    // the hot letter 14 on 6.
    EXPECT_EQ(RowText(screen, 0, 4, 66, 79), " Return Perio ");
    EXPECT_EQ(RowAttrs(screen, 0, 4, 65, 80),
              "1F606E606060606060606060606060"
              "1F");
    // On the bar the selected item is a blank, the name and a blank from
    // column 69, cut before the clock at column 72.
    ui::DrawMenuEntrySelected(app.con, app.cfg, 7, 0);
    EXPECT_EQ(RowText(screen, 0, 1, 69, 71), " An");
    EXPECT_EQ(RowText(screen, 0, 1, 72, 78), std::string(7, ' '));
    EXPECT_EQ(RowAttrs(screen, 0, 1, 69, 71), "606E60");
}

TEST(PullDownMenu, EscRestoresTheScreenCellForCell) {
    MenuApp app;
    auto& screen = app.con.Screen();
    ui::DrawMenuBar(app.con, app.cfg);
    for (int r = 2; r <= 23; ++r) screen.PrintLine("log line " + std::to_string(r));
    ui::ShowClock(app.con, app.cfg.colors);
    const platform::Page before = screen.PageCells(0);

    app.con.Type({keys::kDown, keys::kEsc});
    std::int16_t choice = 9;
    EXPECT_EQ(Pending(ui::PullDownMenu(app.con, app.cfg, app.hooks, 4, choice)), "");
    EXPECT_EQ(choice, 0);
    EXPECT_TRUE(screen.PageCells(0) == before);
    EXPECT_EQ(app.pendingShown, 0);
}

// A command that leaves results: its windows go, the results are shown,
// the bar is redrawn with the flags it changed, and nothing is left pending.
TEST(PullDownMenu, ShowsPendingResultsAndRedrawsTheBar) {
    MenuApp app;
    menu_fixture::LockAllButFirst(app.cfg);
    auto& screen = app.con.Screen();
    ui::DrawMenuBar(app.con, app.cfg);
    app.command = [&](int, int) {
        screen.View(2, 23);
        screen.Locate(10, 10);
        screen.Print("command window");
        app.cfg.menu.MenuDisabled[ui::Entry(3, 0)] = 0;
        app.lastStep = 1;
        return std::string();
    };
    app.hooks.ShowPendingResults = [&] {
        ++app.pendingShown;
        EXPECT_EQ(RowText(screen, 0, 10, 10, 23), std::string(14, ' '));  // page 7 is back
    };
    app.con.Type({keys::kEnter});
    std::int16_t choice = 0;
    EXPECT_EQ(Pending(ui::PullDownMenu(app.con, app.cfg, app.hooks, 1, choice)), "");
    EXPECT_EQ(app.pendingShown, 1);
    EXPECT_EQ(app.lastStep, 0);
    EXPECT_EQ(RowAttrs(screen, 0, 1, 15, 16), "1E1F");  // Statistics now enabled
    EXPECT_EQ(RowText(screen, 0, 1, 72, 79), "12:00:00");
}

}  // namespace

// A colour the INI file gives unchecked may be out of range: the failing
// colour statement alone is trapped, in the work area, and the bar and the
// pull-down are drawn whole in the colours in force.
TEST(DrawMenuBar, OutOfRangeColourFailsOnlyItsStatement) {
    for (auto field : {&ui::Colors::MenuFore, &ui::Colors::HotKeyColor, &ui::Colors::UnSelectColor}) {
        for (std::int16_t bad : {std::int16_t{300}, std::int16_t{-3}}) {
            MenuApp app;
            menu_fixture::LockAllButFirst(app.cfg);
            app.cfg.menu.MenuDisabled[ui::Entry(1, 2)] = 1;
            app.cfg.colors.*field = bad;
            runtime::RecordingTrap trap;
            ui::DrawMenuBar(app.con, app.cfg, &trap);
            const auto& screen = app.con.Screen();
            EXPECT_EQ(trap.codes, std::vector{runtime::ErrorCode::IllegalFunctionCall}) << bad;
            EXPECT_EQ(RowText(screen, 0, 1, 1, 63),
                      "  File  Edit  Statistics  Distribution  Test  Graphic  Analysis")
                << bad;
            trap.codes.clear();
            ui::DrawPullDown(app.con, app.cfg, 1, &trap);
            EXPECT_EQ(trap.codes, std::vector{runtime::ErrorCode::IllegalFunctionCall}) << bad;
            EXPECT_EQ(RowText(screen, 0, 1, 1, 63),
                      "  File  Edit  Statistics  Distribution  Test  Graphic  Analysis")
                << bad;
            EXPECT_NE(RowText(screen, 0, 3).find("Open"), std::string::npos) << bad;
            EXPECT_NE(RowText(screen, 0, 4).find("DOS"), std::string::npos) << bad;
            // And the pull-down goes on to its key loop: an item can be chosen.
            // (Menu= and HotKey= are checked when read; the clock draws in HotKey.)
            if (field != &ui::Colors::UnSelectColor) continue;
            app.hooks.Trap = &trap;
            app.con.Type({Alt('x')});
            std::int16_t choice = 0;
            (void)ui::PullDownMenu(app.con, app.cfg, app.hooks, 1, choice);
            EXPECT_EQ(choice, 3) << bad;
            EXPECT_EQ(app.commands, (std::vector<std::pair<int, int>>{{1, 3}})) << bad;
        }
    }
}

// Names too long for the bar stop before the clock at column 72, drawn
// plain, selected, or disabled.
TEST(DrawMenuBar, NamesStopBeforeTheClock) {
    MenuApp app;
    app.cfg = menu_fixture::MakeConfig({{"^First", {"^One"}},
                                        {"^Second", {"^Two"}},
                                        {"A^VeryLongName1", {"^Three"}},
                                        {"A^notherLongNme", {"^Four"}},
                                        {"Y^etAnotherName", {"^Five"}},
                                        {"La^stNameOnBar", {"^Six"}}});
    ASSERT_GT(app.cfg.menu.MenuItems[6].Column + 14, 72);
    const auto& screen = app.con.Screen();
    const auto clockFree = [&](const char* what) {
        EXPECT_EQ(RowText(screen, 0, 1, 72, 80), std::string(9, ' ')) << what;
    };
    ui::DrawMenuBar(app.con, app.cfg);
    clockFree("bar");
    ui::DrawMenuEntrySelected(app.con, app.cfg, 6, 0);
    clockFree("selected");
    app.cfg.menu.MenuDisabled[ui::Entry(6, 0)] = 1;
    ui::DrawMenuBar(app.con, app.cfg);
    clockFree("disabled");
    EXPECT_NE(RowText(screen, 0, 1).find("La"), std::string::npos);
}
