#pragma once

#include "engine/animation/animation_clip.h"
#include "engine/animation/clip_player.h"
#include "engine/core/scene_object.h"

#include <initializer_list>
#include <memory>
#include <string>

namespace kv::testing {

struct ClipShape {
    std::string name;
    float length;
    engine::WrapMode wrap;
};

/// Gives the object a clip player holding empty clips of these names, lengths and wrap modes; nothing plays yet.
inline engine::ClipPlayer& AddClips(engine::SceneObject& object, std::initializer_list<ClipShape> clips) {
    auto& player = object.AddComponent<engine::ClipPlayer>();
    player.playAutomatically = false;
    for (const auto& shape : clips) {
        auto clip = std::make_shared<engine::AnimationClip>(shape.name);
        clip->SetLength(shape.length);
        clip->SetWrapMode(shape.wrap);
        player.AddClip(clip);
    }
    return player;
}

/// Idle and run loop; attacks, hits and the death play once.
inline engine::ClipPlayer& AddFighterClips(engine::SceneObject& object) {
    using engine::WrapMode;
    return AddClips(object, {{"Idle", 1, WrapMode::Loop},
                             {"RunFront", 0.5f, WrapMode::Loop},
                             {"Attack", 0.5f, WrapMode::Once},
                             {"Slash", 0.5f, WrapMode::Once},
                             {"Hit", 0.3f, WrapMode::Once},
                             {"Death", 0.4f, WrapMode::Once}});
}

}  // namespace kv::testing
