#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace google::protobuf {
class Message;
}

/// The message types that scripts encode and decode by name.
namespace kv::script {

/// A pool of message types, filled from serialized descriptor sets, that makes empty messages of a named type and
/// moves them to and from bytes. Messages it makes must not outlive it.
class MessageSchema {
public:
    MessageSchema();
    ~MessageSchema();
    MessageSchema(const MessageSchema&) = delete;
    MessageSchema& operator=(const MessageSchema&) = delete;

    /// Adds every file of a serialized descriptor set, in any order of dependencies. A file already loaded with the
    /// same content is skipped; one with other content, a missing import or a faulty definition raises kv::Error.
    void Load(std::string_view descriptorSet);

    /// An empty message of the type with this full name ("game.Role"; a leading dot is allowed). Raises kv::Error
    /// for a name that no loaded file defines.
    std::unique_ptr<google::protobuf::Message> NewMessage(std::string_view typeName) const;

    /// The message's bytes; raises kv::Error when a required field is missing.
    static std::string Serialize(const google::protobuf::Message& message);
    /// Fills the message from bytes; raises kv::Error when they are not a valid message of its type.
    static void Parse(std::string_view bytes, google::protobuf::Message& message);

private:
    struct Pool;
    std::unique_ptr<Pool> m_pool;
};

}  // namespace kv::script
