// "pb": script tables to and from Protocol Buffers messages, by the types of the descriptor sets loaded. Each
// opened module has a schema of its own, kept as the second upvalue of its functions.

#include "base/error.h"
#include "script/codecs/codecs.h"
#include "script/codecs/lua_boundary.h"
#include "script/codecs/message_schema.h"
#include "script/codecs/message_table.h"

#include <google/protobuf/message.h>

#include <new>

namespace kv::script {
namespace {

constexpr const char kSchemaType[] = "pb.schema";

MessageSchema& Schema(lua_State* L) { return *static_cast<MessageSchema*>(lua_touserdata(L, lua_upvalueindex(2))); }

int Load(lua_State* L) {
    Schema(L).Load(CheckBytes(L, 1, "the descriptor set"));
    lua_pushboolean(L, 1);
    return 1;
}

int Encode(lua_State* L) {
    std::unique_ptr<google::protobuf::Message> message = Schema(L).NewMessage(CheckBytes(L, 1, "the message type"));
    if (lua_type(L, 2) != LUA_TTABLE) throw Error("the message must be a table, got {}", Describe(L, 2));
    TableToMessage(L, 2, *message);
    std::string bytes = MessageSchema::Serialize(*message);
    lua_pushlstring(L, bytes.data(), bytes.size());
    return 1;
}

int Decode(lua_State* L) {
    std::unique_ptr<google::protobuf::Message> message = Schema(L).NewMessage(CheckBytes(L, 1, "the message type"));
    MessageSchema::Parse(CheckBytes(L, 2, "the bytes"), *message);
    PushMessage(L, *message);
    return 1;
}

int Collect(lua_State* L) {
    static_cast<MessageSchema*>(lua_touserdata(L, 1))->~MessageSchema();
    return 0;
}

const luaL_Reg kFunctions[] = {
    {"load", Guarded<Load>},
    {"encode", Guarded<Encode>},
    {"decode", Guarded<Decode>},
    {nullptr, nullptr},
};

}  // namespace
}  // namespace kv::script

extern "C" int luaopen_pb(lua_State* L) {
    using namespace kv::script;
    void* memory = lua_newuserdata(L, sizeof(MessageSchema));
    new (memory) MessageSchema();
    if (luaL_newmetatable(L, kSchemaType)) {
        lua_pushcfunction(L, Collect);
        lua_setfield(L, -2, "__gc");
    }
    lua_setmetatable(L, -2);
    lua_newtable(L);
    AddFunctions(L, "pb.", kFunctions, -2);
    lua_remove(L, -2);
    FinishModule(L, "pb");
    return 1;
}
