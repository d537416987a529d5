#include "platform/console.h"

#include "platform/raster.h"

namespace platform {

Console::Console() : graphics_(std::make_unique<Raster>()) { screen_.SetCursorVisible(false); }

Console::~Console() = default;

std::string ReadKey(Console& con) {
    for (;;) {
        std::string key = con.PollKeyServed();
        if (!key.empty()) return key;
        con.Present(true);
        con.WaitInput(50);
    }
}

}  // namespace platform
