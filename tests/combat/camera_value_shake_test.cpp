/*
 * Checks the camera shakes that change the orbit's distance, angles and look-at offset, and the
 * preset list from which a shake is picked by number. The value tests set the stage camera's
 * fields, call `Start` with the magnitude as text, step frames, and compare the fields on the way
 * and after the end. Their numbers rest on steps of a thirtieth of a second, so 15 frames are half
 * of a one-second shake. The preset tests first fill the list from a Lua table.
 */
#include "combat/camera_shake_data.h"
#include "combat/camera_value_shakes.h"
#include "combat/combat_bindings.h"
#include "orbit_camera.h"

#include "base/text.h"
#include "framework/core/script_host_fixture.h"
#include "script/state.h"
#include "support/log_capture.h"

#include "entities/entity_manager.h"
#include "framework/core/message.h"

#include <gtest/gtest.h>

#include <typeinfo>

namespace kv {
namespace {

using engine::Vector3;
using testing::ShakeStage;

// Method number handed to the shakes; with it half the time gives half the change, which the
// halfway checks count on.
constexpr int kLinear = 21;

TEST(CameraValueShakes, ZoomsAndTurnsReachTheirEndAndStayThere) {
    const struct {
        ShakeType type;
        // For the zooms the magnitude is taken off or added to the distance (10 - 3 = 7, 10 + 3 =
        // 13). For the angles it is the end value itself, so 300 to 90 passes 195 halfway.
        const char* magnitude;
        float start, end;
    } cases[] = {
        {ShakeType::ZoomIn, "3", 10, 7},
        {ShakeType::ZoomOut, "3", 10, 13},
        {ShakeType::HorizontalAngle, "90", 300, 90},  // an absolute angle, no wrapping
        {ShakeType::VerticalAngle, "-15", 30, -15},
    };
    for (auto [type, magnitude, start, end] : cases) {
        ShakeStage stage;
        auto& camera = stage.camera;
        camera.reorbitEachFrame = false;  // the shake re-places the camera itself
        float& value = type == ShakeType::HorizontalAngle ? camera.horizontal
                       : type == ShakeType::VerticalAngle ? camera.vertical
                                                          : camera.distance;
        value = start;
        camera.Start(magnitude, 0.5f, type, kLinear);
        stage.RunFrames(8);
        // Eight frames are 8/15 of the half second, 0.033 of the range past the middle, so the
        // tolerance is 0.04 of the range.
        EXPECT_NEAR(value, (start + end) / 2, std::fabs(end - start) * 0.04f) << magnitude;
        const Vector3 shaken = camera.transform().position();
        // Placing the camera again from its fields must not move it; a difference would mean that
        // the shake placed it before writing this frame's values.
        camera.Calculate();
        EXPECT_EQ(camera.transform().position(), shaken) << "placed from the values of this frame";
        stage.RunUntilStill();
        EXPECT_EQ(value, end) << magnitude;
        stage.RunFrames(3);
        EXPECT_EQ(value, end) << "not undone by its end";
    }
}

TEST(CameraValueShakes, ValueToTurnsTheWayItsWrapMethodPicks) {
    const struct {
        float from, to;
        // The end angle stays and the start is moved by a full turn where needed. Method 0 takes
        // the shorter way and turns upwards at a tie: 200 to 20 runs from -160, so halfway is -70.
        // Method 1 turns upwards, method 2 downwards (10 to 350 runs from 370), and 5 does not
        // wrap, so 350 to 10 passes 180.
        int method;
        float halfway;
    } cases[] = {
        {350, 10, 0, 0},   {10, 350, 0, 360}, {200, 20, 0, -70}, {20, 200, 0, 110}, {350, 10, 1, 0},
        {10, 350, 1, 180}, {10, 20, 1, 15},   {350, 10, 2, 180}, {10, 350, 2, 360}, {350, 10, 5, 180},
    };
    for (auto [from, to, method, halfway] : cases) {
        ShakeStage stage;
        stage.camera.horizontal = from;
        stage.camera.Start("12|" + text::NumberText(to) + "|41", 1, ShakeType::ValueTo, kLinear, method);
        stage.RunFrames(15);
        EXPECT_NEAR(stage.camera.horizontal, halfway, 0.05f) << from << " to " << to << " by " << method;
        stage.RunUntilStill();
        EXPECT_EQ(stage.camera.horizontal, to) << "the end angle is never changed";
    }
}

TEST(CameraValueShakes, ValueToMovesTheLookAtOffsetToItsOwnOrTheDefault) {
    const struct {
        // Fields four to six are the end offset and count when all three are there; with three or
        // four fields the offset goes to (0, 0.8, 0).
        const char* values;
        Vector3 offset;
    } cases[] = {{"12|145|41", {0, 0.8f, 0}}, {"12|145|41|0.5|1|-2", {0.5f, 1, -2}}, {"12|145|41|9", {0, 0.8f, 0}}};
    for (auto [values, offset] : cases) {
        ShakeStage stage;
        stage.camera.offset = {1, 2, 3};
        stage.camera.Start(values, 0.5f, ShakeType::ValueTo, kLinear, 0);
        stage.RunFrames(8);
        EXPECT_NEAR(stage.camera.offset.y, (2 + offset.y) / 2, 0.1f) << values;
        stage.RunUntilStill();
        EXPECT_EQ(stage.camera.offset, offset) << values;
        EXPECT_EQ(stage.camera.distance, 12);
        EXPECT_EQ(stage.camera.vertical, 41);
        EXPECT_EQ(stage.camera.backupResets, 1) << "the saved view may be taken again";
    }
}

TEST(CameraValueShakes, AChangeStartedAgainBeginsWhereTheFirstWasEnded) {
    ShakeStage stage;
    stage.camera.Start("2|0|0", 1, ShakeType::ChangeValue, kLinear);
    stage.RunFrames(3);
    // `Start` first ends the running shake by writing its end value, 10 + 2 = 12, not the value
    // reached after three frames. The new shake adds its own 2 to that.
    stage.camera.Start("2|0|0", 1, ShakeType::ChangeValue, kLinear);
    EXPECT_EQ(stage.camera.distance, 12) << "the first was ended at its end";
    stage.RunUntilStill();
    EXPECT_EQ(stage.camera.distance, 14);
}

TEST(CameraValueShakes, TurnBackReturnsToTheSavedViewAndReportsTheEndOnTheNextFrame) {
    ShakeStage stage;
    auto& camera = stage.camera;
    camera.savedDistance = 6, camera.savedHorizontal = 45, camera.savedVertical = 20;
    camera.Start("0", 0.1f, ShakeType::TurnBack, kLinear);
    int framesToEnd = 0;
    // Stops at `m_bDone`, before the shake is dropped. The cap of ten makes a shake that never
    // finishes fail the count below instead of hanging the test.
    while (camera.shaker.current() && !camera.shaker.current()->m_bDone && framesToEnd < 10) {
        stage.engine.RunFrame();
        ++framesToEnd;
    }
    EXPECT_EQ(framesToEnd, 4) << "a third of the way each frame, and past the end on the fourth";
    ASSERT_TRUE(camera.shaker.current()) << "done, but not yet reported";
    EXPECT_EQ(camera.distance, 6);
    // The distance is already final here, but the reset of the saved view waits for the report on
    // the next frame.
    EXPECT_EQ(camera.backupResets, 0);
    stage.engine.RunFrame();
    EXPECT_FALSE(camera.shaker.current());
    EXPECT_EQ(camera.backupResets, 1);
    EXPECT_EQ(camera.horizontal, 45);
    EXPECT_EQ(camera.vertical, 20);
}

TEST(CameraValueShakes, TurnBackOnACameraWithoutASavedViewNeverStartsAndHarmsNothing) {
    ShakeStage stage;
    auto& camera = stage.camera;
    camera.keepsSavedView = false;
    camera.reorbitEachFrame = false;
    const Vector3 place = camera.transform().position();
    testing::LogCapture log;
    camera.Start("0", 0.1f, ShakeType::TurnBack, kLinear);
    EXPECT_TRUE(log.Contains("error~~~"));
    stage.RunFrames(10);
    ASSERT_TRUE(camera.shaker.current()) << "it stays, unfinished";
    EXPECT_FALSE(camera.shaker.current()->m_bStart);
    EXPECT_EQ(camera.transform().position(), place);

    camera.Start("1", 1, ShakeType::ZoomIn, kLinear);  // replacing it writes none of its missing end values
    // Checked before any frame runs, so these values are what ending the unstarted shake left
    // behind, not steps of the new zoom.
    EXPECT_EQ(camera.distance, 10);
    EXPECT_EQ(camera.horizontal, 0);
    EXPECT_EQ(typeid(*camera.shaker.current()), typeid(ConfigDataShake));
}

// Gives the preset tests a script host in which `RegisterCombat` has made `CameraShakeData` known
// to Lua.
class ShakePresets : public ::testing::Test {
protected:
    // Takes the first result of the code, which must return at least one value; anything but a
    // table becomes an empty table.
    script::LuaTable Table(std::string_view code) {
        auto results = m_host.Lua(code);
        return results.at(0).Is<script::LuaTable>() ? *results[0].Get<script::LuaTable>() : script::LuaTable{};
    }

    testing::ScriptHost m_host{RegisterCombat};
};

TEST_F(ShakePresets, TheTableIsFilledOnceWithThePresetsAmongTheValues) {
    // The text and the empty table are skipped without leaving gaps, so the third entry lands at
    // index 1.
    CameraShakeData::initShakeData(Table(R"lua(
        return {CameraShakeData.New(4, "1", 1, 21), "no preset", CameraShakeData.New(7, "3", 0.5, 21), {}}
    )lua"));
    CameraShakeData::initShakeData(Table("return {CameraShakeData.New(0, '1', 1, 0)}"));
    CameraShakeData::initShakeData(script::LuaTable{});
    const auto& presets = CameraShakeData::m_lstShakeData();
    ASSERT_EQ(presets.size(), 2u);
    EXPECT_EQ(presets[0]->type, 4);
    EXPECT_EQ(presets[1]->type, 7);
    EXPECT_EQ(presets[1]->magintude, "3");
    EXPECT_FLOAT_EQ(presets[1]->duration, 0.5f);
    EXPECT_EQ(presets[1]->method, 21);
    EXPECT_EQ(m_host.Lua(R"lua(
        local preset = CameraShakeData.New(1, "2", 0.3, 5)
        preset.magintude = "4"
        return preset.type, preset.magintude, preset.method
    )lua"),
              (script::ValueList{1, "4", 5}));
    EXPECT_THROW(m_host.Lua("CameraShakeData.New(1, '2', 0.3)"), script::ScriptError);
}

TEST_F(ShakePresets, ACameraShakesByPresetNumber) {
    CameraShakeData::initShakeData(
        Table(R"lua(return {CameraShakeData.New(4, "1", 1, 21), CameraShakeData.New(7, "3", 0.5, 21)})lua"));
    auto& camera = engine::SceneObject::Create("camera").AddComponent<testing::OrbitCamera>();
    testing::LogCapture log;
    // Numbers count from zero, so 1 picks the second table entry: type 7, the zoom by 3.
    EXPECT_TRUE(camera.shaker.Shake(camera.transform(), nullptr, 1, true));
    ASSERT_TRUE(camera.shaker.current());
    EXPECT_EQ(camera.shaker.current()->type, ShakeType::ZoomIn);
    EXPECT_FLOAT_EQ(camera.shaker.current()->m_fMagnitude, 3);

    EXPECT_FALSE(camera.shaker.Shake(camera.transform(), nullptr, 2, true));
    EXPECT_FALSE(camera.shaker.Shake(camera.transform(), nullptr, -1, false));
    // The number 2, one past the end, logs this error; -1 is refused without an error line.
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"out of count2"}));
    EXPECT_TRUE(camera.shaker.current()) << "a bad number leaves the running shake alone";
}

}  // namespace
}  // namespace kv

namespace kv {
namespace {

TEST_F(ShakePresets, TheEntityMessageFillsThePresets) {
    auto& manager = m_host.managers.AddComponent<EntityManager>();
    manager.OnMessage(
        Message("CAMERA_SHAKE_DATA_INIT", script::Value(Table("return {CameraShakeData.New(4, '1', 1, 21)}"))));
    // A message without a body must leave the filled list as it is.
    manager.OnMessage(Message("CAMERA_SHAKE_DATA_INIT"));
    ASSERT_EQ(CameraShakeData::m_lstShakeData().size(), 1u);
    EXPECT_EQ(CameraShakeData::m_lstShakeData()[0]->type, 4);
}

}  // namespace
}  // namespace kv
