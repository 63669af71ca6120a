#pragma once

#include <string>
#include <string_view>

namespace kv::testing {

/// The bytes that a document of docs/ writes out in hexadecimal in the first code block after a heading: on each
/// line, the pairs of hexadecimal digits up to the first word that is not one. Tests read the worked examples of the
/// file formats this way, so that an example and the reader cannot part. Raises kv::Error when the document or the
/// block is missing.
std::string DocumentedBytes(std::string_view document, std::string_view heading);

}  // namespace kv::testing
