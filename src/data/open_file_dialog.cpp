#include "data/open_file_dialog.h"

#include <sys/statvfs.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "data/data_file.h"
#include "platform/glyphs.h"
#include "platform/line_input.h"
#include "ui/primitives.h"

namespace data {

namespace fs = std::filesystem;

namespace {

constexpr size_t kField = 18;

void ListDirectory(AppContext& ctx) {
    auto& s = ctx.con.Screen();
    std::error_code ec;
    const fs::path cwd = fs::current_path(ec);
    s.PrintLine(ec ? std::string(".") : cwd.string());
    std::string row;
    for (fs::directory_iterator it(".", ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        const bool dir = it->is_directory(typeError);
        const std::string field = ListingField(platform::ScreenFileName(it->path().filename().string()), dir);
        if (row.size() + field.size() > static_cast<size_t>(platform::kCols)) {
            s.PrintLine(row);
            row.clear();
        }
        row += field;
    }
    if (!row.empty()) s.PrintLine(row);
    struct statvfs vfs {};
    const unsigned long long freeBytes =
        ::statvfs(".", &vfs) == 0 ? static_cast<unsigned long long>(vfs.f_bavail) * vfs.f_frsize : 0ULL;
    s.Print(" " + std::to_string(freeBytes) + " Bytes free");
}

}  // namespace

std::string ListingField(const std::string& name, bool directory) {
    std::string base = name;
    std::string ext;
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) {
        base = name.substr(0, dot);
        ext = name.substr(dot);
    }
    if (base.size() < 8) base.resize(8, ' ');
    if (ext.size() < 4) ext.resize(4, ' ');
    std::string field = base + ext + (directory ? "<DIR> " : "      ");
    if (field.size() > kField) field.resize((field.size() + kField - 1) / kField * kField, ' ');
    return field;
}

std::string OpenFileDialog(AppContext& ctx) {
    auto& s = ctx.con.Screen();
    const auto& colors = ctx.cfg.colors;
    ctx.trap.Run([&] { ui::DrawBox(ctx.con, 4, 1, 15, 80); });
    s.View(5, 14);
    s.Cls();
    ctx.trap.Run([&] { ListDirectory(ctx); });

    ctx.trap.Run([&] { s.Color(colors.MenuFore, colors.MenuBack); });
    s.View(2, 23);
    ui::DrawTitledBox(ctx.con, " Open File ", 16, 1, 21, 80);
    s.Locate(18, 3);
    s.Print(" File Name : ");
    ui::DrawBox(ctx.con, 17, 16, 19, 60);
    for (;;) {
        s.Locate(18, 17);
        const std::string typed = platform::LineInput(ctx.con, 43);
        if (typed.empty()) return "";
        std::string name = platform::DiskFileName(typed);
        // Every name that cannot be opened for reading, a directory included, is a missing file.
        const runtime::ErrorCode code = ProbeReadable(name);
        if (code == runtime::ErrorCode::None) {
            ctx.state.LastError = 0;
            return name;
        }
        ctx.trap.Run([&] { s.Color(colors.MenuFore, colors.MenuBack); });
        s.Locate(20, 10);
        s.Print(std::string(70, ' '));
        s.Locate(20, 10);
        s.Print(("Filename '" + typed + "' does not exist!" + " Bad file name.").substr(0, 71));
        s.Locate(18, 17);
        s.Print(std::string(43, ' '));
        ctx.state.LastError = 1;
    }
}

}  // namespace data
