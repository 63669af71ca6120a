#pragma once

#include "engine/core/ref.h"
#include "engine/gui/image.h"
#include "engine/gui/sprite.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace kv::script {
class LuaTable;
}

namespace kv {

/// Plays lists of atlas sprites on interface images, one sprite every few frames, for as long as each image lives or
/// until it is stopped. The game manager owns one player for the whole process and steps it once a frame; the
/// scripts start and stop animations through the toolkit, and the rich text animates its emoticons with it.
///
/// An image is hidden (alpha 0) from the start of an animation until its first step after the frames have loaded.
class FrameAnimation {
public:
    /// The spacing used when a request names none.
    static constexpr int kDefaultSpace = 8;

    /// One animation.
    struct FrameData {
        engine::Ref<engine::Image> m_sprite;
        engine::Ref<engine::SceneObject> m_object;  // the animated object, to tell when the image's object is gone
        std::vector<std::string> m_names;           // the sprite names asked for, to compare a later request
        std::vector<engine::SpritePtr> m_arraySprites;
        int m_iCurFrameIndex = 0;
        bool m_LoadDone = false;
        bool m_bLive = true;
        int m_iUpdateSpace = kDefaultSpace;
        bool isreset = true;
    };

    /// The player of the running client; the game manager steps and clears it.
    static FrameAnimation& Shared();

    /// A request from a script table: "handleobj", "abname", "sprites" and "UpdateSpace" (text or number). An
    /// "UpdateSpace" that is not an integer raises kv::Error.
    static void Action(const script::LuaTable& luatable, FrameAnimation& frameAni);
    /// Starts the animation when the object, a non-empty bundle name and a sprite list are given. A spacing below 1
    /// counts as 1.
    static void ActionByData(engine::SceneObject* imageObj, const std::string& abname,
                             const std::vector<std::string>* sprites, FrameAnimation& frameAni,
                             int updateSpace = kDefaultSpace);

    /// Starts the animation of the object's image, or reloads it when the sprite list changed; the same list again
    /// leaves a running animation where it is.
    void addFrame(engine::SceneObject& imageObj, const std::string& abname, const std::vector<std::string>& sprites,
                  int updateSpace);
    /// Stops every animation of the object's image; the next step drops them.
    void removeFrame(const engine::SceneObject& imageObj);
    /// One step of every animation: the frames advance on frame counts divisible by their spacing.
    void updateFrameData();
    void destroyData();

    size_t count() const { return m_lstFrame.size(); }

private:
    void LoadFrames(const std::shared_ptr<FrameData>& entry, const std::string& abname);
    /// Whether the entry is finished for good: stopped, or its image or object gone.
    static bool Finished(const FrameData& entry);

    std::vector<std::shared_ptr<FrameData>> m_lstFrame;
    std::mutex m_objLock;
    std::vector<std::shared_ptr<FrameData>> tmpRemoveLst;
};

}  // namespace kv
