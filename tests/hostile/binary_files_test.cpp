// The binary files that come from the resource server and the package: bundles and the manifest bundle, both maps
// and the zip packages of the older updater, each made by its real writer and fed to its reader cut and mutated.
#include "hostile_copies.h"
#include "hostile_package.h"

#include "assets/height_map.h"
#include "base/error.h"
#include "base/files.h"
#include "engine/bundles/bundle.h"
#include "engine/bundles/bundle_writer.h"
#include "engine/bundles/zip_archive.h"
#include "entities/navigation/navigation_map.h"
#include "update/compress_util.h"

#include "support/content_folder.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace kv::testing {
namespace {

namespace fs = std::filesystem;
using engine::AssetKind;
using engine::Bundle;

// Despite its ending, meadow.ab is a folder in the sample content, and the map files are read
// straight from it.
const fs::path kMeadow = fs::path(KV_SAMPLE_CONTENT) / "bundles/map/meadow.ab";

TEST(HostileFiles, HeightMapsAreReadOrLeftUninitialised) {
    LogCapture log;
    const std::string map = files::Read(kMeadow / "meadow_height.bytes");
    // One parser takes every copy in turn, so a failed Init must also clear the state left by the
    // copy before it; otherwise IsInited would still answer for the old map.
    HeightMapParser parser;
    parser.Init(map);
    ASSERT_TRUE(parser.IsInited());
    FeedHostileCopies(HostileCopies(map, 21), [&](const std::string& bytes) {
        parser.Init(bytes);
        if (!parser.IsInited()) return;
        // The results are ignored: the point is that a damaged map which still passed Init can be
        // asked anywhere. The positions include whole and fractional ones, negative ones and ones
        // far too large to fit an integer cell index. The unchecked lookup gets the same values,
        // with 64 - at as its second coordinate.
        for (float at : {-1e30f, -1.0f, 0.0f, 31.7f, 64.0f, 65.5f, 1e30f}) {
            parser.GetHeight(at, at, 0);
            parser.GetHeightNoSafeCheck(at, 64 - at);
        }
    });
}

TEST(HostileFiles, NavigationMapsGiveAGraphOrNone) {
    LogCapture log;
    const std::string map = files::Read(kMeadow / "meadow_nav.bytes");
    ASSERT_TRUE(ReadNavigationMap(map));
    FeedHostileCopies(HostileCopies(map, 22), [](const std::string& bytes) {
        // An empty result is a proper refusal. Any graph that is returned must answer
        // nearest-point queries, even far outside the map, whatever the damage did to its
        // contents.
        auto graph = ReadNavigationMap(bytes);
        if (!graph) return;
        for (float at : {-1e30f, 0.0f, 12.5f, 63.9f, 1e30f}) graph->GetNearest({at, 0, at});
    });
}

/// Opens a bundle and makes each of its assets: what opens must load or be refused with an error.
void OpenAndLoad(const std::string& name, const std::string& bytes) {
    // Errors are not caught here but go on to the caller, so a refusal while opening and one while
    // loading look the same to it.
    auto bundle = Bundle::Open(name, bytes);
    // Opening alone would not show that the assets can be made, so each one is loaded here.
    bundle->LoadAllAssets();
    bundle->Unload(true);
}

TEST(HostileFiles, DamagedBundlesAreRefusedWhole) {
    LogCapture log;
    Package package;
    for (const char* name : {"ui/bag.ab", "ab"}) {
        const std::string bundle = package.Read(name);
        // The undamaged bundle must load first; if it did not, refused copies would say nothing
        // about the damage.
        OpenAndLoad(name, bundle);
        FeedHostileCopies(HostileCopies(bundle, 23), [&](const std::string& bytes) { OpenAndLoad(name, bytes); });
    }
}

/// A bundle's archive again with one entry's bytes replaced, so that damage reaches past the archive's checksums
/// into the index and the assets themselves.
std::string WithEntry(const std::string& bundleBytes, const std::string& entry, const std::string& replacement) {
    // The list of assets comes from the undamaged bundle, so this works even when the entry to be
    // replaced is the index itself.
    auto bundle = Bundle::Open("copy", bundleBytes);
    engine::ZipReader reader(bundleBytes);
    // The index goes first and the assets follow in the bundle's own order. The new archive must
    // have the same layout as the packer's, because the caller compares the two byte for byte.
    std::vector<std::pair<std::string, std::string>> entries{{std::string(Bundle::kIndexEntry), ""}};
    for (auto& asset : bundle->entries()) entries.emplace_back(asset.path, "");
    // An entry name that matches nothing replaces nothing, and the result is then a plain copy of
    // the bundle.
    for (auto& [path, bytes] : entries) bytes = path == entry ? replacement : reader.Read(path);
    engine::ZipWriter writer;
    for (auto& [path, bytes] : entries) writer.Add(path, bytes);
    return writer.Finish();
}

TEST(HostileFiles, DamagedIndexesManifestsAndAssetsInsideSoundArchivesAreRefused) {
    LogCapture log;
    Package package;
    const struct {
        const char* bundle;
        const char* entry;
        uint32_t seed;
    } cases[] = {
        {"ab", "assetbundlemanifest", 31},
        {"ab", "index.json", 32},
        {"ui/bag.ab", "index.json", 33},
        {"ui/bag.ab", "assets/ui/bag/frame.material", 34},
        {"ui/bag.ab", "assets/ui/bag/pulse.curve", 35},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.entry);
        const std::string bundle = package.Read(c.bundle);
        const std::string entry = engine::ZipReader(bundle).Read(c.entry);
        // Putting an entry's own bytes back must give the identical archive. This proves that the
        // copies below differ from a real bundle only in the damaged entry and not through the
        // rewriting.
        ASSERT_EQ(WithEntry(bundle, c.entry, entry), bundle) << "the copy is written as the packer writes it";
        // Only the entry's bytes are damaged; the archive is built around them afterwards.
        FeedHostileCopies(HostileCopies(entry, c.seed, 150),
                          [&](const std::string& bytes) { OpenAndLoad(c.bundle, WithEntry(bundle, c.entry, bytes)); });
    }
}

/// A scene object whose children nest `depth` deep.
std::string NestedTemplate(size_t depth) {
    // The text is built with loops, so the test itself does not recurse at great depth. A depth of
    // 2 gives a Node holding a Node holding the Leaf, three objects in all.
    std::string tree;
    for (size_t i = 0; i < depth; ++i) tree += R"({"name": "Node", "children": [)";
    tree += R"({"name": "Leaf"})";
    for (size_t i = 0; i < depth; ++i) tree += "]}";
    return tree;
}

TEST(HostileFiles, TemplatesNestedTooDeepAreRefused) {
    auto bundleOf = [](size_t depth) {
        engine::BundleWriter writer("ui/tree.ab");
        writer.AddAsset("Tree", "assets/ui/tree/tree.template", AssetKind::Template, NestedTemplate(depth));
        return writer.Write();
    };
    // A depth of 100 is still accepted, so the limit must lie somewhere between this and the
    // 100000 below. Both cases only open the bundle, so the refusal has to come before any asset
    // is loaded.
    EXPECT_NO_THROW(Bundle::Open("ui/tree.ab", bundleOf(100)));
    // Found here: checking the tree recursed once per level, making each level's place anew, past the stack.
    EXPECT_EQ(FeedHostileCopies({{"children 100000 deep", bundleOf(100000)}},
                                [](const std::string& bytes) { Bundle::Open("ui/tree.ab", bytes); }),
              1u);
}

/// The names of everything below a folder.
std::vector<std::string> Tree(const fs::path& folder) {
    std::vector<std::string> names;
    for (auto& entry : fs::recursive_directory_iterator(folder)) names.push_back(fs::relative(entry, folder).string());
    // Folders are listed in no fixed order, so the names are sorted to make the comparison stable.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(HostileFiles, DamagedUpdatePackagesUnpackOrFailAndStayInTheirFolder) {
    LogCapture log;
    ContentFolder folder;
    folder.Write("source/lua/main.lua", "print('one')\n");
    // The long run of one letter compresses well, so the archive has an entry much smaller than
    // the file it unpacks to.
    folder.Write("source/ui/bag.ab", std::string(3000, 'b') + "end");
    folder.Write("source/files/config.txt", "key=value\n");
    std::string error;
    ASSERT_TRUE(
        CompressUtil::CreateZipFile((folder / "source").string(), (folder / "zips/res_").string(), 1, {}, error))
        << error;
    // The file name is the given prefix followed by the number: res_ and 1 make res_1.zip.
    const std::string archive = folder.Read("zips/res_1.zip");
    // The sources and the first archive have to go, because the check after each unpacking expects
    // the sandbox to be the only thing in the folder.
    fs::remove_all(folder / "source");
    fs::remove_all(folder / "zips");

    const fs::path sandbox = folder / "sandbox";
    fs::create_directories(sandbox);
    auto unpack = [&](const std::string& bytes) {
        files::WriteReplacing(sandbox / "res.zip", bytes);
        std::string why;
        const bool unpacked = CompressUtil::UnZipFile((sandbox / "res.zip").string(), (sandbox / "out").string(), why);
        // Both the output and the archive are deleted before the check, so whatever is still
        // listed besides the sandbox was put there by the unpacking. Deleting an output folder
        // that was never made is no error, which covers copies refused at once.
        fs::remove_all(sandbox / "out");
        fs::remove(sandbox / "res.zip");
        EXPECT_EQ(Tree(folder.path()), std::vector<std::string>{"sandbox"}) << "something was written outside";
        return unpacked;
    };
    // The intact archive goes through the same steps first, which shows that unpacking works and
    // that the clean-up leaves only the sandbox.
    ASSERT_TRUE(unpack(archive));
    FeedHostileCopies(HostileCopies(archive, 41), unpack);
}

}  // namespace
}  // namespace kv::testing
