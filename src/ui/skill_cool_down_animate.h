#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "script/lua_handles.h"

#include <string_view>

namespace kv::engine {
class Image;
class Text;
}  // namespace kv::engine

namespace kv {

/// The radial cool-down of a skill button: runs the image's fill from one value to another over the cool-down in
/// game time, counts the seconds down in the text on or below it, and calls the script back at the end, when the
/// object is hidden again.
class SkillCoolDownAnimate final : public engine::Component {
public:
    static constexpr std::string_view kName = "SkillCoolDownAnimate";

    void BeginAnimate(float from, float to, float cdTime, script::LuaFunction complete);

    void OnUpdate() override;
    void OnDestroy() override;

    float currentValue = 0;
    int curShowCDTime = 0;

private:
    float m_fCDTime = 0;
    engine::Ref<engine::Image> m_imgImg;
    engine::Ref<engine::Text> m_textSkillCD;
    double startTime = 0;
    float speed = 0;
    float fromValue = 0;
    float toValue = 0;
    script::LuaFunction m_funComplete;
};

}  // namespace kv
