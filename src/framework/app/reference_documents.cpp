#include "framework/app/reference_documents.h"

#include "engine/core/engine.h"
#include "framework/app/client_app.h"
#include "framework/core/lua_manager.h"
#include "script/binding_list.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <map>
#include <set>

namespace kv {
namespace {

constexpr std::string_view kScriptReferenceHead = R"text(# Script reference

Every class, function and property that the client registers for its scripts, written from the registrations
themselves by `scripts/generate-docs`: do not edit it by hand. `docs/scripting.md` tells what a listing cannot: the
value types and their methods, the 64-bit rule, the beats, script routines and the message codecs.

How to read it:

- `.Name(a, b) → r` is a function of the table, called with a dot; `:Name(a, b) → r` a method of an instance,
  called with a colon. Several lines of one name are overloads, chosen by the number and then the types of the
  arguments.
- `name: T` is a property of an instance (`.name: T` under "of the class" one of the class table itself), read and
  written unless it says otherwise.
- `T?` may be nil, or left out when it is a last argument; `{T}` is an array; `...` takes any further arguments.
  `integer` is a number read as a whole number (it saturates at the type's limits); `int64` a 64-bit integer (a
  number up to 2^53, a boxed int64 beyond); `bytes` a string of raw bytes (an array of byte numbers is taken too);
  `function` a script function (nil for none); `any` any value. An engine object (a class deriving from `Object`)
  read back is nil once it is destroyed.
- Errors: every member checks its arguments. A wrong one raises "bad argument #1 to 'SceneObject.SetActive'
  (boolean expected, got string)", a wrong number of them or a set that no overload takes "Transform.SetParent: no
  overload takes (userdata)", a method called with a dot instead of a colon "...; call it with ':'". Any member of
  a destroyed engine object raises "SceneObject.name: the SceneObject is destroyed", and a failure inside a member
  raises an error that names the member. Where a member raises for reasons of its own, its line says so.
)text";

constexpr std::string_view kComponentReferenceHead = R"text(# Components

Every component type that a template or a scene may name, with the fields it may set, written from the
components' own field declarations by `scripts/generate-docs`: do not edit it by hand. `docs/bundles.md` describes
templates and scenes; the packer refuses a component type, a field or a value of a kind that is not listed here,
naming the file and the JSON pointer.

| kind | written in JSON as |
|---|---|
| true or false | `true`, `false` |
| whole number | a number without fraction; an enumeration's value by its number |
| number | any number |
| text | a string |
| Vector2, Vector3, Vector4 | an array of 2, 3 or 4 numbers |
| Quaternion | an array of 4 numbers, x, y, z, w |
| Color | an array of 3 numbers (opaque) or 4 (r, g, b, a), from 0 to 1 |
| object | `{"object": ID}` of the same tree, optionally with `"component": TYPE`; `null` for none |
| asset | `{"asset": NAME}`, optionally with `"bundle"`, `"kind"` or `"part"`; `null` for none |
| list of T | an array of T |

A default is the value a component has when the template does not set the field. Named handlers are what clip
events, tween callbacks and the platform side call by name, with one text.
)text";

std::string Joined(const std::vector<std::string>& parts, std::string_view separator) {
    return fmt::format("{}", fmt::join(parts, separator));
}

std::string Signature(const script::SignatureText& text) {
    std::string out = "(" + Joined(text.arguments, ", ") + ")";
    if (!text.result.empty()) out += " → " + text.result;
    return out;
}

std::string DocSuffix(const std::vector<std::string>& docs) {
    return docs.empty() ? std::string() : ": " + Joined(docs, " ");
}

void WriteMember(std::string& out, const script::BoundMember& member) {
    using Kind = script::BoundMember::Kind;
    if (member.kind == Kind::Function || member.kind == Kind::Method) {
        const char* call = member.kind == Kind::Method ? ":" : ".";
        std::vector<std::string> forms;
        for (auto& overload : member.overloads)
            forms.push_back(fmt::format("`{}{}{}`", call, member.name, Signature(overload)));
        out += fmt::format("- {}{}\n", Joined(forms, ", "), DocSuffix(member.docs));
        return;
    }
    const char* access = member.readable && member.writable ? "" : member.readable ? " (read only)" : " (write only)";
    const char* prefix = member.kind == Kind::StaticProperty ? "." : "";
    out += fmt::format("- `{}{}: {}`{}{}\n", prefix, member.name, member.type, access, DocSuffix(member.docs));
}

void WriteTable(std::string& out, const script::BoundTable& table) {
    using Kind = script::BoundMember::Kind;
    out += fmt::format("\n### `{}`\n\n", table.path.empty() ? "_G" : table.path);
    std::string about = table.isClass ? (table.engineObject ? "An engine object" : "A record") : "A table";
    if (!table.bases.empty()) about += fmt::format(" deriving from `{}`", Joined(table.bases, "`, `"));
    about += ".";
    if (!table.doc.empty()) about += " " + table.doc;
    out += about + "\n\n";
    bool any = false;
    for (bool ofClass : {true, false}) {
        bool headed = false;
        for (auto& member : table.members) {
            bool statics = member.kind == Kind::Function || member.kind == Kind::StaticProperty;
            if (statics != ofClass) continue;
            if (table.isClass && !headed) {
                out += ofClass ? "Of the class:\n\n" : (any ? "\nOf an instance:\n\n" : "Of an instance:\n\n");
                headed = true;
            }
            WriteMember(out, member);
            any = true;
        }
    }
    if (!any) out += "Nothing of its own.\n";
}

/// The section a table stands in: its namespace, or the globals for a table that opens no namespace.
std::string SectionOf(const std::string& path, const std::set<std::string>& namespaces) {
    std::string head = path.substr(0, path.find('.'));
    return namespaces.count(head) ? head : std::string();
}

std::string ShortNumber(double value) {
    if (static_cast<double>(static_cast<float>(value)) == value) return fmt::format("{}", static_cast<float>(value));
    return fmt::format("{}", value);
}

template <class V>
std::string Numbers(const V& values) {
    std::vector<std::string> parts;
    for (auto v : values) parts.push_back(ShortNumber(v));
    return "[" + Joined(parts, ", ") + "]";
}

struct KindAndDefault {
    std::string kind, defaultValue;
};

KindAndDefault Describe(const engine::FieldValue& value) {
    using namespace engine;
    return std::visit(
        [](const auto& v) -> KindAndDefault {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::monostate>)
                return {"not set from templates", ""};
            else if constexpr (std::is_same_v<V, bool>)
                return {"true or false", v ? "true" : "false"};
            else if constexpr (std::is_same_v<V, int64_t>)
                return {"whole number", std::to_string(v)};
            else if constexpr (std::is_same_v<V, double>)
                return {"number", ShortNumber(v)};
            else if constexpr (std::is_same_v<V, std::string>)
                return {"text", v.empty() ? "\"\"" : fmt::format("\"{}\"", v)};
            else if constexpr (std::is_same_v<V, Vector2>)
                return {"Vector2", Numbers(std::vector<float>{v.x, v.y})};
            else if constexpr (std::is_same_v<V, Vector3>)
                return {"Vector3", Numbers(std::vector<float>{v.x, v.y, v.z})};
            else if constexpr (std::is_same_v<V, Vector4>)
                return {"Vector4", Numbers(std::vector<float>{v.x, v.y, v.z, v.w})};
            else if constexpr (std::is_same_v<V, Quaternion>)
                return {"Quaternion", Numbers(std::vector<float>{v.x, v.y, v.z, v.w})};
            else if constexpr (std::is_same_v<V, Color>)
                return {"Color", Numbers(std::vector<float>{v.r, v.g, v.b, v.a})};
            else if constexpr (std::is_same_v<V, Ref<Object>>)
                return {"object", "none"};
            else if constexpr (std::is_same_v<V, AssetPtr>)
                return {"asset", "none"};
            else if constexpr (std::is_same_v<V, std::vector<std::string>>)
                return {"list of text", v.empty() ? "[]" : fmt::format("[\"{}\"]", Joined(v, "\", \""))};
            else if constexpr (std::is_same_v<V, std::vector<double>>)
                return {"list of number", Numbers(v)};
            else if constexpr (std::is_same_v<V, std::vector<Ref<Object>>>)
                return {"list of object", "[]"};
            else
                return {"list of asset", "[]"};
        },
        value);
}

std::string EnumerationText(const engine::FieldInfo& field) {
    std::vector<std::string> names;
    for (auto& named : field.enumerators) names.push_back(fmt::format("{} `{}`", named.value, named.name));
    if (names.empty()) return "whole number (an enumeration)";
    return "whole number: " + Joined(names, ", ");
}

std::string DefaultName(const engine::FieldInfo& field, const engine::FieldValue& sample) {
    auto* number = std::get_if<int64_t>(&sample);
    if (!number) return Describe(sample).defaultValue;
    for (auto& named : field.enumerators)
        if (named.value == *number) return fmt::format("{} ({})", *number, named.name);
    return std::to_string(*number);
}

void WriteComponentType(std::string& out, const engine::ComponentType& type) {
    out += fmt::format("\n## `{}`\n\n", type.name);
    if (type.isTransform)
        out +=
            "Comes with its scene object, never added; listing it sets the fields of the object's transform, and "
            "an object lists one transform at most.\n\n";
    if (type.fields.empty()) {
        out += "No fields.\n";
    } else {
        auto sample = type.make();
        out += "| field | kind | default |\n|---|---|---|\n";
        for (auto& field : type.fields) {
            engine::FieldValue value = field.get(*sample);
            KindAndDefault described = Describe(value);
            std::string kind = field.enumeration ? EnumerationText(field) : described.kind;
            std::string defaultValue = field.enumeration ? DefaultName(field, value) : described.defaultValue;
            out += fmt::format("| `{}` | {} | {} |\n", field.name, kind,
                               defaultValue.empty() ? "" : "`" + defaultValue + "`");
        }
    }
    if (!type.handlers.empty()) {
        std::vector<std::string> names;
        for (auto& handler : type.handlers) names.push_back("`" + handler.name + "`");
        out += "\nNamed handlers: " + Joined(names, ", ") + ".\n";
    }
}

}  // namespace

std::string ScriptReference(const script::State& state) {
    auto tables = script::ListBindings(state);
    std::set<std::string> namespaces;
    for (auto& table : tables)
        if (auto dot = table.path.find('.'); dot != std::string::npos) namespaces.insert(table.path.substr(0, dot));
    std::map<std::string, std::vector<const script::BoundTable*>> sections;
    for (auto& table : tables) sections[SectionOf(table.path, namespaces)].push_back(&table);

    std::string out(kScriptReferenceHead);
    for (auto& [section, members] : sections) {
        out += section.empty() ? "\n## Globals\n" : fmt::format("\n## {}\n", section);
        for (auto* table : members) WriteTable(out, *table);
    }
    return out;
}

std::string ComponentReference(const engine::ComponentTypes& types) {
    std::vector<const engine::ComponentType*> sorted;
    for (auto& type : types.all()) sorted.push_back(type.get());
    std::sort(sorted.begin(), sorted.end(), [](auto* a, auto* b) { return a->name < b->name; });
    std::string out(kComponentReferenceHead);
    for (auto* type : sorted) WriteComponentType(out, *type);
    return out;
}

std::vector<GeneratedDocument> ReferenceDocuments() {
    engine::Engine engine(engine::EngineOptions{.fixedStep = true});
    RegisterClientLayers();
    std::vector<GeneratedDocument> documents;
    {
        script::State state;
        ScriptBindings::Instance().BindAll(state);
        documents.push_back({"script-reference.md", ScriptReference(state)});
    }
    documents.push_back({"components.md", ComponentReference(engine.Service<engine::ComponentTypes>())});
    return documents;
}

}  // namespace kv
