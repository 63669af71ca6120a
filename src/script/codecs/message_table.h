#pragma once

struct lua_State;

namespace google::protobuf {
class Message;
}

/// Moves messages between script tables and protobuf messages, field by field through reflection.
namespace kv::script {

/// Fills an empty message from the table at a stack index. Every key must name a field of the message and every
/// value fit the field's type; raises kv::Error naming the field otherwise.
void TableToMessage(lua_State* L, int index, google::protobuf::Message& message);

/// Pushes a new table with the message's fields. Scalars and enums that are not set read as their defaults, except
/// the members of a oneof, which appear only when set; message fields appear only when set; repeated fields are
/// arrays and maps are tables, empty when there is nothing. Enums are given by name, or by number when the number
/// has no name. Raises kv::Error when the Lua stack cannot grow.
void PushMessage(lua_State* L, const google::protobuf::Message& message);

}  // namespace kv::script
