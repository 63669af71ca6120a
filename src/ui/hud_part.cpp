/*
 * Drives one entity's name plate and floating texts from the entity's messages and the late
 * update. Both take their objects from AssetPool: a template without a pool is loaded, MakePool
 * registers it, and the object is spawned from there. SetUpPlate asks the script for an init table
 * before it places the plate, and OnLateUpdate then handles visibility, waiting texts and
 * position. Pooled objects are reused, so the part drops its references when it returns a plate
 * and compares use counts before it ends a text. Script calls can remove the part and loads can
 * outlive it, hence m_self and the removed flag.
 */
#include "ui/hud_part.h"

#include "assets/asset_manager.h"
#include "assets/asset_pool.h"
#include "base/error.h"
#include "base/log.h"
#include "base/text.h"
#include "engine/gui/button.h"
#include "entities/entity_manager.h"
#include "entities/entity_message_name.h"
#include "entities/message_body.h"
#include "entities/mono_entity.h"
#include "framework/core/util_log.h"
#include "script/value.h"
#include "ui/hud_text_entity.h"
#include "ui/ui_tool.h"

#include <algorithm>

namespace kv {

namespace {

/// Texts that wait for a template that may never come are capped, the oldest going first.
constexpr size_t kMostPendingTexts = 32;

engine::Transform* HudHolder() {
    auto* assets = AssetManager::Current();
    return assets ? assets->FindPlace(InterfacePlace::HudText) : nullptr;
}

/// Puts a plate or a text from the pool under the holder at the holder's own size: the pool keeps its objects at
/// whatever size they had in the interface, which would otherwise shrink them once more with every trip.
void PutUnder(engine::SceneObject& object, engine::Transform& holder) {
    object.transform().SetParent(&holder, false);
    object.transform().SetLocalScale({1, 1, 1});
}

// Pools are looked up by object name, so a loaded object's name must equal the template name that
// other methods pass to HasPool and Spawn.
void MakePool(engine::SceneObject& loaded) {
    if (AssetPool::Instance().HasPool(loaded.name())) {
        loaded.Destroy();  // a second load of a template that arrived meanwhile
        return;
    }
    AssetPool::Instance().InitPool(loaded, 0, 0, true, true);
}

/// The kind is the field after the content, wherever the body ends.
int KindOf(const std::vector<std::string>& fields, size_t at, std::string_view verb) {
    auto kind = text::ParseInt(fields[at]);
    if (!kind) throw Error("{}: the kind \"{}\" is not an integer", verb, fields[at]);
    return static_cast<int>(*kind);
}

}  // namespace

engine::Camera* InterfaceCamera() { return EntityManager::FindInterfaceCamera(); }

HudPart::HudPart(MonoEntity& entity, std::string prefabName, script::LuaFunction onAddHudPartDone,
                 std::string entityType)
    : m_self(std::make_shared<HudPart*>(this)),
      _entityType(std::move(entityType)),
      onAddHudPartCallback(std::move(onAddHudPartDone)) {
    SetEntity(entity);
    if (!entity.IsUIModel() && !entity.IsMainPlayer())
        entity.OnMessage(Message(std::string("ENTITY_ADD_CHECK_VISIBLE_PART")));
    InitAssetPool();
    _cameraUI = InterfaceCamera();
    _cameraScene = SceneCamera();
    _trTargetTransform = &entity.transform();
    // Comes last: if the template is already pooled, SetUpPlate and the script function run inside
    // this call, and they need the entity, the cameras and the target set above.
    LoadPlate(prefabName);
}

// A callback that has locked the pointer keeps the cell alive, so it reads null here instead of
// the address of a destroyed part.
HudPart::~HudPart() { *m_self = nullptr; }

// Asks for each template that has no pool. A call may overlap a load still under way, from another
// part or from AddText, and MakePool then destroys the surplus object.
void HudPart::InitAssetPool() {
    auto* assets = AssetManager::Current();
    if (!assets) return;
    for (auto name : kTextTemplates)
        if (!AssetPool::Instance().HasPool(name))
            assets->LoadUIHUDItem(
                std::string(kBundle), std::string(name),
                [](engine::SceneObject* loaded, std::string_view) {
                    if (loaded) MakePool(*loaded);
                },
                false);
}

// A pooled template gives the plate at once, within this call; otherwise the load callback sets it
// up, possibly after the part has gone.
void HudPart::LoadPlate(const std::string& name) {
    if (AssetPool::Instance().HasPool(name)) {
        if (auto* spawned = AssetPool::Instance().Spawn(name)) SetUpPlate(*spawned);
        return;
    }
    auto* assets = AssetManager::Current();
    if (!assets) return;
    std::weak_ptr<HudPart*> self = m_self;
    assets->LoadUIHUDItem(
        std::string(kBundle), name,
        [self, name](engine::SceneObject* loaded, std::string_view) {
            if (!loaded) return;
            MakePool(*loaded);
            auto* spawned = AssetPool::Instance().Spawn(name);
            if (!spawned) return;
            auto owner = self.lock();
            if (owner && *owner)
                (*owner)->SetUpPlate(*spawned);
            else
                AssetPool::Instance().Despawn(spawned);
        },
        false);
}

void HudPart::SetUpPlate(engine::SceneObject& object) {
    if (removed || !m_MyEntity) {
        AssetPool::Instance().Despawn(&object);
        return;
    }
    ReturnPlate();
    m_go = &object;
    m_prefabName = object.name();
    isCollectRoot = _entityType == "collect";
    // Only the "collect" variant switches two halves separately; a missing child falls back to the
    // plate itself.
    auto* content = isCollectRoot ? object.transform().Find("content") : nullptr;
    auto* other = isCollectRoot ? object.transform().Find("other") : nullptr;
    _trCollectColRoot = content ? content : &object.transform();
    _trCollectNameRoot = other ? other : &object.transform();
    if (auto* holder = HudHolder()) PutUnder(object, *holder);
    if (onAddHudPartCallback) {
        const auto results = onAddHudPartCallback(script::Value(&object), script::Value(m_prefabName));
        if (removed || m_go.get() != &object) return;  // the script removed the part or replaced the plate
        if (results && !results->empty()) {
            if (auto* table = results->front().Get<script::LuaTable>())
                ApplyInitTable(*table);
            else
                Util::LogError("HUD，initData == null!");
        }
    }
    setHudPos();
}

// Each key is optional: an absent one, or one of another type, leaves the member as it was. It
// must run with a plate set, since the click handler looks for its Button on m_go.
void HudPart::ApplyInitTable(const script::LuaTable& table) {
    const auto objectOf = [&table](const char* key) -> engine::Object* {
        const auto value = table.Get(key);
        auto* ref = value.Get<script::ObjectRef>();
        return ref ? ref->get() : nullptr;
    };
    if (auto* target = dynamic_cast<engine::Transform*>(objectOf("trTargetTransform"))) _trTargetTransform = target;
    if (const auto offset = table.Get("vec3RelativePos"); auto* vector = offset.Get<engine::Vector3>())
        _vec3RelativePos = *vector;
    if (auto* name = dynamic_cast<engine::Text*>(objectOf("textHudName"))) _textHudName = name;
    if (auto* bar = dynamic_cast<engine::Image*>(objectOf("imageBloodBar"))) _imageBloodBar = bar;
    if (const auto click = table.Get("func_ClickCallback"); auto* function = click.Get<script::LuaFunction>()) {
        if (auto* button = m_go->GetComponent<engine::Button>()) {
            // A reused plate can still carry the listener of its previous entity, which would
            // otherwise answer this plate's clicks too.
            button->onClick().RemoveAllListeners();
            onHudClickCallback = *function;
            std::weak_ptr<HudPart*> self = m_self;
            button->onClick().AddListener([self] {
                auto owner = self.lock();
                if (owner && *owner && (*owner)->onHudClickCallback) {
                    auto callback = (*owner)->onHudClickCallback;  // the call may remove the part
                    callback();
                }
            });
        } else {
            Util::LogError("add click event error: btnScript is nil!");
        }
    }
    if (const auto display = table.Get("display"); auto* flag = display.Get<bool>()) bDisplay = *flag;
}

void HudPart::setHudPos() {
    if (!_cameraScene || !_cameraUI || !m_go) return;
    // The offset is added in world space: with the default of (0, 2.2, 0) a target at (3, 0, 5) is
    // anchored at (3, 2.2, 5). Without a target the anchor is a fixed far point.
    const engine::Vector3 anchor =
        _trTargetTransform ? _trTargetTransform->position() + _vec3RelativePos : engine::Vector3(10000, 10000, 10000);
    _posInScreen = _cameraScene->WorldToScreenPoint(anchor);
    _posWorldInUICamera = _cameraUI->ScreenToWorldPoint(_posInScreen);
    m_go->transform().SetPosition({_posWorldInUICamera.x, _posWorldInUICamera.y, 0});
}

void HudPart::OnLateUpdate() {
    if (!m_MyEntity) return;
    // The target may be an object the script chose that has since been destroyed; the entity's own
    // transform then takes over.
    if (!_trTargetTransform) _trTargetTransform = &entity().transform();
    // Cameras can appear later than the part. This frame only looks them up; visibility, texts and
    // position wait for a frame that starts with both.
    if (!_cameraScene || !_cameraUI) {
        if (auto* camera = SceneCamera()) _cameraScene = camera;
        if (!_cameraUI) _cameraUI = InterfaceCamera();
        return;
    }
    if (!entity()._bVisible) {
        // Texts still waiting for their template stay: the first frame of a new visibility part counts as unseen,
        // and a text asked for before its template arrived is shown once it has.
        EndRunningTexts();
        if (m_go && m_go->activeSelf()) m_go->SetActive(false);
        return;
    }
    // Comes before the plate check, because texts need no plate.
    if (!m_pending.empty()) StartPendingTexts();
    if (!m_go) return;
    if (!isCollectRoot) {
        if (!m_go->activeSelf() && bDisplay) m_go->SetActive(true);
    } else {
        if (!m_go->activeSelf()) m_go->SetActive(true);
        const auto show = [](engine::Transform* part, bool wanted) {
            if (part && part->sceneObject().activeSelf() != wanted) part->sceneObject().SetActive(wanted);
        };
        show(_trCollectColRoot.get(), bDisplay);
        show(_trCollectNameRoot.get(), bCollectNameDisplay);
    }
    setHudPos();
}

void HudPart::OnMessage(const Message& message) {
    using M = EntityMsg;
    const EntityMsg verb = message.Name() ? LookupEntityMessage(*message.Name()) : EntityMsg::Unknown;
    switch (verb) {
        case M::ENTITY_SET_HUD_NAME:
            if (_textHudName)
                _textHudName->SetText(BodyText(message.Body()));
            else
                log::Error("HudPart:OnMessage:ENTITY_SET_HUD_NAME, name:{} _textHudName为空！",
                           BodyText(message.Body()));
            break;
        case M::ENTITY_CHANGE_HUD: {
            const std::string name = BodyText(message.Body());
            // The same template keeps the current plate. Otherwise the old one is returned first,
            // so no plate shows until the new template is in.
            if (name == m_prefabName) break;
            ReturnPlate();
            LoadPlate(name);
            break;
        }
        case M::ENTITY_ADD_HUD_BEGIN_HIT: AddText(message.NameText(), 0, message, 2); break;
        case M::ENTITY_ADD_HUD_ATTACK_INFO: AddText(message.NameText(), 1, message, 3); break;
        case M::ENTITY_ADD_HUD_CRIT_INFO: AddText(message.NameText(), 2, message, 4); break;
        case M::ENTITY_ADD_HUD_SKILL_INFO: AddText(message.NameText(), 3, message, 2); break;
        case M::ENTITY_ADD_HUD_CONTINUE_KILL_INFO: AddText(message.NameText(), 4, message, 4); break;
        case M::ENTITY_UPDATE_HP_BLOODBAR:
            if (_imageBloodBar) _imageBloodBar->SetFillAmount(BodyNumber(message));
            break;
        case M::ENTITY_SET_HUD_DISPLAY:
            bDisplay = BodyBool(message);
            if (m_go) m_go->SetActive(bDisplay);
            break;
        case M::ENTITY_SET_HUD_COLLECT_DISPLAY:
            bCollectNameDisplay = BodyBool(message);
            if (_trCollectNameRoot) _trCollectNameRoot->sceneObject().SetActive(bCollectNameDisplay);
            break;
        case M::ENTITY_CLEAR_HUD_ATTACK_INFO: ClearAttackHud(); break;
        case M::ENTITY_SET_HUD_HEIGHT: _vec3RelativePos = BodyVector(message); break;
        default: break;
    }
}

// Takes the kind from field fieldCount - 1 and ignores whatever follows it: "miss|3" with a count
// of 2 gives the text "miss" and kind 3. A short body, or a kind that is no integer, throws before
// anything is spawned or queued.
void HudPart::AddText(std::string_view verb, size_t templateIndex, const Message& message, size_t fieldCount) {
    auto fields = text::Split(BodyText(message.Body()), '|');
    if (fields.size() < fieldCount) throw Error("{}: the body needs {} fields separated by '|'", verb, fieldCount);
    const int kind = KindOf(fields, fieldCount - 1, verb);
    if (!AssetPool::Instance().HasPool(kTextTemplates[templateIndex])) {
        InitAssetPool();
        if (m_pending.size() >= kMostPendingTexts) m_pending.erase(m_pending.begin());
        m_pending.push_back({templateIndex, kind, std::move(fields)});
        return;
    }
    StartText(templateIndex, kind, fields);
}

void HudPart::StartPendingTexts() {
    for (size_t i = 0; i < m_pending.size();) {
        if (!AssetPool::Instance().HasPool(kTextTemplates[m_pending[i].templateIndex])) {
            ++i;
            continue;
        }
        // Taken out of the list before it starts: if StartText throws, the text is not tried again
        // every frame. The index stays, as the next text has moved into this place.
        const PendingText pending = std::move(m_pending[i]);
        m_pending.erase(m_pending.begin() + static_cast<std::ptrdiff_t>(i));
        StartText(pending.templateIndex, pending.kind, pending.fields);
    }
}

void HudPart::StartText(size_t templateIndex, int kind, const std::vector<std::string>& fields) {
    auto* object = AssetPool::Instance().Spawn(kTextTemplates[templateIndex]);
    if (!object) return;
    auto* text = object->GetComponent<HudTextEntity>();
    if (!text) text = &object->AddComponent<HudTextEntity>();
    if (auto* holder = HudHolder()) PutUnder(*object, *holder);
    if (!_trTargetTransform) {
        text->DestoryThis();
        return;
    }
    // The text joins lstHUD only at the end, so until then nothing else in the part would end it;
    // a failed Init has to do so here before the error goes on.
    try {
        text->Init(kind, object->transform(), _trTargetTransform.get(), _cameraUI.get(), nullptr);
    } catch (...) {
        text->DestoryThis();
        throw;
    }
    const auto setNumber = [object](const std::string& value) {
        if (auto* child = object->transform().Find("text_num"))
            if (auto* number = child->sceneObject().GetComponent<engine::Text>()) number->SetText(value);
    };
    switch (templateIndex) {
        case 0:
        case 3:
            if (text->label()) text->label()->SetText(fields[0]);
            break;
        default:
            // Here the first two fields choose the sprite. For template 2, "a|b|57|2" shows the
            // sprite picked by a and b with the number 57, and the kind is 2. Template 1 has only
            // three fields, so its fields[2] is the kind and no number is set.
            if (text->image()) UITool::ChangeSpriteWithSize(fields[0], fields[1], *text->image());
            if (templateIndex != 1) setNumber(fields[2]);
            break;
    }
    // Texts that ended by themselves, or whose object serves another text now, leave the list.
    std::erase_if(lstHUD, [](const OwnText& own) {
        return !own.text || !own.text->running() || own.text->useCount() != own.use;
    });
    // The use count tells this run of the pooled object from later ones: if 5 was recorded and the
    // object now reports 6, it serves another text and must be left alone.
    lstHUD.push_back({text, text->useCount()});
}

size_t HudPart::runningTexts() const {
    return static_cast<size_t>(std::ranges::count_if(
        lstHUD, [](const OwnText& own) { return own.text && own.text->running() && own.text->useCount() == own.use; }));
}

void HudPart::ClearAttackHud() {
    m_pending.clear();
    EndRunningTexts();
}

void HudPart::EndRunningTexts() {
    // The list is emptied before any text is ended, so code reached from DestoryThis cannot
    // disturb the loop.
    auto texts = std::move(lstHUD);
    lstHUD.clear();
    for (auto& own : texts)
        if (own.text && own.text->running() && own.text->useCount() == own.use) own.text->DestoryThis();
}

// Can be called without a plate. The name and blood bar references point into the plate, so they
// are dropped with it; kept, they would write on the plate's next user.
void HudPart::ReturnPlate() {
    if (m_go) AssetPool::Instance().Despawn(m_go.get());
    m_go = nullptr;
    _textHudName = nullptr;
    _imageBloodBar = nullptr;
}

void HudPart::OnRemove() {
    // Set first, so that a plate arriving later, or a SetUpPlate still waiting on its script call,
    // finds the part removed.
    removed = true;
    onAddHudPartCallback.Release();
    onHudClickCallback.Release();
    ClearAttackHud();
    ReturnPlate();
    m_prefabName.clear();
}

}  // namespace kv
