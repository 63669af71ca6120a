/*
 * Debug components for a running scene: a display of script memory, a key switch for interface
 * layers, and small test components. The memory display reads figures from one engine service
 * shared by its instances, while the layer switch looks its layers up on first use and keeps them.
 */
#include "ui/debug_overlays.h"

#include "assets/resource_manager.h"
#include "base/text.h"
#include "engine/core/device.h"
#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/gui/sprite.h"
#include "framework/core/facade.h"
#include "framework/core/lua_manager.h"
#include "ui/atlas_sprites.h"

#include <fmt/format.h>

namespace kv {

LuaMemoryFigures& ShowLuaInfo::Figures() { return engine::Engine::Current().Service<LuaMemoryFigures>(); }

std::string ShowLuaInfo::MemoryText() { return "LUA栈堆内存:" + text::FixedText(Figures().LuaMemroysCount, 2) + "KB"; }

// With 3000 KB now and 2048.5 KB before, this gives "Offset:951.50KB"; a drop in memory gives a
// negative figure. After the first report the offset equals the whole figure, because the previous
// one is still 0.
std::string ShowLuaInfo::OffsetText() {
    const auto& figures = Figures();
    return "Offset:" + text::FixedText(figures.LuaMemroysCount - figures.PreMemroysCount, 2) + "KB";
}

void ShowLuaInfo::OnStart() {
    fontStyle = engine::GuiStyle{};
    fontStyle.textColor = {1, 0, 0, 1};
    fontStyle.fontSize = 25;
}

void ShowLuaInfo::OnGUI() {
    auto& gui = engine::ImmediateGui::Current();
    // The GUI color is shared state, so it is saved here and put back after the red labels.
    const engine::Color remembered = gui.color();
    auto* host = AppFacade::Instance().GetManager<LuaManager>(ManagerName::Lua);
    // Without a LuaManager the object count is left out, and the memory labels are still drawn.
    const std::string objects = host ? fmt::format("objSize:{}", host->ObjectSlotCount()) : std::string();
    gui.SetColor({1, 0, 0, 1});
    gui.Label({0, 130, 200, 100}, MemoryText(), &fontStyle);
    gui.Label({0, 160, 200, 100}, OffsetText(), &fontStyle);
    if (host) gui.Label({150, 160, 200, 100}, objects);
    gui.SetColor(remembered);
    gui.Label({0, 160, 200, 100}, OffsetText());
    if (host) gui.Label({150, 160, 200, 100}, objects);
    gui.SetColor(remembered);
}

void Test::OnUpdate() {
    auto& input = engine::Engine::Current().input();
    // If both keys go down in one frame, F2 is handled last and the layers end up shown.
    if (input.GetKeyDown(engine::Key::F1)) SetGo(false);
    if (input.GetKeyDown(engine::Key::F2)) SetGo(true);
}

void Test::SetGo(bool state) {
    InitGo();
    for (auto& layer : goList)
        if (layer) layer->SetActive(state);
}

void Test::InitGo() {
    // The list holds five entries after the first search, with empty ones for layers not found, so
    // the search runs once and SetGo skips the empty entries.
    if (m_found && !goList.empty()) return;
    goList.clear();
    for (const char* path :
         {"UI_Root/LowRoot", "UI_Root/NormalRoot", "UI_Root/PopupRoot", "UI_Root/MediumRoot", "UI_Root/TopRoot"})
        goList.emplace_back(engine::SceneObject::Find(path));
    m_found = true;
}

void testChangeSprite::OnStart() {
    changeSpriteByName("button_blue2_normal", "ui/common/common_asset.ab", sceneObject().GetComponent<engine::Image>());
}

void testChangeSprite::changeSpriteByName(const std::string& name, const std::string& bundleName,
                                          engine::Image* image) {
    auto* manager = AppFacade::Instance().GetManager<ResourceManager>(ManagerName::Resource);
    if (!manager || !image) return;
    // The bundle is fetched directly, without a callback. Any failure along the way leaves the
    // image's present sprite untouched.
    auto bundle = manager->LoadBundleAsset(bundleName);
    if (!bundle) return;
    if (auto sprite = SpriteOf(bundle->LoadAsset(name))) image->SetSprite(sprite);
}

std::string testLua::AppDataPath() const {
    return text::ToLowerAscii(engine::Engine::Current().device().persistentDataPath());
}

}  // namespace kv
