// Code page 437 characters in a locale charset other than UTF-8: through
// iconv where the charset has the character, box characters through the
// terminal's line-drawing set (terminfo acsc, smacs, rmacs), else an ASCII
// stand-in.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "platform/presenter.h"
#include "platform/terminal_caps.h"

namespace platform {

// Null for UTF-8, which the presenter writes itself.
[[nodiscard]] std::shared_ptr<const GlyphTable> MakeGlyphTable(const std::string& charset,
                                                               const TermInfo& info);

// For a single-byte charset other than UTF-8: the code page 437 character
// of each byte 0x80..0xFF ("" where it has none); nullopt for UTF-8 and for
// charsets whose characters take more than one byte.
[[nodiscard]] std::optional<std::array<std::string, 128>> HighBytesToCp437(const std::string& charset);

// Text in the locale charset to code page 437 and back, for file names:
// a character the target lacks becomes '?'. UTF-8 goes through the code page table.
[[nodiscard]] std::string LocaleToCp437(const std::string& text, const std::string& charset);
[[nodiscard]] std::string Cp437ToLocale(const std::string& cp437, const std::string& charset);

// The same in the charset of the locale the environment names, for a file
// name on disk and the same name on the screen.
[[nodiscard]] std::string ScreenFileName(const std::string& diskName);
[[nodiscard]] std::string DiskFileName(const std::string& screenName);

}  // namespace platform
