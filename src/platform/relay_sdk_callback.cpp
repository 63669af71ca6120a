/*
 * Receives the relay channel family's answers on a named scene object and passes them to the
 * scripts and to two optional handlers. InitCallback finds or builds the receiver, and the
 * engine's RelaySlot service remembers it. A login answer is parsed from JSON first, and one that
 * cannot be read goes no further than the log.
 */
#include "platform/relay_sdk_callback.h"

#include "base/log.h"
#include "base/text.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "platform/channel_texts.h"

#include <mutex>

namespace kv {
namespace {

/// The receiver of the running client, and the lock around its creation.
struct RelaySlot {
    std::mutex lock;
    engine::Ref<RelaySDKCallback> instance;
};

}  // namespace

void RelaySDKCallback::Describe(engine::ComponentTypeBuilder<RelaySDKCallback>& type) {
    type.Handler("OnInitSuc", &RelaySDKCallback::OnInitSuc)
        .Handler("OnLoginSuc", &RelaySDKCallback::OnLoginSuc)
        .Handler("OnSwitchLogin", &RelaySDKCallback::OnSwitchLogin)
        .Handler("OnLogout", &RelaySDKCallback::OnLogout)
        .Handler("OnPaySuc", &RelaySDKCallback::OnPaySuc);
}

RelaySDKCallback& RelaySDKCallback::InitCallback() {
    log::Error("Callback->InitCallback");
    auto& slot = engine::Engine::Current().Service<RelaySlot>();
    // Held from the check to the store, so that two callers cannot both find the slot empty and
    // each make a receiver.
    std::lock_guard lock(slot.lock);
    if (auto* existing = slot.instance.get()) return *existing;
    // An object of this name may already be there, with or without the component, so only what is
    // missing is added. Only an object made here is marked to outlive scene loads.
    auto* object = engine::SceneObject::Find(kObjectName);
    if (!object) {
        object = &engine::SceneObject::Create(std::string(kObjectName));
        object->DontDestroyOnLoad();
    }
    auto* callback = object->GetComponent<RelaySDKCallback>();
    if (!callback) callback = &object->AddComponent<RelaySDKCallback>();
    slot.instance = engine::Ref<RelaySDKCallback>(callback);
    return *callback;
}

void RelaySDKCallback::OnInitSuc(std::string_view) {
    log::Info("SDK Callback->OnInitSuc");
    CallSdkScriptWith("UseSDK", true);
}

void RelaySDKCallback::OnLoginSuc(std::string_view jsonData) {
    log::Info("SDK Callback->OnLoginSuc:");
    auto result = parseLoginResult(jsonData);
    if (!result) {
        log::Info("SDK The data parse error.");
        return;
    }
    // The scripts get empty texts for missing fields, while the handler, which runs after them,
    // gets the result with those fields still unset.
    CallSdkScriptWith("LoginCall", result->userID.value_or(""), result->token.value_or(""));
    if (loginSuccessHandler) loginSuccessHandler(*result);
}

void RelaySDKCallback::OnSwitchLogin(std::string_view) {
    log::Info("SDK Callback->OnSwitchLogin");
    // Switching accounts is treated as a logout: both messages run the same handler, and neither
    // calls the scripts.
    if (logoutHandler) logoutHandler();
}

void RelaySDKCallback::OnLogout(std::string_view) {
    log::Info("SDK Callback->OnLogout");
    if (logoutHandler) logoutHandler();
}

std::optional<RelayLoginResult> RelaySDKCallback::parseLoginResult(std::string_view text) {
    log::Info("SDK LoginResult parseLoginResult:");
    auto object = ReadJsonObject(text);
    if (!object) return std::nullopt;
    auto textOf = [&](const char* key) -> std::optional<std::string> {
        auto found = object->find(key);
        // Keeps an absent key apart from one whose text is empty.
        return found == object->end() ? std::nullopt : std::optional(found->second);
    };
    auto flag = [&](const char* key) {
        auto value = textOf(key);
        // Case and surrounding blanks do not matter: " True " counts as true. "1", an empty text
        // and an absent key are all false.
        return value && text::ToLowerAscii(text::Trim(*value)) == "true";
    };
    RelayLoginResult result;
    result.isSuc = flag("isSuc");
    result.isSwitchAccount = flag("isSwitchAccount");
    result.userID = textOf("userID");
    result.sdkUserID = textOf("sdkUserID");
    result.username = textOf("username");
    result.sdkUsername = textOf("sdkUsername");
    result.token = textOf("token");
    return result;
}

}  // namespace kv
