/*
 * Keeps the scene's entities under text keys and turns script messages into work on them.
 * OnMessage looks up the verb, then creates or removes an entity, acts on a camera, or hands the
 * message to the entity named by its Type. A map serves look-ups by key while a vector fixes the
 * tick order, and addEntity writes both. Entity references pass through Alive before use, so one
 * that is being destroyed counts as missing. Camera and view behaviour is reached through optional
 * callbacks, each tested before it is called.
 */
#include "entities/entity_manager.h"

#include "assets/asset_manager.h"
#include "assets/render_layers.h"
#include "assets/scene_mgr.h"
#include "base/error.h"
#include "base/files.h"
#include "base/log.h"
#include "base/text.h"
#include "engine/core/engine.h"
#include "engine/gui/canvas.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "entities/entity_controllers.h"
#include "entities/entity_message_name.h"
#include "entities/message_body.h"
#include "entities/navigation/astar_path.h"
#include "framework/core/app_const.h"
#include "framework/core/util_log.h"

#include <algorithm>
#include <type_traits>

namespace kv {
namespace {

using M = EntityMsg;

/// A camera the registry switches to clears to the fog's colour, so that the world fades into the same colour
/// beyond the far plane as inside the fog.
void ClearToFogColour(engine::SceneObject& object) {
    // Without a camera on the object, or without a render system, the clear settings stay as they
    // are and the camera switch still stands.
    auto* camera = object.GetComponent<engine::Camera>();
    auto* picture = engine::RenderSystem::Find();
    if (!camera || !picture) return;
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = picture->settings().fogColor;
}

void ShowHud(bool display) {
    if (auto& show = SceneViewHooks::Instance().hudDisplay) show(display);
}

/// The verbs the registry hands to the entity under Type: those of the entity's own table that scripts send
/// (the touch comes from the follow camera alone) and the two controller verbs that scripts address to an entity.
/// The registry's own cases come first, so the few entity verbs it handles itself never get here.
bool RoutedToEntity(EntityMsg verb) {
    if (verb == M::STOP_CASTING_SKILL || verb == M::MAIN_PLAYER_UNLOCK_MOVING) return true;
    return verb != M::ENTITY_BEING_TOUCH && MonoEntity::TakesVerb(verb);
}

uint32_t LayerBits(const std::string& layerNames) {
    uint32_t bits = 0;
    // The mask keeps the shift within 32 bits, since a larger or negative shift is undefined; a
    // layer number of -1 becomes 31. Layers 8 and 10 together give 0x100 | 0x400 = 0x500.
    for (const auto& name : text::Split(layerNames, '|')) bits |= 1u << (RenderLayers::NameToLayer(name) & 31);
    return bits;
}

}  // namespace

CameraMakers& CameraMakers::Instance() { return engine::Engine::Current().Service<CameraMakers>(); }

SceneViewHooks& SceneViewHooks::Instance() { return engine::Engine::Current().Service<SceneViewHooks>(); }

// An entity can be destroyed alone or along with its scene object, so both are asked, after the
// null test that makes asking possible.
MonoEntity* EntityManager::Alive(const engine::Ref<MonoEntity>& entity) {
    MonoEntity* found = entity.get();
    // Destruction completes at the end of the frame; an entity whose object goes with it counts as gone at once.
    return found && !found->IsDestroying() && !found->sceneObject().IsDestroying() ? found : nullptr;
}

// ---- ticks ----

void EntityManager::OnUpdate() {
    // The path finder's frame step: paths asked for before it in this frame may come back in it.
    if (auto* finder = engine::Engine::Current().FindService<PathFinder>()) finder->Step();
    // The list may grow or shrink under a script callback: its size is read at every step, and each entry is
    // copied out before the entity runs.
    for (size_t i = 0; i < _lstEntityKey.size(); ++i) {
        // An entity destroyed without REMOVE_ENTITY keeps its entry in the list and is passed over
        // here.
        MonoEntity* entity = Alive(_lstEntityKey[i].entity);
        if (entity && entity->isActive) entity->NewUpdate();
    }
    // CreateMainCamera does not register the follow camera, so it needs its own call. Coming last,
    // it sees where this frame's updates left its target. The cut-scene camera is registered and
    // ticks inside the loop.
    if (auto* camera = FollowCamera(); camera && camera->isActive) camera->NewUpdate();
}

void EntityManager::OnLateUpdate() {
    // Indexed for the same reason as in OnUpdate: a callback that registers an entity may
    // reallocate the vector, which would invalidate the iterators of a range-based loop.
    for (size_t i = 0; i < _lstEntityKey.size(); ++i) {
        MonoEntity* entity = Alive(_lstEntityKey[i].entity);
        if (entity && entity->isActive) entity->NewLateUpdate();
    }
    if (auto* camera = FollowCamera(); camera && camera->isActive) camera->NewLateUpdate();
}

// ---- the registry ----

void EntityManager::addEntity(const std::string& key, MonoEntity& entity) {
    // Map and list are written together so that look-ups and ticks agree. A known key keeps its
    // old tick position: after a, b, c, adding b again still ticks a, b, c, with the new entity in
    // the middle. The entity it displaces is not destroyed here; it is just no longer found under
    // this key.
    _dicEntitys[key] = entity;
    auto placed = std::find_if(_lstEntityKey.begin(), _lstEntityKey.end(),
                               [&key](const TickEntry& entry) { return entry.key == key; });
    if (placed != _lstEntityKey.end())
        placed->entity = entity;
    else
        _lstEntityKey.push_back({key, entity});
}

// removeEntity leaves the map entry in place, so the Alive test is what makes a removed key look
// like an unknown one.
MonoEntity* EntityManager::Find(std::string_view key) const {
    auto found = _dicEntitys.find(key);
    return found == _dicEntitys.end() ? nullptr : Alive(found->second);
}

// The keys are a snapshot and include those whose entity has died but still has its entry.
std::vector<std::string> EntityManager::TickOrder() const {
    std::vector<std::string> keys;
    for (const auto& entry : _lstEntityKey) keys.push_back(entry.key);
    return keys;
}

// A missing entity costs a warning and the message is dropped, not held until the key is
// registered.
void EntityManager::sendMessageToEntity(const std::string& key, const Message& message) {
    if (auto* entity = Find(key))
        entity->OnMessage(message);
    else
        Util::LogWarning("EntityManager sendMessageToEntity no this entity :" + key +
                         "  Message:" + std::string(message.NameText()));
}

template <class Visit>
void EntityManager::ForEachLiveEntity(Visit visit) const {
    // isActive is not asked, unlike in the ticks, so inactive entities are visited too. An entity
    // that a visit registers under a new key lands at the end and is visited in the same pass.
    for (size_t i = 0; i < _lstEntityKey.size(); ++i)
        if (auto* entity = Alive(_lstEntityKey[i].entity)) visit(*entity);
}

void EntityManager::sendMessageToAllEntity(const Message& message) {
    ForEachLiveEntity([&message](MonoEntity& entity) { entity.OnMessage(message); });
}

void EntityManager::removeEntity(const std::string& key, float disTime) {
    auto found = _dicEntitys.find(key);
    if (found == _dicEntitys.end()) {
        // The follow camera is not in the map, so its name is tried only after the look-up fails;
        // an entity registered as "MainCamera" would come first.
        if (key == "MainCamera") {
            if (auto* camera = FollowCamera()) camera->sceneObject().Destroy();
        } else {
            Util::LogWarning("EntityManager removeEntity error no this key :" + key);
        }
        return;
    }
    MonoEntity* entity = Alive(found->second);
    // A second removal of the same key ends here without a warning, because the map still knows
    // the key but its entity is gone.
    if (!entity) return;
    // A monster removed with a delay stays in the scene, for the scripts to fade and return it.
    if (!entity->IsMonster() || !(disTime > 0)) entity->sceneObject().Destroy();
    // The entity can still be used after its object's Destroy, which completes at the end of the
    // frame. A monster removed with 2 seconds loses its controller and tick entry now and keeps
    // its object; for other kinds the 2 changes nothing.
    entity->Remove();
    std::erase_if(_lstEntityKey, [&key](const TickEntry& entry) { return entry.key == key; });
    entity->Destroy();
}

bool EntityManager::IsMainPlayerMoving() const {
    auto* player = MainPlayer();
    return player && player->IsMoving();
}

// ---- cameras ----

void EntityManager::changeCamera(engine::SceneObject* newCamera) {
    // Asking for the camera already in use tells no listener, but it does forget the camera to
    // return to.
    if (newCamera == _cameraMain.get()) {
        _tmpCamera.reset();
        return;
    }
    // Only one step back is remembered: going from A to B to C leaves B here, and A is forgotten.
    // The old camera is switched off before the new one is switched on.
    _tmpCamera = _cameraMain;
    if (auto* previous = _tmpCamera.get()) previous->SetActive(false);
    _cameraMain = newCamera;
    if (newCamera) newCamera->SetActive(true);
    // Null when the object carries no entity; messages for the current camera are then dropped.
    curCameraEntity = newCamera ? newCamera->GetComponent<MonoEntity>() : nullptr;
    // A listener may add or remove listeners; it runs on a copy of the list.
    const auto listeners = _eventChangeCamera;
    // Looked up after the switch, so listeners receive the new camera, or an empty reference when
    // there is none.
    engine::Ref<engine::Camera> camera(SceneCamera());
    for (const auto& listener : listeners)
        if (listener) listener(camera);
}

engine::Camera* EntityManager::SceneCamera() const {
    auto* object = _cameraMain.get();
    return object ? object->GetComponent<engine::Camera>() : nullptr;
}

// The first missing link leads to null. The canvas may refer to the camera component or to the
// scene object that holds it, so both are tried; dynamic_cast of null is null, so an unset
// reference passes through as well.
engine::Camera* EntityManager::FindInterfaceCamera() {
    auto* assets = AssetManager::Current();
    auto* root = assets ? assets->FindPlace(InterfacePlace::Root) : nullptr;
    auto* canvas = root ? root->sceneObject().GetComponent<engine::Canvas>() : nullptr;
    auto* seen = canvas ? canvas->worldCamera().get() : nullptr;
    if (auto* camera = dynamic_cast<engine::Camera*>(seen)) return camera;
    auto* object = dynamic_cast<engine::SceneObject*>(seen);
    return object ? object->GetComponent<engine::Camera>() : nullptr;
}

engine::Camera* EntityManager::UICamera() {
    // A failed look-up is not remembered: while there is no interface camera, each call searches
    // again.
    if (auto* cached = uiCamera.get(); cached && !cached->IsDestroying()) return cached;
    uiCamera = FindInterfaceCamera();
    return uiCamera.get();
}

void EntityManager::addCameraMask(const std::string& layerNames) {
    if (auto* camera = SceneCamera()) camera->cullingMask |= LayerBits(layerNames);
}

void EntityManager::subCameraMask(const std::string& layerNames) {
    // Only the named bits are cleared: 0x500 without 0x400 leaves 0x100.
    if (auto* camera = SceneCamera()) camera->cullingMask &= ~LayerBits(layerNames);
}

void EntityManager::AddCameraChangeEvent(script::LuaFunction listener) {
    // Duplicates are kept, so a listener added twice is called twice; RemoveCameraChangeEvent
    // takes out one entry per call.
    _eventChangeCamera.push_back(std::move(listener));
}

void EntityManager::RemoveCameraChangeEvent(const script::LuaFunction& listener) {
    auto found = std::find(_eventChangeCamera.begin(), _eventChangeCamera.end(), listener);
    if (found != _eventChangeCamera.end()) _eventChangeCamera.erase(found);
}

void EntityManager::CreateMainCamera(const Message& message) {
    engine::SceneObject& object = BodySceneObject(message);
    if (auto& make = CameraMakers::Instance().followCamera) {
        auto* player = MainPlayer();
        // Checked before the camera is made or switched, so this error leaves the registry as it
        // was. Without a maker no target is needed and the check is skipped.
        if (!player) throw Error("CREATE_MAIN_CAMERA: there is no main player for the camera to follow");
        e_MainCamera = make(object, engine::Ref<engine::Transform>(player->transform()));
    }
    // Must follow the maker: changeCamera looks for the object's entity to fill curCameraEntity,
    // and the follow camera has to be on it by then.
    changeCamera(&object);
    ClearToFogColour(object);
}

void EntityManager::CreateCgCamera(const Message& message) {
    engine::SceneObject& object = BodySceneObject(message);
    if (auto& make = CameraMakers::Instance().cgCamera) {
        MonoEntity& camera = make(object);
        e_CgCamera = camera;
        changeCamera(&object);
        // Registration makes the cut-scene camera tick and lets REMOVE_ENTITY find it by its key.
        // Without a Type the key is the empty text.
        addEntity(message.Type().value_or(""), camera);
    } else {
        changeCamera(&object);
    }
    ClearToFogColour(object);
    ShowHud(false);
}

void EntityManager::EndCutScene() {
    ShowHud(true);
    // changeCamera stores the cut-scene camera as the one to return to, so the reset below is
    // needed: without it a second CG_END would switch back to the finished cut scene. If the
    // earlier camera no longer exists, the current one stays in use.
    if (auto* previous = _tmpCamera.get()) changeCamera(previous);
    _tmpCamera.reset();
}

void EntityManager::SetCameraActive(const Message& message) {
    // The camera in use is meant, which need not be the follow camera. Without a camera entity the
    // interface hook is not told either.
    auto* camera = Alive(curCameraEntity);
    if (!camera) return;
    camera->OnMessage(message);
    // "false" hides the world behind a full-screen interface; anything else brings it back.
    const auto* text = message.Body().Get<std::string>();
    const bool hidden = text && *text == "false";
    if (auto& fullScreen = SceneViewHooks::Instance().fullScreenInterface) fullScreen(hidden);
}

void EntityManager::SetFarClipPlane(const Message& message) {
    // Read before the camera is looked up, so a body of the wrong kind raises even when there is
    // no camera.
    const float distance = BodyNumber(message);
    if (auto* camera = SceneCamera()) camera->farClipPlane = distance;
}

void EntityManager::ToCurrentCamera(const Message& message) {
    if (auto* camera = Alive(curCameraEntity)) camera->OnMessageExt(message);
}

float EntityManager::GetCurCameraParams(int32_t type) const {
    auto* camera = _cameraMain.get();
    auto& params = CameraMakers::Instance().cameraParams;
    // A 0 can also be a real value, so callers cannot tell a missing camera from one that reports
    // 0.
    return camera && params ? params(*camera, type) : 0;
}

int32_t EntityManager::GetEntityNextAutoPlaySkillId(const std::string& key, int32_t skillid) const {
    MonoEntity* entity = Find(key);
    const Part* skills = entity ? entity->GetPart(static_cast<int32_t>(PartName::Skill)) : nullptr;
    // 0 also stands for an unknown key and for an entity without a skill part.
    return skills ? skills->GetNextAutoPlaySkillId(skillid) : 0;
}

void EntityManager::ResetRenderQualityToAllEntity() {
    const Message quality{std::string(EntityMessageText(M::ENTITY_RESET_RENDER_QUALITY))};
    ForEachLiveEntity([&quality](MonoEntity& entity) {
        if (entity.IsPlayerMonsterNPC()) entity.OnMessage(quality);
    });
    // Sent separately because the follow camera is not in the list that the loop walks.
    if (auto* camera = FollowCamera()) camera->OnMessage(quality);
}

// ---- the verb table ----

template <class Controller>
void EntityManager::CreateEntity(const Message& message, bool asMainPlayer) {
    // The body is read first, so a wrong one raises before a controller is added or registered.
    engine::SceneObject& object = BodySceneObject(message);
    const std::string key = message.Type().value_or("");
    auto& entity = object.AddComponent<Controller>();
    // Both the main player and the role model take this slot. The previous holder stays registered
    // under its key but no longer receives the main player's verbs.
    if (asMainPlayer) e_MainPlayer = static_cast<MonoEntity&>(entity);
    // Set before registration, so whoever finds the entity by key already sees its ID.
    entity.SetID(key);
    addEntity(key, entity);
    // Scenery is culled around the main player.
    if constexpr (std::is_same_v<Controller, MainPlayerController>) SceneMgr::Instance().InitMainPlayer(&entity);
}

void EntityManager::ChangeCameraTarget(const Message& message) {
    engine::SceneObject& target = BodySceneObject(message);
    MonoEntity* camera = FollowCamera();
    // Without a follow camera the whole message is dropped, the culling centre included.
    if (!camera) return;
    if (auto& change = CameraMakers::Instance().changeTarget) change(*camera, target.transform());
    // A target without an entity hands over null here, though the camera has already been turned
    // to it.
    SceneMgr::Instance().InitMainPlayer(target.GetComponent<MonoEntity>());
}

void EntityManager::RemoveEntityMessage(const Message& message) {
    // Type holds the key and an optional delay: "m12|1.5" removes m12 with 1.5 seconds, plain
    // "m12" with 0. A delay that is no number raises before anything is removed.
    const auto fields = text::Split(message.Type().value_or(""), '|');
    float seconds = 0;
    if (fields.size() > 1) {
        auto parsed = text::ParseNumber(fields[1]);
        if (!parsed) throw Error("REMOVE_ENTITY: \"{}\" is not a number of seconds", fields[1]);
        seconds = static_cast<float>(*parsed);
    }
    removeEntity(fields[0], seconds);
}

void EntityManager::CreateAStar(const Message& message) {
    log::Info("CREATE_ASTAR");
    const std::string name = BodyText(message.Body());
    // "mapdata" is appended as plain text, so a separator has to be at the end of this path
    // already.
    const std::string folder = AppConst::Instance().RESOURCES_DATA_BUNDLE_PATH().value_or("");
    // The map name comes from a script; it must stay inside the map folder.
    const auto path = files::SafeJoin(folder + "mapdata", name + ".bytes");
    if (!path) {
        log::Error("CREATE_ASTAR: the map name \"{}\" leaves the map folder", name);
        return;
    }
    engine::Engine::Current().Service<PathFinder>().CreateAStar().initMapdata(*path);
}

void EntityManager::RouteToEntity(const Message& message) { sendMessageToEntity(message.Type().value_or(""), message); }

void EntityManager::OnMessage(const Message& message) {
    if (!message.Name()) return;
    const EntityMsg verb = LookupEntityMessage(*message.Name());
    switch (verb) {
        case M::CREATE_ROLE_MODEL: CreateEntity<RoleModelController>(message, true); break;
        case M::CREATE_MAIN_PLAYER: CreateEntity<MainPlayerController>(message, true); break;
        // Picks an entity that is already on the object and registers nothing; an object without
        // one leaves no main player.
        case M::SET_MAIN_PLAYER: e_MainPlayer = BodySceneObject(message).GetComponent<MonoEntity>(); break;
        case M::CREATE_OTHER_PLAYER: CreateEntity<OtherPlayerController>(message, false); break;
        case M::CREATE_MONSTER:
        case M::CREATE_NPC:
        case M::CREATE_COLLECT:
        case M::CREATE_PET:
        case M::CREATE_UI_MODEL: CreateEntity<MonsterController>(message, false); break;
        case M::CREATE_MAIN_CAMERA: CreateMainCamera(message); break;
        case M::CREATE_CG_CAMERA: CreateCgCamera(message); break;
        case M::CG_END: EndCutScene(); break;
        case M::CHANGE_CAMERA_TARGET: ChangeCameraTarget(message); break;
        case M::CHANGE_MAIN_CAMERA_CLIPLANCE: SetFarClipPlane(message); break;
        case M::CAMERA_NEED_CALLBACK_LUA_IN_GUIDE: {
            // Read even when no camera or hook is there to use it, so a wrong body raises in
            // either case.
            const bool report = BodyBool(message);
            auto& set = CameraMakers::Instance().reportInGuide;
            if (auto* camera = FollowCamera(); camera && set) set(*camera, report);
            break;
        }
        case M::CG_CAMERA_CHANGE_MASK:
            // Only "1" adds layers; any other Type, or none, removes them.
            if (message.Type() == "1")
                addCameraMask(BodyText(message.Body()));
            else
                subCameraMask(BodyText(message.Body()));
            break;
        case M::CAMERA_SHAKE_DATA_INIT:
            // A body without a table passes null, which the hook takes as no records.
            if (auto& init = CameraMakers::Instance().shakeDataInit) init(message.Body().Get<script::LuaTable>());
            break;
        case M::ENTITY_ADD_RENDER_PART: {
            RouteToEntity(message);
            // Looked up again after routing, because handling the message may have removed the
            // entity. The fade-in follows the new part, so it has something to act on.
            auto* entity = Find(message.Type().value_or(""));
            if (entity && entity->IsMonster())
                entity->OnMessage(Message(std::string(EntityMessageText(M::ENTITY_RENDERPART_FADE_IN))));
            break;
        }
        case M::CREATE_ASTAR: CreateAStar(message); break;
        case M::VIRTURAL_STICK_CONTROL:
        case M::ENTITY_RUN_DIR_SET:
        case M::MAIN_PLAYER_CASTING_SKILL:
        case M::MAIN_PLAYER_LOST_CONTROL:
        case M::MAIN_PLAYER_GET_CONTROL:
        case M::MAIN_PLAYER_ADD_AUDIO_LISTENER:
            // Type plays no part in these verbs, and without a main player they are dropped
            // without a warning.
            if (auto* player = MainPlayer()) player->OnMessage(message);
            break;
        case M::REMOVE_ENTITY: RemoveEntityMessage(message); break;
        case M::ENTITY_SET_ACTIVE:
            // The scene camera answers to this name without being registered under it; routing it
            // by key would end in a warning.
            if (message.Type() == "MainCamera") {
                SetCameraActive(message);
            } else {
                RouteToEntity(message);
            }
            break;
        case M::CAMERA_SHAKE_BY_SKILLEVENT:
        case M::CAMERA_SET_VIEW_PARAMETER:
        case M::CAMERA_SET_CAN_OPERATE:
        case M::CAMERA_SET_AUTO_ROTATE:
        case M::ENTITY_RESET_BLOOM:
            // These go to the follow camera even while a cut-scene camera is in use. The next
            // group goes to whichever camera is current, and CAMERA_SET_USE_DELAY to the cut-scene
            // camera made last.
            if (auto* camera = FollowCamera()) camera->OnMessageExt(message);
            break;
        case M::CG_CAMERA_SHAKE_BY_ID:
        case M::CG_CAMERA_BIND:
        case M::CG_CAMERA_VALUE_TO:
        case M::CG_CAMERA_VALUE_OFFSET:
        case M::ADD_SHAKE_CAMERA_LUA_CALLBACK:
        case M::CAMERA_BACKUP_DATA:
        case M::CAMERA_RECOVER_DATA: ToCurrentCamera(message); break;
        case M::CAMERA_SET_USE_DELAY:
            if (auto* camera = Alive(e_CgCamera)) camera->OnMessageExt(message);
            break;
        case M::ENTITY_TEST_CHANGE_SHADER: sendMessageToAllEntity(message); break;
        default:
            if (RoutedToEntity(verb)) RouteToEntity(message);
            break;  // any other verb is not one the scripts may send to the registry
    }
}

}  // namespace kv
