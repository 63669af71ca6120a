/*
 * Plays sounds through the script interface of the music manager and checks what comes back to
 * Lua. The test puts encoded sound assets into script globals, a script configures the manager and
 * starts a track and a sound, and the engine then runs until the script's own callback has noted
 * the finished track.
 */
#include "assets/music_manager_bindings.h"
#include "assets/resource_manager_bindings.h"

#include "assets/music_manager.h"
#include "engine/audio/sound_files.h"
#include "engine/bundles/bundle_assets.h"
#include "framework/core/script_host_fixture.h"

#include <gtest/gtest.h>

namespace kv::testing {
namespace {

using script::Value;
using script::ValueList;

// Wraps WAV bytes as an encoded audio asset, not as a decoded AudioClip, so the binding is what
// has to turn it into sound.
std::shared_ptr<engine::EncodedAsset> SoundAsset(std::string name, double seconds) {
    return std::make_shared<engine::EncodedAsset>(std::move(name), engine::AssetKind::Audio, "wav",
                                                  WavFile(Sine(300, seconds, 44100), 1, 44100));
}

TEST(MusicManagerBindings, ScriptsPlayBundleSoundsAndHearWhenALoopingTrackIsOver) {
    ScriptHost client([] {
        RegisterResourceManager();
        RegisterMusicManager();
    });
    client.facade.AddManager<MusicManager>(ManagerName::Music);
    auto& state = *client.host->lua();
    state.Global().Set("theme", Value(SoundAsset("theme", 0.5)));
    state.Global().Set("hit", Value(SoundAsset("hit", 0.1)));
    state.Global().Set("here", Value(engine::Vector3(1, 0, 0)));
    auto results = client.Lua(R"(
        local music = LuaHelper.GetMusicManager()
        over = {}
        music:InitConfig(0.1, 0.1, 0.2, function(name) over[#over + 1] = name end)
        local track = music:PlayBGM(theme, true, 1)
        local sound = music:PlaySound(hit, here, 0.5, false)
        music:FadeBGM(0.1, 0.1, 1, 0.5)
        return track.name, sound.name, music:IsPlaying(sound), music:PlaySound(nil, here, 1, false)
    )");
    EXPECT_EQ(results, (ValueList{"BGM_theme", "SOUND_hit", true, nullptr}));
    // One second: the track takes 15 frames and the gap of 0.2 s another 6, which leaves a few to
    // spare.
    for (int frame = 0; frame < 30; ++frame) client.engine.RunFrame();
    EXPECT_EQ(client.Lua("return table.concat(over, ',')"), ValueList{"theme"});
    EXPECT_THROW(client.Lua("LuaHelper.GetMusicManager():PlayBGM('theme', true, 1)"), script::ScriptError)
        << "a text is no clip";
}

}  // namespace
}  // namespace kv::testing
