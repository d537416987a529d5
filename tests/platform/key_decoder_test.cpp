#include "platform/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keys.h"

namespace {

using platform::AltLetter;
using platform::Extended;
using platform::KeyDecoder;
namespace keys = platform::keys;
using Keys = std::vector<std::string>;

struct Case {
    std::string bytes;
    Keys keys;
};

// Feeds the bytes one at a time; with `timeout`, lets the wait run out afterwards.
Keys Decode(const std::string& bytes, bool timeout) {
    KeyDecoder d;
    d.Add(bytes);
    if (timeout) d.Timeout();
    Keys out;
    while (auto k = d.Next()) out.push_back(*k);
    return out;
}

void Check(const std::vector<Case>& cases, bool timeout) {
    for (const auto& c : cases) {
        std::string shown;
        for (unsigned char b : c.bytes) shown += std::to_string(b) + " ";
        SCOPED_TRACE(shown);
        EXPECT_EQ(Decode(c.bytes, timeout), c.keys);
    }
}

// One byte, one key; LF and CR are both Enter, DEL and ^H both Backspace.
TEST(KeyDecoder, OrdinaryKeys) {
    Check({{"a", {"a"}},
           {"Z7", {"Z", "7"}},
           {"\r", {keys::kEnter}},
           {"\n", {keys::kEnter}},
           {"\x7f", {keys::kBackspace}},
           {"\b", {keys::kBackspace}},
           {"\t", {keys::kTab}},
           {" ", {keys::kSpace}},
           {"\x03", {}},  // Ctrl+C signals; it is no key
           {std::string(1, '\0'), {}}},
          false);
}

// UTF-8 characters of code page 437 arrive as their CP437 byte; others are dropped.
TEST(KeyDecoder, Utf8ToCp437) {
    Check({{"\xe2\x94\x80", {"\xc4"}},  // ─
           {"\xc3\xa9", {"\x82"}},      // é
           {"\xce\xb1", {"\xe0"}},      // α
           {"\xe2\x82\xac", {}},        // € is not in the code page
           {"\xc3\xa9x", {"\x82", "x"}}},
          false);
}

// The CSI and SS3 forms of xterm, rxvt, VT220 and the Linux console.
TEST(KeyDecoder, CursorAndEditingKeys) {
    Check({{"\x1b[A", {keys::kUp}},        {"\x1b[B", {keys::kDown}},
           {"\x1b[C", {keys::kRight}},     {"\x1b[D", {keys::kLeft}},
           {"\x1bOA", {keys::kUp}},        {"\x1bOD", {keys::kLeft}},
           {"\x1b[H", {keys::kHome}},      {"\x1b[F", {keys::kEnd}},
           {"\x1bOH", {keys::kHome}},      {"\x1b[1~", {keys::kHome}},
           {"\x1b[7~", {keys::kHome}},     {"\x1b[4~", {keys::kEnd}},
           {"\x1b[8~", {keys::kEnd}},      {"\x1b[5~", {keys::kPageUp}},
           {"\x1b[6~", {keys::kPageDown}}, {"\x1b[3~", {keys::kDelete}},
           {"\x1b[2~", {Extended(82)}},    {"\x1b[1;5A", {keys::kUp}},  // Ctrl held: modifiers are ignored
           {"\x1b[5;2~", {keys::kPageUp}}, {"\x1b[A\x1b[B", {keys::kUp, keys::kDown}}},
          false);
}

TEST(KeyDecoder, FunctionKeys) {
    Check({{"\x1bOP", {Extended(59)}},
           {"\x1bOS", {Extended(62)}},
           {"\x1b[11~", {Extended(59)}},
           {"\x1b[15~", {Extended(63)}},
           {"\x1b[17~", {Extended(64)}},
           {"\x1b[21~", {Extended(68)}},
           {"\x1b[[A", {Extended(59)}},
           {"\x1b[[E", {Extended(63)}},
           {"\x1b[1;5S", {Extended(62)}}},
          false);
}

// Alt+F4 ends the program, so every way terminals send it counts.
TEST(KeyDecoder, AltF4) {
    Check({{"\x1b[1;3S", {keys::kAltF4}},
           {"\x1bO3S", {keys::kAltF4}},
           {"\x1b[14;3~", {keys::kAltF4}},
           {"\x1b\x1bOS", {keys::kAltF4}},
           {"\x1b\x1b[14~", {keys::kAltF4}},
           {"\x9bOS", {keys::kAltF4}},  // ESC with the meta bit
           {"\x1b[1;7S", {keys::kAltF4}}},
          false);
}

// Alt as an ESC prefix or as the meta bit, either case.
TEST(KeyDecoder, AltLetters) {
    Check({{"\x1b"
            "f",
            {AltLetter('f')}},
           {"\x1bQ", {AltLetter('q')}},
           {"\x1bx", {Extended(45)}},
           {"\xc1", {Extended(30)}},        // 'A' | 0x80 cannot start UTF-8
           {"\xe6x", {Extended(33), "x"}},  // 'f' | 0x80, not followed by a continuation byte
           {"\xf8", {Extended(45)}}},       // 'x' | 0x80
          false);
    // A meta byte that may start UTF-8 waits for the rest, then resolves on the timeout.
    EXPECT_EQ(Decode("\xe6", false), Keys{});
    EXPECT_EQ(Decode("\xe6", true), Keys{AltLetter('f')});
}

// A lone ESC is the Esc key only once the wait runs out.
TEST(KeyDecoder, EscapeWaitsForTimeout) {
    Check({{"\x1b", {}}, {"\x1b[", {}}, {"\x1b\x1b", {}}}, false);
    Check({{"\x1b", {keys::kEsc}},
           {"\x1b\x1b", {keys::kEsc, keys::kEsc}},
           {"\x1bO", {AltLetter('O')}},  // Alt+Shift+O
           {"\x1b[", {}},                // a cut-off sequence is dropped
           {"\x1b[1;", {}}},
          true);
    // ESC before a key that cannot follow it is Esc typed just before that key.
    Check({{"\x1b\r", {keys::kEsc, keys::kEnter}},
           {"\x1b\x1b"
            "a",
            {keys::kEsc, AltLetter('a')}}},
          false);

    KeyDecoder d;
    d.Add('\x1b');
    EXPECT_TRUE(d.Pending());
    EXPECT_FALSE(d.Next());
    d.Timeout();
    EXPECT_EQ(d.Next(), keys::kEsc);
    d.Add("[A");  // after the timeout these are plain characters
    EXPECT_EQ(d.Next(), "[");
    EXPECT_EQ(d.Next(), "A");
}

// Unknown sequences are dropped whole, and decoding goes on after them.
TEST(KeyDecoder, UnknownSequencesDropped) {
    Check({{"\x1b[200~x\x1b[201~", {"x"}},  // bracketed paste markers
           {"\x1b[99~a", {"a"}},
           {"\x1b[<0;10;5M", {}},  // mouse report
           {"\x1b[?1;2c", {}},
           {"\x1bOz", {AltLetter('O'), "z"}},
           {"\x1b[1\x1b[A", {keys::kUp}}},  // a broken sequence ends at the next ESC
          false);
}

TEST(KeyDecoder, ClearDropsKeysAndPartialSequences) {
    KeyDecoder d;
    d.Add("ab\x1b[");
    EXPECT_TRUE(d.HasKey());
    EXPECT_TRUE(d.Pending());
    d.Clear();
    EXPECT_FALSE(d.HasKey());
    EXPECT_FALSE(d.Pending());
    d.Add("A");
    EXPECT_EQ(d.Next(), "A");
}

}  // namespace
