#pragma once

// Private to the bundle layer: the JSON side of bundle assets. Only .cpp files of this folder include it, so that
// the JSON library stays out of every other file.
#include "engine/bundles/asset_kind.h"
#include "engine/core/asset.h"
#include "engine/core/math.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kv::engine {

class ComponentTypes;
using Json = nlohmann::json;

/// Parses a JSON document; raises kv::Error with the line and column of a syntax error.
Json ParseJson(std::string_view bytes);

/// A reference to an asset, written {"asset": NAME, "bundle": KEY, "kind": KIND, "part": NAME}; without "bundle" it
/// names an asset of the same bundle, without "kind" the first asset of that name; "part" picks a mesh, material
/// or clip out of a model.
struct AssetRef {
    std::string bundle;
    std::string asset;
    std::optional<AssetKind> kind;
    std::string part;
};
bool IsAssetRef(const Json& value);
/// Reads an asset reference; raises kv::Error naming the place for a malformed one.
AssetRef ReadAssetRef(const Json& value, const std::string& place);
/// Calls visit for every asset reference of a document, in document order, with its place (a JSON pointer).
void ForEachAssetRef(const Json& document, const std::function<void(const Json&, const std::string&)>& visit);

/// Finds the asset a reference names; raises kv::Error when it cannot.
using AssetResolver = std::function<AssetPtr(const AssetRef&)>;

/// Checks a JSON asset's structure, without looking up component types or assets; raises kv::Error naming the
/// place. The packer runs it on every JSON source, the bundle on every JSON asset it opens.
void CheckJsonAsset(AssetKind kind, const Json& document);
void CheckObjectTree(AssetKind kind, const Json& document);
/// Checks a template's or scene's components against the component types, as far as that is known before the
/// assets are loaded: each type is registered, each field is one of its declared fields and each value fits the
/// field's kind. Raises kv::Error naming the place of the first that does not.
void CheckObjectTreeFields(AssetKind kind, const Json& document, const ComponentTypes& types);

/// Makes the asset of a checked JSON document, resolving its asset references. Raises kv::Error naming the place
/// of what does not fit (an unknown component type or field, a reference that finds nothing).
/// origin names the asset in later errors ("bundle 'ui/bag.ab', asset 'Cell'").
AssetPtr MakeJsonAsset(AssetKind kind, std::string name, const Json& document, const AssetResolver& resolve,
                       const ComponentTypes* types, std::string origin);
AssetPtr MakeObjectTree(AssetKind kind, std::string name, const Json& document, const AssetResolver& resolve,
                        const ComponentTypes& types, std::string origin);

/// Numbers of an array as a vector of n components; raises kv::Error naming the place otherwise.
Vector4 ReadNumbers(const Json& value, size_t minimum, size_t maximum, const std::string& place);
/// The place of a member or element below a place.
std::string Below(const std::string& place, std::string_view key);
std::string Below(const std::string& place, size_t index);
/// Raises kv::Error for a member that the kind does not have.
void CheckKeys(const Json& object, std::initializer_list<std::string_view> allowed, const std::string& place);

}  // namespace kv::engine
