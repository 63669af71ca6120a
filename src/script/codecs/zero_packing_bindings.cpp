// "sproto.core": zero-byte packing of message bodies for scripts.

#include "script/codecs/codecs.h"
#include "script/codecs/lua_boundary.h"
#include "script/codecs/zero_packing.h"

namespace kv::script {
namespace {

// Both directions share this body, with the transform fixed at compile time so that each instance
// is a plain Lua function.
template <std::string (*Transform)(std::string_view)>
int TransformBytes(lua_State* L) {
    std::string result = Transform(CheckBytes(L, 1, "the data"));
    // The explicit length matters because packed and unpacked data may both contain zero bytes.
    lua_pushlstring(L, result.data(), result.size());
    return 1;
}

const luaL_Reg kFunctions[] = {
    {"pack", Guarded<TransformBytes<PackZeros>>},
    {"unpack", Guarded<TransformBytes<UnpackZeros>>},
    {nullptr, nullptr},
};

}  // namespace
}  // namespace kv::script

extern "C" int luaopen_sproto_core(lua_State* L) {
    lua_newtable(L);
    // The prefix matches the module name given to FinishModule below.
    kv::script::AddFunctions(L, "sproto.core.", kv::script::kFunctions);
    kv::script::FinishModule(L, "sproto.core");
    return 1;
}
