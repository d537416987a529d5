// The whole program on the fake console, driven by a fuzzed key script: start-up
// on one of a few data files and INI files (chosen by the first bytes), then
// the main loop with every menu and dialog, ended by Alt+F4 and Yes. Any
// run-time error that escapes a command, instead of being trapped inside it,
// aborts the run as a finding.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/keys.h"
#include "shell/exit.h"
#include "shell/startup.h"
#include "ui/screen_trap.h"

namespace {

namespace fs = std::filesystem;
namespace keys = platform::keys;

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The INI files: as shipped, with an unchecked colour out of range, without
// [Color], and with a bar of long names.
std::vector<std::string> IniFiles() {
    const std::string shipped = Slurp(QUORV_INI);
    std::vector<std::string> inis{shipped};
    std::string unselect = shipped;
    const size_t at = unselect.find("UnSelect=");
    if (at != std::string::npos) unselect.replace(at, unselect.find("\r\n", at) - at, "UnSelect=300");
    inis.push_back(unselect);
    std::string noColor = shipped;
    const size_t color = noColor.find("[Color]");
    if (color != std::string::npos) noColor.replace(color, 7, "[Colour]");
    inis.push_back(noColor);
    std::string longNames = shipped;
    for (const char* name : {"^File", "^Statistics", "^Distribution", "^Analysis"}) {
        const size_t p = longNames.find(std::string("MainItemName=") + name);
        if (p != std::string::npos) longNames.insert(p + 13 + std::string(name).size(), "WithAVeryLongName");
    }
    inis.push_back(longNames);
    return inis;
}

// The data files: the examples, and a short one with values of either sign.
const std::vector<std::string> kDataFiles = {"GUADALUP.DAT", "CLASS.DAT", "GUADCOL.DAT", "SIGNS.DAT", ""};

// A private working directory holding the data files; the program starts there.
const std::string& WorkDir() {
    // Kept for the whole run: the exit handler below still needs it.
    static const std::string* const dir = new std::string([] {
        std::string pattern = (fs::temp_directory_path() / "quorv-fuzz-program-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        for (const char* name : {"GUADALUP.DAT", "CLASS.DAT", "GUADCOL.DAT"})
            fs::copy_file(std::string(QUORV_EXAMPLES) + "/" + name, fs::path(pattern) / name);
        std::ofstream(fs::path(pattern) / "SIGNS.DAT", std::ios::binary)
            << "[Config]\r\nDataConfig=Sample\r\nDataNumber=7\r\n\r\n[Data]\r\n3 -1 0 2.5 -5 4 1e3\r\n";
        fs::create_directory(fs::path(pattern) / "SUB");
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(WorkDir(), ec);
        });
        return pattern;
    }());
    return *dir;
}

// The keys a byte of the script stands for: the hot letters of the shipped
// menus and dialogs, the movement and editing keys, digits and signs.
std::vector<std::string> KeyTable() {
    std::vector<std::string> table = {keys::kEnter,  keys::kEsc,      keys::kSpace,     keys::kTab,
                                      keys::kUp,     keys::kDown,     keys::kLeft,      keys::kRight,
                                      keys::kHome,   keys::kEnd,      keys::kBackspace, keys::kDelete,
                                      keys::kPageUp, keys::kPageDown, keys::kAltF4};
    for (char c : std::string("fisdtcaynxovgplkerzhbmu")) table.push_back(platform::AltLetter(c));
    for (char c : std::string("0123456789.-E,x/")) table.emplace_back(1, c);
    table.push_back("GUADALUP.DAT");  // typed whole: a file name for Open File
    return table;
}

// A finding: the error and where it escaped, then the fuzzer's crash report.
[[noreturn]] void Escaped(const char* where, runtime::ErrorCode code) {
    std::fprintf(stderr, "run-time error %d escaped %s\n", static_cast<int>(code), where);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::vector<std::string> inis = IniFiles();
    static const std::vector<std::string> table = KeyTable();
    if (size < 3) return -1;
    const std::string& dir = WorkDir();
    // The program runs in its own directory; libFuzzer's relative paths need ours back.
    static const fs::path home = fs::current_path();
    fs::current_path(dir);
    {
        std::ofstream ini(fs::path(dir) / "Quorv.INI", std::ios::binary | std::ios::trunc);
        ini << inis[data[1] % inis.size()];
    }
    std::vector<std::string> args;
    const std::string& file = kDataFiles[data[0] % kDataFiles.size()];
    if (!file.empty()) args.push_back(file);
    if (!file.empty() && (data[2] & 1) != 0) args.emplace_back("/A");

    platform::FakeConsole con;
    data::AnalysisState state;
    ui::Config cfg;
    ui::ScreenTrap trap(con, state.LastError);
    data::AppContext ctx{con, state, cfg, trap};
    // At most a few hundred keys, then the way out.
    for (std::size_t i = 3; i < size && i < 3 + 400; ++i) {
        const std::string& key = table[data[i] % table.size()];
        if (key.size() > 2) {
            con.TypeText(key);
        } else {
            con.Type({key});
        }
    }
    con.Type({keys::kAltF4, platform::AltLetter('y')});

    try {
        state.CommandLine = shell::Capitalise(shell::JoinArguments(args));
        if (shell::Startup(ctx, args, {})) {
            ui::MenuHooks hooks = shell::ProgramHooks(ctx);
            const auto run = hooks.RunCommand;
            hooks.RunCommand = [&, run](int menu, int item) {
                try {
                    return run(menu, item);
                } catch (const runtime::RuntimeError& e) {
                    Escaped("a command", e.code);
                }
            };
            shell::RunMainLoop(ctx, hooks);
            shell::ExitSequence(ctx);
        }
    } catch (const runtime::RuntimeError& e) {
        Escaped("the menus", e.code);
    } catch (const platform::ScriptExhausted&) {
        // A key loop that outlasted the script and many Esc answers: not a
        // fault of the input; the fuzzer's timeout catches real hangs.
    }
    fs::current_path(home);
    return 0;
}
