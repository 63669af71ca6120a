#include "engine/bundles/content_packer.h"

#include "base/error.h"
#include "base/hash.h"
#include "base/text.h"
#include "engine/bundles/bundle.h"
#include "engine/bundles/bundle_assets.h"
#include "engine/bundles/bundle_manifest.h"
#include "engine/core/component_type.h"
#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "support/content_folder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdlib>
#include <set>

namespace kv::engine {
namespace {

namespace fs = std::filesystem;
using kv::testing::ContentFolder;

constexpr std::string_view kCell = R"({"name": "Cell", "components": [{"type": "BundleMark",
    "fields": {"strBundleMark": "ui/bag.ab"}}], "children": [{"name": "Icon"}]})";

void WriteBase(const ContentFolder& folder) {
    folder.Write("base/lua/Logic/Network.lua", "print('base network')");
    folder.Write("base/lua/Logic/GameManager.lua", "print('base game manager')");
    folder.Write("base/lua/Data/Items.lua", "return {}");
    folder.Write("base/lua/notes.md", "not a script");
    folder.Write("base/bundles/ui/Bag.ab/Cell.template", kCell);
    folder.Write("base/bundles/ui/Bag.ab/icon.png", kv::testing::kPngBytes);
    folder.Write("base/bundles/ui/Bag.ab/.hidden", "ignored");
    folder.Write("base/files/all_proto.pb", "base proto");
    folder.Write("base/files/mapdata/town.bytes", "map");
}

void WriteGame(const ContentFolder& folder) {
    folder.Write("game/lua/Logic/Network.lua", "print('game network')");
    folder.Write("game/bundles/ui/Bag.ab/icon.png", std::string(kv::testing::kPngBytes) + "game");
    folder.Write("game/bundles/audio/Sfx.ab/hit.ogg", kv::testing::kOggBytes);
    folder.Write("game/files/all_proto.pb", "game proto");
}

ContentPackOptions Options(const ContentFolder& folder, std::initializer_list<std::string_view> roots,
                           std::string_view out = "out") {
    ContentPackOptions options;
    for (auto root : roots) options.roots.push_back(folder / root);
    options.out = folder / out;
    return options;
}

BundlePtr OpenPacked(const ContentFolder& folder, std::string_view key, std::string_view out = "out") {
    return Bundle::Open(std::string(key), folder.Read(std::string(out) + "/ANDROID/" + std::string(key)));
}

TEST(PackContent, PacksRootsWithLaterRootsOverridingFileByFile) {
    ContentFolder folder;
    WriteBase(folder);
    WriteGame(folder);
    PackContent(Options(folder, {"base", "game"}));

    auto code = OpenPacked(folder, "luacode.ab");
    EXPECT_EQ(code->GetAllAssetNames(), (std::vector<std::string>{"assets/lua/logic/gamemanager.lua.bytes",
                                                                  "assets/lua/logic/network.lua.bytes"}));
    EXPECT_EQ(std::dynamic_pointer_cast<TextAsset>(code->LoadAssetAtPath("assets/lua/logic/network.lua.bytes"))->text(),
              "print('game network')");
    EXPECT_EQ(OpenPacked(folder, "luadata.ab")->GetAllAssetNames(),
              std::vector<std::string>{"assets/lua/data/items.lua.bytes"});

    auto bag = OpenPacked(folder, "ui/bag.ab");
    EXPECT_EQ(bag->GetAllAssetNames(),
              (std::vector<std::string>{"assets/ui/bag/cell.template", "assets/ui/bag/icon.png"}));
    EXPECT_TRUE(bag->Contains("Cell"));
    EXPECT_EQ(bag->LoadAsset<EncodedAsset>("icon")->bytes(), std::string(kv::testing::kPngBytes) + "game");
    EXPECT_TRUE(OpenPacked(folder, "audio/sfx.ab")->Contains("hit"));

    EXPECT_EQ(folder.Read("out/ANDROID/all_proto.pb"), "game proto");
    EXPECT_EQ(folder.Read("out/ANDROID/mapdata/town.bytes"), "map");
    EXPECT_EQ(folder.Read("out/ANDROID/game_version.txt").substr(0, 40), R"({"version_down_url":"","version_down_url)");

    // files.txt lists every other file of the package with the MD5 of its bytes.
    std::set<std::string> listed, present;
    for (auto& line : text::Split(folder.Read("out/ANDROID/files.txt"), '\n')) {
        if (line.empty()) continue;
        auto parts = text::Split(line, '|');
        ASSERT_EQ(parts.size(), 2u) << line;
        EXPECT_EQ(parts[1], hash::Md5Hex(folder.Read("out/ANDROID/" + parts[0]))) << line;
        listed.insert(parts[0]);
    }
    for (auto& entry : fs::recursive_directory_iterator(folder / "out/ANDROID"))
        if (entry.is_regular_file())
            present.insert(fs::relative(entry.path(), folder / "out/ANDROID").generic_string());
    present.erase("files.txt");
    EXPECT_EQ(listed, present);
    EXPECT_TRUE(listed.count("ab") && listed.count("luacode.ab") && listed.count("ui/bag.ab"));
}

TEST(PackContent, TheSameInputGivesTheSameBytes) {
    ContentFolder folder;
    WriteBase(folder);
    PackContent(Options(folder, {"base"}, "first"));
    WriteBase(folder);  // the same content, written again later
    PackContent(Options(folder, {"base"}, "second"));
    size_t compared = 0;
    for (auto& entry : fs::recursive_directory_iterator(folder / "first/ANDROID")) {
        if (!entry.is_regular_file()) continue;
        auto relative = fs::relative(entry.path(), folder / "first").generic_string();
        EXPECT_EQ(folder.Read("first/" + relative), folder.Read("second/" + relative)) << relative;
        ++compared;
    }
    EXPECT_EQ(compared, 8u);
}

TEST(PackContent, CodeBundlesAlwaysExistAndAnOldPackageIsReplaced) {
    ContentFolder folder;
    folder.Write("empty/files/readme.txt", "x");
    folder.Write("out/ANDROID/stale.ab", "from before");
    PackContent(Options(folder, {"empty"}));
    EXPECT_TRUE(OpenPacked(folder, "luacode.ab")->GetAllAssetNames().empty());
    EXPECT_TRUE(OpenPacked(folder, "luadata.ab")->GetAllAssetNames().empty());
    EXPECT_FALSE(fs::exists(folder / "out/ANDROID/stale.ab"));
}

TEST(PackContent, FindsDependenciesFromReferencesAndListsThemDeepestFirst) {
    ContentFolder folder;
    auto refer = [](std::string_view bundle, std::string_view asset) {
        return fmt::format(R"({{"name": "X", "components": [{{"type": "T", "fields": {{"f": {{"asset": "{}",
            "bundle": "{}"}}}}}}]}})",
                           asset, bundle);
    };
    folder.Write("root/bundles/a.ab/A.template", refer("b.ab", "B"));
    folder.Write("root/bundles/b.ab/B.template", refer("c.ab", "C"));
    folder.Write("root/bundles/c.ab/C.template", refer("a.ab", "A"));  // a cycle back to a
    folder.Write("root/bundles/d.ab/D.material",
                 R"({"shader": "s", "properties": {"t": {"asset": "C", "bundle": "c.ab"}}})");
    PackContent(Options(folder, {"root"}));

    EXPECT_EQ(OpenPacked(folder, "a.ab")->dependencies(), std::vector<std::string>{"b.ab"});
    auto manifest = OpenPacked(folder, "ab")->LoadAsset<BundleManifest>("AssetBundleManifest");
    ASSERT_TRUE(manifest);
    EXPECT_EQ(manifest->GetAllDependencies("a.ab"), (std::vector<std::string>{"c.ab", "b.ab"}));
    EXPECT_EQ(manifest->GetAllDependencies("b.ab"), (std::vector<std::string>{"a.ab", "c.ab"}));
    EXPECT_EQ(manifest->GetAllDependencies("d.ab"), (std::vector<std::string>{"b.ab", "a.ab", "c.ab"}));
    EXPECT_TRUE(manifest->GetAllDependencies("luacode.ab").empty());
}

TEST(PackContent, ReportsABrokenSourceWithItsFileAndPlace) {
    const struct {
        std::string file, bytes, report;
    } cases[] = {
        {"bundles/ui/bag.ab/Cell.template", "{\"name\": \"Cell\",\n  \"children\": [}",
         "bundles/ui/bag.ab/Cell.template: line 2, column"},
        {"bundles/ui/bag.ab/Cell.template", R"({"name": "Cell", "children": [{"id": "x"}]})",
         "bundles/ui/bag.ab/Cell.template: at /children/0/name"},
        {"bundles/ui/bag.ab/Cell.template",
         R"({"name": "C", "components": [{"type": "T", "fields": {"f": {"asset": "Nope"}}}]})",
         "at /components/0/fields/f: refers to asset 'Nope', which bundle 'ui/bag.ab' does not hold"},
        {"bundles/ui/bag.ab/M.material", R"({"shader": "s", "properties": {"t": {"asset": "A", "bundle": "z.ab"}}})",
         "bundles/ui/bag.ab/M.material: at /properties/t: refers to bundle 'z.ab', which no root holds"},
        {"bundles/ui/bag.ab/icon.png", "GIF89a", "bundles/ui/bag.ab/icon.png: not a PNG image"},
        {"bundles/ui/bag.ab/model.gltf", "{\"asset\": ", "bundles/ui/bag.ab/model.gltf: line 1"},
        {"bundles/ui/bag.ab/thing.xyz", "?", "bundles/ui/bag.ab/thing.xyz: is no kind of asset"},
        {"bundles/ui/loose.txt", "?", "bundles/ui/loose.txt: lies in no NAME.ab folder"},
        {"bundles/luacode.ab/x.txt", "?", "bundles/luacode.ab/x.txt: bundle 'luacode.ab' is made from lua/"},
        {"files/game_version.txt", "{\"update_res\": tru}", "files/game_version.txt: line 1, column"},
        {"files/files.txt", "a|b", "files/files.txt: takes the name of a file the packer makes"},
        {"files/ui/bag.ab", "?", "files/ui/bag.ab: takes the name"},
    };
    for (auto& c : cases) {
        ContentFolder folder;
        folder.Write("root/bundles/ui/bag.ab/icon.png", kv::testing::kPngBytes);
        folder.Write("out/ANDROID/files.txt", "the package of before");
        folder.Write("root/" + c.file, c.bytes);
        try {
            PackContent(Options(folder, {"root"}));
            ADD_FAILURE() << c.file << " was packed";
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.report), std::string::npos) << e.what();
        }
        EXPECT_EQ(folder.Read("out/ANDROID/files.txt"), "the package of before") << "left as it was: " << c.file;
    }
}

/// A component with a field of each kind that a template can write.
class Gauge : public Component {
public:
    static void Describe(ComponentTypeBuilder<Gauge>& type) {
        type.Field("level", &Gauge::level)
            .Field("scale", &Gauge::scale)
            .Field("label", &Gauge::label)
            .Field("shown", &Gauge::shown)
            .Field("offset", &Gauge::offset)
            .Field("tint", &Gauge::tint)
            .Field("target", &Gauge::target)
            .Field("icon", &Gauge::icon)
            .Field("marks", &Gauge::marks);
    }
    int level = 0;
    float scale = 1;
    std::string label;
    bool shown = true;
    Vector3 offset{0, 0, 0};
    Color tint;
    Ref<Transform> target;
    std::shared_ptr<EncodedAsset> icon;
    std::vector<double> marks;
};

/// A template of one object "Dial" whose Gauge has the given fields; the object's id is "dial".
std::string DialWith(std::string_view fields) {
    return fmt::format(R"({{"name": "Dial", "id": "dial", "components": [{{"type": "Gauge", "fields": {{{}}}}}]}})",
                       fields);
}

TEST(PackContent, ChecksComponentTypesFieldsAndKindsWhenGivenTheTypes) {
    Engine engine;
    auto& types = engine.Service<ComponentTypes>();
    types.Register<Gauge>("Gauge");
    types.Register<Transform>("Transform");
    const std::string gauge = "bundles/ui/bag.ab/Dial.template";
    const struct {
        std::string file, bytes, report;  // an empty report: packs
    } cases[] = {
        {gauge,
         DialWith(R"("level": 3, "scale": 2, "label": "hp", "shown": false, "offset": [1, 2, 3], "tint": [1, 0, 0],
                     "target": {"object": "dial", "component": "Transform"}, "icon": {"asset": "icon"},
                     "marks": [0.5, 1])"),
         ""},
        {gauge, DialWith(R"("level": 2.0, "scale": 1, "target": null, "icon": null, "marks": [])"), ""},
        {gauge, R"({"name": "Dial", "components": [{"type": "Gauje"}]})",
         gauge + ": at /components/0/type: object 'Dial' has unknown component type 'Gauje'"},
        {gauge, DialWith(R"("levle": 3)"), gauge + ": at /components/0/fields/levle: component 'Gauge' has no field"},
        {gauge, DialWith(R"("level": "big")"),
         gauge + ": at /components/0/fields/level: field 'Gauge.level' of object 'Dial': needs a whole number"},
        {gauge, DialWith(R"("level": 2.5)"), "at /components/0/fields/level: field 'Gauge.level'"},
        {gauge, DialWith(R"("scale": "1")"), "field 'Gauge.scale' of object 'Dial': needs a number"},
        {gauge, DialWith(R"("label": 7)"), "field 'Gauge.label' of object 'Dial': needs a text"},
        {gauge, DialWith(R"("shown": 1)"), "field 'Gauge.shown' of object 'Dial': needs true or false"},
        {gauge, DialWith(R"("offset": [1, 2])"), "field 'Gauge.offset'"},
        {gauge, DialWith(R"("tint": "red")"), "field 'Gauge.tint'"},
        {gauge, DialWith(R"("target": {"asset": "icon"})"), "field 'Gauge.target' of object 'Dial': needs an object"},
        {gauge, DialWith(R"("target": {"object": "dial", "component": "Gauje"})"),
         "field 'Gauge.target' of object 'Dial': refers to unknown component type 'Gauje'"},
        {gauge, DialWith(R"("icon": "icon")"), "field 'Gauge.icon' of object 'Dial': needs an asset reference"},
        {gauge, DialWith(R"("marks": ["a"])"), "field 'Gauge.marks' of object 'Dial': needs an array of numbers"},
        {"bundles/map/town.ab/town.scene",
         R"({"objects": [{"name": "Town", "children": [{"name": "Well", "components": [{"type": "Gauge",
             "fields": {"level": true}}]}]}]})",
         "bundles/map/town.ab/town.scene: at /objects/0/children/0/components/0/fields/level: field 'Gauge.level' "
         "of object 'Town/Well'"},
    };
    for (auto& c : cases) {
        ContentFolder folder;
        folder.Write("root/bundles/ui/bag.ab/icon.png", kv::testing::kPngBytes);
        folder.Write("root/" + c.file, c.bytes);
        auto options = Options(folder, {"root"});
        options.componentTypes = &types;
        try {
            PackContent(options);
            EXPECT_EQ(c.report, "") << c.bytes << " was packed";
        } catch (const Error& e) {
            EXPECT_NE(c.report, "") << e.what();
            EXPECT_NE(std::string(e.what()).find(c.report), std::string::npos) << e.what();
        }
    }
}

int RunPack(const std::string& arguments, const fs::path& errors) {
    std::string command = fmt::format("'{}' {} 2>'{}'", KV_PACK_PROGRAM, arguments, errors.string());
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(PackProgram, ExitsWithOneAndNamesTheBrokenScript) {
    ContentFolder folder;
    WriteBase(folder);
    EXPECT_EQ(RunPack(fmt::format("--out '{}' '{}'", (folder / "out").string(), (folder / "base").string()),
                      folder / "errors.txt"),
              0);
    EXPECT_TRUE(fs::exists(folder / "out/ANDROID/ab"));

    folder.Write("game/lua/Logic/Broken.lua", "local x = 1\nfunction f(\n");
    EXPECT_EQ(RunPack(fmt::format("--out '{}' '{}' '{}'", (folder / "out").string(), (folder / "base").string(),
                                  (folder / "game").string()),
                      folder / "errors.txt"),
              1);
    EXPECT_NE(folder.Read("errors.txt").find("lua/Logic/Broken.lua: line 3:"), std::string::npos)
        << folder.Read("errors.txt");
    EXPECT_EQ(RunPack("--out", folder / "errors.txt"), 2) << "bad options";
}

TEST(PackProgram, RefusesComponentsTheClientDoesNotKnowAndPacksTheSample) {
    const struct {
        std::string fields, report;
    } cases[] = {
        {R"("type": "Imgae")", "has unknown component type 'Imgae'"},
        {R"("type": "Text", "fields": {"alignmnt": 4})", "component 'Text' has no field 'alignmnt'"},
        {R"("type": "Text", "fields": {"fontSize": "big"})", "field 'Text.fontSize' of object 'Label'"},
    };
    for (auto& c : cases) {
        ContentFolder folder;
        WriteBase(folder);
        folder.Write("game/bundles/ui/hud.ab/Label.template",
                     fmt::format(R"({{"name": "Label", "components": [{{{}}}]}})", c.fields));
        EXPECT_EQ(RunPack(fmt::format("--out '{}' '{}' '{}'", (folder / "out").string(), (folder / "base").string(),
                                      (folder / "game").string()),
                          folder / "errors.txt"),
                  1)
            << c.fields;
        EXPECT_NE(folder.Read("errors.txt").find("bundles/ui/hud.ab/Label.template: at /components/0/"),
                  std::string::npos)
            << folder.Read("errors.txt");
        EXPECT_NE(folder.Read("errors.txt").find(c.report), std::string::npos) << folder.Read("errors.txt");
    }

    // Every template and scene of the client's own content, the sample's and its update pass the same check.
    ContentFolder folder;
    const std::string content = KV_CONTENT_ROOT;
    EXPECT_EQ(RunPack(fmt::format("--out '{}' '{}/base' '{}' '{}/sample' '{}/sample/update'", (folder / "out").string(),
                                  content, KV_SAMPLE_CONTENT, content, content),
                      folder / "errors.txt"),
              0)
        << folder.Read("errors.txt");
}

}  // namespace
}  // namespace kv::engine
