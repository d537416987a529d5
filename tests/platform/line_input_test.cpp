#include "platform/line_input.h"

#include <gtest/gtest.h>

#include "platform/fake_console.h"
#include "platform/keys.h"
#include "support/screen_text.h"

using platform::FakeConsole;
namespace keys = platform::keys;

// Editing keys change the text at the cursor; the screen shows the final text.
TEST(LineInput, EditsAndEchoes) {
    struct Case {
        const char* what;
        std::vector<std::string> keys;
        int limit;
        std::string expected;
    };
    const Case cases[] = {
        {"plain", {"a", "b", "c", keys::kEnter}, 0, "abc"},
        {"backspace", {"a", "b", keys::kBackspace, "c", keys::kEnter}, 0, "ac"},
        {"insert after left", {"a", "c", keys::kLeft, "b", keys::kEnter}, 0, "abc"},
        {"home and delete",
         {"x", "a", "b", keys::kHome, keys::kDelete, keys::kEnd, "c", keys::kEnter},
         0,
         "abc"},
        {"limit", {"1", "2", "3", "4", keys::kEnter}, 3, "123"},
        {"arrows ignored", {keys::kUp, "q", keys::kEnter}, 0, "q"},
        {"esc cancels as an empty entry", {"a", "b", keys::kEsc}, 0, ""},
        {"empty", {keys::kEnter}, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeConsole con(c.keys);
        con.Screen().Locate(18, 17);
        EXPECT_EQ(platform::LineInput(con, c.limit), c.expected);
        const std::string shown = testing_support::RowText(con.Screen(), 0, 18, 17, 26);
        EXPECT_EQ(shown, c.expected + std::string(10 - c.expected.size(), ' '));
        EXPECT_EQ(con.ExtraReads(), 0);
    }
}

// Without a limit the text stops at the end of the row and never wraps.
TEST(LineInput, StopsAtTheRowEnd) {
    FakeConsole con;
    con.TypeText(std::string(20, 'x'));
    con.Type({keys::kEnter});
    con.Screen().Locate(5, 70);
    EXPECT_EQ(platform::LineInput(con), std::string(10, 'x'));
    EXPECT_EQ(con.Screen().Row(), 5);
}

// The cursor shows only while the field reads, and only then are typed
// characters text rather than Alt keys.
TEST(LineInput, CursorAndTextEntryOnlyWhileReading) {
    FakeConsole con({"a", keys::kEnter});
    EXPECT_FALSE(con.Screen().CursorVisible());
    std::vector<bool> seen;
    con.OnKey([&](const platform::TextScreen& screen) {
        seen.push_back(screen.CursorVisible() && con.TextEntry());
    });
    con.Screen().Locate(5, 10);
    EXPECT_EQ(platform::LineInput(con), "a");
    EXPECT_EQ(seen, (std::vector<bool>{true, true}));
    EXPECT_FALSE(con.Screen().CursorVisible());
    EXPECT_FALSE(con.TextEntry());
}
