/*
 * Serves files from one folder over HTTP, but apart from the manifest itself just those the
 * manifest names. Each request reads the manifest again, checks the path against it and against
 * the folder, and streams the file in blocks; a failed check gives 404.
 */
#include "devserver/resource_server.h"

#include "base/files.h"
#include "base/text.h"

#include <httplib.h>

#include <fstream>
#include <memory>

namespace kv::devserver {
namespace {

constexpr std::string_view kFileList = "files.txt";

bool Listed(std::string_view manifest, std::string_view path) {
    for (auto& line : text::Split(manifest, '\n')) {
        auto parts = text::Split(text::ReplaceAll(line, "\r", ""), '|');
        // A line counts only with exactly two fields: "a/b.lua|12" lists a/b.lua, while a line
        // without '|' or with two of them is passed over.
        if (parts.size() == 2 && parts[0] == path) return true;
    }
    return false;
}

/// Streams a file in blocks, so that memory does not grow with its size.
void SendFile(const std::filesystem::path& file, httplib::Response& response) {
    // Shared with the provider below, which httplib calls after this function has returned.
    auto stream = std::make_shared<std::ifstream>(file, std::ios::binary);
    std::error_code error;
    auto size = std::filesystem::file_size(file, error);
    if (!*stream || error) {
        response.status = 404;
        return;
    }
    response.set_content_provider(size, "application/octet-stream",
                                  [stream](size_t offset, size_t length, httplib::DataSink& sink) {
                                      char block[64 * 1024];
                                      stream->seekg(static_cast<std::streamoff>(offset));
                                      // At most one block goes out per call; httplib calls again
                                      // from the new offset until the size is reached. A file of
                                      // 150000 bytes is sent as 65536, 65536 and 18928.
                                      stream->read(block, static_cast<std::streamsize>(std::min(length, sizeof block)));
                                      // Reading nothing, as when the file shrank after its size
                                      // was taken, aborts the response.
                                      if (stream->gcount() <= 0) return false;
                                      return sink.write(block, static_cast<size_t>(stream->gcount()));
                                  });
}

}  // namespace

ResourceServer::ResourceServer(const std::string& host, uint16_t port, std::filesystem::path folder)
    : m_folder(std::move(folder)), m_listener(host, port, [this](httplib::Server& server) {
          server.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
              std::string path = request.path.substr(request.path.starts_with('/') ? 1 : 0);
              auto manifest = Manifest();
              auto file = files::SafeJoin(m_folder, path);
              if (!manifest || !file || (path != kFileList && !Listed(*manifest, path))) {
                  response.status = 404;
                  return;
              }
              SendFile(*file, response);
          });
      }) {}

std::optional<std::string> ResourceServer::Manifest() const { return files::TryRead(m_folder / kFileList); }

}  // namespace kv::devserver
