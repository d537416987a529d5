#include "platform/line_input.h"

#include "platform/keys.h"

namespace platform {
namespace {

// The cursor shows, and typed characters are text, while the field reads.
class TextEntryScope {
public:
    explicit TextEntryScope(Console& con)
        : con_(con), cursor_(con.Screen().CursorVisible()), textEntry_(con.TextEntry()) {
        con.Screen().SetCursorVisible(true);
        con.SetTextEntry(true);
    }
    ~TextEntryScope() {
        con_.Screen().SetCursorVisible(cursor_);
        con_.SetTextEntry(textEntry_);
    }
    TextEntryScope(const TextEntryScope&) = delete;
    TextEntryScope& operator=(const TextEntryScope&) = delete;

private:
    Console& con_;
    bool cursor_;
    bool textEntry_;
};

}  // namespace

namespace {

// Applies an editing key or a typed character to the field; false for any other key.
bool EditKey(const std::string& key, size_t limit, std::string& text, size_t& cursor) {
    if (key == keys::kBackspace) {
        if (cursor > 0) text.erase(--cursor, 1);
    } else if (key == keys::kDelete) {
        if (cursor < text.size()) text.erase(cursor, 1);
    } else if (key == keys::kLeft) {
        if (cursor > 0) --cursor;
    } else if (key == keys::kRight) {
        if (cursor < text.size()) ++cursor;
    } else if (key == keys::kHome) {
        cursor = 0;
    } else if (key == keys::kEnd) {
        cursor = text.size();
    } else if (key.size() == 1 && static_cast<unsigned char>(key[0]) >= 32 && key[0] != 127) {
        if (text.size() < limit) text.insert(text.begin() + static_cast<std::ptrdiff_t>(cursor++), key[0]);
    } else {
        return false;
    }
    return true;
}

std::string ReadField(Console& con, int maxLength,
                      const std::function<void(const std::string& key)>& otherKey, const std::string& initial,
                      bool* cancelled) {
    const TextEntryScope scope(con);
    auto& s = con.Screen();
    const int row = s.Row();
    const int col = s.Col();
    const int room = kCols - col + 1;
    const size_t limit = static_cast<size_t>(maxLength > 0 && maxLength < room ? maxLength : room - 1);
    std::string text = initial.substr(0, limit);
    size_t cursor = text.size();
    size_t shown = 0;  // cells of the field that hold text from earlier drawing

    const auto redraw = [&] {
        s.Locate(row, col);
        s.Print(text);
        if (shown > text.size()) s.Print(std::string(shown - text.size(), ' '));
        shown = text.size();
        s.Locate(row, col + static_cast<int>(cursor));
    };

    if (!text.empty()) redraw();
    for (;;) {
        const std::string key = ReadKey(con);
        // Esc cancels the field as it cancels a dialog: the entry is empty.
        if (key == keys::kEsc) {
            if (cancelled) *cancelled = true;
            text.clear();
            cursor = 0;
            redraw();
            return "";
        }
        if (key == keys::kEnter) {
            s.Locate(row, col + static_cast<int>(text.size() < limit ? text.size() : limit));
            return text;
        }
        if (!EditKey(key, limit, text, cursor)) {
            if (!otherKey || key.size() != 2 || key[0] != '\0') continue;
            otherKey(key);
        }
        redraw();
    }
}

}  // namespace

std::string LineInput(Console& con, int maxLength) { return ReadField(con, maxLength, {}, "", nullptr); }

std::string LineInput(Console& con, int maxLength,
                      const std::function<void(const std::string& key)>& otherKey) {
    return ReadField(con, maxLength, otherKey, "", nullptr);
}

std::string EditLine(Console& con, int maxLength, const std::string& initial, bool& cancelled) {
    cancelled = false;
    return ReadField(con, maxLength, {}, initial, &cancelled);
}

}  // namespace platform
