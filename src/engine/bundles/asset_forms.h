#pragma once

#include "engine/bundles/asset_kind.h"
#include "engine/core/asset.h"

#include <functional>
#include <map>

namespace kv::engine {

class Bundle;
class EncodedAsset;

/// Turns what a bundle holds into the form the engine uses: a PNG into a texture, a material asset into a material
/// of the picture, a glTF file into a model, a clip file into a clip. The layers that own those forms set their
/// makers; a kind without a maker stays as the bundle made it. An engine service, so that each engine has its own.
class AssetForms {
public:
    /// Makes the engine's form of an asset of the bundle; null, after one log line naming the asset, when it is
    /// damaged. The bundle is there for the assets the form takes by name (a model's materials).
    using Maker = std::function<AssetPtr(const AssetPtr& asset, Bundle& owner)>;

    /// Makes an asset's form from its bytes alone, on a reader thread of the bundle loads while the bundle is
    /// opened, so that decoding costs the frame nothing; it touches no engine state. Null, after one log line
    /// naming the asset, when it is damaged. The maker of the kind then receives what the reader made.
    using Reader = std::function<AssetPtr(const EncodedAsset& asset)>;
    using Readers = std::map<AssetKind, Reader>;

    void Set(AssetKind kind, Maker maker) { m_makers[kind] = std::move(maker); }
    void SetReader(AssetKind kind, Reader reader) { m_readers[kind] = std::move(reader); }
    /// A copy for a reader thread.
    Readers readers() const { return m_readers; }
    const Maker* Find(AssetKind kind) const {
        auto found = m_makers.find(kind);
        return found == m_makers.end() ? nullptr : &found->second;
    }

private:
    std::map<AssetKind, Maker> m_makers;
    Readers m_readers;
};

}  // namespace kv::engine
