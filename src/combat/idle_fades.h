#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/material.h"

#include <vector>

namespace kv::engine {
class MeshRenderer;
class SkinnedMeshRenderer;
}  // namespace kv::engine

namespace kv {

/// A fade in of the renderers under its object, as a component of its own. Nothing sets it up (its Init does
/// nothing), so it stays idle; once its lists are filled and `_init` is set it raises "_AlphaValue" of its new
/// materials over `_destoryTime` and then removes itself, giving the renderers their old materials back.
class FadeIn final : public engine::Component {
public:
    static constexpr std::string_view kName = "FadeIn";

    void Init(float) {}
    void OnUpdate() override;
    void OnDestroy() override;

    float _curTime = 0;
    float _destoryTime = 3;
    bool _init = false;
    std::vector<engine::MaterialPtr> _lstSkinMats;
    std::vector<engine::MaterialPtr> _lstMats;
    std::vector<engine::MaterialPtr> _lstAllNewMats;

private:
    bool m_restored = false;
};

/// A fade out of listed skinned renderers, as a component of its own; idle like `FadeIn` until set up. Once set
/// up it lowers "_AlphaValue" of its new materials over `_destoryTime`, then gives each renderer its old
/// material back, disables it and removes itself.
class FadeOutDestory final : public engine::Component {
public:
    static constexpr std::string_view kName = "FadeOutDestory";

    void Init(float) {}
    void OnUpdate() override;

    float _curTime = 0;
    float _destoryTime = 3;
    bool _running = true;
    bool _init = false;
    std::vector<engine::MaterialPtr> _lstSkinMats;
    std::vector<engine::MaterialPtr> _lstAllNewMats;
    std::vector<engine::Ref<engine::SkinnedMeshRenderer>> _lstSkinMeshRender;
};

}  // namespace kv
