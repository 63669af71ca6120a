// docs/bundles.md tells a game's developer which bundle each kind of the typed loader reads and which bundles and
// templates the client loads by itself. These tests hold that document to the names the code uses.

#include "assets/asset_manager.h"
#include "assets/resource_manager.h"
#include "base/files.h"
#include "base/text.h"
#include "engine/bundles/builtin_assets.h"
#include "entities/parts/skin_render_part.h"
#include "ui/hud_part.h"
#include "ui/hud_talk_part.h"
#include "update/ui_message_box.h"
#include "update/ui_updating.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>

namespace kv {
namespace {

std::string BundlesDocument() {
    const char* root = std::getenv("KV_SOURCE_DIR");
    if (!root) throw std::runtime_error("KV_SOURCE_DIR names no source folder");
    return files::TryRead(std::filesystem::path(root) / "docs" / "bundles.md").value_or("");
}

TEST(ContentDocument, GivesEachKindOfTheTypedLoaderTheBundleItReads) {
    // The rows of the kinds' table: "| kind | loads | `bundle` | ...".
    std::map<int, std::string> documented;
    std::istringstream lines(BundlesDocument());
    const std::regex row(R"re(^\| (\d+) \| [^|]+ \| `([^`]+)` \|)re");
    for (std::string line; std::getline(lines, line);)
        if (std::smatch match; std::regex_search(line, match, row)) documented[std::stoi(match[1])] = match[2];
    const int kinds[] = {10, 11, 12, 20, 30, 52, 60, 61, 70};
    EXPECT_EQ(documented.size(), std::size(kinds));
    for (int kind : kinds) {
        ASSERT_TRUE(documented.contains(kind)) << "kind " << kind;
        // The document writes the names as SUBTYPE and ASSETNAME; the loader lower-cases the key.
        EXPECT_EQ(text::ToLowerAscii(documented[kind]), AssetManager::getBundleName(kind, "SUBTYPE", "ASSETNAME"))
            << "kind " << kind;
    }
}

TEST(ContentDocument, NamesEveryBundleAndTemplateTheClientLoadsByItself) {
    const std::string document = BundlesDocument();
    const UIUpdating updating;
    const UIMessageBox messageBox;
    std::vector<std::string> names = {
        "ui/" + std::string(HudPart::kBundle),
        "ui/" + std::string(HudTalkPart::kBundle),
        std::string(HudTalkPart::kTemplate),
        std::string(SkinRenderPart::kFakeShadowBundle),
        std::string(SkinRenderPart::kFakeShadowName),
        std::string(ResourceManager::kFontBundle),
        std::string(engine::kBuiltinBundle),
        updating.uiBundle + ".ab",
        updating.uiAssetName,
        messageBox.uiBundle + ".ab",
        messageBox.uiAssetName,
    };
    for (auto name : HudPart::kTextTemplates) names.emplace_back(name);
    for (const std::string& name : names)
        EXPECT_NE(document.find("`" + name + "`"), std::string::npos) << name << " is missing from docs/bundles.md";
}

}  // namespace
}  // namespace kv
