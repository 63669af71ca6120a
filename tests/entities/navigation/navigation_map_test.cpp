/*
 * Loads small maps built in memory by TestMap, or bytes from disk and from the format document,
 * and checks the graph that ReadNavigationMap makes of them. A cut file or an impossible header
 * gives null, while a map with too long a side gives a graph without nodes, so the two outcomes
 * need separate checks. Some tests load through the host's initMapdata instead, where the kind of
 * failure also decides whether the previous map stays in use.
 */
#include "entities/navigation/navigation_map.h"

#include "entities/navigation/astar_path.h"
#include "entities/navigation/test_map.h"
#include "support/documented_bytes.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace kv {
namespace {

using testing::CellCentre;
using testing::LogCapture;
using testing::TestMap;

// A cell's index is z * width + x, so x runs fastest and index 2 is cell (0, 1). Positions are
// whole thousandths of a world unit: a centre at 0.5 becomes 500. Costs use the same scale: 1000
// for a straight step (direction 1) and 1414, about 1000 times the square root of 2, for a
// diagonal one (direction 5).
TEST(NavigationMap, PlacesCellsRowByRowAtTheirCentres) {
    const auto graph = ReadNavigationMap(TestMap(2, 2).Bytes());
    ASSERT_TRUE(graph);
    ASSERT_EQ(graph->nodes.size(), 4u);
    const Int3 expected[] = {{500, 30024, 500}, {1500, 30024, 500}, {500, 30024, 1500}, {1500, 30024, 1500}};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(graph->NodePosition(i), expected[i]) << "cell " << i;
    EXPECT_EQ(graph->neighbourCosts[1], 1000u);
    EXPECT_EQ(graph->neighbourCosts[5], 1414u);
    // The header is four 4-byte fields; a cell takes 4 + 4 + 2 + 1 = 11 bytes, so four cells take
    // 44.
    EXPECT_EQ(TestMap(2, 2).Bytes().size(), 16u + 44u);
}

// In the flags, bit 0 is the file's walkable bit, the area starts at bit 1 and the tag at bit 19.
// The value 10 is binary 1010: area 5 with bit 0 clear.
TEST(NavigationMap, TheBlockingByteAloneDecidesWalkability) {
    TestMap map(4, 1);
    map.at(0, 0).block = 2;        // blocked although the file says walkable
    map.at(1, 0).flags = 10u | 1;  // area 5, tag 0, walkable bit set in the file
    map.at(2, 0).flags = 10u;      // walkable bit clear in the file, yet the byte is 0
    // The top byte is filled too and must not come through: the graph index is still 0.
    map.at(3, 0).flags = (7u << 19) | (3u << 1) | 0xAB000000u;
    const auto graph = ReadNavigationMap(map.Bytes());
    ASSERT_TRUE(graph);
    EXPECT_FALSE(graph->nodes[0].Walkable());
    // The byte is kept as read, so 2 is not folded to 1.
    EXPECT_EQ(graph->nodes[0].walkDataEx, 2);
    EXPECT_TRUE(graph->nodes[1].Walkable());
    EXPECT_EQ(graph->nodes[1].Area(), 5u);
    EXPECT_EQ(graph->nodes[1].Tag(), 0u);
    EXPECT_TRUE(graph->nodes[2].Walkable());
    EXPECT_EQ(graph->nodes[3].Tag(), 7u);
    EXPECT_EQ(graph->nodes[3].Area(), 3u);
    EXPECT_EQ(graph->nodes[3].GraphIndex(), 0u);
}

TEST(NavigationMap, KeepsAtMost1024CellsASide) {
    {
        const auto graph = ReadNavigationMap(TestMap(1024, 1024).Bytes());
        ASSERT_TRUE(graph);
        EXPECT_EQ(graph->nodes.size(), 1024u * 1024u);
    }
    LogCapture log;
    // Only 10,250 cells, far fewer than the map above, so the limit holds for each side and not
    // for the total.
    const auto graph = ReadNavigationMap(TestMap(1025, 10).Bytes());
    ASSERT_TRUE(graph);
    EXPECT_TRUE(graph->nodes.empty());
    EXPECT_TRUE(log.Contains("Node data did not match with bounds data"));
    EXPECT_EQ(graph->GetNearest({1, 0, 1}).node, -1);
}

TEST(NavigationMap, IgnoresLinksThatLeaveTheGrid) {
    TestMap map(3, 2);
    map.at(2, 1).gridFlags = 0x05FF;  // bits above the links are kept as they are
    const auto graph = ReadNavigationMap(map.Bytes());
    ASSERT_TRUE(graph);
    // The file holds FF 05 here; read the other way round it would be 0xFF05.
    EXPECT_EQ(graph->nodes[5].gridFlags, 0x05FF) << "the low byte comes first";
    // Corner (0, 0) keeps only +x (1), +z (2) and +x+z (5); the middle of the top row loses every -z link.
    EXPECT_EQ(graph->nodes[0].links, (1u << 1) | (1u << 2) | (1u << 5));
    // Node 4 is cell (1, 1). There is no row at z = 2, so the +z links (bits 2, 5 and 6) go and
    // the other five stay.
    EXPECT_EQ(graph->nodes[4].links, (1u << 0) | (1u << 1) | (1u << 3) | (1u << 4) | (1u << 7));
    EXPECT_EQ(graph->nodes[0].gridFlags, 0xFF);  // stored as read
}

// Each refusal returns null and logs exactly one error. With a 3 x 2 header the file would need 16
// + 66 = 82 bytes but has 60. The largest sizes give almost 2^62 cells, and 11 bytes for each
// overflows 64 bits, so the size check must not rely on a plain product.
TEST(NavigationMap, RefusesCutAndCorruptFilesBeforeAllocating) {
    const std::string good = TestMap(2, 2).Bytes();
    auto withHeader = [&](int32_t width, int32_t depth) {
        std::string bytes = good;
        for (int i = 0; i < 4; ++i) {
            bytes[i] = static_cast<char>((static_cast<uint32_t>(width) >> (8 * i)) & 0xFF);
            bytes[4 + i] = static_cast<char>((static_cast<uint32_t>(depth) >> (8 * i)) & 0xFF);
        }
        return bytes;
    };
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"cut header", good.substr(0, 15)},
        {"cut last record", good.substr(0, good.size() - 1)},
        {"negative width", withHeader(-2, 2)},
        {"negative depth", withHeader(2, -1)},
        {"more cells than bytes", withHeader(3, 2)},
        {"sizes beyond any file", withHeader(0x7FFFFFFF, 0x7FFFFFFF)},
    };
    for (const auto& c : cases) {
        LogCapture log;
        EXPECT_EQ(ReadNavigationMap(c.bytes), nullptr) << c.what;
        EXPECT_EQ(log.Errors().size(), 1u) << c.what;
    }
    EXPECT_TRUE(ReadNavigationMap(good + "trailing bytes are not read"));
}

// The cut keeps a whole header and ends inside the third record. Unlike a missing file or null
// bytes, a refused map also drops the one loaded before.
TEST(NavigationMap, ARefusedMapLeavesTheHostWithoutAMap) {
    testing::PathFinderFixture f;
    f.Load(TestMap(4, 4));
    ASSERT_EQ(f.host.graphs().size(), 1u);
    const std::string cut = TestMap(4, 4).Bytes().substr(0, 40);
    f.host.initMapdata(&cut);
    EXPECT_TRUE(f.host.graphs().empty());

    LogCapture log;
    const auto result = f.Request(CellCentre(0, 0), CellCentre(1, 1));
    f.Run(result, 3);
    EXPECT_EQ(result->callbacks, 0);
    EXPECT_TRUE(log.Contains("There are no graphs in the scene"));
}

TEST(NavigationMap, LoadsFromAFileAndReportsWhatIsMissing) {
    const auto folder = std::filesystem::temp_directory_path() / ("kv_navmap_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // host opens it.
    std::ofstream(folder / "town.bytes", std::ios::binary) << TestMap(5, 3).Bytes();

    testing::PathFinderFixture f;
    f.host.initMapdata(folder / "town.bytes");
    ASSERT_NE(f.host.grid(), nullptr);
    EXPECT_EQ(f.host.grid()->nodes.size(), 15u);

    LogCapture log;
    f.host.initMapdata(folder / "missing.bytes");
    f.host.initMapdata(static_cast<const std::string*>(nullptr));
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"map bytes no find : " + (folder / "missing.bytes").string(),
                                                      "LoadByBytes error, bytes is null "}));
    EXPECT_NE(f.host.grid(), nullptr);  // neither changed the loaded map
    std::filesystem::remove_all(folder);
}

TEST(NavigationMap, ReadsTheWorkedExampleOfTheFormatsDocument) {
    const std::string bytes = testing::DocumentedBytes("formats.md", "### Navigation map");
    ASSERT_EQ(bytes.size(), 60u);
    const auto graph = ReadNavigationMap(bytes);
    ASSERT_TRUE(graph);
    // Cell 0 has 0x26, bits 1, 2 and 5, and bit 5 leads to the blocked cell 3. A link alone
    // therefore does not make a neighbour passable; the search has to look at walkability as well.
    const struct {
        bool walkable;
        uint8_t links;
    } cells[] = {{true, 0x26}, {true, 0x4C}, {true, 0x13}, {false, 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(graph->nodes[i].Walkable(), cells[i].walkable) << "cell " << i;
        EXPECT_EQ(graph->nodes[i].links, cells[i].links) << "cell " << i;
    }

    testing::PathFinderFixture finder;
    finder.host.initMapdata(&bytes);
    const auto step = finder.Search(CellCentre(0, 0), CellCentre(1, 0));
    ASSERT_TRUE(step);
    ASSERT_EQ(step->CompleteState, PathCompleteState::Complete);
    ASSERT_EQ(step->path.size(), 2u) << "the straight step";
    const auto blocked = finder.Search(CellCentre(0, 0), CellCentre(1, 1));
    ASSERT_TRUE(blocked);
    for (const auto& node : blocked->path) EXPECT_NE(node.position, (Int3{1500, 30024, 1500})) << "the blocked cell";
}

}  // namespace
}  // namespace kv
