/*
 * Builds a sorted description of a state's registered classes, functions and properties from the
 * registration data. ListBindings first makes a table for each class, then folds the overload sets
 * into members, and then adds the module texts. Each callable's signature passes through Resolve,
 * which turns class placeholders into names. The two maps are keyed by full path, so classes,
 * overload sets and module texts with the same path meet in one table.
 */
#include "script/binding_list.h"

#include "script/state_core.h"

#include <algorithm>
#include <map>

namespace kv::script {
namespace {

/// Replaces each class placeholder of a type text by the class's full name.
std::string ResolveClasses(const StateCore& core, const std::string& text) {
    // A begin mark must be followed by a decimal type id and an end mark. With id 12 between the
    // marks, the whole group becomes the full name of class 12, or "any" if the state has no such
    // class.
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != detail::kClassMarkBegin) {
            out += text[i];
            continue;
        }
        size_t end = text.find(detail::kClassMarkEnd, i);
        const ClassInfo* cls = core.ClassById(std::stoi(text.substr(i + 1, end - i - 1)));
        out += cls ? cls->fullName : "any";
        // Leaves i on the end mark, and the loop's own increment then steps past it.
        i = end;
    }
    return out;
}

SignatureText Resolve(const StateCore& core, SignatureText text) {
    for (auto& argument : text.arguments) argument = ResolveClasses(core, argument);
    text.result = ResolveClasses(core, text.result);
    return text;
}

// Overloads often share one text, so a line already present is skipped; the rest keep the order of
// registration.
void AddDoc(BoundMember& member, const std::string& doc) {
    if (!doc.empty() && std::find(member.docs.begin(), member.docs.end(), doc) == member.docs.end())
        member.docs.push_back(doc);
}

BoundMember::Kind KindOf(const detail::Overloads& set) {
    using Slot = detail::Registrar::Slot;
    switch (set.slot) {
        case Slot::Getter:
        case Slot::Setter: return BoundMember::Kind::Property;
        case Slot::StaticGetter:
        case Slot::StaticSetter: return BoundMember::Kind::StaticProperty;
        case Slot::Member: break;
    }
    // The first callable decides for the whole set, so a set must hold at least one.
    return set.callables.front()->method ? BoundMember::Kind::Method : BoundMember::Kind::Function;
}

void AddOverloads(const StateCore& core, const detail::Overloads& set, BoundMember& member) {
    using Slot = detail::Registrar::Slot;
    for (auto& callable : set.callables) {
        SignatureText text = Resolve(core, callable->Describe());
        AddDoc(member, callable->doc);
        if (member.kind == BoundMember::Kind::Function || member.kind == BoundMember::Kind::Method) {
            member.overloads.push_back(std::move(text));
        } else if (set.slot == Slot::Getter || set.slot == Slot::StaticGetter) {
            member.readable = true;
            member.type = text.result;
        } else {
            member.writable = true;
            // The type read wins whichever accessor comes first: a getter overwrites the type,
            // while a setter fills it only if it is still empty. The last argument is the value
            // written.
            if (member.type.empty() && !text.arguments.empty()) member.type = text.arguments.back();
        }
    }
}

}  // namespace

std::vector<BoundTable> ListBindings(const State& state) {
    const StateCore& core = state.core();
    std::map<std::string, BoundTable> tables;
    std::map<std::string, std::map<std::pair<int, std::string>, BoundMember>> members;
    for (auto& cls : core.classes) {
        BoundTable& table = tables[cls->fullName];
        table.path = cls->fullName;
        table.isClass = true;
        table.engineObject = cls->engineObject;
        table.doc = cls->doc;
        for (auto& link : cls->bases) table.bases.push_back(link.base->fullName);
    }
    for (auto& set : core.overloads) {
        BoundTable& table = tables[set->owner];
        table.path = set->owner;
        BoundMember::Kind kind = KindOf(*set);
        // A property's getter and setter are one member; a static and an instance member of one name are two.
        bool statics = kind == BoundMember::Kind::Function || kind == BoundMember::Kind::StaticProperty;
        // Statics get 0 and instance members 1, so a static and an instance "Find" stay two
        // entries, while a getter set and a setter set of one property land on the same entry.
        BoundMember& member = members[set->owner][{statics ? 0 : 1, set->member}];
        member.name = set->member;
        member.kind = kind;
        AddOverloads(core, *set, member);
    }
    for (auto& [path, doc] : core.moduleDocs) {
        tables[path].path = path;
        // Classes were entered first, so isClass is already known here and a class keeps its own
        // text.
        if (!tables[path].isClass) tables[path].doc = doc;
    }
    std::vector<BoundTable> listed;
    for (auto& [path, table] : tables) {
        for (auto& [key, member] : members[path]) table.members.push_back(std::move(member));
        // The map yields statics before instance members; the stable sort keeps that order between
        // two members of the same name.
        std::stable_sort(table.members.begin(), table.members.end(), [](auto& a, auto& b) { return a.name < b.name; });
        listed.push_back(std::move(table));
    }
    return listed;
}

}  // namespace kv::script
