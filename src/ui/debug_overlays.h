#pragma once

#include "engine/core/component.h"
#include "engine/core/component_type.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/gui/image.h"
#include "engine/gui/immediate_gui.h"
#include "engine/gui/rect_transform.h"

#include <string>
#include <string_view>
#include <vector>

namespace kv {

/// The script memory figures the scripts last reported, shared by every overlay.
struct LuaMemoryFigures {
    double LuaMemroysCount = 0;  // kilobytes
    double PreMemroysCount = 0;  // the figure reported before it
    /// A new report: the current figure becomes the previous one.
    void Report(double kilobytes) {
        PreMemroysCount = LuaMemroysCount;
        LuaMemroysCount = kilobytes;
    }
};

/// A debug overlay placed in a scene: the script memory figure, its change since the report before, and the
/// number of native objects the scripts hold.
class ShowLuaInfo final : public engine::GuiBehaviour {
public:
    static constexpr std::string_view kName = "ShowLuaInfo";
    static LuaMemoryFigures& Figures();

    void OnStart() override;
    void OnGUI() override;

    /// "LUA栈堆内存:3000.00KB" and "Offset:951.50KB".
    static std::string MemoryText();
    static std::string OffsetText();

private:
    engine::GuiStyle fontStyle;
};

/// A developer's switch placed in a scene: F1 hides the interface layers above the scene layer, F2 shows them.
class Test final : public engine::Component {
public:
    static constexpr std::string_view kName = "Test";
    static void Describe(engine::ComponentTypeBuilder<Test>& type) { type.Field("content", &Test::content); }

    void OnUpdate() override;
    void SetGo(bool state);
    void InitGo();

    engine::Ref<engine::RectTransform> content;  // not read

private:
    std::vector<engine::Ref<engine::SceneObject>> goList;
    bool m_found = false;
};

/// A test component: shows one sprite of a common bundle on its own image when it starts.
class testChangeSprite final : public engine::Component {
public:
    static constexpr std::string_view kName = "testChangeSprite";
    void OnStart() override;
    void changeSpriteByName(const std::string& name, const std::string& bundleName, engine::Image* image);
};

/// A test component with no behaviour beyond the data path it reports.
class testLua final : public engine::Component {
public:
    static constexpr std::string_view kName = "testLua";
    /// The application's data path, lower-cased.
    std::string AppDataPath() const;
};

}  // namespace kv
