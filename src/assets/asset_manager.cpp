/*
 * Turns requests from scripts and C++ code into objects made from asset bundles. Load and Load_v2
 * choose a loader by kind number, or store the request while bLock is set. A loader works out the
 * bundle name, passes it to RequestBundle and does the rest in the answer: it finds the template
 * by name, instantiates it, prepares the object and hands it to the callback. LoadModel,
 * LoadBattleEffect and LoadEffect go through the shared AssetPool, which spares a bundle request
 * once it can spawn the asset. Several loaders only log a failure, so a caller cannot count on an
 * answer.
 */
#include "assets/asset_manager.h"

#include "assets/asset_pool.h"
#include "assets/count_manager.h"
#include "assets/render_layers.h"
#include "assets/resource_manager.h"
#include "base/log.h"
#include "base/text.h"
#include "engine/bundles/template_asset.h"
#include "engine/core/engine.h"
#include "engine/gui/canvas.h"
#include "engine/gui/event_system.h"
#include "engine/physics/rigidbody.h"
#include "framework/core/facade.h"
#include "framework/core/util_log.h"
#include "script/value.h"

#include <fmt/format.h>

#include <filesystem>

namespace kv {
namespace {

using engine::BundlePtr;
using engine::SceneObject;

// Gives null both for a missing bundle and for a missing asset; callers that report the two
// differently test the bundle first.
std::shared_ptr<engine::TemplateAsset> TemplateOf(const BundlePtr& bundle, const std::string& assetName) {
    return bundle ? bundle->LoadAsset<engine::TemplateAsset>(assetName) : nullptr;
}

/// Names a new object after its asset and, when asked, resets its local scale and position.
void Prepare(SceneObject& object, const std::string& assetName, bool resetTransform) {
    // The reset leaves the rotation as the asset has it. The values are local, so they hold
    // relative to whatever parent the object has at this point.
    object.SetName(assetName);
    if (!resetTransform) return;
    object.transform().SetLocalScale(engine::Vector3(1));
    object.transform().SetLocalPosition(engine::Vector3(0));
}

/// What a model gets when it is handed to the scripts: gravity for its body and the entity layer all down.
void PrepareModel(SceneObject& model, const std::string& assetName) {
    Prepare(model, assetName, true);
    // A model without a body is left as it is.
    if (auto* body = model.GetComponent<engine::Rigidbody>()) body->useGravity = true;
    RenderLayers::SetLayerRecursively(model, RenderLayers::Entity);
}

// A request without a function is allowed: the object is made all the same and nobody is told.
void Call(const script::LuaFunction& func, SceneObject* object) {
    if (func) func(script::Value(object));
}

void MissingAsset(const std::string& bundle, const std::string& assetName) {
    Util::LogError("该ab中不包含所需资源 ab=" + bundle + "   assetName=" + assetName);
}

using Report = void (*)(std::string_view);

/// The common course of a typed load: a bundle that failed is reported through the kind's channel and an asset it
/// lacks with the loader's text; otherwise a new instance of the asset, under parent.
SceneObject* MakeFrom(const BundlePtr& bundle, std::string_view message, Report bundleFailure,
                      const std::string& subType, const std::string& assetName, engine::Transform* parent = nullptr) {
    if (!bundle) {
        bundleFailure(message);
        return nullptr;
    }
    auto asset = TemplateOf(bundle, assetName);
    if (!asset) {
        MissingAsset(subType, assetName);
        return nullptr;
    }
    return &asset->Instantiate(parent);
}

}  // namespace

// The engine is tested first, so the facade is not asked for a manager while no engine runs.
AssetManager* AssetManager::Current() {
    if (!engine::Engine::Running()) return nullptr;
    return AppFacade::Instance().GetManager<AssetManager>(kManagerName);
}

// Maps a kind and its names to the lower-case bundle name. A model of subType "Role" and asset
// "Hero" gives "model/role/hero.ab", and a scene "Meadow" gives "scene/meadow.ab" whatever its
// subType. Interface items and effects use only the subType and get no ".ab" here, so a subType
// that needs the ending has to bring it.
std::string AssetManager::getBundleName(int type, std::string_view subType, std::string_view assetname) {
    std::string name;
    switch (static_cast<assetType>(type)) {
        case assetType::ui_item: name = fmt::format("ui/{}", subType); break;
        case assetType::ui_model:
        case assetType::model: name = fmt::format("model/{}/{}.ab", subType, assetname); break;
        case assetType::scene: name = fmt::format("scene/{}.ab", assetname); break;
        case assetType::battle_effect:
        case assetType::static_effect: name = fmt::format("effect/{}", subType); break;
        // Panels, sounds, plain objects and unknown numbers take the subType as the whole name,
        // without a prefix.
        default: name = std::string(subType); break;
    }
    return text::ToLowerAscii(name);
}

void AssetManager::RequestBundle(const std::string& name,
                                 std::function<void(engine::BundlePtr, std::string_view)> answer) {
    auto* resources = Manager<ResourceManager>();
    if (!resources) {
        log::Error("AssetManager: no bundle manager to load {} from", name);
        // The answer is not called in this case; the log line is the only sign of it.
        return;
    }
    // The answer is dropped when the manager is gone by the time the bundle arrives. The loaders
    // below rely on this when they capture `this` in their answers.
    resources->AsyncLoadAssetBundle(name, [self = engine::Ref<AssetManager>(this), answer = std::move(answer)](
                                              BundlePtr bundle, std::string_view message) {
        if (self) answer(std::move(bundle), message);
    });
}

// Only builds text for a log message: the paths are joined from the folders as they stand, and the
// disk is not looked at.
std::string AssetManager::WhereBundleIsLookedFor(std::string_view name) {
    auto* resources = Manager<ResourceManager>();
    if (!resources) return "no bundle manager";
    const auto& folders = resources->bundleFolders();
    return fmt::format("looked for as {} and {}", (std::filesystem::path(folders.data) / name).string(),
                       (std::filesystem::path(folders.packaged) / name).string());
}

engine::Transform* AssetManager::FindPlace(InterfacePlace place) const {
    // A finder that has been set replaces the search altogether, even when it returns null.
    if (m_findPlace) return m_findPlace(place);
    // Indexed by the value of InterfacePlace, so the paths must stay in the order of its
    // enumerators, and a new place needs its path at the matching position.
    static constexpr std::string_view kPaths[] = {"UI_Root", "UI_Root/LowRoot", "UI_Root/SceneRoot/_HUDText",
                                                  "UI_Root/LowRoot/_HUDTalk"};
    auto* object = SceneObject::Find(kPaths[static_cast<int>(place)]);
    return object ? &object->transform() : nullptr;
}

void AssetManager::Load(int type, const std::string& subType, const std::string& assetName, script::LuaFunction func) {
    // A locked manager stores the request whole, function included, and starts nothing; the caller
    // gets neither an object nor an error at this point.
    if (bLock) {
        lstCachedLoader.push_back({type, subType, assetName, std::move(func)});
        return;
    }
    switch (static_cast<assetType>(type)) {
        case assetType::ui: LoadPanel(subType, assetName, std::move(func)); break;
        case assetType::ui_item: LoadUIItem(subType, assetName, std::move(func)); break;
        case assetType::ui_model: LoadUIModel(subType, assetName, std::move(func)); break;
        case assetType::scene: LoadScene(assetName, std::move(func)); break;
        case assetType::model: LoadModel(subType, assetName, std::move(func)); break;
        case assetType::audio: LoadAudio(subType, assetName, std::move(func)); break;
        case assetType::battle_effect: LoadBattleEffect(subType, assetName, std::move(func)); break;
        case assetType::static_effect: LoadStaticEffect(subType, assetName, std::move(func)); break;
        // The last argument asks for the local scale and position to be reset; Load_v2 passes
        // false to keep the asset's own.
        case assetType::gameobject: LoadGameObject(subType, assetName, std::move(func), true); break;
        default: break;  // not a kind: nothing, silently
    }
}

void AssetManager::Load_v2(int type, const std::string& subType, const std::string& assetName,
                           script::LuaFunction func) {
    if (bLock) {
        lstCachedLoader.push_back({type, subType, assetName, std::move(func)});
        return;
    }
    // Plain objects are the one kind taken here; unlike in Load, any other number is logged.
    if (static_cast<assetType>(type) != assetType::gameobject) {
        log::Error("AssetManager:Load_v2， 没有识别的资源类型: {0}", type);
        return;
    }
    LoadGameObject(subType, assetName, std::move(func), false);
}

// The subType is the bundle name exactly as given: it does not pass through getBundleName, so it
// is neither prefixed nor put in lower case.
void AssetManager::LoadPanel(const std::string& subType, const std::string& assetName, script::LuaFunction func) {
    RequestBundle(subType, [this, subType, assetName, func](BundlePtr bundle, std::string_view message) {
        if (!bundle) {
            Util::LogWarning(message);
            return;
        }
        auto asset = TemplateOf(bundle, assetName);
        if (!asset) {
            // Reached only when the template is missing, and only adds a hint to the log. An open
            // panel of the same name does not stop a new one from being made when the template is
            // there.
            if (auto* root = FindPlace(InterfacePlace::Root); root && root->Find(assetName))
                Util::LogWarning("panel " + assetName + " is open already under UI_Root");
            Util::LogWarning("prefab == null, path:" + subType + ",name:" + assetName);
            return;
        }
        auto& panel = asset->Instantiate();
        // A panel draws on a canvas of its own, which then needs a raycaster to be touched.
        if (!panel.GetComponent<engine::Canvas>()) {
            // The raycaster is looked at only when the canvas is added here; a panel that brings
            // its own canvas keeps the components it came with.
            panel.AddComponent<engine::Canvas>();
            if (!panel.GetComponent<engine::GraphicRaycaster>()) panel.AddComponent<engine::GraphicRaycaster>();
        }
        panel.SetName(assetName);
        panel.SetLayer(RenderLayers::UI);
        // Runs before the script's function, so the script receives a panel that already has
        // whatever this hook adds.
        if (m_addBehaviour) m_addBehaviour(panel);
        Call(func, &panel);
    });
}

void AssetManager::LoadUIItem(const std::string& subType, const std::string& assetName, script::LuaFunction func) {
    std::string name = getBundleName(int(assetType::ui_item), subType, assetName);
    RequestBundle(name, [this, subType, assetName, func](BundlePtr bundle, std::string_view message) {
        // The parent is looked up when the bundle arrives and not when it was asked for, so an
        // interface root made or replaced in between is the one used.
        auto* item =
            MakeFrom(bundle, message, Util::LogWarning, subType, assetName, FindPlace(InterfacePlace::LowRoot));
        if (!item) return;
        item->SetLayer(RenderLayers::UI);
        Prepare(*item, assetName, true);
        Call(func, item);
    });
}

// Makes a new instance for every request, without the pool, and puts the whole model on the
// interface layer where PrepareModel would use the entity layer.
void AssetManager::LoadUIModel(const std::string& subType, const std::string& assetName, script::LuaFunction func) {
    Util::Log("Load LoadUIModel :model/" + subType + "/" + assetName + ".ab");
    std::string name = getBundleName(int(assetType::ui_model), subType, assetName);
    RequestBundle(name, [name, subType, assetName, func](BundlePtr bundle, std::string_view message) {
        auto* model = MakeFrom(bundle, message, Util::LogError, subType, assetName);
        if (!model) return;
        // The mark is given the same lower-case name that the bundle was requested under.
        CountManager::Instance().InitBundleMark(*model, name);
        Prepare(*model, assetName, true);
        RenderLayers::SetLayerRecursively(*model, RenderLayers::UI);
        Call(func, model);
    });
}

// Gives the pool an instance of the asset to spawn from, unless it already has one. An empty
// bundleMark leaves the instance unmarked, as the effect loaders do.
void AssetManager::FillPool(const BundlePtr& bundle, const std::string& assetName, const std::string& bundleMark) {
    auto& pool = AssetPool::Instance();
    // Several requests for one asset can be on their way before the first answer comes. The first
    // fills the pool and the others stop here, so no second original is made.
    if (auto* known = pool.Find(assetName); known && known->HasOriginObject()) return;  // an earlier answer filled it
    auto asset = TemplateOf(bundle, assetName);
    // Silent, because the callers have already tested for the template and ended the request
    // without it.
    if (!asset) return;
    auto& made = asset->Instantiate();
    made.SetName(assetName);
    if (!bundleMark.empty()) CountManager::Instance().InitBundleMark(made, bundleMark);
    pool.InitPool(made, 0, 0, true, true);
}

// Makes no object for the caller itself. Whether the pool is ready already or is filled from the
// bundle first, the request ends in addLoadPrefabLst and takes the script's function along.
void AssetManager::LoadModel(const std::string& subType, const std::string& assetName, script::LuaFunction func) {
    std::string name = getBundleName(int(assetType::model), subType, assetName);
    // The second value joins the bundle name and the asset name: "Role" and "Hero" give
    // "model/role/hero.abHero", the bundle part in lower case and the asset part as it was passed.
    PrefabInfo request{assetName, name + assetName, std::move(func), assetType::model};
    // With the asset ready in the pool, no bundle is asked for.
    if (AssetPool::Instance().CanSpawn(assetName)) {
        addLoadPrefabLst(std::move(request));
        return;
    }
    // The lambda is mutable so that the stored request can be moved on at its end; it is therefore
    // good for a single answer.
    RequestBundle(name, [this, name, subType, request](BundlePtr bundle, std::string_view message) mutable {
        if (!bundle) {
            Util::LogWarning(message);
            return;
        }
        // Tested before FillPool, which would return without a word and leave a request queued for
        // an asset the pool does not have.
        if (!TemplateOf(bundle, request.m_assetName)) {
            MissingAsset(subType, request.m_assetName);
            return;
        }
        FillPool(bundle, request.m_assetName, name);
        addLoadPrefabLst(std::move(request));
    });
}

// The direct way to a model: it is instantiated in the answer itself, without the pool and the
// prefab list that LoadModel uses. Kinds other than the two model kinds are ignored without a log
// line.
void AssetManager::LoadQuickModel(int type, const std::string& subType, const std::string& assetName,
                                  script::LuaFunction func) {
    if (static_cast<assetType>(type) == assetType::ui_model) {
        LoadUIModel(subType, assetName, std::move(func));
        return;
    }
    if (static_cast<assetType>(type) != assetType::model) return;
    std::string name = getBundleName(type, subType, assetName);
    RequestBundle(name, [name, assetName, func](BundlePtr bundle, std::string_view message) {
        if (!bundle) {
            Util::LogWarning(message);
            return;
        }
        auto asset = TemplateOf(bundle, assetName);
        if (!asset) return;
        auto& model = asset->Instantiate();
        CountManager::Instance().InitBundleMark(model, name);
        // Gravity, layer, name and transform are set here because this model does not go through
        // the pool's path.
        PrepareModel(model, assetName);
        Call(func, &model);
    });
}

// The bundle, name and function are taken by value: a routine lives on over several frames, when
// references to the caller's arguments could have ended.
engine::Routine AssetManager::onLoadBundleOver(BundlePtr assetbundle, std::string assetName, script::LuaFunction func) {
    // Lets WaitForFrameCount frames end before the model is made; with a count of zero it goes on
    // at once.
    for (int frame = 0; frame < WaitForFrameCount; ++frame) co_await engine::EndOfFrame{};
    auto asset = TemplateOf(assetbundle, assetName);
    if (!asset) co_return;
    auto& model = asset->Instantiate();
    PrepareModel(model, assetName);
    Call(func, &model);
}

// Unlike the loaders of objects, this one also calls the script when the load failed, with an
// empty value in place of the clip. The script therefore has to test what it gets.
void AssetManager::LoadAudio(const std::string& subType, const std::string& assetName, script::LuaFunction func) {
    std::string name = getBundleName(int(assetType::audio), subType, assetName);
    auto* resources = Manager<ResourceManager>();
    if (!resources) return;
    // Goes to the resource manager directly and captures only the name and the function, so the
    // answer still reaches the script if this manager is gone.
    resources->AsyncLoadAudioAsset(name, assetName,
                                   [name, func](std::shared_ptr<engine::EncodedAsset> clip, std::string_view) {
                                       if (!clip) log::Error("load ab error" + name);
                                       if (!func) return;
                                       if (clip)
                                           func(script::Value(std::move(clip)));
                                       else
                                           func(script::Value());
                                   });
}

void AssetManager::LoadBattleEffect(const std::string& subType, const std::string& assetName,
                                    script::LuaFunction func) {
    // Shared by both ways below: called at once when the pool is ready, or after the bundle has
    // filled it.
    auto spawn = [assetName, func] {
        auto& pool = AssetPool::Instance();
        auto* effect = pool.Spawn(assetName);
        if (!effect) return;
        // The return to the pool is set before the script sees the effect, so a script must not
        // count on keeping it longer than kBattleEffectSeconds.
        pool.DelayDespawn(effect, kBattleEffectSeconds);
        Call(func, effect);
    };
    if (AssetPool::Instance().CanSpawn(assetName)) {
        spawn();
        return;
    }
    std::string name = getBundleName(int(assetType::battle_effect), subType, assetName);
    RequestBundle(name, [this, subType, assetName, spawn](BundlePtr bundle, std::string_view message) {
        if (!bundle) {
            Util::LogWarning(message);
            return;
        }
        if (!TemplateOf(bundle, assetName)) {
            MissingAsset(subType, assetName);
            return;
        }
        // The pool has to be filled before spawn runs, as spawn takes the effect from there and
        // gives up quietly when it gets none.
        FillPool(bundle, assetName, "");
        spawn();
    });
}

// Uses the same bundle names as battle effects, but makes a new instance for each request and sets
// no time for its removal; that is left to whoever receives it.
void AssetManager::LoadStaticEffect(const std::string& subType, const std::string& assetName,
                                    script::LuaFunction func) {
    std::string name = getBundleName(int(assetType::static_effect), subType, assetName);
    RequestBundle(name, [subType, assetName, func](BundlePtr bundle, std::string_view message) {
        auto* effect = MakeFrom(bundle, message, Util::LogWarning, subType, assetName);
        if (!effect) return;
        Prepare(*effect, assetName, true);
        Call(func, effect);
    });
}

void AssetManager::LoadGameObject(const std::string& subType, const std::string& assetName, script::LuaFunction func,
                                  bool resetTransform) {
    // The subType is used as the bundle name unchanged, as in LoadPanel.
    RequestBundle(subType, [subType, assetName, func, resetTransform](BundlePtr bundle, std::string_view message) {
        auto* object = MakeFrom(bundle, message, Util::LogWarning, subType, assetName);
        if (!object) return;
        Prepare(*object, assetName, resetTransform);
        Call(func, object);
    });
}

bool AssetManager::IsLoadedBundle(int type, const std::string& subType, const std::string& assetname) const {
    auto* resources = ResourceManager::Current();
    // Answers at once from what is loaded now and starts nothing; without a resource manager the
    // answer is false.
    return resources && resources->HasAssetBundle(getBundleName(type, subType, assetname));
}

void AssetManager::LoadAssetbundle(const std::string& abname, script::LuaFunction func) {
    RequestBundle(abname, [func](BundlePtr bundle, std::string_view message) {
        if (!bundle) Util::LogWarning(message);
        // Called without arguments after success and failure alike: it tells the script that the
        // load has ended, not how.
        if (func) func();
    });
}

void AssetManager::LoadModel2(const std::string&, const std::string&) { log::Error("此函数已经弃用，请绕路！by jqx"); }

// Reports both failures to the callback, as a null object with a message. The object keeps the
// transform of its template; only its name is set.
void AssetManager::LoadPrefab(const std::string& bundlePath, const std::string& prefabName, ObjectCallback callback) {
    RequestBundle(bundlePath, [prefabName, callback](BundlePtr bundle, std::string_view message) {
        if (!bundle) {
            Util::LogWarning(message);
            if (callback) callback(nullptr, message);
            return;
        }
        auto asset = TemplateOf(bundle, prefabName);
        if (!asset) {
            // The joined text lives only for the duration of the call, so a callback that wants to
            // keep the message must copy it.
            if (callback) callback(nullptr, "the bundle holds no template " + prefabName);
            return;
        }
        auto& object = asset->Instantiate();
        object.SetName(prefabName);
        if (callback) callback(&object, "");
    });
}

// Takes the effect from the pool as LoadBattleEffect does, but sets no delayed return, so the
// effect stays out until someone gives it back. The callback hears only of success.
void AssetManager::LoadEffect(const std::string& bundleRelativePath, const std::string& assetName,
                              ObjectCallback callback) {
    auto spawn = [assetName, callback] {
        // Without a callback the effect is still spawned.
        if (auto* effect = AssetPool::Instance().Spawn(assetName); effect && callback) callback(effect, "");
    };
    if (AssetPool::Instance().CanSpawn(assetName)) {
        spawn();
        return;
    }
    RequestBundle(bundleRelativePath, [this, assetName, spawn](BundlePtr bundle, std::string_view message) {
        if (!bundle) {
            Util::LogWarning(message);
            return;
        }
        if (!TemplateOf(bundle, assetName)) return;
        FillPool(bundle, assetName, "");
        spawn();
    });
}

void AssetManager::LoadSound(const std::string& subtype, const std::string& asset, SoundCallback callback) {
    std::string name = getBundleName(int(assetType::audio), subtype, asset);
    RequestBundle(name, [asset, callback](BundlePtr bundle, std::string_view message) {
        if (!bundle) {
            log::Error(message);
            return;
        }
        // The clip is passed on untested, with an empty message, so the callback checks the clip
        // itself. A bundle that did not load is only logged.
        if (callback) callback(ResourceManager::AudioOf(bundle, asset), "");
    });
}

void AssetManager::LoadUIHUDItem(const std::string& subType, const std::string& assetName, ObjectCallback callback,
                                 bool isTalkUI) {
    // Prefixed by hand instead of through getBundleName, so the case of the subType is kept.
    std::string name = "ui/" + subType;
    RequestBundle(name, [this, name, assetName, callback, isTalkUI](BundlePtr bundle, std::string_view message) {
        if (!bundle) {
            Util::LogError(message);
            // Adds the two paths the bundle was looked for under, which the loader's own message
            // does not have to contain.
            log::Warning("the interface item \"{}\" is not made: its bundle {} did not load ({})", assetName, name,
                         WhereBundleIsLookedFor(name));
            return;
        }
        auto asset = TemplateOf(bundle, assetName);
        if (!asset) {
            Util::LogError(fmt::format("LoadUIHUDItem 没有从bundle中:{0} 找到资源:{1}", name, assetName));
            log::Warning("the interface item \"{}\" is not made: its bundle {} holds no template of that name",
                         assetName, name);
            return;
        }
        auto& item = asset->Instantiate();
        item.SetName(assetName);
        item.SetLayer(RenderLayers::UI);
        // The parent is set before Prepare, so the scale of one and the zero position hold
        // relative to the HUD place. Talk items and other HUD items hang under different places.
        item.transform().SetParent(FindPlace(isTalkUI ? InterfacePlace::HudTalk : InterfacePlace::HudText), false);
        Prepare(item, assetName, true);
        if (callback) callback(&item, "");
    });
}

// Derives both names from one: "Shop" asks for the bundle "ui/Shop.ab" and the template
// "ShopPanel" in it.
void AssetManager::CreatePanel(const std::string& assetName, script::LuaFunction func) {
    Util::Log("CreatePanel :" + assetName);
    RequestBundle("ui/" + assetName + ".ab", [this, assetName, func](BundlePtr bundle, std::string_view message) {
        if (!bundle) {
            Util::LogWarning(message);
            return;
        }
        std::string panelName = assetName + "Panel";
        auto asset = TemplateOf(bundle, panelName);
        auto* root = FindPlace(InterfacePlace::Root);
        // Tested when the bundle arrives, and before the template is, so a panel of that name
        // under the root is reported as existing even if the bundle lacks it. Here, unlike in
        // LoadPanel, the existing panel ends the request.
        if (root && root->Find(panelName)) {
            Util::LogError("CreatePanel: " + panelName + " exists already");
            return;
        }
        if (!asset) {
            Util::LogError("CreatePanel: no " + panelName + " in ui/" + assetName + ".ab");
            return;
        }
        auto& panel = asset->Instantiate();
        panel.SetName(panelName);
        panel.SetLayer(RenderLayers::UI);
        if (m_addBehaviour) m_addBehaviour(panel);
        Call(func, &panel);
    });
}

}  // namespace kv
