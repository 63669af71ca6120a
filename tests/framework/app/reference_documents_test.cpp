/*
 * Compares the published reference documents with the text generated from the code, and checks the
 * generator itself on a small component made for the purpose. The first test fails as soon as the
 * registered names and the files in the docs folder drift apart, and FirstDifference points to the
 * line.
 */
#include "framework/app/reference_documents.h"

#include "base/files.h"
#include "engine/core/engine.h"
#include "engine/core/enum_names.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace kv {

// The gap between 0 and 4 shows that names are matched by value and not by position.
enum class Dial { Low, High = 4 };
constexpr engine::EnumName kDialNames[] = {{0, "Low"}, {4, "High"}};
// A specialization has to stand in a namespace that encloses the template's own, so it is placed
// in kv, ahead of the unnamed namespace, and before the first use of the names.
template <>
inline constexpr std::span<const engine::EnumName> engine::kEnumNames<Dial> = kDialNames;

namespace {

namespace fs = std::filesystem;

/// The first line where two texts differ, both sides shown.
std::string FirstDifference(const std::string& published, const std::string& generated) {
    std::istringstream a(published), b(generated);
    std::string lineA, lineB;
    for (int line = 1;; ++line) {
        // Both texts are read on each pass to keep the lines in step. After a failed read a string
        // may still hold the line before, so the two flags are tested ahead of the contents.
        bool moreA = static_cast<bool>(std::getline(a, lineA)), moreB = static_cast<bool>(std::getline(b, lineB));
        if (!moreA && !moreB) return "they differ only in line endings";
        if (!moreA || !moreB || lineA != lineB)
            return "line " + std::to_string(line) + "\n  published: " + (moreA ? lineA : "(end)") +
                   "\n  generated: " + (moreB ? lineB : "(end)");
    }
}

TEST(ReferenceDocuments, ThePublishedDocumentsNameWhatTheCodeRegisters) {
    for (auto& document : ReferenceDocuments()) {
        fs::path published = fs::path(KV_DOCS_FOLDER) / document.file;
        ASSERT_TRUE(fs::exists(published)) << "docs/" << document.file << " is missing: run scripts/generate-docs";
        std::string text = files::Read(published);
        // Comparing inside EXPECT_TRUE keeps a failure short, since EXPECT_EQ would print both
        // documents. The loop goes on after a difference but stops at a missing file.
        EXPECT_TRUE(text == document.text)
            << "docs/" << document.file << " differs from what the code registers; run scripts/generate-docs. "
            << FirstDifference(text, document.text);
    }
}

class Needle : public engine::Component {
public:
    static void Describe(engine::ComponentTypeBuilder<Needle>& type) {
        type.Field("dial", &Needle::dial).Field("reach", &Needle::reach).Field("tip", &Needle::tip);
        type.Handler("Point", &Needle::Point);
    }
    void Point(std::string_view) {}
    Dial dial = Dial::High;
    float reach = 0.1f;
    engine::Vector3 tip{0, 1.5f, 0};
};

TEST(ReferenceDocuments, ComponentsShowKindsDefaultsNamedValuesAndHandlers) {
    engine::Engine engine;
    // A registry of the test's own, so Needle is described without being added to the one behind
    // the published documents.
    engine::ComponentTypes types;
    types.Register<Needle>("Needle");
    std::string text = ComponentReference(types);
    for (auto row : {"| `dial` | whole number: 0 `Low`, 4 `High` | `4 (High)` |", "| `reach` | number | `0.1` |",
                     "| `tip` | Vector3 | `[0, 1.5, 0]` |", "Named handlers: `Point`."})
        EXPECT_NE(text.find(row), std::string::npos) << row << "\n" << text;
}

}  // namespace
}  // namespace kv
