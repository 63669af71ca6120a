/*
 * Reads the example bytes out of a document in three passes over one stream: up to the heading, up
 * to the opening fence, then line by line to the closing fence.
 */
#include "support/documented_bytes.h"

#include "base/error.h"
#include "base/files.h"

#include <cstdlib>
#include <sstream>

namespace kv::testing {
namespace {

bool IsHexPair(std::string_view word) {
    auto hex = [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); };
    return word.size() == 2 && hex(word[0]) && hex(word[1]);
}

}  // namespace

std::string DocumentedBytes(std::string_view document, std::string_view heading) {
    const char* root = std::getenv("KV_SOURCE_DIR");
    if (!root) throw Error("KV_SOURCE_DIR names no source folder");
    const auto text = files::TryRead(std::filesystem::path(root) / "docs" / document);
    if (!text) throw Error("there is no document docs/{}", document);
    std::istringstream lines(*text);
    std::string line;
    // The heading must match its whole line. If it is missing, this loop uses up the stream, the
    // later ones read nothing, and the check at the end raises.
    while (std::getline(lines, line) && line != heading) {
    }
    while (std::getline(lines, line) && !line.starts_with("```")) {
    }
    std::string bytes;
    bool closed = false;
    while (std::getline(lines, line)) {
        if (line.starts_with("```")) {
            closed = true;
            break;
        }
        std::istringstream words(line);
        // The line "0A ff then 01" gives the two bytes 0A and FF, since "then" ends it.
        for (std::string word; words >> word && IsHexPair(word);)
            bytes.push_back(static_cast<char>(std::stoi(word, nullptr, 16)));
    }
    if (!closed || bytes.empty()) throw Error("docs/{} has no example of bytes after \"{}\"", document, heading);
    return bytes;
}

}  // namespace kv::testing
