#include "ui/dialogs.h"

#include <gtest/gtest.h>

#include "menu_fixture.h"
#include "support/screen_text.h"

namespace {

using menu_fixture::Alt;
using testing_support::RowAttrs;
using testing_support::RowText;
namespace keys = platform::keys;

std::string Line(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "─";
    return s;
}

ui::Colors DefaultColors() { return menu_fixture::StandardConfig().colors; }

const std::vector<ui::Button> kThree = {
    {" Screen ", {1, 'S'}, 10},
    {" Printer ", {1, 'P'}, 25},
    {" File ", {1, 'F'}, 40},
};

TEST(ChooseButton, KeysAndResult) {
    struct Case {
        const char* name;
        std::int16_t current;
        std::vector<std::string> keys;
        std::int16_t result;
    };
    const Case cases[] = {
        {"Enter takes the current button", 2, {keys::kEnter}, 2},
        {"Left from the first wraps to the last", 1, {keys::kLeft, keys::kEnter}, 3},
        {"Right from the last wraps to the first", 3, {keys::kRight, keys::kEnter}, 1},
        {"Tab moves right", 1, {keys::kTab, keys::kTab, keys::kEnter}, 3},
        {"Alt chooses at once", 1, {Alt('f')}, 3},
        {"Alt of the current button returns it", 2, {Alt('p')}, 2},
        {"Esc", 2, {keys::kRight, keys::kEsc}, 0},
        {"other keys are ignored", 1, {"s", keys::kUp, keys::kEnter}, 1},
        {"a click on a button's text or frame chooses it", 1, {platform::MouseClick(13, 25)}, 2},
        {"a click on the frame", 1, {platform::MouseClick(11, 47)}, 3},
        {"a click beside the buttons is ignored", 1, {platform::MouseClick(12, 60), keys::kEnter}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::FakeConsole con(c.keys);
        EXPECT_EQ(ui::ChooseButton(con, DefaultColors(), 12, kThree, c.current), c.result);
        EXPECT_EQ(con.KeysLeft(), 0u);
        EXPECT_EQ(con.ExtraReads(), 0);
    }
}

// The hot letter stands at button column + Pos; the selection follows the keys.
TEST(ChooseButton, DrawsTheSelection) {
    platform::FakeConsole con({keys::kRight, keys::kEnter});
    ASSERT_EQ(ui::ChooseButton(con, DefaultColors(), 12, kThree, 1), 2);
    const auto& screen = con.Screen();
    EXPECT_EQ(RowText(screen, 0, 12, 10, 17), " Screen ");
    EXPECT_EQ(RowAttrs(screen, 0, 12, 10, 12), "1F1E1F");  // normal again
    EXPECT_EQ(RowAttrs(screen, 0, 12, 25, 27), "606E60");  // selected
}

const ui::YesNoQuestion kExitQuestion = {
    .title = " Exit Program ",
    .top = 9,
    .left = 21,
    .bottom = 16,
    .right = 60,
    .buttonRow = 14,
    .yesCol = 29,
    .noCol = 48,
    .hint = " <Yes=Exit> <No=Cancel> <Esc=Cancel>",
    .textRow = 11,
    .textCol = 24,
    .text = " Do you readly want to exit ...",
};

TEST(AskYesNo, Answers) {
    struct Case {
        std::vector<std::string> keys;
        std::string answer;
    };
    const Case cases[] = {
        {{keys::kEnter}, "Yes"}, {{Alt('y')}, "Yes"},
        {{Alt('n')}, "No"},      {{keys::kRight, keys::kEnter}, "No"},
        {{keys::kEsc}, "No"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        platform::FakeConsole con(c.keys);
        EXPECT_EQ(ui::AskYesNo(con, DefaultColors(), kExitQuestion), c.answer);
        EXPECT_EQ(con.KeysLeft(), 0u);
    }
}

TEST(AskYesNo, DrawsTheWindow) {
    platform::FakeConsole con({keys::kEsc});
    (void)ui::AskYesNo(con, DefaultColors(), kExitQuestion);
    const auto& screen = con.Screen();
    EXPECT_EQ(RowText(screen, 0, 9, 21, 60), "┌" + Line(12) + " Exit Program " + Line(12) + "┐");
    EXPECT_EQ(RowText(screen, 0, 11, 24, 54), " Do you readly want to exit ...");
    EXPECT_EQ(RowText(screen, 0, 13, 27, 35), "┌" + Line(7) + "┐");
    EXPECT_EQ(RowText(screen, 0, 14, 27, 35), "│  Yes  │");
    EXPECT_EQ(RowText(screen, 0, 14, 46, 54), "│  No   │");
    EXPECT_EQ(RowAttrs(screen, 0, 14, 29, 31), "606E60");
    EXPECT_EQ(RowAttrs(screen, 0, 14, 48, 50), "1F1E1F");
    EXPECT_EQ(RowText(screen, 0, 25, 1, 36), " <Yes=Exit> <No=Cancel> <Esc=Cancel>");
}

// The distribution list with the given states set beforehand and the
// distributions marked fitted.
std::vector<ui::CheckItem> DistributionList(std::vector<std::int16_t> callerStates, std::vector<int> fitted) {
    const ui::Config cfg = menu_fixture::StandardConfig();
    std::array<bool, 6> marks{};
    for (int k : fitted) marks[static_cast<size_t>(k)] = true;
    std::vector<ui::CheckItem> items(callerStates.size());
    for (size_t i = 0; i < callerStates.size(); ++i) items[i].state = callerStates[i];
    EXPECT_EQ(ui::SetupDistributionList(6, items, menu_fixture::Labels(cfg.menu), marks), 0);
    return items;
}

std::vector<std::int16_t> States(const std::vector<ui::CheckItem>& items) {
    std::vector<std::int16_t> s;
    for (const auto& it : items) s.push_back(it.state);
    return s;
}

TEST(SetupDistributionList, FillsTheFiveDistributionsAndOk) {
    const auto items = DistributionList({0, 1, 0, 0, 0, 0}, {3});
    ASSERT_EQ(items.size(), 6u);
    EXPECT_EQ(items[0].text, "Normal");
    EXPECT_EQ(items[4].text, "Log-Pearson III");
    EXPECT_EQ(items[4].hot.Pos, 3);
    EXPECT_EQ(items[4].hot.Letter, 'g');
    EXPECT_EQ(items[2].row, 11);
    EXPECT_EQ(items[2].col, 28);
    EXPECT_EQ(items[5].text, " OK ");
    EXPECT_EQ(items[5].row, 16);
    EXPECT_EQ(items[5].col, 39);
    EXPECT_EQ(States(items), (std::vector<std::int16_t>{0, 1, 2, 0, 0, 1}));
}

TEST(CheckList, KeysStatesAndResult) {
    struct Case {
        const char* name;
        std::vector<std::int16_t> states;  // before SetupDistributionList
        std::vector<int> fitted;
        std::int16_t current;
        std::vector<std::string> keys;
        std::int16_t result;
        std::vector<std::int16_t> after;
    };
    const Case cases[] = {
        {"nothing fitted: only OK, Space does nothing",
         {0, 0, 0, 0, 0, 0},
         {},
         6,
         {keys::kDown, keys::kUp, keys::kSpace, keys::kEnter},
         6,
         {0, 0, 0, 0, 0, 1}},
        {"the arrows skip unavailable items",
         {0, 0, 0, 0, 0, 0},
         {2, 4},
         6,
         {keys::kDown, keys::kDown, keys::kSpace, keys::kEnter},
         6,
         {0, 2, 0, 1, 0, 1}},
        {"Alt selects and toggles in one step",
         {1, 1, 1, 1, 1, 0},
         {2},
         6,
         {Alt('n'), Alt('l'), Alt('o')},
         6,
         {2, 1, 1, 1, 1, 1}},
        {"Alt of an unavailable item does nothing",
         {1, 1, 0, 1, 1, 0},
         {},
         1,
         {Alt('e'), keys::kEnter},
         6,
         {1, 1, 0, 1, 1, 1}},
        {"Esc keeps the changes",
         {0, 0, 0, 0, 0, 0},
         {1},
         1,
         {keys::kSpace, keys::kEsc},
         0,
         {1, 0, 0, 0, 0, 1}},
        {"a click acts as the hot key of the item clicked, OK included",
         {1, 1, 1, 1, 1, 0},
         {2},
         6,
         {platform::MouseClick(9, 26), platform::MouseClick(10, 30), platform::MouseClick(4, 30),
          platform::MouseClick(16, 40)},
         6,
         {2, 1, 1, 1, 1, 1}},
        {"Enter confirms from any item",
         {1, 1, 1, 1, 1, 0},
         {},
         2,
         {keys::kTab, keys::kSpace, keys::kEnter},
         6,
         {1, 1, 2, 1, 1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto items = DistributionList(c.states, c.fitted);
        platform::FakeConsole con(c.keys);
        EXPECT_EQ(ui::CheckList(con, DefaultColors(), items, c.current), c.result);
        EXPECT_EQ(States(items), c.after);
        EXPECT_EQ(con.KeysLeft(), 0u);
        EXPECT_EQ(con.ExtraReads(), 0);
    }
}

TEST(CheckList, DrawsMarksAndUnavailableItems) {
    auto items = DistributionList({1, 0, 0, 0, 0, 0}, {4});
    platform::FakeConsole con({keys::kSpace, keys::kDown, keys::kDown, keys::kEsc});
    const auto& screen = con.Screen();
    EXPECT_EQ(ui::CheckList(con, DefaultColors(), items, 4), 0);
    // Space cleared the mark of item 4; Down, Down went 4 -> 6 (OK) -> 1.
    EXPECT_EQ(RowText(screen, 0, 12, 26, 38), "  Pearson III");
    EXPECT_EQ(RowText(screen, 0, 9, 26, 34), "  Normal ");
    EXPECT_EQ(RowAttrs(screen, 0, 9, 28, 30), "6E6060");
    EXPECT_EQ(RowAttrs(screen, 0, 10, 28, 30), "171717");  // Log-Normal unavailable
    EXPECT_EQ(RowAttrs(screen, 0, 16, 39, 42), "1F1E1F1F");
}

}  // namespace
