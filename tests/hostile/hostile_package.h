#pragma once

// The package whose files the hostile tests damage, made by the real packer.

#include "engine/bundles/content_packer.h"

#include "support/content_folder.h"

#include <optional>
#include <string>

namespace kv::testing {

/// A small package made by the packer: one bundle of every kind that needs no engine, and the manifest bundle.
struct Package {
    Package() {
        folder.Write("content/lua/Main.lua", "print('hello')\n");
        folder.Write("content/bundles/ui/common.ab/readme.txt", "shared words");
        folder.Write("content/bundles/ui/bag.ab/readme.txt", "plain words");
        folder.Write("content/bundles/ui/bag.ab/frame.material",
                     R"({"shader": "UI/Default", "properties": {"_Color": [1, 0.5, 0, 1], "_Glow": 2,)"
                     R"( "_MainTex": {"asset": "pulse"}}})");
        folder.Write("content/bundles/ui/bag.ab/pulse.curve", R"({"keys": [[0, 0], [0.5, 3], [1, 10]]})");
        folder.Write("content/files/config.txt", "key=value\n");
        engine::PackContent({.roots = {folder / "content"}, .out = folder / "out", .checkScript = [](auto&, auto&) {
                                 return std::optional<std::string>();
                             }});
    }
    std::string Read(std::string_view file) const { return folder.Read("out/ANDROID/" + std::string(file)); }
    ContentFolder folder;
};

}  // namespace kv::testing
