/*
 * Translates between a verb's text and its enumerator, in both directions, from tables built at
 * compile time. Both tables expand from the vocabulary list in the header: one keeps list order,
 * so that an enumerator is its index, and the other is sorted by text for binary search. The
 * static assertions stop the build when a name occurs twice or the number of names changes, so
 * neither lookup has to check for this at run time.
 */
#include "entities/entity_message_name.h"

#include <algorithm>
#include <array>
#include <utility>

namespace kv {
namespace {

using NameEntry = std::pair<std::string_view, EntityMsg>;

// Takes the second argument of each row and drops the rest. The rows expand in the same order as
// the enumerators, so `kTexts[1]` is the text of CREATE_ROLE_MODEL, whose value is 1.
constexpr std::array<std::string_view, kEntityMessageCount> kTexts = {
#define KV_ENTITY_MESSAGE_TEXT(id, text, ...) text,
    KV_ENTITY_MESSAGES(KV_ENTITY_MESSAGE_TEXT)
#undef KV_ENTITY_MESSAGE_TEXT
};

// The names in byte order, so that a name is found by binary search without hashing or allocating.
constexpr std::array<NameEntry, kEntityMessageCount> SortedNames() {
    // Each entry pairs the text with its verb, because sorting destroys the link between position
    // and enumerator.
    std::array<NameEntry, kEntityMessageCount> entries{};
    // The cast from index to verb holds only while the enumerators count up from 0 without gaps,
    // in list order.
    for (size_t i = 0; i < kEntityMessageCount; ++i) entries[i] = {kTexts[i], static_cast<EntityMsg>(i)};
    // `string_view` compares bytes as unsigned values, so capitals come before small letters:
    // "Set_ANIMATE" sorts after "STOP_ANIMATION". `LookupEntityMessage` must compare in this same
    // order, or its binary search misses names.
    std::sort(entries.begin(), entries.end(), [](const NameEntry& a, const NameEntry& b) { return a.first < b.first; });
    return entries;
}

// Evaluated by the compiler, so the first lookup pays for no sorting and does not depend on the
// order in which static objects are initialised.
constexpr auto kSortedNames = SortedNames();

// Comparing neighbours is enough because the table is sorted, which puts equal names side by side.
// With a duplicate, the binary search could reach only one of the two verbs.
constexpr bool NamesAreDistinct() {
    // Starts at 1 so that `i - 1` stays within the table.
    for (size_t i = 1; i < kSortedNames.size(); ++i)
        if (kSortedNames[i - 1].first == kSortedNames[i].first) return false;
    return true;
}
static_assert(NamesAreDistinct(), "a name of the vocabulary is listed twice");
// Adding or removing a row of the vocabulary stops the build here until this number is changed
// with it.
static_assert(kEntityMessageCount == 142);

}  // namespace

// Finds the verb in about eight comparisons over the 142 sorted names. It goes by the text, not
// the enumerator: "ENTITY_SET_RENDER_QUALITY" gives ENTITY_RESET_RENDER_QUALITY, while the text
// "ENTITY_RESET_RENDER_QUALITY" gives Unknown.
EntityMsg LookupEntityMessage(std::string_view name) {
    // Gives the first entry that is not less than the name, which need not be a match. The
    // comparator takes an entry and a bare name, so no entry has to be built for the search.
    auto found = std::lower_bound(kSortedNames.begin(), kSortedNames.end(), name,
                                  [](const NameEntry& entry, std::string_view key) { return entry.first < key; });
    // Both tests are needed, the end test first. "WALK" sorts after every name and gives the end,
    // which must not be read; "SET_ANIMATE" stops at "SET_ANIMATE_SOUND", which is a different
    // text, so the result is Unknown.
    return found != kSortedNames.end() && found->first == name ? found->second : EntityMsg::Unknown;
}

// The view refers to a string literal, so it stays valid for the whole run and the caller may keep
// it.
std::string_view EntityMessageText(EntityMsg message) {
    // Unknown becomes 142, the size of the table, and so fails the bounds test below, as does a
    // larger value cast to the type.
    const auto index = static_cast<size_t>(message);
    // The view returned for Unknown has a null `data()`, so callers should go by its size and not
    // hand the pointer on as a C string.
    return index < kTexts.size() ? kTexts[index] : std::string_view();
}

}  // namespace kv
