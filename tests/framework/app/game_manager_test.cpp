/*
 * Starts the whole client on freshly packed content and checks how the game manager works with the
 * layers around it: start-up and update, scene loading, input and tips, screen capture, panels,
 * cameras and the Lua bindings. The fixture packs the content, starts the engine, registers the
 * layers and builds the start-up scene in that order, and each test then steps frames by hand.
 * Much of the work finishes only in later frames, so tests run a few before they look at the
 * result. Lua chunks and C++ calls act on the same running client.
 */
#include "framework/app/game_manager.h"

#include "assets/asset_manager.h"
#include "assets/interface_root.h"
#include "assets/resource_manager.h"
#include "assets/scene_load.h"
#include "base/files.h"
#include "engine/audio/audio_listener.h"
#include "engine/bundles/content_packer.h"
#include "engine/core/engine.h"
#include "engine/core/input_playback.h"
#include "engine/core/scene_object.h"
#include "engine/gui/canvas.h"
#include "engine/gui/event_data.h"
#include "engine/gui/event_system.h"
#include "engine/gui/image.h"
#include "engine/gui/input_module.h"
#include "engine/gui/rect_transform.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "entities/entity_manager.h"
#include "framework/app/client_app.h"
#include "framework/app/frame_manager.h"
#include "framework/app/interface_manager.h"
#include "framework/core/app_const.h"
#include "framework/core/lua_manager.h"
#include "framework/core/thread_manager.h"
#include "platform/sdk_manager.h"
#include "support/content_folder.h"
#include "support/log_capture.h"
#include "ui/frame_animation.h"
#include "ui/touch_listeners.h"
#include "ui/ui_tool.h"
#include "update/res_update.h"
#include "update/update_operation.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace kv {
namespace {

using engine::SceneObject;

/// A pointer module whose mouse pointer the test moves and points at objects.
class ScriptedPointer final : public engine::PointerInputModule {
public:
    // Does nothing, so that no device input overwrites the pointer data the test has set.
    void Process() override {}
    engine::PointerEventData& Mouse() {
        bool created = false;
        // Hands back the stored data of the left mouse button, made on first use. Being a
        // reference, it lets a test change the drag target and the movement in place between
        // frames.
        return FindOrCreate(kMouseLeftId, created);
    }
};

/// The command router with the scripts' side replaced: records the notices it hands them.
class RecordingRouter final : public InterfaceManager {
public:
    void SendMessageToLua(std::string_view name) override { names.emplace_back(name); }
    std::vector<std::string> names;
};

/// A client started as the program starts it, with no server behind its version endpoint, stepped by the test.
class GameManagerTest : public ::testing::Test {
protected:
    // The order matters: the extra bundles have to be written before the packer reads its roots,
    // and the package has to be there before the engine opens it.
    GameManagerTest() {
        folder.Write("extra/bundles/ui/bag.ab/BagPanel.template", R"({"name": "BagPanel"})");
        folder.Write("extra/bundles/scene/field.ab/field.scene", R"({"objects": [{"name": "Field"}]})");
        // A template with nothing but a camera, for the test that renders a model into a raw
        // image.
        folder.Write("extra/bundles/ui/modelcamera.ab/ModelCamera.template",
                     R"({"name": "ModelCamera", "components": [{"type": "Camera"}]})");
        engine::ContentPackOptions pack;
        pack.roots = {std::string(KV_CONTENT_ROOT) + "/base", KV_SAMPLE_CONTENT,
                      std::string(KV_CONTENT_ROOT) + "/sample", (folder / "extra").string()};
        pack.out = folder / "package";
        engine::PackContent(pack);
        engine::EngineOptions options{.fixedStep = true};
        options.dataFolder = (folder / "data").string();
        options.packageFolder = (folder / "package").string();
        engine = std::make_unique<engine::Engine>(options);
        // Set before the layers are registered and the start-up scene is built, so that the first
        // version check already uses it.
        engine->Service<VersionEndpoints>().strPubURL = "http://127.0.0.1:9/version/check_version.php";
        RegisterClientLayers();
        BuildStartupScene();
        engine->RunFrame();
        // Fetched only after the first frame. The result can be null, which is why tests assert it
        // before use.
        gameManager = AppFacade::Instance().GetManager<GameManager>(GameManager::kManagerName);
    }
    // Ends the client while the log capture and the content folder are still alive.
    ~GameManagerTest() override { engine.reset(); }

    /// Runs Lua in the client's script state (made at start-up, before the scripts start).
    script::ValueList Lua(std::string_view code) {
        // A chunk that fails gives an empty list, the same as one that returns nothing. A test
        // that must know whether its chunk ran has to return a value and compare it.
        auto* host = AppFacade::Instance().GetManager<LuaManager>(ManagerName::Lua);
        return host->lua()->DoString(code).value_or(script::ValueList{});
    }

    // Declared first and so destroyed last, because the engine's data and package folders lie
    // inside it.
    testing::ContentFolder folder;
    testing::LogCapture logs;
    std::unique_ptr<engine::Engine> engine;
    // Not owned; it must not be used once the engine is gone.
    GameManager* gameManager = nullptr;
};

TEST_F(GameManagerTest, StartUpMakesTheDataFoldersBeforeTheUpdatePanel) {
    ASSERT_TRUE(gameManager);
    for (int frame = 0; frame < 3; ++frame) engine->RunFrame();  // the manifest loads in the background
    auto& config = AppConst::Instance();
    EXPECT_TRUE(std::filesystem::is_directory(*config.RESOURCES_DATA_ROOT_PATH()));
    EXPECT_TRUE(std::filesystem::is_directory(*config.RESOURCES_DATA_BUNDLE_PATH()));
    auto lines = logs.Lines();
    // Finds the first log line that holds the fragment, or the end if there is none. Positions in
    // the same list can be compared, so the order of the lines stands for the order of events.
    auto at = [&](std::string_view fragment) {
        return std::find_if(lines.begin(), lines.end(),
                            [&](const std::string& line) { return line.find(fragment) != std::string::npos; });
    };
    // Has to come before the comparison: a missing panel line would give the end position, and any
    // folder line would then count as earlier.
    ASSERT_NE(at("update panel shown"), lines.end());
    EXPECT_LT(at("创建文件夹----" + *config.RESOURCES_DATA_BUNDLE_PATH()), at("update panel shown"));
    EXPECT_TRUE(SceneObject::Find("UI_Root/TopRoot")) << "the interface root is built first";
}

TEST_F(GameManagerTest, BeforeTheScriptsStartApplicationEventsReachNoScript) {
    ASSERT_TRUE(gameManager);
    gameManager->OnApplicationFocus(false);
    gameManager->OnApplicationQuit();
    EXPECT_FALSE(logs.Contains("Lua function GameManager")) << "no script function is even looked up";
    // No script behaviour may count as started yet, or the two events above would have tested the
    // wrong state.
    EXPECT_FALSE(LuaBehaviour::initialize());
}

TEST_F(GameManagerTest, EveryStartRunStartsAComparisonAndKeepsTheWorkerSuspended) {
    ASSERT_TRUE(gameManager);
    // The name is appended without a separator, so this relies on the bundle path ending in one.
    files::WriteReplacing(*AppConst::Instance().RESOURCES_DATA_BUNDLE_PATH() + "files.txt", "");
    auto* worker = AppFacade::Instance().GetManager<ThreadManager>(ThreadManager::kManagerName);
    ASSERT_TRUE(worker);
    // Opened after start-up, so a comparison logged by the start-up itself is not counted.
    testing::LogCapture runs;
    gameManager->StartRun();
    gameManager->StartRun();
    EXPECT_TRUE(worker->isSuspend());
    int comparisons = 0;
    // Each matching line adds 1, since the comparison converts to 0 or 1.
    for (auto& line : runs.Lines()) comparisons += line.find("Check CDN") != std::string::npos;
    EXPECT_EQ(comparisons, 2);
}

TEST_F(GameManagerTest, TheStartUpSceneOutlivesTheGamesFirstSceneLoad) {
    ASSERT_TRUE(gameManager);
    // The scene's bundle as the first-start copy would have put it in the bundle folder.
    const std::filesystem::path bundles = *AppConst::Instance().RESOURCES_DATA_BUNDLE_PATH();
    std::filesystem::create_directories(bundles / "scene");
    std::filesystem::copy_file(folder / "package/ANDROID/scene/field.ab", bundles / "scene/field.ab");
    ASSERT_TRUE(ResourceManager::Current()->LoadAssetBundle("scene/field.ab"));
    // A reference that turns false once its object is destroyed, so it can be tested after the
    // scene change where a plain pointer would dangle.
    engine::Ref<SceneObject> leftOver = &SceneObject::Create("LeftOver");
    auto load = SceneLoad::Start(*gameManager, "field");
    ASSERT_TRUE(load);
    // Stops as soon as the load reports done, after 5 frames at the latest. The additional frame
    // below lets the change of scene settle before the objects are looked up.
    for (int frame = 0; frame < 5 && !load->IsDone(); ++frame) engine->RunFrame();
    engine->RunFrame();
    ASSERT_TRUE(SceneObject::Find("Field"));
    EXPECT_FALSE(leftOver) << "what the scene did not keep is gone";
    for (const char* kept : {"EventSystem", "SDKManager", "GameManager", "UI_Root"})
        EXPECT_TRUE(SceneObject::Find(kept)) << kept;
    EXPECT_TRUE(engine::EventSystem::current()) << "the interface still takes input";
    auto* sdk = SceneObject::Find("SDKManager");
    EXPECT_EQ(ResUpdate::shared().host.routineHost.get(), sdk->GetComponent<SDKManager>())
        << "the older updater's routines run on the SDK manager, which every scene keeps";
}

TEST_F(GameManagerTest, FrameAnimationsAskedOfTheGameManagerRunOnThePlayerItSteps) {
    ASSERT_TRUE(gameManager);
    auto& face = SceneObject::Create<engine::RectTransform>("face");
    face.AddComponent<engine::Image>();
    // The bundle named here is not in the package, so the frames cannot arrive and the entry stays
    // in its waiting state.
    gameManager->FramesActionByData(&face, "ui/emoji/none", {"a", "b"});
    engine->RunFrame();
    EXPECT_EQ(FrameAnimation::Shared().count(), 1u) << "frames that never load keep their entry";
    // Null is an accepted argument. The entry itself is expected to go once its image is
    // destroyed.
    gameManager->RemoveFrameAction(nullptr);
    face.Destroy();
    // Two frames leave room for the object to be destroyed and for the player to notice on a later
    // step that its image is gone.
    engine->RunFrame();
    engine->RunFrame();
    EXPECT_EQ(FrameAnimation::Shared().count(), 0u) << "the player the game manager steps drops it with its image";
}

TEST_F(GameManagerTest, SetUITouchSwitchesTheEventSystemObject) {
    ASSERT_TRUE(gameManager);
    // Looked up while the object is still active; the loop then keeps using this pointer after the
    // object has been switched off.
    auto* events = SceneObject::Find("EventSystem");
    ASSERT_TRUE(events);
    // The repeated false shows that switching off twice changes nothing, and the final true that
    // the manager still reaches the object while it is inactive.
    for (bool touch : {false, false, true}) {
        gameManager->SetUITouch(touch);
        EXPECT_EQ(events->activeSelf(), touch);
        EXPECT_EQ(engine::EventSystem::current() != nullptr, touch);
    }
}

TEST_F(GameManagerTest, ADragOntoANewObjectOutsideTipsClosesTheTips) {
    ASSERT_TRUE(gameManager);
    auto* events = SceneObject::Find("EventSystem");
    // The ordinary module is turned off so that the scripted pointer alone decides what is being
    // dragged.
    events->GetComponent<engine::StandaloneInputModule>()->SetEnabled(false);
    auto& pointer = events->AddComponent<ScriptedPointer>();
    // The old router has to leave first, because the recording one takes over its name.
    AppFacade::Instance().RemoveManager(ManagerName::Interface);
    AppFacade::Instance().AddManager<RecordingRouter>(ManagerName::Interface);
    auto* router = AppFacade::Instance().GetManager<RecordingRouter>(ManagerName::Interface);
    ASSERT_TRUE(router);

    // No component marks these objects as tips. Only the names and the parents differ, so the
    // panel's name has to tell ItemTips from Bag.
    auto& tips = SceneObject::Create("ItemTips");
    auto& inTips = SceneObject::Create("Icon", &tips.transform());
    auto& panel = SceneObject::Create("Bag");
    auto& slot = SceneObject::Create("Slot", &panel.transform());
    auto& loose = SceneObject::Create("Loose");
    // Each step builds on the one before, and closes is a running total. The slot without movement
    // must not be remembered, or the next step with the same slot would count as a repeat and the
    // total would stay 0. A null target clears the memory, so Loose closes the tips again and the
    // total goes from 2 to 3.
    const struct {
        SceneObject* dragged;
        engine::Vector2 delta;
        size_t closes;  // sends so far
        const char* what;
    } steps[] = {
        {&inTips, {1, 0}, 0, "a drag inside a tips panel"},  {&slot, {0, 0}, 0, "a pointer that did not move"},
        {&slot, {1, 0}, 1, "a drag outside any tips panel"}, {&slot, {2, 1}, 1, "the same object again"},
        {&loose, {1, 0}, 2, "an object without a parent"},   {nullptr, {1, 0}, 2, "no object"},
        {&loose, {1, 0}, 3, "the object after none"},
    };
    for (auto& step : steps) {
        pointer.Mouse().pointerDrag = step.dragged;
        pointer.Mouse().delta = step.delta;
        // One frame for each step, as the drag is examined while the engine runs.
        engine->RunFrame();
        EXPECT_EQ(router->names.size(), step.closes) << step.what;
    }
    for (auto& name : router->names) EXPECT_EQ(name, "CLOSE_ALL_TIPS");
}

TEST_F(GameManagerTest, ARectangleCaptureBecomesTheMainTextureOfTheRenderer) {
    ASSERT_TRUE(gameManager);
    auto* camera = InterfaceRoot::Instance().uiCamera();
    ASSERT_TRUE(camera);
    auto& target = SceneObject::Create("Board");
    // The renderer sits on a child while the capture is given the parent, so the search has to go
    // down the hierarchy.
    auto& below = SceneObject::Create("Face", &target.transform());
    auto material = std::make_shared<engine::Material>(nullptr);
    below.AddComponent<engine::MeshRenderer>().SetSharedMaterial(material);
    // Pixels (100, 50) and (300, 250) are turned into world points, which is what the capture
    // takes. Projected back, they span 300 - 100 = 200 by 250 - 50 = 200 pixels, the texture size
    // expected below.
    const engine::Vector3 bottomLeft = camera->ScreenToWorldPoint({100, 50, 1});
    const engine::Vector3 topRight = camera->ScreenToWorldPoint({300, 250, 1});

    // Doubled braces are how the formatter writes a single one, so each corner reaches Lua as a
    // table with x, y and z. The callback sets a global, which a later chunk can read.
    Lua(fmt::format(R"(
        captured = false
        Util.CaptureTexture2Render({{x = {}, y = {}, z = {}}}, {{x = {}, y = {}, z = {}}},
                                   Engine.SceneObject.Find("Board"), function() captured = true end)
    )",
                    bottomLeft.x, bottomLeft.y, bottomLeft.z, topRight.x, topRight.y, topRight.z));
    EXPECT_FALSE(material->mainTexture()) << "the capture waits for the end of the frame";
    engine->RunFrame();
    EXPECT_EQ(Lua("return captured"), script::ValueList{true});
    auto texture = std::dynamic_pointer_cast<engine::Texture2D>(material->mainTexture());
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->width(), 200);
    EXPECT_EQ(texture->height(), 200);
    EXPECT_EQ(texture->format(), engine::TextureFormat::RGB24);

    testing::LogCapture empty;
    // With the corners swapped the width is 100 - 300 = -200, so the request is refused and the
    // material keeps the earlier texture.
    gameManager->CaptureByRect(topRight, bottomLeft, &target, {});
    engine->RunFrame();
    EXPECT_TRUE(empty.Contains("empty or oversized rectangle")) << "reversed corners capture nothing";
    EXPECT_EQ(material->mainTexture(), texture);
}

TEST_F(GameManagerTest, PanelsOfTheLoaderGetTheScriptBehaviour) {
    for (int frame = 0; frame < 3; ++frame) engine->RunFrame();  // the manifest
    // The empty callback is enough, because the loader creates the panel object itself and the
    // test finds it by name.
    AssetManager::Current()->Load(10, "ui/bag.ab", "BagPanel", {});
    for (int frame = 0; frame < 5; ++frame) engine->RunFrame();
    auto* panel = SceneObject::Find("BagPanel");
    ASSERT_TRUE(panel);
    // The template holds only a name, so the behaviour must have been added while the panel was
    // loaded.
    EXPECT_TRUE(panel->GetComponent<LuaBehaviour>());
}

TEST_F(GameManagerTest, AModelCameraFromABundleRendersIntoTheTextureOfARawImage) {
    for (int frame = 0; frame < 3; ++frame) engine->RunFrame();  // the manifest
    auto& image = SceneObject::Create<engine::RectTransform>("Portrait");
    auto& raw = image.AddComponent<engine::RawImage>();
    auto texture = std::make_shared<engine::RenderTexture>(64, 64, 16, engine::TextureFormat::RGBA32);
    // Collects the cameras handed to the callbacks. The lambdas hold it by reference, so the
    // frames that answer them have to run before the test ends.
    std::vector<SceneObject*> answers;
    auto& root = InterfaceRoot::Instance();
    root.LoadUIRenderCameraObject("ui/modelcamera.ab", "ModelCamera", &image, texture, 2.5f,
                                  [&](SceneObject& camera) { answers.push_back(&camera); });
    // This request names a bundle that exists and an asset that does not; the next one names a
    // missing bundle. Neither may add an answer, so the count stays at 1.
    root.LoadUIRenderCameraObject("ui/modelcamera.ab", "Missing", &image, texture, 1,
                                  [&](SceneObject& camera) { answers.push_back(&camera); });
    root.LoadUIRenderCameraObject("ui/nothing.ab", "ModelCamera", &image, texture, 1,
                                  [&](SceneObject& camera) { answers.push_back(&camera); });
    for (int frame = 0; frame < 5; ++frame) engine->RunFrame();
    ASSERT_EQ(answers.size(), 1u) << "a missing asset or bundle makes nothing and does not call back";
    auto& made = *answers[0];
    EXPECT_EQ(made.name(), "_UIModelCamera");
    EXPECT_EQ(made.transform().position(), engine::Vector3(100, 0, 0));
    auto* camera = made.GetComponent<engine::Camera>();
    ASSERT_TRUE(camera);
    EXPECT_EQ(camera->orthographicSize, 2.5f);
    EXPECT_EQ(camera->targetTexture(), texture);
    EXPECT_FALSE(camera->allowMSAA);
    // The texture was made as RGBA32, so the loader has to change the format of the caller's own
    // texture.
    EXPECT_EQ(texture->format, engine::TextureFormat::ARGB32);
    EXPECT_EQ(raw.texture(), texture);
    // Checked first, since two null materials would also be equal on the next line.
    ASSERT_TRUE(UITool::MatRenderTexture()) << "the built-in render-texture material";
    EXPECT_EQ(raw.material(), UITool::MatRenderTexture());
}

TEST_F(GameManagerTest, TheScriptsReachEveryMemberOfTheirInterface) {
    // What the client's scripts can name, class by class; a member that is not bound is a script's runtime error.
    const struct {
        // Path of the class from the global table, with dots between the steps.
        const char* table;
        // Names separated by spaces. Each literal but the last of a list ends in a space, because
        // adjacent literals are joined without one.
        const char* members;
    } interface[] = {
        {"Util",
         "Log LogWarning LogError CallMethod CallMethodV2 ClearMemory ClearLuaMemory LuaPath AddLuaPath SearchLuaPath "
         "RemoveLuaPath AddClickTriggerCallBack AddDragTriggerCallBack AddValueChangeCallBack BeginSample EndSample "
         "GetPlatform GetLanguage isApplePlatform GetBatterLevel GetHudPartBugLog GetKey HasKey GetInt SetInt "
         "GetString SetString RemoveData Int Float Long Random GetTime GetCurrentTime GetTimeScale Encode Decode "
         "IsNumeric IsNumber GetFixText GetFileText StringReplace SetStringFormat SplitInt32 CombineInt64 "
         "GetLeftShift GenerateCenterPath GetTerrainHeight GetTerrainHeightNoSafeCheck GetTerrainPosByXAndY RayCast "
         "GetWalkPointLUA CheckWalkPoint getNodesUnderPoint InitHeightMapParserFromAb InitAStart Child Peer "
         "ClearChild GetChildCount SetChildVisiable GetGameObject CleanChildObject CleanChildObjectForIndex "
         "GetGameObjectFromPool SetLayerRecursively SetLayerRecursivelyByName SetGameObjectLayer NameToLayer "
         "SetActiveWithLayer AddComponentByKey RemoveComponent HasComponent SetComponentEnable IsGameObjectEmpty "
         "DisableRigidBody EnableRigidBody InitModelRigidbody SetGameObjectCollider SetRenderDisplay "
         "ChangeModelUIShader ChangeShaderByKey ToggleFog SetFogValue PlayModelAction StopAnimation addAnimationClip "
         "AddLookTarget AddLineEffectControler AddLineEffectControlerByPos InitCg AddChangeCameraView PlayQueue "
         "AssetPoolHasPool AssetPoolInitPool AssetPoolSpawn AssetPoolDespawn CacheGameObject "
         "WorldCameraPositionToUICameraPosition WorldPosition2UIPosition ScreenPosition2UILocalPoint GetUICamera "
         "GetScreen GetRectTransformWorldCorners SetImageColor SetTextGbColor SetTextColor SetTextRaycast "
         "GetTextInChildren SetGameObjectText GetGameObjectTextLangKey SetGoAlpha ResetSetNativeSizeImage "
         "ChangeRawimageTexture EnableLayoutGroup SetLayoutElementPreferredWidth SetLayoutElementPreferredHeight "
         "EnableContentSizeFitter GetDropDownValue AddDropDownOptions InitLoopList UICenterOnChildMoveToPrePage "
         "UICenterOnChildMoveToNextPage UICenterOnChildShowPageInstant UICenterOnChildReset "
         "SetUIMessageAnimationData ChangeUIModeDragObj StartCDAnimate AddScrollViewListener AddDragingListener "
         "FramesAction RemoveFrameAction LoadSmilitesData SetHudDisplay CaptureTexture2Render CleanRenderTexture "
         "AddTestProtocol AddSendProtocol New"},
        {"LuaHelper",
         "GetType GetResManager GetNetManager GetMusicManager GetHttpManager GetAssetManager GetEntityManager "
         "GetInterfaceManager OnJsonCallFunc"},
        {"AppConst", "InitPath OpenOutURL GetAppInfoByKey UserId CanDebug Bloom OriginScreenWidth UseYYSDK"},
        {"Message", "New"},
        {"LanguageMgr", "New Get SetLanguage"},
        {"TimerManager", "StartTimer StopTimer AddTimerEvent RemoveTimerEvent StopTimerEvent ResumeTimerEvent"},
        {"ZuravodadO.LuaBehaviour",
         "SetScrollValueChangeEvent SetInputTextChangeEvent AddClick AddDragListener AddValueChangeCallBack "
         "AddButtonPressed AddSubClick ClearSubClick ClearAllSubClick ClearClick"},
        {"ZuravodadO.Manager.InterfaceManager", "OnMessage SendMessageToLua SendMessageToLua2"},
    };
    for (const auto& c : interface) {
        // Walks the path one step at a time, so ZuravodadO.LuaBehaviour takes two lookups. Each
        // member is read under pcall, since a binding may raise an error for an unknown name. If
        // the class itself is nil, every read fails and all its names are reported. A member whose
        // value is false still counts as present, because the test is for nil.
        auto missing = Lua(fmt::format(R"(
            local path, missing = "{}", {{}}
            local class = _G
            for step in path:gmatch("[^.]+") do class = class and class[step] end
            for name in ("{}"):gmatch("%S+") do
                local found, value = pcall(function() return class[name] end)
                if not found or value == nil then missing[#missing + 1] = name end
            end
            return table.concat(missing, " ")
        )",
                                       c.table, c.members));
        // An empty string means nothing is missing. A chunk that fails gives an empty list
        // instead, which is not equal to it, so a broken check cannot pass.
        EXPECT_EQ(missing, script::ValueList{""}) << c.table;
    }
}

TEST_F(GameManagerTest, ATouchOnATipsPanelOfTheStartUpSceneKeepsTheTipsOpen) {
    // Whatever interface object the touch lands on, the start-up one or a test canvas, lies inside a tips panel.
    auto& canvas = SceneObject::Create<engine::RectTransform>("Canvas");
    // The canvas needs a raycaster for touches to find its children, and the TipsPanel component
    // marks everything below it as part of the tips.
    canvas.AddComponent<engine::Canvas>();
    canvas.AddComponent<engine::GraphicRaycaster>();
    canvas.AddComponent<TipsPanel>();
    auto& cover = SceneObject::Create<engine::RectTransform>("Cover", &canvas.transform());
    // Far larger than the distance to the touch point, so that the point falls on the cover.
    dynamic_cast<engine::RectTransform&>(cover.transform()).SetSizeDelta({5000, 5000});
    cover.AddComponent<engine::Image>();
    SceneObject::Find("UI_Root")->AddComponent<TipsPanel>();
    // Replaces the scripts' UIManager with one that counts the requests to close the tips. It has
    // to be global, as a local would vanish with the chunk.
    Lua("closed = 0; UIManager = {CloseAllTips = function() closed = closed + 1 end}");
    // The touch times below are absolute, so they are counted from the engine's present clock; a
    // fixed time could already have passed.
    const double now = engine->time().unscaledTime();
    engine->input().AddSource(engine::InputPlayback::Parse(
        fmt::format("{} touch down 0 640 360\n{} touch up 0 640 360\n", now + 0.01, now + 0.1), "touch"));
    // The press comes 0.01 s and the release 0.1 s after the clock read above, so several frames
    // have to run for the input to be played.
    for (int frame = 0; frame < 6; ++frame) engine->RunFrame();
    EXPECT_EQ(Lua("return closed"), script::ValueList{0});
}

TEST_F(GameManagerTest, ScriptsSwitchTouchAndTheListenerThroughTheRouter) {
    ASSERT_TRUE(gameManager);
    auto* events = SceneObject::Find("EventSystem");
    ASSERT_TRUE(events);
    auto* listener =
        AppFacade::Instance().GetManager<View>(ManagerName::Music)->sceneObject().GetComponent<engine::AudioListener>();
    ASSERT_TRUE(listener);
    // Turned off first, so that finding it enabled afterwards proves the command did it.
    listener->SetEnabled(false);
    Lua(R"(
        local router = LuaHelper.GetInterfaceManager()
        router:OnMessage(Message.New("SET_UI_TOUCH", false))
        router:OnMessage(Message.New("SET_GAME_MANAGER_AUDIO_LISTENER"))
    )");
    EXPECT_FALSE(events->activeSelf());
    EXPECT_TRUE(listener->enabled());
    // Sent while the event system object is inactive, so the command must reach it in that state
    // as well.
    Lua(R"(LuaHelper.GetInterfaceManager():OnMessage(Message.New("SET_UI_TOUCH", true)))");
    EXPECT_TRUE(events->activeSelf());
}

TEST_F(GameManagerTest, ToolkitMembersThatReachTheOtherLayers) {
    // Three separate functions are used so that a callback stored in the wrong slot would show.
    // Each point gets a table of its own with eight places, which the toolkit fills in place with
    // up to four x, y pairs.
    auto results = Lua(R"(
        local click, drag, toggle = function() end, function() end, function() end
        Util.AddClickTriggerCallBack(click)
        Util.AddDragTriggerCallBack(drag)
        Util.AddValueChangeCallBack(toggle)
        local behaviour = ZuravodadO.LuaBehaviour
        local cells = {}
        for _, point in ipairs({{3, 4}, {3.5, 4}, {3, 4.5}, {3.5, 4.5}}) do
            local result = {0, 0, 0, 0, 0, 0, 0, 0}
            Util.getNodesUnderPoint(point[1], point[2], result)
            cells[#cells + 1] = table.concat(result, " ")
        end
        return behaviour.clickTriggerCallBack == click, behaviour.dragTriggerCallBack == drag,
               behaviour.toggleValueChangeCallBack == toggle, table.concat(cells, ";"),
               AppConst.GetAppInfoByKey("ratio_scale"), type(Util.GetHudPartBugLog()), next(Util.New())
    )");
    // A whole coordinate lies on the border of two cells and a fractional one inside a single
    // cell. Point (3, 4) therefore touches x 2 and 3 and y 3 and 4, four cells in all, while (3.5,
    // 4) touches x 3 alone and gives 3 3 and 3 4. Unused places hold -1. The last value is nil,
    // because next finds no entry in the table that Util.New returns.
    EXPECT_EQ(results,
              (script::ValueList{true, true, true,
                                 "2 3 3 3 2 4 3 4;3 3 3 4 -1 -1 -1 -1;2 4 3 4 -1 -1 -1 -1;3 4 -1 -1 -1 -1 -1 -1",
                                 fmt::format("{}", InterfaceRoot::Instance().ratioScale), "string", script::Value()}));
    // Passing nil clears the stored callback.
    Lua("Util.AddClickTriggerCallBack(nil)");
    EXPECT_FALSE(LuaBehaviour::triggers().clickTriggerCallBack);
    // Without a table to fill, the call has to raise a script error, which pcall turns into false.
    // The inner parentheses drop the error text and keep that first value.
    EXPECT_EQ(Lua("return (pcall(Util.getNodesUnderPoint, 1, 1, nil))"), script::ValueList{false});
}

TEST_F(GameManagerTest, ACutSceneHidesTheNamePlatesAndHidingTheCameraPausesAutomaticQuality) {
    auto* entities = AppFacade::Instance().GetManager<EntityManager>(EntityManager::kManagerName);
    ASSERT_TRUE(entities);
    // Fetched while the plates are visible; the same pointer then serves for both the hidden and
    // the restored state.
    auto* plates = SceneObject::Find("UI_Root/SceneRoot/_HUDText");
    ASSERT_TRUE(plates);
    auto& frames = FrameManager::Instance();
    // Switched on beforehand, so that the pause and the return below are both real changes.
    frames.SetAutoRender(true);
    auto& cut = SceneObject::Create("cut");
    cut.AddComponent<engine::Camera>();
    entities->OnMessage(Message(std::string("CREATE_CG_CAMERA"), engine::Ref<engine::Object>(&cut), "10_1"));
    EXPECT_FALSE(plates->activeSelf());
    // The state travels as the text false or true and not as a boolean, and the second value names
    // the camera it applies to.
    entities->OnMessage(Message(std::string("ENTITY_SET_ACTIVE"), std::string("false"), "MainCamera"));
    EXPECT_FALSE(frames.AutoRender()) << "paused while a full-screen interface hides the world";
    entities->OnMessage(Message(std::string("ENTITY_SET_ACTIVE"), std::string("true"), "MainCamera"));
    EXPECT_TRUE(frames.AutoRender());
    // The end of the cut scene has to bring back the name plates that its camera message hid.
    entities->OnMessage(Message(std::string("CG_END")));
    EXPECT_TRUE(plates->activeSelf());
}

}  // namespace
}  // namespace kv
