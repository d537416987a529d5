#include "report/report_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "runtime/cp437.h"

namespace report {

namespace fs = std::filesystem;

namespace {

constexpr int kMaxNumbered = 9999;

std::string Reason(int err) { return std::strerror(err); }

Outcome Failure(const std::string& path, int err) {
    return {false, path, "Cannot write " + path + ": " + Reason(err)};
}

std::string DirectoryOf(const std::string& path) {
    const fs::path p(path);
    return p.has_parent_path() ? p.parent_path().string() : std::string(".");
}

// Writes all of content to fd; false with errno set on failure.
bool WriteAll(int fd, std::string_view content, const Io& io) {
    std::size_t done = 0;
    while (done < content.size()) {
        const ssize_t n = io.write ? io.write(fd, content.data() + done, content.size() - done)
                                   : ::write(fd, content.data() + done, content.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Moves the temporary file to path; without replace only where nothing is.
int Place(const std::string& temp, const std::string& path, bool replace) {
    if (replace) return ::rename(temp.c_str(), path.c_str()) == 0 ? 0 : errno;
    if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // A file system without that rename: a hard link also fails when anything holds the name.
    if (::link(temp.c_str(), path.c_str()) != 0) return errno;
    ::unlink(temp.c_str());
    return 0;
}

// The temporary file: written in full and flushed, or removed. Returns its
// name, or "" with err set.
std::string WriteTemporary(const std::string& dir, std::string_view content, const Io& io, int& err) {
    std::string templ = (fs::path(dir) / ".quorv-report-XXXXXX").string();
    // mkstemp creates the file exclusively (O_CREAT | O_EXCL): a link in its way is never followed.
    const int fd = ::mkstemp(templ.data());
    if (fd < 0) {
        err = errno;
        return "";
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    bool ok = ::fchmod(fd, 0666 & ~mask) == 0;
    ok = ok && WriteAll(fd, content, io);
    ok = ok && ::fsync(fd) == 0;
    err = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(templ.c_str());
        return "";
    }
    return templ;
}

}  // namespace

std::string ReportText(const Header& header, const std::vector<KeptLine>& lines, std::uint64_t dropped) {
    std::string out;
    auto line = [&](std::string_view text) {
        out += text;
        out += '\n';
    };
    line(header.program);
    line("Written:    " + header.written);
    if (header.dataPath.empty()) {
        line("Data file:  none loaded");
    } else {
        line("Data file:  " + header.dataPath);
        line("Values:     " + std::to_string(header.count));
    }
    for (const auto& c : header.conventions) line(c);
    line("");
    if (dropped > 0)
        line("[" + std::to_string(dropped) + " earlier lines of the session are no longer kept]");
    for (const auto& l : lines) {
        if (l.kind == LineKind::Mark) {
            line("");
            line("==== " + runtime::Utf8(l.text) + " ====");
            continue;
        }
        std::string text = runtime::Utf8(l.text);
        if (l.kind == LineKind::Log) text.erase(text.find_last_not_of(' ') + 1);
        line(text);
    }
    return out;
}

Outcome WriteReportFile(const std::string& path, std::string_view content, bool replace, const Io& io) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return Failure(path, EISDIR);
        if (!replace) return Failure(path, EEXIST);
        if (!S_ISREG(st.st_mode)) return {false, path, "Cannot write " + path + ": not a regular file"};
    }
    int err = 0;
    const std::string temp = WriteTemporary(DirectoryOf(path), content, io, err);
    if (temp.empty()) return Failure(path, err);
    err = Place(temp, path, replace);
    if (err != 0) {
        ::unlink(temp.c_str());
        return Failure(path, err);
    }
    return {true, path, ""};
}

std::string NumberedName(int n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "REPT%04d.TXT", n);
    return buf;
}

Outcome WriteNumberedReport(const std::string& dir, std::string_view content, const Io& io) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        fs::create_directories(dir, ec);
        if (ec) return {false, dir, "Cannot create directory " + dir + ": " + ec.message()};
    }
    int err = 0;
    const std::string temp = WriteTemporary(dir, content, io, err);
    if (temp.empty()) return Failure(dir, err);
    for (int n = 1; n <= kMaxNumbered; ++n) {
        const std::string path = (fs::path(dir) / NumberedName(n)).string();
        err = Place(temp, path, false);
        if (err == 0) return {true, path, ""};
        if (err != EEXIST) {
            ::unlink(temp.c_str());
            return Failure(path, err);
        }
    }
    ::unlink(temp.c_str());
    return {false, dir, "Cannot write a report in " + dir + ": REPT0001.TXT to REPT9999.TXT are all taken"};
}

}  // namespace report
