/*
 * Checks the parsing of height-map files and the height queries on them, mostly with files built
 * in memory. A test changes fields of HeightMapFile, turns it into bytes and passes them to Init;
 * getHeight then reads a grid point and GetHeight interpolates at a world position. A height is
 * originY plus the sample's share of its largest value times height, so the default file spans 5
 * to 15. A refused file leaves the parser without a map and a reason in the log.
 */
#include "assets/height_map.h"

#include "support/documented_bytes.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace kv {
namespace {

using testing::LogCapture;

/// A height-map file: header fields as given, samples x-major.
struct HeightMapFile {
    // Width and depth count cells, not points: 2 by 1 cells have 3 x 2 = 6 grid points, which is
    // the number of samples below. A test that changes the size must change the samples to match.
    int16_t width = 2;
    int16_t depth = 1;
    float height = 10.0f;
    float gridSize = 1.0f;
    float originX = 0.0f;
    float originZ = 0.0f;
    float originY = 5.0f;
    uint8_t format = 16;
    std::vector<uint16_t> samples = std::vector<uint16_t>(6, 0);

    std::string Bytes() const {
        std::string bytes;
        auto put = [&bytes](uint32_t value, int size) {
            // Writes the lowest byte first whatever the host's byte order: 0x0102 in two bytes
            // becomes 02 01.
            for (int i = 0; i < size; ++i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
        };
        auto putFloat = [&put](float value) {
            uint32_t bits = 0;
            // Copies the bit pattern; a plain conversion would turn 10.5 into the integer 10.
            std::memcpy(&bits, &value, 4);
            put(bits, 4);
        };
        put(static_cast<uint16_t>(width), 2);
        // Filler that is not zero, so a reader taking width as four bytes would not get 2.
        put(0xBEEF, 2);  // not read
        put(static_cast<uint16_t>(depth), 2);
        put(0xBEEF, 2);
        // Z comes before Y in the file. With four 2-byte fields, five floats and the format byte,
        // the header is 8 + 20 + 1 = 29 bytes.
        for (float value : {height, gridSize, originX, originZ, originY}) putFloat(value);
        put(format, 1);
        for (uint16_t sample : samples) put(sample, format / 8);
        return bytes;
    }
    /// Sample index of grid point (x, z).
    size_t at(int x, int z) const { return static_cast<size_t>(x) * (depth + 1) + z; }
};

TEST(HeightMap, ReadsSamplesAtTheirOffsets) {
    HeightMapFile file;
    file.samples[file.at(1, 1)] = 65535;
    const std::string bytes = file.Bytes();
    // 29 bytes of header and 6 samples of 2 bytes.
    ASSERT_EQ(bytes.size(), 41u);
    EXPECT_EQ(static_cast<uint8_t>(bytes[35]), 0xFF);  // grid point (1, 1) starts at 29 + 3 x 2

    HeightMapParser parser;
    parser.Init(bytes);
    ASSERT_TRUE(parser.IsInited());
    EXPECT_FLOAT_EQ(parser.getHeight(1, 1), 15.0f);  // originY + height
    EXPECT_FLOAT_EQ(parser.getHeight(0, 0), 5.0f);   // originY
}

TEST(HeightMap, InterpolatesBetweenSamples) {
    HeightMapFile file;
    // With a grid size of 2, world x = 1 falls on grid column (1 - -1) / 2 = 1, and x = 0 lies
    // half-way between columns 0 and 1.
    file.originX = -1.0f;
    file.gridSize = 2.0f;
    file.samples[file.at(0, 0)] = 0;
    file.samples[file.at(1, 0)] = 65535;
    file.samples[file.at(1, 1)] = 65535;
    file.samples[file.at(0, 1)] = 65535;
    // Column 2 differs from column 1, so the cases at x = 1 would be off if the next column had
    // any weight there.
    file.samples[file.at(2, 0)] = 32768;
    HeightMapParser parser;
    parser.Init(file.Bytes());
    const struct {
        float x, z, height;
    } cases[] = {
        {-1.0f, 0.0f, 5.0f},  // on grid point (0, 0)
        {1.0f, 0.0f, 15.0f},  // on grid point (1, 0)
        {0.0f, 0.0f, 10.0f},  // half-way along x: the mean
        {1.0f, 1.0f, 15.0f},  // half-way along z between two full samples
        {0.0f, 1.0f, 12.5f},  // the middle of a cell: the mean of its four corners
    };
    for (auto [x, z, height] : cases) {
        // The last argument has no part in the expected heights: it is -100 here and 0 in the
        // comparison below.
        EXPECT_NEAR(parser.GetHeight(x, z, -100.0f), height, 1e-4f) << x << ", " << z;
        EXPECT_EQ(parser.GetHeightNoSafeCheck(x, z), parser.GetHeight(x, z, 0.0f));
    }
}

TEST(HeightMap, ReadsEightBitSamples) {
    HeightMapFile file;
    file.format = 8;
    file.samples = {0, 51, 0, 0, 255, 0};
    HeightMapParser parser;
    parser.Init(file.Bytes());
    ASSERT_TRUE(parser.IsInited());
    // Index 1 holds 51, and 51 / 255 = 0.2 of the height 10 above 5 gives 7.
    EXPECT_FLOAT_EQ(parser.getHeight(0, 1), 7.0f);
    EXPECT_FLOAT_EQ(parser.getHeight(2, 0), 15.0f);
}

TEST(HeightMap, RefusesCutAndCorruptFilesAndForgetsTheEarlierMap) {
    const std::string good = HeightMapFile{}.Bytes();
    // Gives the bytes of a default file after one change, so each case has a single reason to be
    // refused.
    auto with = [](auto change) {
        HeightMapFile file;
        change(file);
        return file.Bytes();
    };
    // The largest size asks for 32768 x 32768 samples of 2 bytes, or 2147483648 bytes, one more
    // than a signed 32-bit integer holds. It must still be reported as a size mismatch.
    const struct {
        const char* what;
        std::string bytes;
        const char* firstLine;
    } cases[] = {
        {"empty", "", "解析高度图数据出错，数据长度0不足文件头的29字节"},
        {"cut header", good.substr(0, 28), "解析高度图数据出错，数据长度28不足文件头的29字节"},
        {"one byte too many", good + "x", "解析高度图数据出错，数据大小不匹配，文件错误或程序错误！"},
        {"one byte short", good.substr(0, good.size() - 1), "解析高度图数据出错，数据大小不匹配"},
        {"format 12", with([](HeightMapFile& f) { f.format = 12; }), "解析高度图数据出错，没有识别的高度存储类型:12"},
        {"negative width", with([](HeightMapFile& f) { f.width = -1, f.samples.clear(); }),
         "解析高度图数据出错，文件头的数值无效"},
        {"grid size 0", with([](HeightMapFile& f) { f.gridSize = 0.0f; }), "解析高度图数据出错，文件头的数值无效"},
        {"more samples than bytes", with([](HeightMapFile& f) { f.width = 32767, f.depth = 32767; }),
         "解析高度图数据出错，数据大小不匹配"},
    };
    for (const auto& c : cases) {
        HeightMapParser parser;
        // A good map goes in first, so a parser that merely kept its old state would still count
        // as inited and fail the check.
        parser.Init(good);
        ASSERT_TRUE(parser.IsInited());
        LogCapture log;
        parser.Init(c.bytes);
        EXPECT_FALSE(parser.IsInited()) << c.what;
        ASSERT_FALSE(log.Errors().empty()) << c.what;
        // Searching backwards from position 0 matches at the start or not at all, so the cases may
        // give just the beginning of a line.
        EXPECT_EQ(log.Errors()[0].rfind(c.firstLine, 0), 0u) << c.what << ": " << log.Errors()[0];
    }
}

TEST(HeightMap, ReportsTheSizeMismatchInFull) {
    HeightMapParser parser;
    LogCapture log;
    parser.Init(HeightMapFile{}.Bytes() + "x");
    // The numbers follow from the default file: 6 samples of 2 bytes make 12, and 29 + 12 + 1
    // extra byte make 42.
    EXPECT_EQ(log.Errors(),
              (std::vector<std::string>{
                  "解析高度图数据出错，数据大小不匹配，文件错误或程序错误！",
                  "width:2 depth:1 height:10 gridSize:1 originX:0 originZ:0 originY:5 heightFormat:16 "
                  "heightDataStartIndex:29",
                  "heightMapData.Length: 42", "curIndex: 29", "heightCount: 6", "heightDataExpectSize: 12"}));
}

TEST(HeightMap, CornersOffTheGridCountAsTheOriginsHeight) {
    HeightMapFile file;
    file.samples.assign(6, 65535);
    HeightMapParser parser;
    parser.Init(file.Bytes());
    LogCapture log;
    EXPECT_FLOAT_EQ(parser.GetHeight(-10.0f, -10.0f, 0.0f), 5.0f);
    // Each of the four corners logs two lines, hence 8.
    EXPECT_EQ(log.Errors().size(), 8u);  // four corners, each with the header line
    EXPECT_EQ(log.Errors()[0], "高度图运行错误，请求范围之外的坐标！x:-10 z:-10");
    // x = 2.5 lies between column 2, at 15, and column 3 off the grid, which counts as 5; the mean
    // is 10.
    EXPECT_FLOAT_EQ(parser.GetHeight(2.5f, 0.0f, 0.0f), 15.0f * 0.5f + 5.0f * 0.5f);  // one corner beyond x = 2
    const float notANumber = parser.GetHeight(NAN, 0.0f, 0.0f);  // a caller error, answered without harm
    EXPECT_TRUE(std::isnan(notANumber));
}

TEST(HeightMap, AQueryBeforeAMapIsAnErrorAndZero) {
    HeightMapParser parser;
    LogCapture log;
    // Without a map the answer is 0, not the 7 passed in.
    EXPECT_EQ(parser.GetHeight(1.0f, 1.0f, 7.0f), 0.0f);
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"高度图解析，还未初始化成功！"});
}

TEST(HeightMap, ReadsTheWorkedExampleOfTheFormatsDocumentInBothSampleSizes) {
    const std::string eightBit = testing::DocumentedBytes("formats.md", "### Height map");
    ASSERT_EQ(eightBit.size(), 35u);
    // The same samples at 16 bits: each byte b becomes the pair b b, as the document says.
    std::string sixteenBit = eightBit.substr(0, HeightMapParser::kHeaderSize);
    // Byte 28 is the last of the header and holds the sample format.
    sixteenBit[28] = 16;
    // The pair b b is b x 257, and 65535 is 255 x 257, so both sizes stand for the same share of
    // the height and the same expectations fit both files.
    for (size_t i = HeightMapParser::kHeaderSize; i < eightBit.size(); ++i) sixteenBit += {eightBit[i], eightBit[i]};
    for (const std::string& bytes : {eightBit, sixteenBit}) {
        HeightMapParser parser;
        parser.Init(bytes);
        ASSERT_TRUE(parser.IsInited()) << bytes.size() << " bytes";
        EXPECT_NEAR(parser.getHeight(1, 1), 5.0f, 1e-5f);
        EXPECT_NEAR(parser.GetHeight(2, 2, 0), 5.0f, 1e-5f);
        EXPECT_NEAR(parser.GetHeight(3, 1, 0), 6.0f, 1e-5f);
    }
}

}  // namespace
}  // namespace kv
