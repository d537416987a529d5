#include "platform/key_decoder.h"

#include <vector>

#include "platform/keys.h"
#include "runtime/cp437.h"

namespace platform {
namespace {

constexpr char kEscByte = '\x1b';

// Length of the UTF-8 sequence a lead byte starts, 0 for a byte that cannot lead.
size_t Utf8Length(unsigned char c) {
    if (c >= 0xC2 && c <= 0xDF) return 2;
    if (c >= 0xE0 && c <= 0xEF) return 3;
    if (c >= 0xF0 && c <= 0xF4) return 4;
    return 0;
}

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// An ordinary key from one ASCII byte; "" for bytes that are no key.
std::string OrdinaryKey(unsigned char c) {
    switch (c) {
        case '\n':
        case '\r':
            return keys::kEnter;
        case 0x7F:
        case '\b':
            return keys::kBackspace;
        case 0x00:  // would read as the start of an extended key
        case 0x03:  // Ctrl+C raises SIGINT; a stray one is no key
            return {};
        default:
            return std::string(1, static_cast<char>(c));
    }
}

// Function key 1..10, plain or with Alt.
std::string FunctionKey(int n, bool alt) { return Extended(alt ? 103 + n : 58 + n); }

// Numeric parameters "1;3" -> {1, 3}; an empty field is 0.
std::vector<int> Params(const std::string& text) {
    std::vector<int> out{0};
    for (char c : text) {
        if (c == ';') {
            out.push_back(0);
        } else if (c >= '0' && c <= '9') {
            if (out.back() < 100000) out.back() = out.back() * 10 + (c - '0');
        }
    }
    return out;
}

}  // namespace

void KeyDecoder::Add(char byte) {
    buf_.push_back(byte);
    while (!buf_.empty() && Step(false)) {
    }
}

void KeyDecoder::Timeout() {
    while (!buf_.empty()) Step(true);
}

std::optional<std::string> KeyDecoder::Next() {
    if (keys_.empty()) return std::nullopt;
    std::string key = std::move(keys_.front());
    keys_.pop_front();
    return key;
}

void KeyDecoder::Clear() {
    buf_.clear();
    keys_.clear();
}

void KeyDecoder::UnMeta() {
    const auto c = static_cast<unsigned char>(buf_[0]);
    buf_[0] = kEscByte;
    buf_.insert(buf_.begin() + 1, static_cast<char>(c & 0x7F));
}

bool KeyDecoder::Step(bool final) {
    const auto c = static_cast<unsigned char>(buf_[0]);
    if (c == 0x1B) return StepEscape(final);
    if (c >= 0x80) return StepUtf8(final);
    buf_.erase(0, 1);
    std::string key = OrdinaryKey(c);
    if (!key.empty()) keys_.push_back(std::move(key));
    return true;
}

bool KeyDecoder::StepUtf8(bool final) {
    const size_t n = Utf8Length(static_cast<unsigned char>(buf_[0]));
    if (n == 0) {
        UnMeta();
        return true;
    }
    for (size_t i = 1; i < n; ++i) {
        if (i >= buf_.size()) {
            if (!final) return false;
            UnMeta();
            return true;
        }
        if (!IsContinuation(static_cast<unsigned char>(buf_[i]))) {
            UnMeta();
            return true;
        }
    }
    const std::string cp = runtime::Cp437(buf_.substr(0, n));
    buf_.erase(0, n);
    // Characters outside the code page come back as '?'; they are no key.
    if (cp.size() == 1 && cp[0] != '?' && cp[0] != '\0') keys_.push_back(cp);
    return true;
}

bool KeyDecoder::StepEscape(bool final) {
    if (buf_.size() < 2) {
        if (!final) return false;
        buf_.erase(0, 1);
        keys_.push_back(keys::kEsc);
        return true;
    }
    const char b = buf_[1];
    if (b == '[') return StepControl(2, false, false, final);
    if (b == 'O') return StepControl(2, true, false, final);
    if (b == kEscByte) {
        // ESC ESC [ ... and ESC ESC O ...: a key sequence with Alt held.
        if (buf_.size() < 3 && !final) return false;
        if (buf_.size() >= 3 && buf_[2] == '[') return StepControl(3, false, true, final);
        if (buf_.size() >= 3 && buf_[2] == 'O') return StepControl(3, true, true, final);
        buf_.erase(0, 1);
        keys_.push_back(keys::kEsc);
        return true;
    }
    std::string alt = AltLetter(b);
    if (!alt.empty()) {
        buf_.erase(0, 2);
        keys_.push_back(std::move(alt));
        return true;
    }
    // ESC before anything else is Esc typed quickly before that key.
    buf_.erase(0, 1);
    keys_.push_back(keys::kEsc);
    return true;
}

bool KeyDecoder::StepControl(size_t start, bool ss3, bool alt, bool final) {
    const size_t size = buf_.size();
    // Linux console function keys: ESC [ [ A .. ESC [ [ E are F1..F5.
    if (!ss3 && size > start && buf_[start] == '[') {
        if (size == start + 1) {
            if (!final) return false;
            buf_.clear();
            return true;
        }
        const char f = buf_[start + 1];
        buf_.erase(0, start + 2);
        if (f >= 'A' && f <= 'E') keys_.push_back(FunctionKey(f - 'A' + 1, alt));
        return true;
    }

    size_t i = start;
    while (i < size && buf_[i] >= 0x30 && buf_[i] <= 0x3F) ++i;
    const size_t paramEnd = i;
    while (i < size && buf_[i] >= 0x20 && buf_[i] <= 0x2F) ++i;

    // ESC O not followed by a sequence is Alt + O (Alt + Shift + o).
    auto altO = [&] {
        buf_.erase(0, start);
        keys_.push_back(AltLetter('O'));
        return true;
    };
    if (i == size) {
        if (!final) return false;
        if (ss3 && i == start) return altO();
        buf_.clear();
        return true;
    }
    const char f = buf_[i];
    if (f < 0x40 || f > 0x7E) {
        if (ss3 && i == start) return altO();
        buf_.erase(0, i);  // a broken sequence; the byte after it starts afresh
        return true;
    }

    const std::string paramText = buf_.substr(start, paramEnd - start);
    const bool privateParams = paramText.find_first_of("<=>?") != std::string::npos;
    const std::vector<int> p = Params(paramText);
    // xterm modifiers: 1 + (1 Shift, 2 Alt, 4 Ctrl), in the second field
    // (or the only one of an SS3 sequence such as ESC O 3 S).
    const int mod = p.size() > 1 ? p[1] : (ss3 ? p[0] : 0);
    const bool withAlt = alt || (mod >= 2 && ((mod - 1) & 2) != 0);

    std::string key;
    switch (f) {
        case 'A':
            key = keys::kUp;
            break;
        case 'B':
            key = keys::kDown;
            break;
        case 'C':
            key = keys::kRight;
            break;
        case 'D':
            key = keys::kLeft;
            break;
        case 'H':
            key = keys::kHome;
            break;
        case 'F':
            key = keys::kEnd;
            break;
        case 'P':
            key = FunctionKey(1, withAlt);
            break;
        case 'Q':
            key = FunctionKey(2, withAlt);
            break;
        case 'R':
            key = FunctionKey(3, withAlt);
            break;
        case 'S':
            key = FunctionKey(4, withAlt);
            break;
        case 'Z':
            if (!ss3) key = Extended(15);  // Shift+Tab
            break;
        case '~':
            if (ss3) break;
            switch (p[0]) {
                case 1:
                case 7:
                    key = keys::kHome;
                    break;
                case 2:
                    key = Extended(82);
                    break;  // Insert
                case 3:
                    key = keys::kDelete;
                    break;
                case 4:
                case 8:
                    key = keys::kEnd;
                    break;
                case 5:
                    key = keys::kPageUp;
                    break;
                case 6:
                    key = keys::kPageDown;
                    break;
                case 11:
                case 12:
                case 13:
                case 14:
                case 15:
                    key = FunctionKey(p[0] - 10, withAlt);
                    break;
                case 17:
                case 18:
                case 19:
                case 20:
                case 21:
                    key = FunctionKey(p[0] - 11, withAlt);
                    break;
                default:
                    break;
            }
            break;
        default:
            if (ss3 && i == start) return altO();
            break;
    }
    buf_.erase(0, i + 1);
    if (privateParams) key.clear();
    if (!key.empty()) keys_.push_back(std::move(key));
    return true;
}

}  // namespace platform
