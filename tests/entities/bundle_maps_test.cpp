/*
 * Loads height and navigation maps from packed bundles through the script calls and checks what
 * terrain queries, walks and rays make of them. The fixture writes two maps to a folder, packs
 * them and points the bundle manager at the result; loading finishes some frames after the
 * request, so tests run frames before they look. The packed height map rises along z while the
 * world's own rises along x, so one height tells which of the two is in use. Failed loads and the
 * ray helpers that work beside the height map are covered as well.
 */
#include "assets/render_layers.h"
#include "assets/resource_manager.h"
#include "engine/bundles/content_packer.h"
#include "engine/physics/collider.h"
#include "entities/entity_world.h"
#include "entities/navigation/astar_path.h"
#include "entities/parts/move_part.h"
#include "support/content_folder.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

using engine::Vector3;
using script::Value;
using testing::EntityWorld;
using testing::TestMap;

/// An entity world whose bundle manager reads a package holding the height map "hills" in "maps/hills.ab" (the
/// slope of the world's own map, rising along z instead of x) and the navigation map "town" with one wall cell in
/// "maps/town.ab". Each loader lets its bundle go once read, so the two maps travel apart.
struct PackedMaps : EntityWorld {
    // The base class has already loaded its own slope map. Both files must be written before
    // ServePackage, which packs what the folder holds at that moment.
    PackedMaps() {
        std::string hills = testing::SlopeHeightMap(kSide);
        TestMap town(kSide, kSide);
        town.Block(5, 2);
        content.Write("game/bundles/maps/hills.ab/hills.bytes", TransposedSamples(hills));
        content.Write("game/bundles/maps/town.ab/town.bytes", town.Bytes());
        ServePackage(content.path());
        resources = ResourceManager::Current();
    }

    /// The same samples with x and z swapped: the ground rises along z.
    static std::string TransposedSamples(const std::string& map) {
        std::string out = map;
        // A map of 32 cells has 33 samples along each axis, since both edges are sampled.
        const int side = kSide + 1;
        // The samples follow a header of 29 bytes: two 4-byte sizes, five floats and one byte.
        // Each sample takes 2 bytes, with z running fastest. For x = 1, z = 0 the bytes at 95 go
        // to 31. Reading from map and writing to out keeps swapped samples from being read again.
        for (int x = 0; x < side; ++x)
            for (int z = 0; z < side; ++z)
                for (int b = 0; b < 2; ++b) out[29 + (z * side + x) * 2 + b] = map[29 + (x * side + z) * 2 + b];
        return out;
    }

    testing::ContentFolder content;
    ResourceManager* resources = nullptr;
};

TEST(BundleMaps, ScriptsLoadBothMapsFromABundleAndWalkOverThem) {
    PackedMaps world;
    world.Lua(R"lua(
        loaded = {}
        Util.InitHeightMapParserFromAb("maps/hills", "hills", function() loaded[#loaded + 1] = "hills" end)
        Util.InitAStart("maps/town.ab", "town", function() loaded[#loaded + 1] = "town" end)
    )lua");
    EXPECT_EQ(world.Eval("#loaded"), Value(0)) << "bundles answer on a later frame";
    EXPECT_NEAR(Util::GetTerrainHeight(8, 2, -1), 4, 1e-3) << "the old map answers until the new one is in";
    world.Frames(3);
    EXPECT_EQ(world.Eval("table.concat(loaded, ',')"), Value("hills,town"));
    // At x = 8, z = 2 the old map gives 8 / 2 = 4 and the packed one 2 / 2 = 1.
    EXPECT_NEAR(Util::GetTerrainHeight(8, 2, -1), 1, 1e-3);
    EXPECT_FALSE(world.resources->HasAssetBundle("maps/hills")) << "the bundle is let go once read";
    // The blocked cell (5, 2) spans x 5 to 6 and z 2 to 3; this is its centre, and the next point
    // is the centre of its free neighbour.
    EXPECT_FALSE(Util::CheckWalkPoint({5.5f, 0, 2.5f}));
    EXPECT_TRUE(Util::CheckWalkPoint({6.5f, 0, 2.5f}));

    world.Lua(R"lua(
        Util.InitAStart("maps/town.ab", "town", function() loaded[#loaded + 1] = "again" end)
        spawn("CREATE_MONSTER", "2_1", 6, V(2, 0, 2))
        send("ENTITY_MOVE_TO", V(2, 0, 10), "2_1")
    )lua");
    EXPECT_EQ(world.Eval("loaded[3]"), Value("again")) << "a map loaded already answers at once";
    // Eight units at speed 6 take about 40 frames, so 60 are enough to arrive.
    world.Frames(60);
    EXPECT_NEAR(world.Position("2_1").z, 10, 1e-4);
    EXPECT_NEAR(world.Position("2_1").y, 5, 1e-3) << "on the bundle's slope";
}

TEST(BundleMaps, AMissingBundleKeepsThePreviousMapsAndAMissingNavigationMapMakesAHostWithout) {
    // With no bundle at all, both old maps stay. With a bundle that lacks the asset, the heights
    // stay but the navigation host is replaced by one that has no graphs.
    const struct {
        const char* bundle;
        const char* asset;
        bool newHost;
    } cases[] = {{"maps/none", "hills", false}, {"maps/hills", "none", true}};
    for (auto [bundle, asset, newHost] : cases) {
        PackedMaps world;
        // A map is loaded first, so that there is a host to keep or to replace.
        world.Lua(R"lua(Util.InitAStart("maps/town.ab", "town", nil))lua");
        world.Frames(3);
        ASSERT_TRUE(Util::PathFinding().active()) << "the town map is in";
        // The script holds on to the old host's object, so that it can be asked later whether that
        // object was destroyed.
        world.Lua(R"lua(town = Engine.SceneObject.Find("aStar"))lua");
        testing::LogCapture log;
        world.Lua(std::string("calls = 0 Util.InitHeightMapParserFromAb('") + bundle + "', '" + asset +
                  "', function() calls = calls + 1 end)" + " Util.InitAStart('" + bundle + "', '" + asset +
                  "', function() calls = calls + 1 end)");
        world.Frames(3);
        const std::string label = std::string(bundle) + " " + asset;
        // Both loaders call back on failure too, so a waiting script is never left hanging.
        EXPECT_EQ(world.Eval("calls"), Value(2)) << label;
        EXPECT_NEAR(Util::GetTerrainHeight(8, 2, -1), 4, 1e-3) << label;
        auto* host = Util::PathFinding().active();
        ASSERT_TRUE(host) << label;
        EXPECT_EQ(host->loadMapName, newHost ? asset : "town") << label;
        EXPECT_EQ(host->graphs().empty(), newHost) << label;
        // A host without graphs has no walkable point, not even one that was free on the town map.
        EXPECT_EQ(Util::CheckWalkPoint({6.5f, 0, 2.5f}), !newHost) << label;
        EXPECT_EQ(log.Contains("LoadByBytes error, bytes is null "), newHost) << label;
        // The scripts find the host by its object's name; the host it replaced is gone.
        auto* found = engine::SceneObject::Find("aStar");
        ASSERT_TRUE(found) << label;
        EXPECT_EQ(found->GetComponent<AstarPath>(), host) << label;
        EXPECT_EQ(world.Eval("Engine.IsNull(town)"), Value(newHost)) << label;
    }
}

TEST(TerrainRays, RaysStopOneUnitShortOfWhatTheyHitOnTheGroundLayers) {
    EntityWorld world;
    auto& wall = engine::SceneObject::Create("wall");
    wall.AddComponent<engine::BoxCollider>();
    wall.transform().SetPosition({4.5f, 1, 0});
    // The water stands in front of the wall. If rays hit it, the first one would stop at x = 1:
    // its face at 2 less one unit.
    auto& water = engine::SceneObject::Create("water");
    water.SetLayer(RenderLayers::Water);
    water.AddComponent<engine::BoxCollider>();
    water.transform().SetPosition({2.5f, 1, 0});

    // The wall is one unit wide around x = 4.5, so its face is at 4 and the ray stops at 3.
    EXPECT_EQ(Util::RayCast({0, 1, 0}, {10, 1, 0}), Vector3(3, 1, 0)) << "the water layer is passed through";
    EXPECT_EQ(Util::RayCast({0, 1, 5}, {10, 1, 5}), Vector3(10, 1, 5)) << "nothing in the way";
    Vector3 hit;
    EXPECT_TRUE(MovePart::RayCastCheck({0, 1, 0}, {10, 1, 0}, hit));
    EXPECT_EQ(hit, Vector3(3, 1, 0));
    EXPECT_FALSE(MovePart::RayCastCheck({0, 1, 5}, {10, 1, 5}, hit));
    // A miss overwrites the result of the earlier hit with zero.
    EXPECT_EQ(hit, Vector3(0));
    EXPECT_FALSE(MovePart::RayCastCheck({0, 1, 5}, {0, 1, 5}, hit)) << "a ray of no length hits nothing";

    EXPECT_NEAR(Util::GetTerrainPosByXAndY(8, 3).y, 4, 1e-3) << "the height map first";
    // Without a height map the lookup falls back to a ray down onto the terrain layer, and to
    // height 0 where that finds nothing.
    Util::HeightMap().Init("");  // no map any more
    EXPECT_EQ(Util::GetTerrainPosByXAndY(20, 20), Vector3(20, 0, 20)) << "nothing below";
    auto& ground = engine::SceneObject::Create("ground");
    ground.SetLayer(RenderLayers::Terrain);
    ground.AddComponent<engine::BoxCollider>().size = {10, 1, 10};
    ground.transform().SetPosition({20, 1.5f, 20});
    // The box is 1 high around y = 1.5, so its top is at 2.
    EXPECT_FLOAT_EQ(Util::GetTerrainPosByXAndY(20, 20).y, 2) << "the top of the terrain layer's collider";
}

}  // namespace
}  // namespace kv
