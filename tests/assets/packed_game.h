#pragma once

#include "assets/count_manager.h"
#include "assets/resource_manager.h"
#include "engine/bundles/content_packer.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "framework/core/app_const.h"
#include "support/content_folder.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace kv::testing {

/// A small game packed from content folders that the test writes, and a running engine with the bundle manager,
/// reading the package as its bundle folder.
class PackedGame : public ::testing::Test {
protected:
    PackedGame() { WriteContent(); }
    ~PackedGame() override { log::SetGateOpen(false); }

    /// The bundles: ui/common.ab (Face), ui/bag.ab (Cell, whose icon is common's Face), ui/font.ab, model/hero.ab,
    /// audio/sfx.ab, and the scripts of both code bundles.
    void WriteContent() {
        content.Write("game/bundles/ui/common.ab/Face.png", kPngBytes);
        content.Write(
            "game/bundles/ui/bag.ab/Cell.template",
            R"({"name": "Cell", "components": [{"type": "BundleMark", "fields": {"strBundleMark": "ui/bag.ab"}}],
                          "children": [{"name": "Icon"}]})");
        content.Write(
            "game/bundles/ui/bag.ab/Frame.material",
            R"({"shader": "UI/Default", "properties": {"_MainTex": {"asset": "Face", "bundle": "ui/common.ab"}}})");
        content.Write("game/bundles/ui/font.ab/Main.ttf", std::string_view("\0\1\0\0font", 8));
        content.Write(
            "game/bundles/model/hero.ab/Hero.template",
            R"({"name": "Hero", "components": [{"type": "BundleMark", "fields": {"strBundleMark": "model/hero.ab"}}]})");
        content.Write("game/bundles/audio/sfx.ab/hit.ogg", kOggBytes);
        content.Write("game/lua/Logic/Network.lua", "Network = {}");
        content.Write("game/lua/Data/Items.lua", "return {1, 2}");
    }

    /// Packs the content into OUT/ANDROID/ and starts the engine with the manager reading it.
    void Pack(std::string_view out = "package") {
        engine::ContentPackOptions options;
        options.roots = {content / "game"};
        options.out = content / out;
        engine::PackContent(options);
    }
    void Start(std::string data = "package/ANDROID/", std::string packaged = "packaged/ANDROID/") {
        Pack();
        engine = std::make_unique<engine::Engine>(engineOptions);
        RegisterAssetComponentTypes(engine->Service<engine::ComponentTypes>());
        AppConst::Instance().SetCanDebug(true);  // the gated lines are written
        engine::SceneObject::Create("GameManager");
        AppFacade::Instance().AddManager<ResourceManager>(ResourceManager::kManagerName);
        manager = ResourceManager::Current();
        ASSERT_TRUE(manager);
        manager->SetBundleFolders({(content / data).string(), (content / packaged).string()});
        manager->SetAtlasRemover([this](const std::string& key) { atlasesRemoved.push_back(key); });
    }
    void RunFrames(int frames) {
        for (int i = 0; i < frames; ++i) engine->RunFrame();
    }
    /// Loads the manifest as the start-up does, before the version check.
    void LoadManifest() {
        bool ready = false;
        manager->InitABManifestWithoutLuaCode([&] { ready = true; });
        RunFrames(3);
        ASSERT_TRUE(ready);
    }
    std::string PackagePath(std::string_view file) const { return (content / "package/ANDROID" / file).string(); }

    ContentFolder content;
    LogCapture logs;
    engine::EngineOptions engineOptions{.fixedStep = true};
    std::unique_ptr<engine::Engine> engine;
    ResourceManager* manager = nullptr;
    std::vector<std::string> atlasesRemoved;
};

/// Records the answers of asynchronous requests.
struct Answers {
    struct Answer {
        std::string tag;
        engine::BundlePtr bundle;
        std::string message;
    };
    BundleCallback For(std::string tag) {
        return [this, tag](engine::BundlePtr bundle, std::string_view message) {
            list.push_back({tag, std::move(bundle), std::string(message)});
        };
    }
    /// One answer, the failure: no bundle and "error".
    bool FailedOnce() const { return list.size() == 1 && !list[0].bundle && list[0].message == "error"; }
    std::vector<Answer> list;
};

}  // namespace kv::testing
