// PC key texts: one character for an ordinary key, character 0 and the scan
// code for an extended key.
#pragma once

#include <string>

namespace platform {

inline std::string Extended(int scan) { return std::string{'\0', static_cast<char>(scan)}; }

namespace keys {
inline const std::string kEnter = "\r";
inline const std::string kEsc = "\x1b";
inline const std::string kTab = "\t";
inline const std::string kSpace = " ";
inline const std::string kBackspace = "\b";
inline const std::string kUp = Extended(72);
inline const std::string kDown = Extended(80);
inline const std::string kLeft = Extended(75);
inline const std::string kRight = Extended(77);
inline const std::string kHome = Extended(71);
inline const std::string kEnd = Extended(79);
inline const std::string kPageUp = Extended(73);
inline const std::string kPageDown = Extended(81);
inline const std::string kDelete = Extended(83);
inline const std::string kAltF4 = Extended(107);
inline const std::string kF10 = Extended(68);
// Ctrl+L: draw the whole screen again. The terminal console serves it itself.
inline const std::string kRedraw = "\x0c";
// The mouse wheel (codes no PC key uses).
inline const std::string kWheelUp = Extended(0xF1);
inline const std::string kWheelDown = Extended(0xF2);
}  // namespace keys

// A left click at a screen cell (row 1..25, column 1..80): character 0, the
// code 0xF0, the row and the column. Compared as a whole it matches no key.
[[nodiscard]] std::string MouseClick(int row, int col);
// The cell of a MouseClick key; false for every other key.
[[nodiscard]] bool IsMouseClick(const std::string& key, int& row, int& col);

// Scan code of a letter key a..z (either case), 0 for anything else.
[[nodiscard]] int LetterScanCode(char letter);

// Alt + letter: character 0 and the letter's scan code; "" for a non-letter.
[[nodiscard]] std::string AltLetter(char letter);

}  // namespace platform
