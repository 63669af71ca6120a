/*
 * Reads animation clips from JSON text and from glTF models and checks their curves, events and
 * modes, and that damaged input gives no clip and one logged error. The glTF tests get their input
 * from one builder, which packs times, translations and rotations into a single buffer and lets a
 * test bend one property of the model at a time. One test goes on to play the loaded clips on
 * scene objects, which shows that node names, axes and interpolation survive the way from the
 * model to a transform.
 */
#include "engine/animation/clip_loader.h"
#include "base/hash.h"
#include "engine/animation/clip_player.h"
#include "engine/core/engine.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace kv::engine {
namespace {

TEST(ClipJson, ReadsCurvesEventsAndModes) {
    // Keys come in two spellings, an array and an object with named members. The events stand out
    // of time order, which the check on their order below relies on.
    const char* json = R"({
        "wrapMode": "pingpong", "frameRate": 60,
        "curves": [{"path": "Hips", "property": "localPosition.y", "keys": [[0, 0, 2, 2], [1, 2, 2, 2]]},
                   {"path": "", "property": "Glow.tint.r", "keys": [{"time": 0, "value": 1}]}],
        "events": [{"time": 0.5, "function": "Step", "string": "left"}, {"time": 0.25, "function": "Step"}]})";
    auto clip = LoadClipFromJson(json, "walk");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), "walk");
    EXPECT_EQ(clip->wrapMode(), WrapMode::PingPong);
    EXPECT_EQ(clip->frameRate(), 60);
    // The text gives no length: it comes from the last key, at 1 in the first curve.
    EXPECT_EQ(clip->length(), 1);
    ASSERT_EQ(clip->curves().size(), 2u);
    EXPECT_EQ(clip->curves()[0].property, ClipProperty::PositionY);
    // "Glow.tint.r" is taken apart into the component type, the field and the part of the field,
    // where r is part 0.
    EXPECT_EQ(clip->curves()[1].componentType, "Glow");
    EXPECT_EQ(clip->curves()[1].fieldPart, 0);
    const auto events = clip->Events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].time, 0.25f);  // in time order
    EXPECT_EQ(events[1].stringParameter, "left");
}

TEST(ClipJson, ADamagedClipWritesOneLineAndGivesNothing) {
    // Each entry is damaged in one way: no JSON, a root that is no object, an unknown mode, an
    // unknown axis, a curve without keys, a value that is text, an event without a function and a
    // negative length.
    const char* damaged[] = {
        "not json",
        "[]",
        R"({"wrapMode": "sideways"})",
        R"({"curves": [{"property": "localPosition.q", "keys": [[0, 0]]}]})",
        R"({"curves": [{"property": "localPosition.x", "keys": []}]})",
        R"({"curves": [{"property": "localPosition.x", "keys": [[0, "x"]]}]})",
        R"({"events": [{"time": 1}]})",
        R"({"length": -1})",
    };
    for (const char* json : damaged) {
        // A capture for each input, so that the count of one error is about this input alone.
        testing::LogCapture log;
        EXPECT_FALSE(LoadClipFromJson(json, "bad")) << json;
        // This has to be an ASSERT, since the next line reads the first error and there may be
        // none.
        ASSERT_EQ(log.Errors().size(), 1u) << json;
        EXPECT_NE(log.Errors()[0].find("clip bad is damaged"), std::string::npos);
    }
}

/// A glTF model with a node "Armature" holding "Hips", and one animation moving and turning "Hips" over a second.
struct ModelShape {
    // The playing test fills this and the next field by position, so these two have to stay first
    // and in this order.
    std::string interpolation = "LINEAR";
    std::vector<float> moves = {0, 0, 0, 2, 4, 0};  // translations, with tangents around each for cubic splines
    int outputCount = -1;                           // of the translations; all of them unless set
    int viewLength = -1;                            // the whole buffer unless set
    std::string uri;                                // the buffer inside unless set
    std::string extras = "{}";                      // of the animation
};

// Lays out two times (8 bytes), the translations and two rotations (32 bytes) one after the other.
// The default six translation floats take 24 bytes, so the rotations start at byte 32 and the
// buffer has 64.
std::string Model(const ModelShape& model = {}) {
    const float times[] = {0, 1};
    const float turns[] = {0, 0, 0, 1, 0, 0.7071068f, 0, 0.7071068f};  // a quarter turn about +y, glTF's axes
    const size_t movesSize = model.moves.size() * sizeof(float);
    std::string bytes(sizeof times + movesSize + sizeof turns, '\0');
    std::memcpy(bytes.data(), times, sizeof times);
    std::memcpy(bytes.data() + sizeof times, model.moves.data(), movesSize);
    std::memcpy(bytes.data() + sizeof times + movesSize, turns, sizeof turns);
    const std::string uri =
        model.uri.empty() ? "data:application/octet-stream;base64," + hash::Base64Encode(bytes) : model.uri;
    // A view of 16 bytes, for example, still holds the times but cuts off the translations, which
    // run from byte 8 to 32.
    const int length = model.viewLength < 0 ? static_cast<int>(bytes.size()) : model.viewLength;
    // Three floats make one output: the default gives 6 / 3 = 2, one for each time, and a cubic
    // spline 18 / 3 = 6, three for each.
    const int outputs = model.outputCount < 0 ? static_cast<int>(model.moves.size() / 3) : model.outputCount;
    // The 8 in the accessors is the size of the times and has to change with them. The uri and the
    // extras go in unescaped, so the extras must be JSON themselves. The rotation sampler names no
    // interpolation and is linear by glTF's default, whatever the translations use.
    return R"({"asset": {"version": "2.0"},
        "nodes": [{"name": "Armature", "children": [1]}, {"name": "Hips"}],
        "buffers": [{"byteLength": )" +
           std::to_string(bytes.size()) + R"(, "uri": ")" + uri + R"("}],
        "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": )" +
           std::to_string(length) + R"(}],
        "accessors": [
            {"bufferView": 0, "byteOffset": 0, "componentType": 5126, "count": 2, "type": "SCALAR"},
            {"bufferView": 0, "byteOffset": 8, "componentType": 5126, "count": )" +
           std::to_string(outputs) +
           R"(, "type": "VEC3"},
            {"bufferView": 0, "byteOffset": )" +
           std::to_string(8 + movesSize) +
           R"(, "componentType": 5126, "count": 2, "type": "VEC4"}],
        "animations": [{"name": "Rise", "extras": )" +
           model.extras + R"(, "samplers": [
                {"input": 0, "output": 1, "interpolation": ")" +
           model.interpolation + R"("},
                {"input": 0, "output": 2}],
            "channels": [{"sampler": 0, "target": {"node": 1, "path": "translation"}},
                         {"sampler": 1, "target": {"node": 1, "path": "rotation"}}]}]})";
}

TEST(ClipGltf, NodeAnimationsPlayOnTheObjectsOfTheirNodes) {
    // The cubic spline leaves its first key rising at 4 a second and arrives flat: 4 h10 + 2 h01 at half way.
    const std::vector<float> spline = {0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0};
    // The spline holds an incoming tangent, a value and an outgoing tangent for each key. Half way
    // h10 is 0.125 and h01 is 0.5, so y is 4 * 0.125 + 2 * 0.5 = 1.5. STEP keeps the first key
    // until the second is reached.
    const struct {
        ModelShape model;
        float x, y;  // of Hips after half a second
    } cases[] = {{{"LINEAR"}, -1, 2}, {{"STEP"}, 0, 0}, {{"CUBICSPLINE", spline}, 0, 1.5f}};
    for (const auto& c : cases) {
        Engine engine;
        auto& model = SceneObject::Create("Model");
        auto& armature = SceneObject::Create("Armature", &model.transform());
        auto& hips = SceneObject::Create("Hips", &armature.transform());
        auto clips = LoadClipsFromGltf(Model(c.model), "hero.gltf");
        ASSERT_EQ(clips.size(), 1u) << c.model.interpolation;
        EXPECT_EQ(clips[0]->name(), "Rise");
        EXPECT_EQ(clips[0]->length(), 1);
        auto& player = model.AddComponent<ClipPlayer>();
        player.AddClip(clips[0]);
        player.Play("Rise");
        player.Advance(0.5f);
        EXPECT_NEAR(hips.transform().localPosition().x, c.x, 1e-5f) << c.model.interpolation;  // x mirrored
        EXPECT_NEAR(hips.transform().localPosition().y, c.y, 1e-5f) << c.model.interpolation;
        // This reaches the end of the clip, where the last pose stays and the whole quarter turn
        // shows; -90 degrees reads back as 270.
        player.Advance(0.5f);
        // glTF turns counter-clockwise seen from above; mirrored into left-handed axes that is -90 degrees.
        EXPECT_NEAR(hips.transform().localEulerAngles().y, 270, 1e-3f);
    }
}

// The mode is read without regard to case and other members are passed over. Extras without a
// mode, or that are no object, leave it at Once.
TEST(ClipGltf, AnAnimationNamesItsWrapModeInItsExtras) {
    const struct {
        const char* extras;
        WrapMode mode;
    } cases[] = {{"{}", WrapMode::Once},
                 {R"({"wrapMode": "loop"})", WrapMode::Loop},
                 {R"({"wrapMode": "PingPong", "author": "x"})", WrapMode::PingPong},
                 {"[1]", WrapMode::Once}};
    for (const auto& c : cases) {
        auto clips = LoadClipsFromGltf(Model({.extras = c.extras}), "hero.gltf");
        ASSERT_EQ(clips.size(), 1u) << c.extras;
        EXPECT_EQ(clips[0]->wrapMode(), c.mode) << c.extras;
    }
}

TEST(ClipGltf, ADamagedModelWritesOneLineAndGivesNoClips) {
    // Three outputs still fit into the buffer (8 + 36 of 64 bytes), so only the mismatch with the
    // two times is wrong there. An unknown wrap mode costs the whole model, unlike a missing one.
    // The last entry is a binary header that announces 16 bytes and has 12; its length is passed
    // along because the text contains zero bytes.
    const std::string damaged[] = {
        "{ not json",
        Model({.outputCount = 3}),   // more outputs than times
        Model({.viewLength = 16}),   // an accessor past its view
        Model({.uri = "hero.bin"}),  // a file beside it is not read
        Model({.uri = "../../etc/passwd"}),
        Model({.interpolation = "CUBICSPLINE"}),  // a spline without its tangents
        Model({.extras = R"({"wrapMode": "sideways"})"}),
        std::string("glTF\x02\0\0\0\x10\0\0\0", 12),
    };
    for (const auto& bytes : damaged) {
        testing::LogCapture log;
        EXPECT_TRUE(LoadClipsFromGltf(bytes, "hero.gltf").empty()) << bytes.substr(0, 200);
        EXPECT_EQ(log.Errors().size(), 1u) << bytes.substr(0, 200);
        EXPECT_TRUE(log.Contains("hero.gltf"));
    }
}

}  // namespace
}  // namespace kv::engine
