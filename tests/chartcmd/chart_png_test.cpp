#include "charts/chart_png.h"

#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "chart_fixture.h"

namespace charts {
namespace {

namespace fs = std::filesystem;
using chart_fixture::Alt;
namespace keys = platform::keys;

struct Decoded {
    bool ok = false;
    unsigned width = 0, height = 0;
    std::vector<std::uint8_t> rgb;
    [[nodiscard]] platform::Rgb8 At(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * width + static_cast<size_t>(x)) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
};

Decoded ReadPng(const fs::path& path) {
    Decoded d;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return d;
    image.format = PNG_FORMAT_RGB;
    d.width = image.width;
    d.height = image.height;
    d.rgb.resize(PNG_IMAGE_SIZE(image));
    d.ok = png_image_finish_read(&image, nullptr, d.rgb.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return d;
}

std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

struct PngTest : chart_fixture::Fixture, testing::Test {
    fs::path Charts() const { return dir.Path() / "charts"; }
    PngTest() { fs::create_directory(Charts()); }
};

TEST_F(PngTest, NothingWrittenWithoutChartDir) {
    ASSERT_EQ(Frequency(), "");
    EXPECT_TRUE(fs::is_empty(Charts()));
}

TEST_F(PngTest, EveryChartSavedUnderTheNextFreeNumber) {
    cfg.options.ChartDir = Charts().string();
    Color(kBackground) = 1;  // blue background, bars black
    Color(kBox) = 0;
    ASSERT_EQ(Frequency({Alt('t'), keys::kEnter}), "");
    const fs::path first = Charts() / "FREQ0001.PNG";
    ASSERT_TRUE(fs::exists(first));
    const Decoded d = ReadPng(first);
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.width, 640u);
    EXPECT_EQ(d.height, 480u);
    const auto& r = R();
    const int barX = r.PixelX(15);
    const int barY = r.PixelY(10);
    EXPECT_EQ(d.At(barX, barY), (platform::Rgb8{0, 0, 0})) << "the bars show black";
    EXPECT_EQ(d.At(200, 470), (platform::Rgb8{0, 0, 170})) << "the background shows blue";
    EXPECT_EQ(d.At(10, 240), (platform::Rgb8{0, 0, 170}));

    fs::remove(first);
    {
        std::ofstream taken(Charts() / "FREQ0001.PNG");
        taken << "mine";
    }
    { std::ofstream(Charts() / "FREQ0003.PNG") << "also mine"; }
    ASSERT_EQ(Frequency(), "");
    ASSERT_EQ(Cumulative(), "");
    EXPECT_EQ(Slurp(Charts() / "FREQ0001.PNG"), "mine") << "an existing file is never replaced";
    EXPECT_EQ(Slurp(Charts() / "FREQ0003.PNG"), "also mine");
    EXPECT_TRUE(ReadPng(Charts() / "FREQ0002.PNG").ok);
    EXPECT_TRUE(ReadPng(Charts() / "CUMU0001.PNG").ok);
    ASSERT_EQ(Frequency(), "");
    EXPECT_TRUE(ReadPng(Charts() / "FREQ0004.PNG").ok);
}

TEST_F(PngTest, RelativeDirectoryCountsFromTheStartDirectory) {
    cfg.options.ChartDir = " charts\r";
    ASSERT_EQ(Cumulative(), "");
    EXPECT_TRUE(fs::exists(Charts() / "CUMU0001.PNG"));
    EXPECT_EQ(ChartDirectory("", "/x"), "");
    EXPECT_EQ(ChartDirectory("/abs", "/x"), "/abs");
    EXPECT_EQ(ChartDirectory("rel", "/x/"), "/x/rel");
    EXPECT_EQ(ChartDirectory("rel", ""), "rel");
}

TEST_F(PngTest, UnwritableDirectoryToldOnTheChartScreen) {
    const fs::path missing = dir.Path() / "no" / "such";
    cfg.options.ChartDir = missing.string();
    const std::string text = "Chart not saved (No such file or directory): ";
    ASSERT_EQ(Frequency(), "");
    EXPECT_FALSE(fs::exists(missing));
    EXPECT_TRUE(trap.codes.empty());
    // The message on the graphics text grid, row 1 from column 10, in the numbers' colour.
    platform::Raster expect;
    expect.Locate(1, 10);
    expect.Print(std::string(text + missing.string()).substr(0, 52), Color(kTextNumber));
    for (int x = 72; x < 72 + 52 * 8; ++x)
        for (int y = 0; y < 8; ++y) ASSERT_EQ(Px(x, y), expect.PixelAt(x, y)) << x << "," << y;
    EXPECT_EQ(Cols(24, 1, 6, 7), "<DATA=") << "the program goes on";

    // A directory without write permission (unless the tests run as root).
    fs::create_directory(dir.Path() / "ro");
    ::chmod((dir.Path() / "ro").c_str(), 0555);
    const SavedPng saved = SaveChartPng(R(), (dir.Path() / "ro").string(), "FREQ");
    if (::geteuid() != 0) {
        EXPECT_FALSE(saved.ok);
        EXPECT_EQ(saved.error, "Permission denied");
        EXPECT_TRUE(fs::is_empty(dir.Path() / "ro"));
    }
    ::chmod((dir.Path() / "ro").c_str(), 0755);
}

}  // namespace
}  // namespace charts
