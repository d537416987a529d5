#include "platform/keys.h"

#include <array>

namespace platform {

int LetterScanCode(char letter) {
    static constexpr std::array<int, 26> kScan = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                                  49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
    if (letter >= 'A' && letter <= 'Z') letter = static_cast<char>(letter - 'A' + 'a');
    if (letter < 'a' || letter > 'z') return 0;
    return kScan[static_cast<size_t>(letter - 'a')];
}

std::string AltLetter(char letter) {
    const int scan = LetterScanCode(letter);
    return scan ? Extended(scan) : std::string{};
}

std::string MouseClick(int row, int col) {
    return std::string{'\0', '\xF0', static_cast<char>(row), static_cast<char>(col)};
}

bool IsMouseClick(const std::string& key, int& row, int& col) {
    if (key.size() != 4 || key[0] != '\0' || key[1] != '\xF0') return false;
    row = static_cast<unsigned char>(key[2]);
    col = static_cast<unsigned char>(key[3]);
    return true;
}

}  // namespace platform
