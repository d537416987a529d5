#include "platform/console.h"

#include "platform/raster.h"

namespace platform {

Console::Console() { screen_.SetCursorVisible(false); }

// Made at the first chart: a console that draws none needs no picture.
Raster& Console::Graphics() {
    if (!graphics_) graphics_ = std::make_unique<Raster>();
    return *graphics_;
}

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
