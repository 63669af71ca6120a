#pragma once

namespace kv::script {
class Module;
}

namespace kv {

/// Registers `ResourceManager` and the bundle and asset records it hands out (`AssetBundle`, `Template`,
/// `AudioClip`) into a module of the script state.
void BindResourceManager(script::Module& module);

}  // namespace kv
