// PNG output of the graphics screen: 640 x 480, 8-bit palette of the 16 colours.
#pragma once

#include <string>

namespace platform {

class Raster;

// Writes the picture to `path`. On failure returns false and, when `error`
// is given, a short description there.
[[nodiscard]] bool WritePng(const Raster& raster, const std::string& path, std::string* error = nullptr);

// The same PNG file as bytes in memory; empty on failure.
[[nodiscard]] std::string EncodePng(const Raster& raster);

}  // namespace platform
