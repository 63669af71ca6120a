/*
 * Names a file's format from its ending and checks that bytes carry that format's signature, or
 * parse as JSON where the format is a document. A format the check does not know passes without a
 * test.
 */
#include "engine/bundles/bundle_assets.h"

#include "base/error.h"
#include "base/text.h"
#include "engine/bundles/json_values.h"

namespace kv::engine {

std::string FormatOfFile(std::string_view fileName) {
    // The folder is cut off first so that a dot in it does not count: "a.b/Readme" gives "",
    // "ui/Icon.PNG" gives "png".
    auto slash = fileName.find_last_of('/');
    auto base = slash == std::string_view::npos ? fileName : fileName.substr(slash + 1);
    auto dot = base.find_last_of('.');
    return dot == std::string_view::npos ? std::string() : text::ToLowerAscii(base.substr(dot + 1));
}

void CheckEncodedBytes(std::string_view format, std::string_view bytes) {
    auto startsWith = [&](std::string_view signature) { return bytes.substr(0, signature.size()) == signature; };
    if (format == "png") {
        if (!startsWith("\x89PNG\r\n\x1a\n")) throw Error("not a PNG image");
    } else if (format == "ogg") {
        if (!startsWith("OggS")) throw Error("not an Ogg stream");
    } else if (format == "wav") {
        // "WAVE" sits at bytes 8 to 11, so the size is tested before substr, which throws when it
        // starts past the end.
        if (!startsWith("RIFF") || bytes.size() < 12 || bytes.substr(8, 4) != "WAVE") throw Error("not a WAV sound");
    } else if (format == "glb") {
        if (!startsWith("glTF")) throw Error("not a binary glTF model");
    } else if (format == "gltf") {
        Json document = ParseJson(bytes);
        if (!document.is_object() || !document.contains("asset")) throw Error("not a glTF document");
    } else if (format == "clip") {
        if (!ParseJson(bytes).is_object()) throw Error("not a clip document");
    } else if (format == "ttf" || format == "otf") {
        // The length is given because the signature begins with a zero byte, which would end a
        // plain string at once.
        if (!startsWith(std::string_view("\0\1\0\0", 4)) && !startsWith("OTTO") && !startsWith("true") &&
            !startsWith("ttcf"))
            throw Error("not a TrueType or OpenType font");
    }
}

}  // namespace kv::engine
