// Draws a few coloured cells and a box on the terminal console, then prints
// the code of every key it reads ("key 0 72" for Up); 'q' quits.
#include <string>

#include "platform/console.h"
#include "platform/terminal_console.h"
#include "runtime/cp437.h"

namespace {

void DrawBox(platform::TextScreen& s, int top, int left, int bottom, int right) {
    const std::string h = runtime::Cp437("─");
    const std::string v = runtime::Cp437("│");
    for (int row = top; row <= bottom; ++row) {
        s.Locate(row, left);
        const bool edge = row == top || row == bottom;
        std::string line = edge ? runtime::Cp437(row == top ? "┌" : "└") : v;
        for (int col = left + 1; col < right; ++col) line += edge ? h : " ";
        line += edge ? runtime::Cp437(row == top ? "┐" : "┘") : v;
        s.Print(line);
    }
}

std::string KeyCode(const std::string& key) {
    std::string text = "key";
    for (unsigned char c : key) text += " " + std::to_string(c);
    return text;
}

}  // namespace

int main() {
    platform::TerminalConsole con;
    // Keys are shown as a line field reads them: typed characters as text.
    con.SetTextEntry(true);
    platform::TextScreen& s = con.Screen();
    s.Color(7, 0);
    s.ClsAll();

    s.Color(15, 1);
    s.Locate(1, 1);
    s.Print(" Screen demo" + std::string(68, ' '));

    s.Color(14, 1);
    DrawBox(s, 3, 5, 6, 40);
    s.Locate(4, 7);
    s.Color(12, 1);
    s.Print("Red");
    s.Color(10, 1);
    s.Print(" Green");
    s.Color(0, 3);
    s.Print(" Black on cyan ");
    s.Locate(5, 7);
    s.Color(14, 1);
    s.Print(runtime::Cp437("α ß τ Σ ²"));

    // The whole last row, its last cell included.
    s.Color(10, 3);
    s.Locate(25, 1);
    const std::string hint = " Press keys; q quits";
    s.Print(hint + std::string(80 - hint.size(), ' '));

    s.Color(7, 0);
    s.View(8, 23);
    for (;;) {
        const std::string key = platform::ReadKey(con);
        s.PrintLine(KeyCode(key));
        if (key == "q") break;
    }
    s.PrintLine("bye");
    return 0;
}
