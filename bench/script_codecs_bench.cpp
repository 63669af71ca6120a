// Script-side cost of the message codecs: a bag of 100 items through pb, and 4 KiB through zero packing.

#include "script/codecs/codecs.h"

#include <benchmark/benchmark.h>
#include <google/protobuf/descriptor.pb.h>
#include <lua.hpp>

namespace {

namespace pb = google::protobuf;

// Fills in one field of a message under construction. typeName is needed for message-typed fields;
// scalar fields leave it null and the descriptor's type name unset.
void AddField(pb::DescriptorProto& message, const char* name, int number, pb::FieldDescriptorProto::Type type,
              pb::FieldDescriptorProto::Label label, const char* typeName = nullptr) {
    pb::FieldDescriptorProto& field = *message.add_field();
    field.set_name(name);
    field.set_number(number);
    field.set_type(type);
    field.set_label(label);
    if (typeName) field.set_type_name(typeName);
}

// bench.Item { int32 id; string name; }  bench.Bag { repeated Item items; repeated int32 ids; }
std::string BagSchema() {
    using Field = pb::FieldDescriptorProto;
    // The schema is built as a descriptor set and returned as its serialised bytes, the same form
    // that protoc writes to a descriptor set file.
    pb::FileDescriptorSet set;
    pb::FileDescriptorProto& file = *set.add_file();
    file.set_name("bench.proto");
    file.set_package("bench");
    file.set_syntax("proto3");
    pb::DescriptorProto& item = *file.add_message_type();
    item.set_name("Item");
    AddField(item, "id", 1, Field::TYPE_INT32, Field::LABEL_OPTIONAL);
    AddField(item, "name", 2, Field::TYPE_STRING, Field::LABEL_OPTIONAL);
    pb::DescriptorProto& bag = *file.add_message_type();
    bag.set_name("Bag");
    // The leading dot makes the name fully qualified, so it resolves from the root and not
    // relative to bench.Bag.
    AddField(bag, "items", 1, Field::TYPE_MESSAGE, Field::LABEL_REPEATED, ".bench.Item");
    AddField(bag, "ids", 2, Field::TYPE_INT32, Field::LABEL_REPEATED);
    return set.SerializeAsString();
}

// A state that has run the set-up chunk and holds the chunk's result, a function, as the global "step".
class BenchState {
public:
    // The order matters: the codecs and the schema global must be in place before the chunk runs,
    // since it requires the modules and may load the schema. The schema is pushed with its length
    // because it is binary. The chunk leaves its function on the stack, and the last call pops it
    // into "step".
    explicit BenchState(const char* setUp) : m_lua(luaL_newstate()) {
        luaL_openlibs(m_lua);
        kv::script::OpenCodecs(m_lua);
        std::string schema = BagSchema();
        lua_pushlstring(m_lua, schema.data(), schema.size());
        lua_setglobal(m_lua, "schema");
        if (luaL_dostring(m_lua, setUp) != 0) throw std::runtime_error(lua_tostring(m_lua, -1));
        lua_setglobal(m_lua, "step");
    }
    ~BenchState() { lua_close(m_lua); }

    // Calls with no arguments and keeps no results, so the stack is as deep after a step as before
    // it, however many iterations run.
    void Step() {
        lua_getglobal(m_lua, "step");
        if (lua_pcall(m_lua, 0, 0, 0) != 0) throw std::runtime_error(lua_tostring(m_lua, -1));
    }

private:
    lua_State* m_lua;
};

// These names are globals so that the function returned by the chunk can reach them. bytes is
// encoded once here, which keeps encoding out of the decode timing.
constexpr const char kBag[] = R"(
    pb = require("pb")
    pb.load(schema)
    bag = { items = {}, ids = {} }
    for i = 1, 100 do bag.items[i] = { id = i, name = "item " .. i } bag.ids[i] = i * 1000 end
    bytes = pb.encode("bench.Bag", bag)
)";

void PbEncodeBag(benchmark::State& state) {
    BenchState lua((std::string(kBag) + "return function() pb.encode('bench.Bag', bag) end").c_str());
    for (auto _ : state) lua.Step();
}
BENCHMARK(PbEncodeBag);

void PbDecodeBag(benchmark::State& state) {
    BenchState lua((std::string(kBag) + "return function() pb.decode('bench.Bag', bytes) end").c_str());
    for (auto _ : state) lua.Step();
}
BENCHMARK(PbDecodeBag);

// Each part is 4 bytes, so 1024 of them make 4096. Two middle bytes are zero and the outer ones
// sometimes: i = 5 gives 5,0,0,2, i = 7 gives 0,0,0,1 and i = 21 gives four zeros.
constexpr const char kBody[] = R"(
    core = require("sproto.core")
    local parts = {}
    for i = 1, 1024 do parts[i] = string.char(i % 7 == 0 and 0 or i % 256, 0, 0, i % 3) end
    body = table.concat(parts)
    packed = core.pack(body)
)";

void ZeroPack4KiB(benchmark::State& state) {
    BenchState lua((std::string(kBody) + "return function() core.pack(body) end").c_str());
    for (auto _ : state) lua.Step();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 4096);
}
BENCHMARK(ZeroPack4KiB);

void ZeroUnpack4KiB(benchmark::State& state) {
    BenchState lua((std::string(kBody) + "return function() core.unpack(packed) end").c_str());
    for (auto _ : state) lua.Step();
    // Counts the unpacked size, not the packed input, so the rate compares directly with that of
    // packing.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 4096);
}
BENCHMARK(ZeroUnpack4KiB);

}  // namespace
