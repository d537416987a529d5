#include "ui/dialogs.h"

#include <algorithm>
#include <optional>

#include "platform/keys.h"
#include "ui/primitives.h"

namespace ui {
namespace {

namespace keys = platform::keys;

std::string HotText(const HotKeyMark& mark) {
    return mark.Letter == '\0' ? std::string() : std::string(1, mark.Letter);
}

bool IsAltOf(const std::string& key, const HotKeyMark& mark) {
    const std::string code = AltKeyCode(HotText(mark));
    return !code.empty() && key == code;
}

int Wrap(int i, int count) { return (i - 1 + count) % count + 1; }

// The button a click hits, its frame included (one row above and below,
// two columns before and after the text); 0 for none.
int ClickedButton(const std::string& key, int row, const std::vector<Button>& buttons) {
    int r = 0;
    int c = 0;
    if (!platform::IsMouseClick(key, r, c) || r < row - 1 || r > row + 1) return 0;
    for (size_t i = 0; i < buttons.size(); ++i) {
        const Button& b = buttons[i];
        if (c >= b.col - 2 && c <= b.col + static_cast<int>(b.text.size()) + 1)
            return static_cast<int>(i) + 1;
    }
    return 0;
}

// The check-list item a click hits, its mark column included; 0 for none.
int ClickedItem(const std::string& key, const std::vector<CheckItem>& items) {
    int r = 0;
    int c = 0;
    if (!platform::IsMouseClick(key, r, c)) return 0;
    for (size_t i = 0; i < items.size(); ++i) {
        const CheckItem& it = items[i];
        if (r == it.row && c >= it.col - 2 && c < it.col + static_cast<int>(it.text.size()))
            return static_cast<int>(i) + 1;
    }
    return 0;
}

void DrawButton(platform::Console& con, const Colors& colors, int row, const Button& b, bool selected) {
    const auto draw = selected ? &DrawItemSelected : &DrawItem;
    draw(con, colors, b.text, row, b.col, HotText(b.hot), row, b.col + b.hot.Pos);
}

void DrawCheckItem(platform::Console& con, const Colors& colors, const CheckItem& it, bool selected) {
    const auto draw = selected ? &DrawItemSelected : &DrawItem;
    draw(con, colors, it.text, it.row, it.col, HotText(it.hot), it.row, it.col + it.hot.Pos - 1);
}

void ToggleMark(platform::Console& con, const Colors& colors, CheckItem& it) {
    auto& screen = con.Screen();
    screen.Color(colors.MenuFore, colors.MenuBack);
    if (it.state == kUnticked) {
        it.state = kTicked;
        screen.Locate(it.row, it.col - 2);
        screen.Print("*");
    } else if (it.state == kTicked) {
        it.state = kUnticked;
        screen.Locate(it.row, it.col - 2);
        screen.Print(" ");
    }
}

// Every item, unavailable ones in UnSelectColor, and the marks of the ticked ones.
void DrawCheckList(platform::Console& con, const Colors& colors, const std::vector<CheckItem>& items,
                   int cur) {
    auto& screen = con.Screen();
    const int count = static_cast<int>(items.size());
    const auto item = [&](int i) -> const CheckItem& { return items[static_cast<size_t>(i - 1)]; };
    for (int i = 1; i <= count; ++i) DrawCheckItem(con, colors, item(i), i == cur);
    screen.Color(colors.UnSelectColor, colors.MenuBack);
    for (int i = 1; i <= count; ++i) {
        if (item(i).state != kUnavailable) continue;
        screen.Locate(item(i).row, item(i).col);
        screen.PrintLine(item(i).text);
    }
    screen.Color(colors.MenuFore, colors.MenuBack);
    for (int i = 1; i < count; ++i) {
        if (item(i).state != kTicked) continue;
        screen.Locate(item(i).row, item(i).col - 2);
        screen.Print("*");
    }
}

}  // namespace

std::int16_t ChooseButton(platform::Console& con, const Colors& colors, int row,
                          const std::vector<Button>& buttons, std::int16_t current) {
    const int count = static_cast<int>(buttons.size());
    if (count == 0) return 0;
    int cur = std::clamp<int>(current, 1, count);
    const auto button = [&](int i) -> const Button& { return buttons[static_cast<size_t>(i - 1)]; };

    const auto choose = [&](int i) {
        if (i != cur) {
            DrawButton(con, colors, row, button(cur), false);
            DrawButton(con, colors, row, button(i), true);
            cur = i;
        }
        return static_cast<std::int16_t>(cur);
    };

    for (int i = 1; i <= count; ++i) DrawButton(con, colors, row, button(i), i == cur);
    for (;;) {
        const std::string k = WaitKey(con);
        // A click on a button acts as its hot key.
        if (const int clicked = ClickedButton(k, row, buttons); clicked > 0) return choose(clicked);
        for (int i = 1; i <= count; ++i) {
            if (IsAltOf(k, button(i).hot)) return choose(i);
        }
        if (k == keys::kLeft || k == keys::kRight || k == keys::kTab) {
            DrawButton(con, colors, row, button(cur), false);
            cur = Wrap(k == keys::kLeft ? cur - 1 : cur + 1, count);
            DrawButton(con, colors, row, button(cur), true);
        } else if (k == keys::kEnter) {
            return static_cast<std::int16_t>(cur);
        } else if (k == keys::kEsc) {
            return 0;
        }
    }
}

std::string AskYesNo(platform::Console& con, const Colors& colors, const YesNoQuestion& q) {
    auto& screen = con.Screen();
    screen.View(2, 23);
    screen.Color(colors.MenuFore, colors.MenuBack);
    DrawTitledBox(con, q.title, q.top, q.left, q.bottom, q.right);
    screen.Locate(q.textRow, q.textCol);
    screen.Print(q.text);
    DrawBox(con, q.buttonRow - 1, q.yesCol - 2, q.buttonRow + 1, q.yesCol + 6);
    DrawBox(con, q.buttonRow - 1, q.noCol - 2, q.buttonRow + 1, q.noCol + 6);
    ShowHint(con, q.hint);
    const std::vector<Button> buttons = {
        {" Yes ", {1, 'Y'}, q.yesCol},
        {" No  ", {1, 'N'}, q.noCol},
    };
    return ChooseButton(con, colors, q.buttonRow, buttons, 1) == 1 ? "Yes" : "No";
}

namespace {

// A check list being answered: the items and the selected one (1-based; the
// last item is OK).
class CheckListRun {
public:
    CheckListRun(platform::Console& con, const Colors& colors, std::vector<CheckItem>& items, int cur)
        : con_(con), colors_(colors), items_(items), count_(static_cast<int>(items.size())), cur_(cur) {}

    // Applies one key; the list's answer once it ends: the OK item's number
    // when confirmed, 0 after Esc.
    std::optional<std::int16_t> Apply(const std::string& k) {
        // A click on an item acts as its hot key, on that item alone.
        if (const int clicked = ClickedItem(k, items_); clicked > 0) {
            if (HotKey(clicked) == 1) return Confirmed();
            return std::nullopt;
        }
        for (int i = 1; i <= count_; ++i) {
            if (!IsAltOf(k, Item(i).hot)) continue;
            const int done = HotKey(i);
            if (done < 0) break;
            if (done > 0) return Confirmed();
        }
        if (k == keys::kLeft || k == keys::kUp) {
            Move(-1);
        } else if (k == keys::kRight || k == keys::kTab || k == keys::kDown) {
            Move(+1);
        } else if (k == keys::kSpace) {
            if (cur_ != count_) ToggleMark(con_, colors_, Item(cur_));
        } else if (k == keys::kEnter) {
            return Confirmed();
        } else if (k == keys::kEsc) {
            return std::int16_t{0};
        }
        return std::nullopt;
    }

private:
    CheckItem& Item(int i) { return items_[static_cast<size_t>(i - 1)]; }
    [[nodiscard]] std::int16_t Confirmed() const { return static_cast<std::int16_t>(count_); }

    // Moves the selection over the available items; after a full turn
    // without one it stays where it started.
    void Move(int step) {
        DrawCheckItem(con_, colors_, Item(cur_), false);
        const int start = cur_;
        do {
            cur_ = Wrap(cur_ + step, count_);
        } while (Item(cur_).state == kUnavailable && cur_ != start);
        DrawCheckItem(con_, colors_, Item(cur_), true);
    }

    // What the hot key of item i does: selects it and ticks or unticks it, or
    // confirms for the OK item. Returns -1 for an unavailable item, 1 when
    // the list is confirmed, 0 otherwise.
    int HotKey(int i) {
        if (i != cur_) {
            if (Item(i).state == kUnavailable) return -1;
            DrawCheckItem(con_, colors_, Item(cur_), false);
            DrawCheckItem(con_, colors_, Item(i), true);
            cur_ = i;
        }
        if (cur_ == count_) return 1;
        ToggleMark(con_, colors_, Item(cur_));
        return 0;
    }

    platform::Console& con_;
    const Colors& colors_;
    std::vector<CheckItem>& items_;
    int count_;
    int cur_;
};

}  // namespace

std::int16_t CheckList(platform::Console& con, const Colors& colors, std::vector<CheckItem>& items,
                       std::int16_t current) {
    const int count = static_cast<int>(items.size());
    if (count == 0) return 0;
    const int cur = std::clamp<int>(current, 1, count);
    DrawCheckList(con, colors, items, cur);
    CheckListRun run(con, colors, items, cur);
    for (;;) {
        if (const auto answer = run.Apply(WaitKey(con))) return *answer;
    }
}

std::int16_t SetupDistributionList(int count, std::vector<CheckItem>& items,
                                   std::span<const ItemLabel> labels, std::span<const bool> fitted) {
    if (count < 1) return 0;
    items.resize(static_cast<size_t>(count));
    for (int i = 1; i < count; ++i) {
        const auto d = static_cast<size_t>(i);
        if (d >= labels.size()) break;
        CheckItem& it = items[d - 1];
        it.text = labels[d].text;
        it.hot = labels[d].hot;
        if (d < fitted.size() && fitted[d]) it.state = kTicked;
        it.row = i + 8;
        it.col = 28;
    }
    CheckItem& ok = items[static_cast<size_t>(count - 1)];
    ok.text = " OK ";
    ok.hot = {2, 'O'};
    ok.row = 16;
    ok.col = 39;
    ok.state = kUnticked;
    return 0;
}

void ShowPathProblem(platform::Console& con, const Colors& colors, std::string_view title,
                     std::string_view what, std::string_view path, std::string_view reason) {
    constexpr int kLeft = 3;
    constexpr int kRight = 78;
    constexpr size_t kWidth = kRight - kLeft - 3;  // a blank on either side inside the frame
    std::vector<std::string_view> lines{what};
    // At most 14 rows of path: 1,000 characters, more than any path needs.
    for (size_t at = 0; at < path.size() && lines.size() < 15; at += kWidth)
        lines.push_back(path.substr(at, kWidth));
    if (path.empty()) lines.emplace_back();
    const std::string because = "Reason: " + std::string(reason);
    lines.emplace_back(because);
    const int top = 12 - static_cast<int>(lines.size()) / 2 - 1;
    const int bottom = top + static_cast<int>(lines.size()) + 3;
    auto& s = con.Screen();
    s.View(2, 23);
    s.Color(colors.MenuFore, colors.MenuBack);
    DrawTitledBox(con, title, top, kLeft, bottom, kRight);
    for (size_t i = 0; i < lines.size(); ++i) {
        s.Locate(top + 2 + static_cast<int>(i), kLeft + 2);
        s.Print(lines[i].substr(0, kWidth));
    }
    ShowHint(con, std::string(40, ' ') + "Please press any key to continue......");
    (void)WaitKeyPress(con);
}

}  // namespace ui
