/*
 * Parses JSON text, checks the shape of materials, physics materials, curves and manifests, and
 * builds their assets; templates and scenes go on to CheckObjectTree and MakeObjectTree. A
 * document passes from ParseJson through CheckJsonAsset to MakeJsonAsset, and the order matters:
 * the Make functions read members without testing them again. Errors carry a place, a JSON pointer
 * that Below extends by one step at each level. Nothing is kept between calls; assets named by
 * references come from the resolver that the caller hands in.
 */
#include "engine/bundles/json_values.h"

#include "base/error.h"
#include "base/text.h"
#include "engine/bundles/bundle_manifest.h"
#include "engine/bundles/curve_asset.h"
#include "engine/bundles/material_asset.h"
#include "engine/bundles/physic_material_asset.h"

#include <algorithm>
#include <array>

namespace kv::engine {
namespace {

// An empty place is a value read on its own, outside any document.
[[noreturn]] void Fail(const std::string& place, std::string_view problem) {
    // FieldReader reads vectors with an empty place, and FieldUnfit then puts the field's own
    // place before the bare problem.
    if (place.empty()) throw Error(std::string(problem));
    throw Error("at {}: {}", place, problem);
}

void CheckMaterial(const Json& document) {
    if (!document.is_object()) Fail("/", "a material is a JSON object");
    CheckKeys(document, {"shader", "properties"}, "");
    if (!document.contains("shader") || !document["shader"].is_string()) Fail("/shader", "needs the shader's name");
    if (!document.contains("properties")) return;
    const Json& properties = document["properties"];
    if (!properties.is_object()) Fail("/properties", "needs an object of named properties");
    // Property names are free, so the check is on values alone. A reference is let through by its
    // form here; its members are checked by the walk at the end of CheckJsonAsset.
    for (auto& [key, value] : properties.items()) {
        std::string place = Below("/properties", key);
        if (value.is_number() || IsAssetRef(value)) continue;
        if (value.is_array()) {
            ReadNumbers(value, 2, 4, place);
            continue;
        }
        Fail(place, "needs a number, 2 to 4 numbers or an asset reference");
    }
}

constexpr std::array<std::string_view, 3> kPhysicMaterialNumbers{"dynamicFriction", "staticFriction", "bounciness"};

// Every number may be left out, for the default material's.
void CheckPhysicMaterial(const Json& document) {
    if (!document.is_object()) Fail("/", "a physics material is a JSON object");
    CheckKeys(document, {"dynamicFriction", "staticFriction", "bounciness"}, "");
    for (std::string_view name : kPhysicMaterialNumbers) {
        const std::string key(name);
        if (!document.contains(key)) continue;
        const Json& value = document[key];
        const std::string place = Below("", key);
        if (!value.is_number()) Fail(place, "needs a number");
        const double number = value.get<double>();
        const double most = key == "bounciness" ? 1 : 1e9;
        // Both bounds belong to the range: a bounciness of 1 passes and 1.5 fails, while a
        // friction of 1.5 passes, its bound being 1e9.
        if (!(number >= 0 && number <= most)) Fail(place, key == "bounciness" ? "needs 0 to 1" : "needs 0 or more");
    }
}

AssetPtr MakePhysicMaterial(std::string name, const Json& document) {
    auto number = [&](const char* key) {
        // The contains test must come first, as operator[] on a const document may not be given a
        // missing key. An absent number becomes an empty optional, which differs from a given 0.
        return document.contains(key) ? std::optional<float>(document[key].get<float>()) : std::nullopt;
    };
    return std::make_shared<PhysicMaterialAsset>(std::move(name), number("dynamicFriction"), number("staticFriction"),
                                                 number("bounciness"));
}

void CheckCurve(const Json& document) {
    if (!document.is_object()) Fail("/", "a curve is a JSON object");
    CheckKeys(document, {"keys"}, "");
    if (!document.contains("keys") || !document["keys"].is_array()) Fail("/keys", "needs an array of keys");
    size_t index = 0;
    for (auto& key : document["keys"]) {
        std::string place = Below("/keys", index++);
        // The size is tested here because ReadNumbers with 2 to 4 would also take three numbers, a
        // key with one tangent and not the other. An empty keys array passes, and such a curve
        // evaluates to 0.
        if (!key.is_array() || (key.size() != 2 && key.size() != 4))
            Fail(place, "needs [time, value] or [time, value, in, out]");
        ReadNumbers(key, 2, 4, place);
    }
}

void CheckManifest(const Json& document) {
    if (!document.is_object() || !document.contains("bundles") || !document["bundles"].is_object())
        Fail("/bundles", "needs an object of bundle keys");
    for (auto& [key, list] : document["bundles"].items()) {
        std::string place = Below("/bundles", key);
        if (!list.is_array()) Fail(place, "needs an array of bundle keys");
        for (auto& name : list)
            if (!name.is_string()) Fail(place, "needs an array of bundle keys");
    }
}

// Three numbers are a colour without its alpha, which is then opaque rather than invisible.
Vector4 MaterialVector(const Json& value, const std::string& place) {
    // Two numbers leave z and w at 0: [1, 0.5] gives (1, 0.5, 0, 0), while [1, 0.5, 0] gives (1,
    // 0.5, 0, 1).
    Vector4 numbers = ReadNumbers(value, 2, 4, place);
    if (value.size() == 3) numbers.w = 1;
    return numbers;
}

AssetPtr MakeMaterial(std::string name, const Json& document, const AssetResolver& resolve) {
    std::map<std::string, MaterialAsset::Property> properties;
    if (document.contains("properties")) {
        for (auto& [key, value] : document["properties"].items()) {
            std::string place = Below("/properties", key);
            if (value.is_number())
                properties[key] = value.get<double>();
            else if (value.is_array())
                properties[key] = MaterialVector(value, place);
            else
                properties[key] = resolve(ReadAssetRef(value, place));
        }
    }
    return std::make_shared<MaterialAsset>(std::move(name), document["shader"].get<std::string>(),
                                           std::move(properties));
}

AssetPtr MakeCurve(std::string name, const Json& document) {
    std::vector<CurveAsset::Key> keys;
    for (auto& key : document["keys"]) {
        // The tangents start at 0, so a key of two numbers is flat at its time. After CheckCurve
        // the size is 2 or 4, so both tangents are there or neither.
        CurveAsset::Key made{key[0].get<double>(), key[1].get<double>()};
        if (key.size() == 4) {
            made.inTangent = key[2].get<double>();
            made.outTangent = key[3].get<double>();
        }
        keys.push_back(made);
    }
    return std::make_shared<CurveAsset>(std::move(name), std::move(keys));
}

AssetPtr MakeManifest(std::string name, const Json& document) {
    BundleManifest::Table table;
    for (auto& [key, list] : document["bundles"].items()) table[key] = list.get<std::vector<std::string>>();
    return std::make_shared<BundleManifest>(std::move(name), std::move(table));
}

}  // namespace

Json ParseJson(std::string_view bytes) {
    // Checking and building a document recurse once per level.
    if (text::JsonNestsTooDeep(bytes)) throw Error("nested more than {} deep", text::kJsonDepthLimit);
    try {
        return Json::parse(bytes.begin(), bytes.end());
    } catch (const Json::parse_error& e) {
        size_t offset = std::min(e.byte > 0 ? e.byte - 1 : 0, bytes.size());
        size_t line = 1 + std::count(bytes.begin(), bytes.begin() + offset, '\n');
        // The search starts one byte before the offset, so an error at a line break counts for the
        // line it ends. Offset 0 has nothing before it, which the next statement allows for.
        // Columns count bytes, not characters.
        size_t lineStart = bytes.rfind('\n', offset == 0 ? 0 : offset - 1);
        size_t column = offset - (lineStart == std::string_view::npos || offset == 0 ? 0 : lineStart + 1) + 1;
        std::string what = e.what();
        // The library's text opens with its own error code and position; cutting to "syntax error"
        // keeps the place from being told twice.
        auto cut = what.find("syntax error");
        throw Error("line {}, column {}: {}", line, column, cut == std::string::npos ? what : what.substr(cut));
    }
}

std::string Below(const std::string& place, std::string_view key) {
    std::string escaped;
    // Going character by character keeps a ~ that an escape brings in from being escaped again:
    // the key a/b~c becomes a~1b~0c.
    for (char c : key) {
        if (c == '~')
            escaped += "~0";
        else if (c == '/')
            escaped += "~1";
        else
            escaped += c;
    }
    return place + "/" + escaped;
}

std::string Below(const std::string& place, size_t index) { return place + "/" + std::to_string(index); }

// A misspelt optional member would otherwise be ignored without a word. Callers test is_object
// first and pass the object's own place, to which the offending key is added.
void CheckKeys(const Json& object, std::initializer_list<std::string_view> allowed, const std::string& place) {
    for (auto& [key, value] : object.items())
        if (std::find(allowed.begin(), allowed.end(), key) == allowed.end())
            Fail(Below(place, key), "is not a member this kind of value has");
}

Vector4 ReadNumbers(const Json& value, size_t minimum, size_t maximum, const std::string& place) {
    if (!value.is_array() || value.size() < minimum || value.size() > maximum)
        Fail(place, minimum == maximum ? fmt::format("needs an array of {} numbers", minimum)
                                       : fmt::format("needs an array of {} to {} numbers", minimum, maximum));
    // Components the array does not fill stay 0, so a caller with another default looks at the
    // array's size. maximum must not be above 4, the number of components here.
    Vector4 numbers(0, 0, 0, 0);
    for (size_t i = 0; i < value.size(); ++i) {
        if (!value[i].is_number()) Fail(Below(place, i), "needs a number");
        numbers[static_cast<int>(i)] = value[i].get<float>();
    }
    return numbers;
}

// A value counts as a reference by this one member, however malformed the rest; ReadAssetRef does
// the full check.
bool IsAssetRef(const Json& value) { return value.is_object() && value.contains("asset"); }

AssetRef ReadAssetRef(const Json& value, const std::string& place) {
    if (!IsAssetRef(value) || !value["asset"].is_string() || value["asset"].get<std::string>().empty())
        Fail(place, "needs an asset reference {\"asset\": NAME}");
    CheckKeys(value, {"asset", "bundle", "kind", "part"}, place);
    AssetRef ref;
    ref.asset = value["asset"].get<std::string>();
    if (value.contains("bundle")) {
        if (!value["bundle"].is_string()) Fail(Below(place, "bundle"), "needs a bundle key");
        ref.bundle = value["bundle"].get<std::string>();
    }
    if (value.contains("kind")) {
        auto kind = value["kind"].is_string() ? KindFromName(value["kind"].get<std::string>()) : std::nullopt;
        if (!kind) Fail(Below(place, "kind"), "needs the name of an asset kind");
        ref.kind = kind;
    }
    if (value.contains("part")) {
        if (!value["part"].is_string() || value["part"].get<std::string>().empty())
            Fail(Below(place, "part"), "needs the name of a part of the model");
        ref.part = value["part"].get<std::string>();
    }
    return ref;
}

namespace {
void WalkRefs(const Json& value, const std::string& place,
              const std::function<void(const Json&, const std::string&)>& visit) {
    if (IsAssetRef(value)) {
        // The walk does not go below a reference. The visitor gets the node inside the document
        // and not a copy, which MakeObjectTree relies on when it keys resolved assets by address.
        visit(value, place);
    } else if (value.is_object()) {
        for (auto& [key, member] : value.items()) WalkRefs(member, Below(place, key), visit);
    } else if (value.is_array()) {
        for (size_t i = 0; i < value.size(); ++i) WalkRefs(value[i], Below(place, i), visit);
    }
}
}  // namespace

void ForEachAssetRef(const Json& document, const std::function<void(const Json&, const std::string&)>& visit) {
    WalkRefs(document, "", visit);
}

void CheckJsonAsset(AssetKind kind, const Json& document) {
    switch (kind) {
        case AssetKind::Template:
        case AssetKind::Scene: CheckObjectTree(kind, document); break;
        case AssetKind::Material: CheckMaterial(document); break;
        case AssetKind::PhysicMaterial: CheckPhysicMaterial(document); break;
        case AssetKind::Curve: CheckCurve(document); break;
        case AssetKind::Manifest: CheckManifest(document); break;
        default: break;
    }
    // This runs for all kinds, also those without a check above. The AssetRef is dropped; the call
    // is made for the errors it raises.
    ForEachAssetRef(document, [](const Json& ref, const std::string& place) { ReadAssetRef(ref, place); });
}

AssetPtr MakeJsonAsset(AssetKind kind, std::string name, const Json& document, const AssetResolver& resolve,
                       const ComponentTypes* types, std::string origin) {
    switch (kind) {
        case AssetKind::Template:
        case AssetKind::Scene:
            // Of the kinds handled here only the object trees use types and origin, so null will
            // do for the others.
            if (!types) throw Error("no component types are known here");
            return MakeObjectTree(kind, std::move(name), document, resolve, *types, std::move(origin));
        case AssetKind::Material: return MakeMaterial(std::move(name), document, resolve);
        case AssetKind::PhysicMaterial: return MakePhysicMaterial(std::move(name), document);
        case AssetKind::Curve: return MakeCurve(std::move(name), document);
        case AssetKind::Manifest: return MakeManifest(std::move(name), document);
        default: throw Error("asset kind '{}' is not JSON", KindName(kind));
    }
}

}  // namespace kv::engine
