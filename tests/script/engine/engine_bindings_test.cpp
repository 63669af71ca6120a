/*
 * Runs Lua scripts against a real engine to check what they see under Engine: scene objects,
 * components, transforms, value types and time. Each test makes its own ScriptEngine, runs chunks
 * through it and compares the returned values or the error text. Frames advances the engine where
 * an effect waits for a frame, such as destruction. Lua handles can outlive the objects they refer
 * to, and several tests check how such a handle then behaves.
 */
#include "engine/core/component_type.h"
#include "engine/core/transform.h"
#include "script/value_printer.h"
#include "script_fixture.h"
#include "support/log_capture.h"

using kv::script::LuaFunction;
using kv::script::ScriptError;
using kv::script::Value;
using kv::script::ValueList;
using kv::testing::ScriptEngine;

namespace {

// The engine knows this type by registration, but it has no Lua class of its own, so scripts see
// it as a Component.
struct Camera final : kv::engine::Component {
    float fieldOfView = 60;
};

// Gives the message of the ScriptError that the chunk raises; other exceptions pass through and
// fail the test. The text for a chunk that succeeds contains none of the expected errors, so a
// missing error is noticed.
std::string ErrorOf(ScriptEngine& fixture, std::string_view code) {
    try {
        fixture.Run(code);
    } catch (const ScriptError& e) {
        return e.message();
    }
    return "no error";
}

}  // namespace

TEST(EngineBindings, RunsTheExampleOfTheDesign) {
    ScriptEngine fixture;
    // AddComponent finds the type by this name and raises an error for an unregistered one, so
    // this has to come before the script.
    fixture.engine.Service<kv::engine::ComponentTypes>().Register<Camera>("Camera");
    kv::testing::LogCapture log;
    fixture.Run(R"(
local hero = Engine.SceneObject.New("hero")          -- hero.name, hero.active, hero.transform
hero.transform.position = Engine.Vector3.New(1, 0, 2) -- .x .y .z; also localPosition, localScale, eulerAngles
local camera = hero:AddComponent("Camera")            -- hero:GetComponent("Camera")
hero:Destroy()
UpdateBeat:Add(function(dt, unscaledDt) print(Engine.Time.frameCount) end)
Engine.Application.Quit()
)");
    // The hero lives until the end of the frame.
    kv::engine::SceneObject* hero = nullptr;
    // The script's hero is a local of its chunk, so the object is looked up by name among the
    // roots of the scene.
    for (auto* root : fixture.engine.scene().roots())
        if (root->sceneObject().name() == "hero") hero = &root->sceneObject();
    ASSERT_NE(hero, nullptr);
    EXPECT_TRUE(hero->IsDestroying());
    EXPECT_EQ(hero->transform().position(), kv::engine::Vector3(1, 0, 2));
    EXPECT_NE(hero->GetComponent<Camera>(), nullptr);
    EXPECT_TRUE(fixture.engine.quitRequested());
    // The raw pointer must not be used once a frame has run; the Ref turns false when its object
    // is gone.
    kv::engine::Ref<kv::engine::SceneObject> kept(hero);
    fixture.Frames(2);
    EXPECT_FALSE(kept);
    // The UpdateBeat handler prints the frame count once per frame, so two frames give 1 and 2.
    // The quit request does not keep Frames from running them.
    EXPECT_TRUE(log.Contains("1"));
    EXPECT_TRUE(log.Contains("2"));
}

TEST(EngineBindings, ComponentsAreFoundByTypeNameAndDestroyedObjectsReadNull) {
    ScriptEngine fixture;
    fixture.engine.Service<kv::engine::ComponentTypes>().Register<Camera>("Camera");
    // Hero is a global so that the later chunks can reach it. The comparisons show that handles to
    // the same object are equal whichever way they were obtained.
    auto results = fixture.Run(R"(
        Hero = Engine.SceneObject.New("hero")
        local camera = Hero:AddComponent("Camera")
        local found = Hero:GetComponent("Camera") == camera and camera:GetComponent("Transform") == Hero.transform
        return found, Hero:GetComponent("Camera").sceneObject == Hero, tostring(Hero), Hero.active
    )");
    EXPECT_EQ(results, (ValueList{true, true, "hero (SceneObject)", true}));
    fixture.Run("Hero:Destroy()");
    fixture.Frames(1);
    // Lua does not call a metamethod to compare a userdata with nil, so Hero == nil stays false
    // for a destroyed object. Scripts have to ask Engine.IsNull, which takes nil as well.
    EXPECT_EQ(fixture.Run("return tostring(Hero), Engine.IsNull(Hero), Engine.IsNull(nil), Hero == nil"),
              (ValueList{"null", true, true, false}));
}

TEST(EngineBindings, AnObjectOfAnUnknownClassCrossesAsItsNearestKnownClass) {
    ScriptEngine fixture;
    auto& camera = kv::engine::SceneObject::Create("eye").AddComponent<Camera>();
    // The chunk returns a function, which is copied out before the temporary result list goes
    // away.
    auto show =
        *fixture.Run("return function(c) return c.enabled, c.sceneObject.name, tostring(c) end")[0].Get<LuaFunction>();
    // The members of Component and the name of the object work, and the text says Component
    // instead of Camera.
    EXPECT_EQ(*show(kv::script::ObjectRef(&camera)), (ValueList{true, "eye", "eye (Component)"}));
}

TEST(EngineBindings, ADestroyedObjectIsAnErrorNamingTheMember) {
    ScriptEngine fixture;
    // Destroying the object takes its transform along, and both handles stay in globals. The
    // destruction is carried out by the frame below.
    fixture.Run("Gone = Engine.SceneObject.New('gone'); Kept = Gone.transform; Gone:Destroy()");
    fixture.Frames(1);
    // A destroyed object used as self is reported by class and member; one passed as an argument
    // is reported by its position.
    const struct {
        const char* code;
        const char* error;
    } cases[] = {
        {"return Gone.name", "SceneObject.name: the SceneObject is destroyed"},
        {"Gone:SetActive(false)", "SceneObject.SetActive: the SceneObject is destroyed"},
        {"return Kept.position", "Transform.position: the Transform is destroyed"},
        {"Engine.SceneObject.New('x').transform:SetParent(Kept)",
         "bad argument #1 to 'Transform.SetParent' (the Transform is destroyed)"},
    };
    for (auto& c : cases) EXPECT_NE(ErrorOf(fixture, c.code).find(c.error), std::string::npos) << c.code;
    // The two are Gone and Kept. They count for as long as Lua refers to them, so the number falls
    // to 0 once the globals are cleared and a collection has run.
    EXPECT_EQ(fixture.state.NullObjects(), 2u);
    EXPECT_GE(fixture.state.ObjectSlots(), 2u);
    fixture.Run("Gone, Kept = nil, nil");
    fixture.state.Collect();
    EXPECT_EQ(fixture.state.NullObjects(), 0u);
}

TEST(EngineBindings, ReportsWrongArgumentsWithClassAndMember) {
    ScriptEngine fixture;
    // An assignment to a property is reported as argument #1 of that property. SetParent reports
    // the types it was given, as no overload fits them. In o.SetActive(true) the dot passes true
    // as self, which is why the message speaks of self and not of an argument.
    const struct {
        const char* code;
        const char* error;
    } cases[] = {
        {"Engine.SceneObject.New('a'):SetActive('yes')",
         "bad argument #1 to 'SceneObject.SetActive' (boolean expected, got string)"},
        {"Engine.SceneObject.New('a').transform.position = 3",
         "bad argument #1 to 'Transform.position' (Vector3 expected, got number)"},
        {"Engine.SceneObject.New('a').transform:SetParent(Engine.SceneObject.New('b'))",
         "Transform.SetParent: no overload takes (userdata)"},
        {"local o = Engine.SceneObject.New('a'); o.SetActive(true)",
         "SceneObject.SetActive: self is not a SceneObject (got boolean)"},
        {"Engine.SceneObject.New('a').layer = 40", "SceneObject.layer: layer 40 of a is outside 0 to 31"},
        {"Engine.SceneObject.New('a'):AddComponent('Nothing')",
         "SceneObject.AddComponent: no component type named 'Nothing' is registered"},
        {"Engine.SceneObject.New('a').activeInHierarchy = true", "Engine.SceneObject.activeInHierarchy is read-only"},
        {"Engine.SceneObject.New('a').nonsense = 1", "Engine.SceneObject has no member 'nonsense'"},
    };
    // gtest evaluates the streamed text just when the check fails, so a passing case runs its code
    // once.
    for (auto& c : cases)
        EXPECT_NE(ErrorOf(fixture, c.code).find(c.error), std::string::npos) << c.code << "\n"
                                                                             << ErrorOf(fixture, c.code);
    // Two line breaks come first, so the call stands on the third line of the chunk, and the
    // message must carry that position.
    EXPECT_NE(ErrorOf(fixture, "\n\nEngine.SceneObject.New('a'):SetActive('yes')").find("chunk:3:"), std::string::npos);
}

TEST(EngineBindings, TransformsAndHierarchy) {
    ScriptEngine fixture;
    // root is neither turned nor scaled, so the child's world position is (1, 2, 3) + (0, 1, 0) =
    // (1, 3, 3). GetChild counts from 0 and gives nil for an index past the end. The angle is
    // rounded with floor(x + 0.5), since floating point may give slightly less or more than 90.
    auto results = fixture.Run(R"(
        local root = Engine.SceneObject.New("root")
        local child = Engine.SceneObject.New("child")
        child.transform:SetParent(root.transform)
        root.transform.position = Engine.Vector3.New(1, 2, 3)
        child.transform.localPosition = Engine.Vector3.New(0, 1, 0)
        child.transform.localEulerAngles = Engine.Vector3.New(0, 90, 0)
        local found = root.transform:Find("child")
        return root.transform.childCount, root.transform:GetChild(0) == child.transform, found.sceneObject.name,
               child.transform.position, child.transform.parent == root.transform, root.transform:GetChild(5),
               Engine.SceneObject.Find("root/child") == child, math.floor(child.transform.eulerAngles.y + 0.5),
               child.transform:GetComponent("Transform") == child.transform
    )");
    // ASSERT, since the lines below index into the list.
    ASSERT_EQ(results.size(), 9u);
    EXPECT_EQ(results[0], Value(1));
    EXPECT_EQ(results[1], Value(true));
    EXPECT_EQ(results[2], Value("child"));
    EXPECT_EQ(results[3], Value(kv::engine::Vector3(1, 3, 3)));
    EXPECT_EQ(results[4], Value(true));
    EXPECT_TRUE(results[5].IsNil());
    EXPECT_EQ(results[6], Value(true));
    EXPECT_EQ(results[7], Value(90));
}

TEST(EngineBindings, ValueTypesComputeInScripts) {
    ScriptEngine fixture;
    // b - a is (3, 4, 0), so the distance is 5, and the dot product is 4 + 12 + 9 = 25. 2 * a puts
    // the number on the left, so both operand orders must work. Turning (0, 0, 1) by 90 degrees
    // about y gives (1, 0, 0). Scaling a color scales its alpha too: C.New(1, 0.5, 0) has alpha 1,
    // which times 0.5 gives 0.5.
    auto results = fixture.Run(R"(
        local V3, V2, C, Q = Engine.Vector3, Engine.Vector2, Engine.Color, Engine.Quaternion
        local a, b = V3.New(1, 2, 3), V3.New(4, 6, 3)
        local n = V3.New(3, 0, 4):Normalize()
        local rotated = Q.Euler(0, 90, 0) * V3.New(0, 0, 1)
        return a + b, b - a, a * 2, 2 * a, -a, V3.Distance(a, b), V3.Dot(a, b), V3.Cross(V3.right, V3.up),
               V3.Lerp(a, b, 0.5), V3.New(3, 4, 0).magnitude, n, a == V3.New(1, 2, 3), tostring(a),
               V2.New(3, 4).magnitude, C.New(1, 0.5, 0) * 0.5, C.Lerp(C.black, C.white, 0.25),
               math.floor(rotated.x + 0.5), math.floor(rotated.z + 0.5), math.floor(Q.Euler(10, 20, 30).eulerAngles.y + 0.5)
    )");
    using V = kv::engine::Vector3;
    const ValueList expected{V(5, 8, 6),
                             V(3, 4, 0),
                             V(2, 4, 6),
                             V(2, 4, 6),
                             V(-1, -2, -3),
                             5,
                             25,
                             V(0, 0, 1),
                             V(2.5, 4, 3),
                             5,
                             V(0.6f, 0, 0.8f),
                             true,
                             "(1.00, 2.00, 3.00)",
                             5,
                             kv::engine::Color{0.5, 0.25, 0, 0.5},
                             kv::engine::Color{0.25, 0.25, 0.25, 1},
                             1,
                             0,
                             20};
    ASSERT_EQ(results.size(), expected.size());
    // The expected values stand in the order of the script's return list, and the message counts
    // from 1 as Lua does.
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(results[i], expected[i]) << "result " << i + 1;
}

TEST(EngineBindings, TimeFollowsTheEngineClock) {
    ScriptEngine fixture;
    fixture.Frames(3);
    // The scale is changed after the third frame has run, so deltaTime still reads that frame's
    // unscaled 1/30.
    auto results = fixture.Run("Engine.Time.timeScale = 0.5; return Engine.Time.frameCount, Engine.Time.deltaTime");
    EXPECT_EQ(results[0], Value(3));
    EXPECT_NEAR(results[1].ToNumber(), 1.0 / 30, 1e-6);
    EXPECT_EQ(fixture.engine.time().timeScale(), 0.5f);
}

TEST(EngineBindings, NoArgumentsCanCrashTheProcess) {
    ScriptEngine fixture;
    kv::testing::LogCapture log;
    // A crash would end the process, so reaching the checks is itself part of the result. With 21
    // odd values, i runs from 1 to 22 and j in steps of 3, so each function gets 22 * 8 = 176
    // calls; index 22 lies past the end and passes nil. gone is marked for destruction, but no
    // frame has run. odd[18] is a plain table with the metatable of an instance, which must not be
    // read as an object.
    auto results = fixture.Run(R"(
        local live = Engine.SceneObject.New("live")
        local gone = Engine.SceneObject.New("gone")
        gone:Destroy()
        local odd = { nil, true, 0, -1, 1e300, 0/0, "", "x", {}, { x = "a" }, function() end, io.stdout,
                      coroutine.create(function() end), 5LL, live, live.transform, gone,
                      setmetatable({}, getmetatable(live)), Engine.Vector3.New(1, 2, 3), Engine.SceneObject }
        -- A finalizer called by hand leaves an object that must not be read as an instance again.
        local finalized = Engine.SceneObject.New("finalized")
        getmetatable(finalized).__gc(finalized)
        odd[#odd + 1] = finalized
        local calls, failures = 0, 0
        for _, className in ipairs({ "SceneObject", "Component", "Transform", "Routine", "Vector3", "Quaternion" }) do
            for name, member in pairs(Engine[className]) do
                if type(member) == "function" and name ~= "New" then
                    for i = 1, #odd + 1 do
                        for j = 1, #odd + 1, 3 do
                            calls = calls + 1
                            if not pcall(member, odd[i], odd[j], odd[(i + j) % #odd + 1]) then failures = failures + 1 end
                        end
                    end
                end
            end
        end
        return calls > 1000, failures > 0, pcall(tostring, odd[18]), pcall(function() return finalized.name end)
    )");
    // These two show that the loops really made calls and that some were refused. In a return list
    // a pcall that is not last is cut to its first value, so indexes 2 and 3 are the success flags
    // of the two pcalls, and both must be false.
    EXPECT_EQ(results[0], Value(true));
    EXPECT_EQ(results[1], Value(true));
    EXPECT_EQ(results[2], Value(false));
    EXPECT_EQ(results[3], Value(false));
}

TEST(EngineBindings, ScriptRotationsAgreeWithTheEngine) {
    ScriptEngine fixture;
    // Returns three differences that should be close to 0. For the first, the inner function sets
    // rotation to q again, because localEulerAngles has replaced it by then. The second fixes the
    // order of Euler angles: (30, 45, 0) equals the turn about y times the turn about x, so x is
    // applied first. t has no parent, so its local and world rotations are the same.
    auto results = fixture.Run(R"(
        local V3, Q = Engine.Vector3, Engine.Quaternion
        local t = Engine.SceneObject.New("t").transform
        local q = Q.Euler(10, 20, 30)
        t.rotation = q
        local composed = Q.Euler(0, 45, 0) * Q.Euler(30, 0, 0)
        t.localEulerAngles = V3.New(30, 45, 0)
        local asEuler = t.rotation
        return V3.Distance(Q.Euler(10, 20, 30) * V3.forward, (function() t.rotation = q; return t.forward end)()),
               Q.Angle(composed, asEuler), V3.Distance(q.eulerAngles, V3.New(10, 20, 30))
    )");
    ASSERT_EQ(results.size(), 3u);
    // A NaN is not less than the bound, so a rotation that breaks down fails here as well.
    for (auto& difference : results) EXPECT_LT(difference.ToNumber(), 1e-3);
}
