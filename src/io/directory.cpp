#include "io/directory.h"

#include <filesystem>
#include <system_error>

namespace io {

std::string MakeDirectory(const std::string& path) {
    namespace fs = std::filesystem;
    if (path.empty()) return std::make_error_code(std::errc::no_such_file_or_directory).message();
    std::error_code ec;
    if (fs::is_directory(path, ec)) return "";
    fs::create_directories(path, ec);
    if (ec) return ec.message();
    // create_directories does not fail on an existing file of the name.
    if (!fs::is_directory(path, ec)) return std::make_error_code(std::errc::not_a_directory).message();
    return "";
}

}  // namespace io
