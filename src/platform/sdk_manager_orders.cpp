// The order and payment operations of the SDK manager.
#include "base/log.h"
#include "base/text.h"
#include "engine/core/engine.h"
#include "engine/core/settings_store.h"
#include "framework/core/app_const.h"
#include "framework/core/facade.h"
#include "framework/core/interface_notices.h"
#include "framework/core/manager_name.h"
#include "net/http_manager.h"
#include "platform/channel_texts.h"
#include "platform/platform_services.h"
#include "platform/sdk_manager.h"

#include <fmt/chrono.h>
#include <fmt/format.h>

#include <ctime>
#include <random>

namespace kv {
namespace {

// Both names are part of the stored data: under a changed name, receipts already on a device would
// no longer be found or cleared.
constexpr std::string_view kReceiptIdentifierKey = "MORVEX2IOSIPA_STAR";
constexpr std::string_view kReceiptJsonKey = "MORVEX2IOSIPAJSON_STAR";

/// The receipt keys are the device's, not a user's: stored without the user prefix.
void StoreReceipt(std::string_view identifier, std::string_view json) {
    auto& store = engine::Engine::Current().Service<engine::SettingsStore>();
    store.SetString(kReceiptIdentifierKey, identifier);
    store.SetString(kReceiptJsonKey, json);
}

std::tm LocalNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // Writes into the caller's own struct, unlike localtime, whose shared buffer another thread
    // could overwrite.
    localtime_r(&now, &local);
    return local;
}

/// A fresh generator for every id, seeded by the system, so that two ids made in one second differ.
int RandomFiveDigits(std::mt19937& generator) { return std::uniform_int_distribution<int>(10000, 99998)(generator); }

std::mt19937 NewGenerator() {
    std::random_device seed;
    return std::mt19937(seed());
}

}  // namespace

void SDKManager::RequestOrder(const std::string& good_id) {
    auto& config = AppConst::Instance();
    log::Info("RequestOrder good_id:{}  AppConst.UserId：{}  AppConst.ServerId:{}   AppConst.ZoneId:{}", good_id,
              config.UserId, config.ServerId, config.ZoneId);
    // Kept because the reply does not supply the goods id, and the notice to the scripts must name
    // it.
    curGoodId = good_id;
    auto* http = AppFacade::Instance().GetManager<HttpManager>(ManagerName::Http);
    // Raised before anything is sent; without the manager no reply would ever come to answer the
    // scripts.
    if (!http) throw Error("no HTTP manager is running to request an order");
    const std::string url = PlatformServices::Instance().orderServer + "/cgi-bin/sdk_xg_trade_make";
    // The reply may arrive after the component is gone. The callback therefore holds a reference
    // it can test, not a bare this pointer.
    engine::Ref<SDKManager> self(this);
    http->HttpPost(url,
                   {{"Id", good_id}, {"uid", config.UserId}, {"serverId", config.ServerId}, {"zoneId", config.ZoneId}},
                   [self](const std::string& text) {
                       auto* manager = self.get();
                       if (!manager) return;
                       auto reply = ReadJsonObject(text);
                       // A reply that is not a JSON object leaves the current order id as it was
                       // and sends no notice.
                       if (!reply) return;
                       const RequestOrderResult result{TextOf(*reply, "code"), TextOf(*reply, "msg")};
                       // The server puts the order id in the msg field. It is stored before the
                       // notice goes out, so a script reacting to the notice finds the new id in
                       // place.
                       manager->curOrderId = result.msg;
                       if (auto* notices = InterfaceNotices::Find())
                           notices->SendMessageToLua2("SDK_REQUEST_ORDER_RETURN", manager->curGoodId);
                   });
}

void SDKManager::Pay(SDKPayInfo* sdkPayInfo) {
    log::Error("---------- SDKManager.Pay ----------");
    // Has to come first: the new id is appended to both texts below, and the same id links this
    // request with the later success report.
    GeneratorAnalyticsOrderID();
    // The id is added after a bar, so a CustomInfo of abc becomes abc|id. The caller's record
    // itself is changed, and the adapter sees the extended text.
    if (sdkPayInfo) sdkPayInfo->CustomInfo += "|" + curAnalyticsOrder;
    curExtensitionInfo += "|" + curAnalyticsOrder;
    sdk->onPay(sdkPayInfo);
    // The adapter is asked to pay even without a record, but the analytics report needs its
    // fields.
    if (!sdkPayInfo) return;
    // PayAmount is in hundredths and is divided as an integer before the cast, so 600 is reported
    // as 6.0.
    PlatformServices::Instance().analytics().OnChargeRequest(
        {curAnalyticsOrder, sdkPayInfo->ProductId, static_cast<double>(sdkPayInfo->PayAmount / 100), "RMB",
         static_cast<double>(sdkPayInfo->ProductQuantity), "UNKNOWN"});
}

// Works from the ids held by the manager and not from the argument: the analytics id made by Pay
// or set through SetAnalyticsOrder, and the order id from RequestOrder or SetCurOrderId. Either
// can be replaced by a newer order before this runs.
void SDKManager::OnPaySuccess(std::string_view) {
    log::Error("payment completed for order {}", curAnalyticsOrder);
    PlatformServices::Instance().analytics().OnChargeSuccess(curAnalyticsOrder);
    // Without this the game's screens could not tell the player that a payment went through.
    CallSdkScriptWith("PaySuccessCall", curOrderId);
}

std::string SDKManager::CreateOrderID() {
    const std::tm now = LocalNow();
    auto generator = NewGenerator();
    // Both numbers are drawn from one generator, one after the other, so they are separate draws.
    const int first = RandomFiveDigits(generator);
    const int second = RandomFiveDigits(generator);
    // Gives 24 digits: 14 of date and time, then twice five. The random numbers start at 10000, so
    // the length does not vary.
    return fmt::format("{0}{1}{2}", fmt::format("{:%Y%m%d%I%M%S}", now), first, second);
}

void SDKManager::GeneratorAnalyticsOrderID() {
    const std::tm now = LocalNow();
    auto generator = NewGenerator();
    // Gives 19 digits, 14 of date and time and five random ones, and replaces the previous
    // analytics id.
    curAnalyticsOrder = fmt::format("{:%Y%m%d%H%M%S}{}", now, RandomFiveDigits(generator));
}

void SDKManager::ClearIOSIPA() {
    sdk->ClearIOSIPA();
    iosIdentifier.clear();
    pupjson.clear();
    // Memory and store are cleared together, otherwise the old receipt would remain on the device.
    // The keys stay in the store with empty texts.
    StoreReceipt("", "");
}

void SDKManager::RechargeSuccess(const std::string& identifier, const std::string& json) {
    SetRechargeInfo(identifier, json);
    // SetRechargeInfo changes only the copy in memory; this step is what lets the receipt outlast
    // the run.
    StoreReceipt(identifier, json);
    log::Error("RechargeSuccess :{}", identifier);
}

void SDKManager::SetRechargeInfo(const std::string& identifier, const std::string& json) {
    iosIdentifier = identifier;
    pupjson = json;
}

}  // namespace kv
