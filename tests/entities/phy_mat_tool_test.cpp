// The built-in physics material that native code asks for by name.
#include "assets/resource_manager.h"
#include "engine/bundles/content_packer.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/physics/physic_material.h"
#include "entities/parts/shader_tool.h"
#include "framework/core/facade.h"
#include "support/content_folder.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace kv {
namespace {

// Compared with whole log entries below, so it has to match to the last character.
constexpr std::string_view kMissingLine = "No this mat :MaxPhyMat, info jqx!";

/// A running engine whose bundle manager reads a package packed from the given roots.
struct PackedEngine {
    // The script file makes sure that the game root exists, even when no other roots are passed
    // in.
    explicit PackedEngine(std::vector<std::filesystem::path> roots) {
        content.Write("game/lua/Logic/Main.lua", "Main = {}");
        roots.push_back(content / "game");
        engine::ContentPackOptions options;
        options.roots = std::move(roots);
        options.out = content / "package";
        engine::PackContent(options);
        engine::SceneObject::Create("GameManager");
        AppFacade::Instance().AddManager<ResourceManager>(ResourceManager::kManagerName);
        auto* manager = ResourceManager::Current();
        const std::string folder = (content / "package/ANDROID/").string();
        manager->SetBundleFolders({folder, folder});
        bool ready = false;
        manager->InitABManifestWithoutLuaCode([&] { ready = true; });
        // The manifest callback writes to a local variable, so it has to run before the
        // constructor returns. The check is an EXPECT because ASSERT macros contain a return and
        // cannot be used in a constructor.
        for (int frame = 0; frame < 3; ++frame) engine.RunFrame();
        EXPECT_TRUE(ready);
    }
    // Declared before the engine so that it is built first and destroyed last: the engine never
    // outlives the object that holds its package folder.
    kv::testing::ContentFolder content;
    engine::Engine engine{engine::EngineOptions{.fixedStep = true}};
};

// The second request can no longer load anything, as both bundle and package are gone, so an equal
// result shows that the material was kept.
TEST(PhyMatTool, FindsTheBuiltInMaterialInTheBaseContentAndKeepsIt) {
    PackedEngine game({KV_CONTENT_BASE});
    kv::testing::LogCapture logs;
    auto material = ShaderTool::PhyMatTool::MaxPhysicMat();
    ASSERT_TRUE(material);
    EXPECT_EQ(material->name(), "MaxPhysicMat");
    EXPECT_FLOAT_EQ(material->bounciness, 0);
    EXPECT_GE(material->dynamicFriction, engine::PhysicMaterial::kDefaultFriction);
    // Asked again once the bundle is gone, it is still the one found.
    ResourceManager::Current()->UnloadAB("builtin/physics.ab");
    std::filesystem::remove_all(game.content / "package");
    EXPECT_EQ(ShaderTool::PhyMatTool::MaxPhysicMat(), material);
    EXPECT_FALSE(logs.Contains(kMissingLine));
}

// A failure is not remembered: two calls log two lines. When run in one process after the test
// above, this also needs the kept material to be gone along with its engine.
TEST(PhyMatTool, LogsTheLineAndGivesNoneWhileItIsMissing) {
    PackedEngine game({});
    kv::testing::LogCapture logs;
    EXPECT_FALSE(ShaderTool::PhyMatTool::MaxPhysicMat());
    EXPECT_FALSE(ShaderTool::PhyMatTool::MaxPhysicMat());
    const auto errors = logs.Errors();
    EXPECT_EQ(std::count(errors.begin(), errors.end(), kMissingLine), 2) << "looked for again each time";
}

}  // namespace
}  // namespace kv
