// korvalesta-docs DIR: writes the reference documents that the code generates (the script reference, the
// components) into DIR, replacing each whole.
#include "base/files.h"
#include "framework/app/reference_documents.h"

#include <fmt/format.h>

#include <filesystem>

int main(int argc, char** argv) {
    if (argc != 2) {
        fmt::print(stderr, "usage: korvalesta-docs DIR\n");
        return 2;
    }
    try {
        for (auto& document : kv::ReferenceDocuments()) {
            kv::files::WriteReplacing(std::filesystem::path(argv[1]) / document.file, document.text);
            fmt::print("{}\n", document.file);
        }
    } catch (const std::exception& e) {
        fmt::print(stderr, "korvalesta-docs: {}\n", e.what());
        return 1;
    }
    return 0;
}
