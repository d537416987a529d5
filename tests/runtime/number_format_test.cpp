#include "runtime/number_format.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace runtime {
namespace {

struct FreeCase {
    float value;
    const char* text;
};

void ExpectFree(const std::vector<FreeCase>& cases) {
    for (const auto& c : cases) {
        EXPECT_EQ(FormatNumber(c.value), c.text)
            << "bits " << std::hex << std::bit_cast<std::uint32_t>(c.value);
    }
}

TEST(FormatNumber, WholeNumbersAndSigns) {
    ExpectFree({
        {0.0f, " 0 "},
        {-0.0f, " 0 "},
        {30.0f, " 30 "},
        {-30.0f, "-30 "},
        {1000000.0f, " 1000000 "},
        {9999999.0f, " 9999999 "},
    });
}

TEST(FormatNumber, FractionsHaveNoZeroBeforeThePoint) {
    ExpectFree({
        {0.1f, " .1 "},
        {0.3f, " .3 "},
        {-0.5f, "-.5 "},
        {1.1f, " 1.1 "},
        {100.1f, " 100.1 "},
        {123.456f, " 123.456 "},
        {1.0f / 3.0f, " .3333333 "},
        {2.0f / 3.0f, " .6666667 "},
        {0.1234567f, " .1234567 "},
    });
}

TEST(FormatNumber, SevenDigitsAtMost) {
    ExpectFree({
        // 1 + 2^-23: no form of 7 digits reads back, the value rounded to 7 is 1.
        {std::bit_cast<float>(0x3F800001u), " 1 "},
        // The single just below 1.
        {std::bit_cast<float>(0x3F7FFFFFu), " .9999999 "},
        {std::numeric_limits<float>::max(), " 3.402823E+38 "},
    });
}

TEST(FormatNumber, ExponentFormForLargeValues) {
    ExpectFree({
        {10000000.0f, " 1E+07 "},
        {12345678.0f, " 1.234568E+07 "},
        {-12345678.0f, "-1.234568E+07 "},
        {16777216.0f, " 1.677722E+07 "},
        {2.5e20f, " 2.5E+20 "},
    });
}

TEST(FormatNumber, ExponentFormForSmallValues) {
    ExpectFree({
        // 0.0001f is 9.99999974738e-05; "1E-4" reads back to it.
        {std::bit_cast<float>(0x38D1B717u), " .0001 "},
        {0.001234f, " .001234 "},
        {0.00012345f, " 1.2345E-04 "},    // 8 digits after the point
        {0.01234567f, " 1.234567E-02 "},  // 8 digits after the point
        {1e-5f, " 1E-05 "},
        {0.0000999f, " 9.99E-05 "},
        {-1.5e-5f, "-1.5E-05 "},
        {2.5e-10f, " 2.5E-10 "},
    });
}

TEST(NumberText, HasNoTrailingBlank) {
    EXPECT_EQ(NumberText(30.0f), " 30");
    EXPECT_EQ(NumberText(-2.5f), "-2.5");
    EXPECT_EQ(NumberText(1e-5f), " 1E-05");
}

struct TemplateCase {
    const char* templ;
    double value;
    const char* text;
};

void ExpectTemplate(const std::vector<TemplateCase>& cases) {
    for (const auto& c : cases) {
        EXPECT_EQ(FormatTemplate(c.templ, c.value), c.text) << c.templ << " with " << c.value;
    }
}

TEST(FormatTemplate, NumericFieldsRightAligned) {
    ExpectTemplate({
        {"###.##", 2.5, "  2.50"},
        {"###", 7.0, "  7"},
        {"####.#####", 3.5, "   3.50000"},
        {"###.", 12.0, " 12."},
        {"##############.#####", 12345.5, "         12345.50000"},
    });
}

TEST(FormatTemplate, ValuesBelowOne) {
    ExpectTemplate({
        {"#.##", 0.5, "0.50"},
        {"##.##", 0.5, " 0.50"},
        {"#.##", -0.5, "-.50"},
        {"##.##", -0.5, "-0.50"},
        {".##", 0.5, ".50"},
        {".#####", 0.123456, ".12346"},
        {"###", 0.4, "  0"},
        {"###", 0.0, "  0"},
    });
}

TEST(FormatTemplate, RoundsHalvesAwayFromZero) {
    ExpectTemplate({
        {"###", 2.5, "  3"},
        {"###", 3.5, "  4"},
        {"###", -2.5, " -3"},
        {"#.##", 0.125, "0.13"},
        {"#.##", -0.125, "-.13"},
        // A rounded zero has no sign.
        {"###", -0.4, "  0"},
        {"#.##", -0.001, "0.00"},
    });
}

TEST(FormatTemplate, SinglesWorkFromSevenDigits) {
    ExpectTemplate({
        // 2.675f is 2.67499995..., as seven digits 2.675000.
        {"##.##", static_cast<double>(2.675f), " 2.68"},
        {"#.##", static_cast<double>(0.285f), "0.29"},
        // 12345.678f is 12345.677734375: 12345.68 with seven digits, then zeros.
        {"##############.#####", static_cast<double>(12345.678f), "         12345.68000"},
        // The single nearest 123456789 is 123456792.
        {"#########", static_cast<double>(123456789.0f), "123456800"},
        // Whole numbers below 2^24 are kept whole.
        {"########", 16777215.0, "16777215"},
        // A double that is no single keeps sixteen digits.
        {"#########", 123456789.0, "123456789"},
        {"##.##", 2.675, " 2.68"},
    });
}

TEST(FormatTemplate, TooWideGetsPercentAndFullText) {
    ExpectTemplate({
        {"##.##", 123.456, "%123.46"},
        {"###", 1234.0, "%1234"},
        {"###", -123.0, "%-123"},
        {"#.##", -1.5, "%-1.50"},
        {"##", 99.5, "%100"},
        {"##.#", 99.96, "%100.0"},
        {"###", 1e20, "%100000000000000000000"},
    });
}

TEST(FormatTemplate, TextFields) {
    using V = std::vector<TemplateItem>;
    EXPECT_EQ(FormatTemplate("\\  \\", V{std::string("ABCDEF")}), "ABCD");
    EXPECT_EQ(FormatTemplate("\\  \\", V{std::string("AB")}), "AB  ");
    EXPECT_EQ(FormatTemplate("[\\\\]", V{std::string("XYZ")}), "[XY]");
    EXPECT_EQ(FormatTemplate("!", V{std::string("%")}), "%");
    EXPECT_EQ(FormatTemplate("!!", V{std::string("Pass"), std::string("")}), "P ");
    EXPECT_EQ(FormatTemplate("  \\     \\", V{std::string("No Pass")}), "  No Pass");
    EXPECT_EQ(FormatTemplate("  \\     \\", V{std::string("  Pass ")}), "    Pass ");
    // A backslash without a closing one is plain text.
    EXPECT_EQ(FormatTemplate("a\\b ##", 7.0), "a\\b  7");
}

TEST(FormatTemplate, MismatchedItemsAreShownNotLost) {
    using V = std::vector<TemplateItem>;
    EXPECT_EQ(FormatTemplate("\\    \\", V{2.5}), "2.5   ");
    EXPECT_EQ(FormatTemplate("!", V{-2.5}), "-");
    EXPECT_EQ(FormatTemplate("####", V{std::string("ab")}), "  ab");
    EXPECT_EQ(FormatTemplate("##", V{std::string("abc")}), "%abc");
}

TEST(FormatTemplate, ReportLines) {
    using V = std::vector<TemplateItem>;
    const V classRow{1.0, 10.4, 20.6, 5.0, 12.5, std::string("%"), 100.0, std::string("%")};
    EXPECT_EQ(FormatTemplate(" ###  ######## to ########  ####   ###.##!  ###.##!", classRow),
              "   1        10 to       21     5    12.50%  100.00%");

    const V chiRow{std::string("Normal"), 3.5};
    EXPECT_EQ(FormatTemplate(" \\             \\     ####.#####   ", chiRow),
              " Normal                 3.50000   ");

    // Characters of the PC character set stand as they are (228 is the sigma).
    EXPECT_EQ(FormatTemplate("\xE4 f = #.#####", 0.5), "\xE4 f = 0.50000");
    EXPECT_EQ(FormatTemplate("#######.# Years", 1.5), "      1.5 Years");
    EXPECT_EQ(FormatTemplate("S.S.E. ##", 5.0), "S.S.E.  5");
}

TEST(FormatTemplate, ItemsDriveTheTemplate) {
    using V = std::vector<TemplateItem>;
    // More items than fields: the template starts again.
    EXPECT_EQ(FormatTemplate("## ", V{1.0, 2.0, 3.0}), " 1  2  3 ");
    EXPECT_EQ(FormatTemplate("<##>", V{1.0, 2.0}), "< 1>< 2>");
    // Fewer items: output stops at the first field without one.
    EXPECT_EQ(FormatTemplate("x=## y=##", V{5.0}), "x= 5 y=");
    EXPECT_EQ(FormatTemplate("A ## B", V{}), "A ");
    EXPECT_EQ(FormatTemplate("A ## B", {}), "A ");
    EXPECT_EQ(FormatTemplate("[###]", 42), "[ 42]");
    EXPECT_EQ(FormatTemplate("######## to ########", 0.0), "       0 to ");
    // No field at all: the template once.
    EXPECT_EQ(FormatTemplate("     ---    ", V{1.0, 2.0}), "     ---    ");
    EXPECT_EQ(FormatTemplate("", V{1.0}), "");
}

TEST(FormatTemplate, NonFiniteValuesDoNotCrash) {
    EXPECT_EQ(FormatTemplate("###", std::numeric_limits<double>::infinity()), "%INF");
    EXPECT_EQ(FormatTemplate("####", -std::numeric_limits<double>::infinity()), "%-INF");
}

struct ValueCase {
    const char* text;
    double value;
};

void ExpectValues(const std::vector<ValueCase>& cases) {
    for (const auto& c : cases) {
        EXPECT_EQ(NumberValue(c.text), c.value) << '"' << c.text << '"';
    }
}

TEST(NumberValue, Decimal) {
    ExpectValues({
        {"12", 12.0},
        {"+7", 7.0},
        {"-3.5", -3.5},
        {".5", 0.5},
        {"5.", 5.0},
        {"1.5E2", 150.0},
        {"1.5D2", 150.0},
        {"1.5d+2", 150.0},
        {"2E-3", 0.002},
        {"123456789012345678901234567890", 123456789012345678901234567890.0},
    });
}

TEST(NumberValue, BlanksTabsAndLineFeedsAreIgnoredAnywhere) {
    ExpectValues({
        {" 1 2 ", 12.0},
        {"\t-3.5\n", -3.5},
        {"- 1 . 5 e 2", -150.0},
        {"&H F 1", 241.0},
    });
}

TEST(NumberValue, ReadingStopsAtTheFirstMisfit) {
    ExpectValues({
        {"1,5", 1.0},
        {"12abc", 12.0},
        {"1e", 1.0},
        {"1e+", 1.0},
        {"1e5e3", 100000.0},
        {"3.2.1", 3.2},
        {"7\r", 7.0},
    });
}

TEST(NumberValue, NoNumberGivesZero) {
    ExpectValues({
        {"", 0.0},
        {"abc", 0.0},
        {"-", 0.0},
        {".", 0.0},
        {"--5", 0.0},
        {"E5", 0.0},
        {"-&H10", 0.0},
    });
    EXPECT_FALSE(std::signbit(NumberValue("-0")));
}

TEST(NumberValue, HexadecimalAndOctal) {
    ExpectValues({
        {"&HF1", 241.0},      {"&hff", 255.0},      {"&H7FFF", 32767.0},  {"&H8000", -32768.0},
        {"&HFFFF", -1.0},     {"&H0000FFFF", -1.0}, {"&H10000", 65536.0}, {"&H80000000", -2147483648.0},
        {"&HFFFFFFFF", -1.0}, {"&H1G", 1.0},        {"&H", 0.0},          {"&HZ", 0.0},
        {"&O17", 15.0},       {"&o17", 15.0},       {"&17", 15.0},        {"&O177777", -1.0},
        {"&O9", 0.0},         {"&O18", 1.0},        {"&", 0.0},
    });
    EXPECT_EQ(NumberValue("&H100000000"), std::numeric_limits<double>::infinity());
}

TEST(NumberValue, ExponentsBeyondTheRange) {
    const double inf = std::numeric_limits<double>::infinity();
    ExpectValues({
        {"1e400", inf},
        {"-1D400", -inf},
        {"1e99999999999999999999", inf},
        {"0.0001e320", inf},
        {"1e-400", 0.0},
        {"0e400", 0.0},
        {"1000e-310", 1e-307},
        {"0.0001e310", 1e306},
    });
}

TEST(NextPrintZone, StartsStrictlyAfterTheColumn) {
    const std::vector<std::pair<int, int>> cases{
        {0, 15},  {1, 15},  {4, 15},  {14, 15}, {15, 29}, {16, 29}, {28, 29}, {29, 43},
        {43, 57}, {56, 57}, {57, 71}, {70, 71}, {71, 0},  {72, 0},  {80, 0},
    };
    for (const auto& [col, next] : cases) EXPECT_EQ(NextPrintZone(col), next) << "col " << col;
}

}  // namespace
}  // namespace runtime

// Figures near rounding boundaries, carries and whole numbers through the
// templates, as the digits correctly rounded from the binary value give them.
TEST(FormatTemplate, RoundingFromTheBinaryValue) {
    struct Case {
        double value;
        const char* templ;
        const char* text;
    };
    const Case cases[] = {
        {0.15000000596046448, "####.#####", "   0.15000"},
        {0.15000000596046448, "########.##", "       0.15"},
        {0.15000000596046448, "#.#", "0.2"},
        {0.15000000596046448, "##########", "         0"},
        {10000000, "####.#####", "%10000000.00000"},
        {10000000, "########.##", "10000000.00"},
        {10000000, "#.#", "%10000000.0"},
        {10000000, "##########", "  10000000"},
        {0.99999994039535522, "####.#####", "   1.00000"},
        {0.99999994039535522, "########.##", "       1.00"},
        {0.99999994039535522, "#.#", "1.0"},
        {0.99999994039535522, "##########", "         1"},
        {1234567.5, "####.#####", "%1234568.00000"},
        {1234567.5, "########.##", " 1234568.00"},
        {1234567.5, "#.#", "%1234568.0"},
        {1234567.5, "##########", "   1234568"},
        {2.5, "####.#####", "   2.50000"},
        {2.5, "########.##", "       2.50"},
        {2.5, "#.#", "2.5"},
        {2.5, "##########", "         3"},
        {1.0000000116860974e-07, "####.#####", "   0.00000"},
        {1.0000000116860974e-07, "########.##", "       0.00"},
        {1.0000000116860974e-07, "#.#", "0.0"},
        {1.0000000116860974e-07, "##########", "         0"},
        {16777215, "####.#####", "%16777215.00000"},
        {16777215, "########.##", "16777215.00"},
        {16777215, "#.#", "%16777215.0"},
        {16777215, "##########", "  16777215"},
        {38500, "####.#####", "%38500.00000"},
        {38500, "########.##", "   38500.00"},
        {38500, "#.#", "%38500.0"},
        {38500, "##########", "     38500"},
        {0.16178631782531738, "####.#####", "   0.16179"},
        {0.16178631782531738, "########.##", "       0.16"},
        {0.16178631782531738, "#.#", "0.2"},
        {0.16178631782531738, "##########", "         0"},
        {169.72743225097656, "####.#####", " 169.72740"},
        {169.72743225097656, "########.##", "     169.73"},
        {169.72743225097656, "#.#", "%169.7"},
        {169.72743225097656, "##########", "       170"},
        {-0.053584564477205276, "####.#####", "  -0.05358"},
        {-0.053584564477205276, "########.##", "      -0.05"},
        {-0.053584564477205276, "#.#", "-.1"},
        {-0.053584564477205276, "##########", "         0"},
        {1.3780180330428236e+19, "####.#####", "%13780180000000000000.00000"},
        {1.3780180330428236e+19, "########.##", "%13780180000000000000.00"},
        {1.3780180330428236e+19, "#.#", "%13780180000000000000.0"},
        {1.3780180330428236e+19, "##########", "%13780180000000000000"},
        {0.30000000000000004, "####.#####", "   0.30000"},
        {0.30000000000000004, "########.##", "       0.30"},
        {0.30000000000000004, "#.#", "0.3"},
        {0.30000000000000004, "##########", "         0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(runtime::FormatTemplate(c.templ, c.value), c.text) << c.templ;
    }
}
