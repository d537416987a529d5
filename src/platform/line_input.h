// Line input at the cursor: the typed text is echoed on the screen model.
#pragma once

#include <functional>
#include <string>

#include "platform/console.h"

namespace platform {

// Reads one line ended by Enter and returns it without the line end.
// Backspace deletes before the cursor, Delete at it; Left, Right, Home and End
// move. At most maxLength characters (0: up to the end of the row). Esc
// cancels: the result is "" as for an empty entry. Extended keys without a
// meaning here are ignored.
[[nodiscard]] std::string LineInput(Console& con, int maxLength = 0);

// The same; every other extended key (PgUp, PgDn, ...) goes to `otherKey`,
// after which the field is drawn again with the cursor where it was.
[[nodiscard]] std::string LineInput(Console& con, int maxLength,
                                    const std::function<void(const std::string& key)>& otherKey);

// The same with `initial` in the field to be edited (the cursor behind it);
// Esc also sets `cancelled`, for a caller that tells it from an empty entry.
[[nodiscard]] std::string EditLine(Console& con, int maxLength, const std::string& initial, bool& cancelled);

}  // namespace platform
