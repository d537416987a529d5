// The text chunks of a PNG file, read back with libpng.
#pragma once

#include <map>
#include <optional>
#include <string>

namespace testing_support {

// Keyword to text of every tEXt, zTXt and iTXt chunk; nullopt when the
// bytes are no readable PNG.
[[nodiscard]] std::optional<std::map<std::string, std::string>> PngTexts(const std::string& bytes);

}  // namespace testing_support
