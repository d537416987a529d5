#include "ui/directories.h"

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <vector>

#include "runtime/number_format.h"

namespace ui {

std::string GetCurrentDrive() { return "/"; }

std::string GetCurrentDir(std::int16_t drive) {
    if (drive != 0) return " Disk Drive Parameter Number Error!";
    std::vector<char> buffer(256);
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE || buffer.size() > (1u << 20)) {
            return " Error Number =" + runtime::NumberText(static_cast<float>(errno));
        }
        buffer.resize(buffer.size() * 2);
    }
    std::string dir(buffer.data());
    // Linux marks a directory outside the process's root with "(unreachable)".
    if (dir.empty() || dir.front() != '/') {
        return " Error Number =" + runtime::NumberText(static_cast<float>(ENOENT));
    }
    return dir.substr(1);
}

std::string StartDirectory() { return GetCurrentDrive() + GetCurrentDir(0); }

std::string JoinIniPath(std::string_view startDir, std::string_view name) {
    if (startDir.empty()) return std::string(name);
    std::string path(startDir);
    if (path.back() != '/') path += '/';
    path += name;
    return path;
}

namespace {

// A file by that name that is not a directory.
bool FileThere(const std::filesystem::path& p) {
    std::error_code ec;
    const auto st = std::filesystem::status(p, ec);
    return !ec && std::filesystem::exists(st) && !std::filesystem::is_directory(st);
}

}  // namespace

std::string FindIniFile(std::string_view shareDir) {
    std::string bare(kIniFileName);
    if (FileThere(bare) || shareDir.empty()) return bare;
    const std::string installed = JoinIniPath(shareDir, kIniFileName);
    return FileThere(installed) ? installed : bare;
}

std::string FullIniPath(std::string_view startDir, std::string_view foundPath) {
    if (!foundPath.empty() && foundPath.front() == '/') return std::string(foundPath);
    return JoinIniPath(startDir, foundPath);
}

}  // namespace ui
