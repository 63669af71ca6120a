/*
 * Default behaviour that channel adapters inherit: payment texts are fetched from the scripts'
 * SDKManager by function name.
 */
#include "platform/sdk_base.h"

#include "base/log.h"
#include "framework/core/util_script.h"
#include "platform/script_answers.h"

namespace kv {

void SdkBase::SendMessage(const std::string&) { log::Error("SendMessage???{}", ClassName()); }

std::string SdkBase::GetPayBackURL() {
    auto url = FirstText(Util::CallMethod("SDKManager", "GetPayCallBkURL"));
    if (!url) return {};
    log::Error("GetPayBackURL:{}", *url);
    return *url;
}

std::string SdkBase::GetPayID(int32_t id) {
    const script::Value args[] = {id};
    auto payId = FirstText(Util::CallMethod("SDKManager", "GetIAPID", args));
    // Reached only when the call yields no value. A first value that is not a text, such as a
    // number, passes as an empty id.
    if (!payId) {
        log::Error("GetPayID Not Exsist!!!! {}", id);
        return {};
    }
    log::Error("GetPayID:{}", *payId);
    return *payId;
}

}  // namespace kv
