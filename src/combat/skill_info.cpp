/*
 * Turns script tables, and the JSON text inside them, into skill records and keeps those in a
 * cache by id. SkillInfo::New fills a fresh record through analysisLuatable, which passes the
 * action text to ParseActions; a damage check holds a second JSON list as a string, and
 * ParseSubActions unpacks it in the same pass. The small readers share one contract: a missing
 * member leaves the default, a misfit raises Error with its place. A record is assigned and cached
 * only after the whole table has been read, so an error leaves neither half done.
 */
#include "combat/skill_info.h"

#include "base/error.h"
#include "base/log.h"
#include "base/text.h"
#include "engine/core/engine.h"
#include "script/value.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace kv {
namespace {

using Json = nlohmann::json;

/// Where a member sits, for error texts: "action 2, m_fDuration".
struct Place {
    std::string_view list;
    size_t index;
    // Has to end in a zero byte, as string literals do: the readers pass member.data() to the JSON
    // lookup as a C string.
    std::string_view member;
};

// Does not return, so the readers can use the value after a failed check without an else branch.
[[noreturn]] void Refuse(const Place& place, std::string_view wanted) {
    throw Error("{} {}, {}: {} expected", place.list, place.index, place.member, wanted);
}

/// The member, or null when the object omits it or gives JSON null: either leaves the field at its default.
const Json* Member(const Json& object, const char* name) {
    auto found = object.find(name);
    return found == object.end() || found->is_null() ? nullptr : &*found;
}

// Goes through double, which holds each 32-bit integer exactly. So 3 and 3.0 both give 3, while
// 3.5 is refused.
void ReadInt32(const Json& object, Place place, int32_t& field) {
    const Json* value = Member(object, place.member.data());
    if (!value) return;
    if (!value->is_number()) Refuse(place, "a whole number");
    const double number = value->get<double>();
    // The range is tested before the cast below because converting a double that does not fit an
    // int32_t is undefined behaviour.
    if (std::trunc(number) != number || number < std::numeric_limits<int32_t>::min() ||
        number > std::numeric_limits<int32_t>::max())
        Refuse(place, "a 32-bit whole number");
    field = static_cast<int32_t>(number);
}

// Starts from the field's present value, so an omitted type stays at the default. The number is
// not compared with the named kinds: 42 is stored as 42.
void ReadType(const Json& object, Place place, SkillActionType& field) {
    int32_t number = static_cast<int32_t>(field);
    ReadInt32(object, place, number);
    field = static_cast<SkillActionType>(number);
}

void ReadFloat(const Json& object, Place place, float& field) {
    const Json* value = Member(object, place.member.data());
    if (!value) return;
    if (!value->is_number()) Refuse(place, "a number");
    const double number = value->get<double>();
    // A finite double such as 1e300 is beyond float, and converting it would be undefined. Smaller
    // values are just rounded to float precision.
    if (std::fabs(number) > std::numeric_limits<float>::max()) Refuse(place, "a number a float holds");
    field = static_cast<float>(number);
}

// A template because the text fields are either plain or optional strings. With an optional one,
// an omitted member stays empty while "" becomes a present, empty text, and ActionFrom tells the
// two apart.
template <class Text>
void ReadText(const Json& object, Place place, Text& field) {
    const Json* value = Member(object, place.member.data());
    if (!value) return;
    if (!value->is_string()) Refuse(place, "a string");
    field = value->get<std::string>();
}

/// The elements of a JSON array text, each checked to be an object.
Json ParseArrayOfObjects(std::string_view json, std::string_view list) {
    // The false turns off the library's own exceptions: bad text, the empty string included, comes
    // back as a discarded value and is reported as kv::Error with the list's name.
    Json parsed = Json::parse(json, nullptr, false);
    if (parsed.is_discarded()) throw Error("the {} list is no valid JSON", list);
    if (!parsed.is_array()) throw Error("the {} list is no JSON array", list);
    // Needed because find on a JSON value that is no object just reports nothing found: an element
    // such as 5 would otherwise pass as an entry with every field at its default.
    for (size_t i = 0; i < parsed.size(); ++i)
        if (!parsed[i].is_object()) throw Error("{} {}: a JSON object expected", list, i);
    return parsed;
}

std::shared_ptr<SubActionData> SubActionFrom(const Json& object, size_t index) {
    auto sub = std::make_shared<SubActionData>();
    constexpr std::string_view list = "sub-action";
    ReadType(object, {list, index, "m_type"}, sub->m_type);
    ReadFloat(object, {list, index, "m_fDelay"}, sub->m_fDelay);
    ReadText(object, {list, index, "m_strData"}, sub->m_strData);
    ReadText(object, {list, index, "m_strData1"}, sub->m_strData1);
    return sub;
}

std::shared_ptr<SkillActionData> ActionFrom(const Json& object, size_t index) {
    auto action = std::make_shared<SkillActionData>();
    constexpr std::string_view list = "action";
    ReadType(object, {list, index, "m_type"}, action->m_type);
    ReadFloat(object, {list, index, "m_fTriggerTime"}, action->m_fTriggerTime);
    ReadInt32(object, {list, index, "m_fDuration"}, action->m_fDuration);
    ReadText(object, {list, index, "m_strData"}, action->m_strData);
    ReadText(object, {list, index, "m_strData1"}, action->m_strData1);
    ReadText(object, {list, index, "m_strData2"}, action->m_strData2);
    ReadText(object, {list, index, "m_strData3"}, action->m_strData3);
    // Relies on m_type and m_strData having been read above. As CheckDamage is the default type,
    // an action written as {} counts as a damage check and is refused for lacking m_strData; a
    // check without sub-actions has to say "[]".
    if (action->m_type == SkillActionType::CheckDamage) {
        if (!action->m_strData) throw Error("action {}: a damage check needs its sub-actions in m_strData", index);
        action->_events = ParseSubActions(*action->m_strData);
    }
    return action;
}

SkillActionList ParseActions(std::string_view json) {
    const Json parsed = ParseArrayOfObjects(json, "action");
    SkillActionList actions;
    actions.reserve(parsed.size());
    for (size_t i = 0; i < parsed.size(); ++i) actions.push_back(ActionFrom(parsed[i], i));
    return actions;
}

/// A script value's text form as a 32-bit integer; a script number must be integral.
int32_t IntegerField(std::string_view key, const script::Value& value) {
    const std::string text = value.ToString();
    auto number = text::ParseInt(text);
    // Tested before narrowing, so 3000000000 raises an error instead of turning into some other
    // id.
    if (!number || *number < std::numeric_limits<int32_t>::min() || *number > std::numeric_limits<int32_t>::max())
        throw Error("skill field {}: \"{}\" is no 32-bit whole number", key, text);
    return static_cast<int32_t>(*number);
}

/// The skill-record cache of the running client.
struct SkillInfoCacheService {
    // Held by the engine as a service and looked up through the current engine on each access, so
    // the cache belongs to that engine and not to a static variable.
    SkillInfo::Cache records;
};

}  // namespace

SubActionList ParseSubActions(std::string_view json) {
    const Json parsed = ParseArrayOfObjects(json, "sub-action");
    SubActionList subs;
    subs.reserve(parsed.size());
    for (size_t i = 0; i < parsed.size(); ++i) subs.push_back(SubActionFrom(parsed[i], i));
    return subs;
}

std::shared_ptr<SkillInfo> SkillInfo::New(const script::LuaTable& skilldata) {
    auto record = std::make_shared<SkillInfo>();
    record->analysisLuatable(skilldata);
    // Comes after the fill, so a table that raises caches nothing. If id 7 is cached already, the
    // caller still gets the new record while lookups keep returning the earlier one.
    SkillInfoCacheDic().try_emplace(record->_id, record);
    return record;
}

void SkillInfo::analysisLuatable(const script::LuaTable& skilldata) {
    if (!skilldata) {
        log::Error("_skilldata is null, pls check lua code!");
        return;
    }
    SkillInfo filled = *this;  // filled apart, so that a bad field changes nothing
    // The fields may come in any order and unknown keys are skipped. Since filled began as a copy,
    // a field the table omits keeps the value it had.
    skilldata.ForEach([&filled](const script::Value& key, const script::Value& value) {
        const std::string name = key.ToString();
        if (name == "_id")
            filled._id = IntegerField(name, value);
        else if (name == "_command_index")
            filled._iSkillCommandIndex = IntegerField(name, value);
        else if (name == "_separate_index")
            filled._iSkillCommandSeperateIndex = IntegerField(name, value);
        else if (name == "_next_id")
            filled._iNextSkillID = IntegerField(name, value);
        else if (name == "_name")
            filled._strSkillname = value.ToString();
        else if (name == "_ani_name")
            filled._strAnimationName = value.ToString();
        else if (name == "_actions") {
            const std::string text = value.ToString();
            // Empty text leaves the action list unset on a fresh record, whereas "[]" sets a list
            // of no actions. SkillPart::AddSkill treats these differently: it asks for animation
            // callbacks only when a list is set.
            if (!text.empty()) filled._actionSkillData = ParseActions(text);
        }
    });
    *this = std::move(filled);
}

std::shared_ptr<SkillInfo> SkillInfo::GetSkillInfoCache(int32_t id) {
    auto& cache = SkillInfoCacheDic();
    auto found = cache.find(id);
    // The caller shares ownership, so the record stays valid for it even after the cache drops its
    // entry.
    return found == cache.end() ? nullptr : found->second;
}

SkillInfo::Cache& SkillInfo::SkillInfoCacheDic() {
    return engine::Engine::Current().Service<SkillInfoCacheService>().records;
}

}  // namespace kv
