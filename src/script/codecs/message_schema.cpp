#include "script/codecs/message_schema.h"

#include "base/error.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/dynamic_message.h>

#include <climits>
#include <vector>

namespace kv::script {
namespace {

namespace pb = google::protobuf;

// Keeps the first error that building a file reports.
class FirstError final : public pb::DescriptorPool::ErrorCollector {
public:
    void AddError(const std::string& file, const std::string& element, const pb::Message*, ErrorLocation,
                  const std::string& message) override {
        if (m_text.empty()) m_text = element.empty() ? file + ": " + message : file + ": " + element + ": " + message;
    }
    const std::string& Text() const { return m_text; }

private:
    std::string m_text;
};

int CheckedSize(std::string_view bytes, std::string_view what) {
    if (bytes.size() > static_cast<size_t>(INT_MAX)) throw Error("{} of {} bytes is too large", what, bytes.size());
    return static_cast<int>(bytes.size());
}

}  // namespace

struct MessageSchema::Pool {
    pb::DescriptorPool descriptors;
    pb::DynamicMessageFactory factory{&descriptors};

    bool HasAllImports(const pb::FileDescriptorProto& file) const {
        for (const std::string& import : file.dependency())
            if (!descriptors.FindFileByName(import)) return false;
        return true;
    }

    void Build(const pb::FileDescriptorProto& file) {
        FirstError error;
        if (!descriptors.BuildFileCollectingErrors(file, &error))
            throw Error("cannot load {}: {}", file.name(), error.Text());
    }
};

MessageSchema::MessageSchema() : m_pool(std::make_unique<Pool>()) {}

MessageSchema::~MessageSchema() = default;

void MessageSchema::Load(std::string_view descriptorSet) {
    pb::FileDescriptorSet set;
    if (!set.ParseFromArray(descriptorSet.data(), CheckedSize(descriptorSet, "a descriptor set")))
        throw Error("the bytes are not a serialized descriptor set");
    // A file is built once every file it imports is in the pool, so the set may list them in any order.
    std::vector<const pb::FileDescriptorProto*> waiting;
    for (const pb::FileDescriptorProto& file : set.file()) waiting.push_back(&file);
    while (!waiting.empty()) {
        std::vector<const pb::FileDescriptorProto*> blocked;
        for (const pb::FileDescriptorProto* file : waiting) {
            if (m_pool->HasAllImports(*file))
                m_pool->Build(*file);
            else
                blocked.push_back(file);
        }
        if (blocked.size() == waiting.size()) {
            const pb::FileDescriptorProto& file = *blocked.front();
            for (const std::string& import : file.dependency())
                if (!m_pool->descriptors.FindFileByName(import))
                    throw Error("cannot load {}: its import {} is neither in the set nor loaded", file.name(), import);
        }
        waiting = std::move(blocked);
    }
}

std::unique_ptr<pb::Message> MessageSchema::NewMessage(std::string_view typeName) const {
    if (typeName.starts_with('.')) typeName.remove_prefix(1);
    const pb::Descriptor* type = m_pool->descriptors.FindMessageTypeByName(std::string(typeName));
    if (!type) throw Error("unknown message type '{}' (is its descriptor set loaded?)", typeName);
    return std::unique_ptr<pb::Message>(m_pool->factory.GetPrototype(type)->New());
}

std::string MessageSchema::Serialize(const pb::Message& message) {
    if (!message.IsInitialized()) throw Error("missing required fields: {}", message.InitializationErrorString());
    std::string bytes;
    if (!message.SerializePartialToString(&bytes)) throw Error("the message is too large to encode");
    return bytes;
}

void MessageSchema::Parse(std::string_view bytes, pb::Message& message) {
    if (!message.ParsePartialFromArray(bytes.data(), CheckedSize(bytes, "a message")))
        throw Error("the bytes are not a valid {} message", message.GetDescriptor()->full_name());
    if (!message.IsInitialized())
        throw Error("the {} message lacks required fields: {}", message.GetDescriptor()->full_name(),
                    message.InitializationErrorString());
}

}  // namespace kv::script
