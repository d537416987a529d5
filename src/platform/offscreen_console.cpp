#include "platform/offscreen_console.h"

namespace platform {

std::string OffscreenConsole::PollKey() {
    if (++keysRead_ > kMaxKeys) throw EndlessKeyWait();
    return key_;
}

}  // namespace platform
