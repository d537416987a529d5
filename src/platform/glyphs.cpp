#include "platform/glyphs.h"

#include <iconv.h>

#include <array>
#include <cerrno>

#include "runtime/cp437.h"

namespace platform {
namespace {

// A character of the VT100 line-drawing set and an ASCII stand-in.
struct StandIn {
    char32_t code;
    char lineDrawing;  // 0: not in the set
    char ascii;
};
constexpr std::array<StandIn, 48> kStandIns{{
    {U'─', 'q', '-'}, {U'│', 'x', '|'}, {U'┌', 'l', '+'}, {U'┐', 'k', '+'}, {U'└', 'm', '+'},
    {U'┘', 'j', '+'}, {U'├', 't', '+'}, {U'┤', 'u', '+'}, {U'┬', 'w', '+'}, {U'┴', 'v', '+'},
    {U'┼', 'n', '+'}, {U'═', 'q', '='}, {U'║', 'x', '|'}, {U'╔', 'l', '+'}, {U'╗', 'k', '+'},
    {U'╚', 'm', '+'}, {U'╝', 'j', '+'}, {U'╠', 't', '+'}, {U'╣', 'u', '+'}, {U'╦', 'w', '+'},
    {U'╩', 'v', '+'}, {U'╬', 'n', '+'}, {U'░', 'a', '#'}, {U'▒', 'a', '#'}, {U'▓', 'a', '#'},
    {U'█', '0', '#'}, {U'°', 'f', 'o'}, {U'±', 'g', '+'}, {U'·', '~', '.'}, {U'∙', '~', '.'},
    {U'≤', 'y', '<'}, {U'≥', 'z', '>'}, {U'π', '{', 'p'}, {U'£', '}', 'L'}, {U'α', 0, 'a'},
    {U'ß', 0, 'B'},   {U'τ', 0, 't'},   {U'Σ', 0, 'S'},   {U'σ', 0, 's'},   {U'²', 0, '2'},
    {U'µ', 0, 'u'},   {U'Φ', 0, 'F'},   {U'Θ', 0, 'O'},   {U'Ω', 0, 'O'},   {U'δ', 0, 'd'},
    {U'■', 0, '#'},   {U'√', 0, 'v'},   {U'≈', 0, '~'},
}};

// Converts with an open descriptor; false when a character has no form in the target.
bool Convert(iconv_t cd, const std::string& in, std::string& out) {
    out.clear();
    (void)iconv(cd, nullptr, nullptr, nullptr, nullptr);
    std::string buf(in.size() * 4 + 16, '\0');
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    char* dst = buf.data();
    size_t dstLeft = buf.size();
    if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) == static_cast<size_t>(-1)) return false;
    if (iconv(cd, nullptr, nullptr, &dst, &dstLeft) == static_cast<size_t>(-1)) return false;
    out.assign(buf.data(), buf.size() - dstLeft);
    return true;
}

// Converts character by character; a character the target lacks becomes '?'.
std::string ConvertEach(const std::string& from, const std::string& to, const std::string& text,
                        bool fromUtf8) {
    const iconv_t cd = iconv_open(to.c_str(), from.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1)) return text;
    std::string out;
    std::string piece;
    size_t i = 0;
    while (i < text.size()) {
        size_t n = 1;
        if (fromUtf8) {
            const auto c = static_cast<unsigned char>(text[i]);
            n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
            n = std::min(n, text.size() - i);
        }
        if (Convert(cd, text.substr(i, n), piece)) {
            out += piece;
        } else {
            out += '?';
        }
        i += n;
    }
    iconv_close(cd);
    return out;
}

bool IsUtf8(const std::string& charset) { return charset == "UTF-8" || charset == "utf8"; }

}  // namespace

std::shared_ptr<const GlyphTable> MakeGlyphTable(const std::string& charset, const TermInfo& info) {
    if (IsUtf8(charset)) return nullptr;
    auto table = std::make_shared<GlyphTable>();
    const bool haveSet = !info.smacs.empty() && !info.rmacs.empty();
    if (haveSet) table->enableLineDrawing = info.enacs;
    table->enterLineDrawing = info.smacs;
    table->leaveLineDrawing = info.rmacs;
    const iconv_t cd = iconv_open(charset.c_str(), "UTF-8");
    for (int b = 0; b < 256; ++b) {
        Glyph& g = table->glyphs[static_cast<size_t>(b)];
        const char32_t code = runtime::Cp437ToUnicode(static_cast<std::uint8_t>(b));
        if (b == 0 || b == 255 || code < 0x20) {
            g.bytes = " ";
            continue;
        }
        if (code < 0x80) {
            g.bytes = std::string(1, static_cast<char>(code));
            continue;
        }
        if (cd != reinterpret_cast<iconv_t>(-1) &&
            Convert(cd, runtime::Utf8(std::string(1, static_cast<char>(b))), g.bytes))
            continue;
        g.bytes = "?";
        for (const StandIn& s : kStandIns) {
            if (s.code != code) continue;
            g.bytes = std::string(1, s.ascii);
            // acsc pairs: the VT100 character, then the one this terminal takes for it.
            if (haveSet && s.lineDrawing != 0) {
                for (size_t i = 0; i + 1 < info.acsc.size(); i += 2) {
                    if (info.acsc[i] != s.lineDrawing) continue;
                    g.bytes = std::string(1, info.acsc[i + 1]);
                    g.lineDrawing = true;
                    break;
                }
            }
            break;
        }
    }
    if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
    return table;
}

std::optional<std::array<std::string, 128>> HighBytesToCp437(const std::string& charset) {
    if (IsUtf8(charset)) return std::nullopt;
    const iconv_t cd = iconv_open("UTF-8", charset.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    std::array<std::string, 128> table{};
    bool multiByte = false;
    std::string utf8;
    for (int b = 0x80; b <= 0xFF; ++b) {
        // A byte that is no whole character leads a multi-byte one.
        (void)iconv(cd, nullptr, nullptr, nullptr, nullptr);
        std::string in(1, static_cast<char>(b));
        char* src = in.data();
        size_t srcLeft = 1;
        std::string buf(8, '\0');
        char* dst = buf.data();
        size_t dstLeft = buf.size();
        const size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        if (r == static_cast<size_t>(-1) && errno == EINVAL) multiByte = true;
        if (r == static_cast<size_t>(-1)) continue;
        utf8.assign(buf.data(), buf.size() - dstLeft);
        const std::string cp = runtime::Cp437(utf8);
        if (cp.size() == 1 && cp != "?") table[static_cast<size_t>(b - 0x80)] = cp;
    }
    iconv_close(cd);
    if (multiByte) return std::nullopt;
    return table;
}

std::string LocaleToCp437(const std::string& text, const std::string& charset) {
    if (IsUtf8(charset)) return runtime::Cp437(text);
    return runtime::Cp437(ConvertEach(charset, "UTF-8", text, false));
}

std::string Cp437ToLocale(const std::string& cp437, const std::string& charset) {
    std::string utf8 = runtime::Utf8(cp437);
    if (IsUtf8(charset)) return utf8;
    return ConvertEach("UTF-8", charset, utf8, true);
}

namespace {
const std::string& ProcessCharset() {
    static const std::string charset = LocaleCharset();
    return charset;
}
}  // namespace

std::string ScreenFileName(const std::string& diskName) { return LocaleToCp437(diskName, ProcessCharset()); }

std::string DiskFileName(const std::string& screenName) {
    return Cp437ToLocale(screenName, ProcessCharset());
}

}  // namespace platform
