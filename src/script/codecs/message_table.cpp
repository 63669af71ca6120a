#include "script/codecs/message_table.h"

#include "base/error.h"
#include "base/text.h"
#include "script/codecs/lua_boundary.h"
#include "script/codecs/lua_int64.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include <lua.hpp>

namespace kv::script {
namespace {

namespace pb = google::protobuf;
using Field = pb::FieldDescriptor;

// As deep as the parser lets a message nest, so that whatever encodes also decodes; it also stops a table that
// contains itself.
constexpr int kMaxDepth = 100;

// Extends a field path ("items[2].id") for as long as it lives.
class PathStep {
public:
    PathStep(std::string& path, std::string_view step) : m_path(path), m_size(path.size()) {
        if (!path.empty() && !step.starts_with('[')) path += '.';
        path += step;
    }
    ~PathStep() { m_path.resize(m_size); }
    PathStep(const PathStep&) = delete;
    PathStep& operator=(const PathStep&) = delete;

private:
    std::string& m_path;
    size_t m_size;
};

bool IsOpenEnum(const pb::EnumDescriptor* type) { return type->file()->syntax() == pb::FileDescriptor::SYNTAX_PROTO3; }

bool ChecksUtf8(const Field* field) {
    return field->type() == Field::TYPE_STRING && field->file()->syntax() == pb::FileDescriptor::SYNTAX_PROTO3;
}

// Reads a script table into a message, keeping the path of the field at hand for error messages.
class TableReader {
public:
    explicit TableReader(lua_State* L) : m_lua(L) {}

    void Fill(int index, pb::Message& message) {
        if (++m_depth > kMaxDepth)
            Fail(fmt::format("messages nest deeper than {} (does a table contain itself?)", kMaxDepth));
        if (!lua_checkstack(m_lua, 8)) Fail("the Lua stack cannot grow");
        const pb::Descriptor* type = message.GetDescriptor();
        lua_pushnil(m_lua);
        while (lua_next(m_lua, index) != 0) {
            int value = lua_gettop(m_lua);
            if (lua_type(m_lua, value - 1) != LUA_TSTRING)
                Fail(fmt::format("{} keys must be field names, got {}", type->full_name(), Describe(m_lua, value - 1)));
            std::string name = lua_tostring(m_lua, value - 1);
            const Field* field = type->FindFieldByName(name);
            PathStep step(m_path, name);
            if (!field) throw Error("{} has no field '{}'{}", type->full_name(), name, Where());
            CheckOneof(message, field);
            if (field->is_map())
                FillMap(message, field, value);
            else if (field->is_repeated())
                FillArray(message, field, value);
            else
                Store<false>(message, field, value);
            lua_pop(m_lua, 1);
        }
        --m_depth;
    }

private:
    [[noreturn]] void Fail(std::string_view reason) const {
        if (m_path.empty()) throw Error("{}", reason);
        throw Error("field '{}': {}", m_path, reason);
    }

    std::string Where() const { return m_path.find_first_of(".[") == std::string::npos ? "" : " (at " + m_path + ")"; }

    // Table order is arbitrary, so two members of one oneof would leave either; refuse the pair.
    void CheckOneof(const pb::Message& message, const Field* field) const {
        const pb::OneofDescriptor* oneof = field->real_containing_oneof();
        if (!oneof) return;
        const Field* set = message.GetReflection()->GetOneofFieldDescriptor(message, oneof);
        if (set && set != field)
            Fail(fmt::format("'{}' is set too, and both belong to the oneof '{}'", set->name(), oneof->name()));
    }

    void CheckTable(int index, std::string_view expected) const {
        if (lua_type(m_lua, index) != LUA_TTABLE)
            Fail(fmt::format("expected {}, got {}", expected, Describe(m_lua, index)));
    }

    void FillArray(pb::Message& message, const Field* field, int index) {
        CheckTable(index, "an array");
        size_t length = lua_objlen(m_lua, index);
        size_t entries = 0;
        lua_pushnil(m_lua);
        while (lua_next(m_lua, index) != 0) {
            lua_pop(m_lua, 1);
            ++entries;
        }
        if (entries != length) Fail("expected an array, but the table has keys besides 1 to its length");
        for (size_t i = 1; i <= length; ++i) {
            lua_rawgeti(m_lua, index, static_cast<int>(i));
            PathStep step(m_path, fmt::format("[{}]", i));
            Store<true>(message, field, lua_gettop(m_lua));
            lua_pop(m_lua, 1);
        }
    }

    void FillMap(pb::Message& message, const Field* field, int index) {
        CheckTable(index, "a table");
        const pb::Descriptor* entryType = field->message_type();
        lua_pushnil(m_lua);
        while (lua_next(m_lua, index) != 0) {
            int value = lua_gettop(m_lua);
            PathStep step(m_path, fmt::format("[{}]", Describe(m_lua, value - 1)));
            pb::Message& entry = *message.GetReflection()->AddMessage(&message, field);
            Store<false>(entry, entryType->map_key(), value - 1);
            Store<false>(entry, entryType->map_value(), value);
            lua_pop(m_lua, 1);
        }
    }

    template <bool kAdd>
    void Store(pb::Message& message, const Field* field, int index) {
        const pb::Reflection* reflection = message.GetReflection();
        if (field->cpp_type() == Field::CPPTYPE_MESSAGE) {
            CheckTable(index, "a table");
            if constexpr (kAdd)
                Fill(index, *reflection->AddMessage(&message, field));
            else
                Fill(index, *reflection->MutableMessage(&message, field));
            return;
        }
        try {
            StoreScalar<kAdd>(message, reflection, field, index);
        } catch (const Error& error) {
            Fail(error.what());
        }
    }

    template <bool kAdd, typename T>
    static void Put(pb::Message& message, const pb::Reflection* reflection, const Field* field, T value,
                    void (pb::Reflection::*set)(pb::Message*, const Field*, T) const,
                    void (pb::Reflection::*add)(pb::Message*, const Field*, T) const) {
        (reflection->*(kAdd ? add : set))(&message, field, std::move(value));
    }

    template <bool kAdd>
    void StoreScalar(pb::Message& message, const pb::Reflection* r, const Field* field, int index) {
        using R = pb::Reflection;
        switch (field->cpp_type()) {
            case Field::CPPTYPE_INT32:
                return Put<kAdd>(message, r, field, ToInteger<int32_t>(m_lua, index), &R::SetInt32, &R::AddInt32);
            case Field::CPPTYPE_INT64:
                return Put<kAdd>(message, r, field, ToInteger<int64_t>(m_lua, index), &R::SetInt64, &R::AddInt64);
            case Field::CPPTYPE_UINT32:
                return Put<kAdd>(message, r, field, ToInteger<uint32_t>(m_lua, index), &R::SetUInt32, &R::AddUInt32);
            case Field::CPPTYPE_UINT64:
                return Put<kAdd>(message, r, field, ToInteger<uint64_t>(m_lua, index), &R::SetUInt64, &R::AddUInt64);
            case Field::CPPTYPE_DOUBLE:
                return Put<kAdd>(message, r, field, Number(index), &R::SetDouble, &R::AddDouble);
            case Field::CPPTYPE_FLOAT:
                return Put<kAdd>(message, r, field, static_cast<float>(Number(index)), &R::SetFloat, &R::AddFloat);
            case Field::CPPTYPE_BOOL: return Put<kAdd>(message, r, field, Boolean(index), &R::SetBool, &R::AddBool);
            case Field::CPPTYPE_ENUM:
                return Put<kAdd>(message, r, field, EnumNumber(field, index), &R::SetEnumValue, &R::AddEnumValue);
            case Field::CPPTYPE_STRING:
                return Put<kAdd>(message, r, field, String(field, index), &R::SetString, &R::AddString);
            case Field::CPPTYPE_MESSAGE: break;
        }
    }

    double Number(int index) const {
        if (lua_type(m_lua, index) != LUA_TNUMBER) throw Error("expected a number, got {}", Describe(m_lua, index));
        return lua_tonumber(m_lua, index);
    }

    bool Boolean(int index) const {
        if (lua_type(m_lua, index) != LUA_TBOOLEAN) throw Error("expected a boolean, got {}", Describe(m_lua, index));
        return lua_toboolean(m_lua, index) != 0;
    }

    std::string String(const Field* field, int index) const {
        if (lua_type(m_lua, index) != LUA_TSTRING) throw Error("expected a string, got {}", Describe(m_lua, index));
        size_t size = 0;
        const char* data = lua_tolstring(m_lua, index, &size);
        std::string value(data, size);
        if (ChecksUtf8(field) && !text::IsValidUtf8(value))
            throw Error("the text is not valid UTF-8 (a bytes field carries raw bytes)");
        return value;
    }

    int EnumNumber(const Field* field, int index) const {
        const pb::EnumDescriptor* type = field->enum_type();
        if (lua_type(m_lua, index) == LUA_TSTRING) {
            std::string name = lua_tostring(m_lua, index);
            const pb::EnumValueDescriptor* value = type->FindValueByName(name);
            if (!value) throw Error("{} has no value named '{}'", type->full_name(), name);
            return value->number();
        }
        if (lua_type(m_lua, index) != LUA_TNUMBER && lua_type(m_lua, index) <= LUA_TTHREAD)
            throw Error("expected a name or number of {}, got {}", type->full_name(), Describe(m_lua, index));
        auto number = ToInteger<int32_t>(m_lua, index);
        if (!IsOpenEnum(type) && !type->FindValueByNumber(number))
            throw Error("{} has no value {}", type->full_name(), number);
        return number;
    }

    lua_State* m_lua;
    std::string m_path;
    int m_depth = 0;
};

// Pushes a message's fields as a new table. A negative element index stands for a singular field.
class TableWriter {
public:
    explicit TableWriter(lua_State* L) : m_lua(L) {}

    void Push(const pb::Message& message) {
        if (!lua_checkstack(m_lua, 8)) throw Error("the Lua stack cannot grow");
        const pb::Descriptor* type = message.GetDescriptor();
        const pb::Reflection* reflection = message.GetReflection();
        lua_createtable(m_lua, 0, type->field_count());
        for (int i = 0; i < type->field_count(); ++i) {
            const Field* field = type->field(i);
            if (field->is_map()) {
                PushMap(message, field);
            } else if (field->is_repeated()) {
                PushArray(message, field);
            } else {
                bool presenceOnly = field->cpp_type() == Field::CPPTYPE_MESSAGE || field->real_containing_oneof();
                if (presenceOnly && !reflection->HasField(message, field)) continue;
                PushValue(message, field, -1);
            }
            lua_setfield(m_lua, -2, field->name().c_str());
        }
    }

private:
    void PushArray(const pb::Message& message, const Field* field) {
        int size = message.GetReflection()->FieldSize(message, field);
        lua_createtable(m_lua, size, 0);
        for (int i = 0; i < size; ++i) {
            PushValue(message, field, i);
            lua_rawseti(m_lua, -2, i + 1);
        }
    }

    void PushMap(const pb::Message& message, const Field* field) {
        const pb::Reflection* reflection = message.GetReflection();
        const pb::Descriptor* entryType = field->message_type();
        int size = reflection->FieldSize(message, field);
        lua_createtable(m_lua, 0, size);
        for (int i = 0; i < size; ++i) {
            const pb::Message& entry = reflection->GetRepeatedMessage(message, field, i);
            PushValue(entry, entryType->map_key(), -1);
            PushValue(entry, entryType->map_value(), -1);
            lua_rawset(m_lua, -3);
        }
    }

    void PushValue(const pb::Message& message, const Field* field, int index) {
        const pb::Reflection* r = message.GetReflection();
        bool one = index < 0;
        switch (field->cpp_type()) {
            case Field::CPPTYPE_INT32:
                return lua_pushnumber(m_lua,
                                      one ? r->GetInt32(message, field) : r->GetRepeatedInt32(message, field, index));
            case Field::CPPTYPE_UINT32:
                return lua_pushnumber(m_lua,
                                      one ? r->GetUInt32(message, field) : r->GetRepeatedUInt32(message, field, index));
            case Field::CPPTYPE_INT64:
                return PushInt64(m_lua, one ? r->GetInt64(message, field) : r->GetRepeatedInt64(message, field, index));
            case Field::CPPTYPE_UINT64:
                return PushUInt64(m_lua,
                                  one ? r->GetUInt64(message, field) : r->GetRepeatedUInt64(message, field, index));
            case Field::CPPTYPE_DOUBLE:
                return lua_pushnumber(m_lua,
                                      one ? r->GetDouble(message, field) : r->GetRepeatedDouble(message, field, index));
            case Field::CPPTYPE_FLOAT:
                return lua_pushnumber(m_lua,
                                      one ? r->GetFloat(message, field) : r->GetRepeatedFloat(message, field, index));
            case Field::CPPTYPE_BOOL:
                return lua_pushboolean(m_lua,
                                       one ? r->GetBool(message, field) : r->GetRepeatedBool(message, field, index));
            case Field::CPPTYPE_ENUM:
                return PushEnum(field,
                                one ? r->GetEnumValue(message, field) : r->GetRepeatedEnumValue(message, field, index));
            case Field::CPPTYPE_STRING: {
                std::string scratch;
                const std::string& bytes = one ? r->GetStringReference(message, field, &scratch)
                                               : r->GetRepeatedStringReference(message, field, index, &scratch);
                return lua_pushlstring(m_lua, bytes.data(), bytes.size());
            }
            case Field::CPPTYPE_MESSAGE:
                return Push(one ? r->GetMessage(message, field) : r->GetRepeatedMessage(message, field, index));
        }
    }

    void PushEnum(const Field* field, int number) {
        const pb::EnumValueDescriptor* value = field->enum_type()->FindValueByNumber(number);
        if (value)
            lua_pushlstring(m_lua, value->name().data(), value->name().size());
        else
            lua_pushnumber(m_lua, number);
    }

    lua_State* m_lua;
};

}  // namespace

void TableToMessage(lua_State* L, int index, pb::Message& message) {
    if (index < 0) index = lua_gettop(L) + index + 1;
    TableReader(L).Fill(index, message);
}

void PushMessage(lua_State* L, const pb::Message& message) { TableWriter(L).Push(message); }

}  // namespace kv::script
