// The update with the real boot panels, against the development server behind a server that can break any answer:
// every failure ends in its dialog with nothing replaced by bad data, a played tap on its retry button mends it,
// and an update stopped in the middle of a transfer is completed by the next start.
#include "fault_server.h"
#include "update_fixture.h"

#include "base/hash.h"
#include "engine/core/url_reader.h"
#include "framework/core/cs_language.h"
#include "zip_files.h"

#include <gmock/gmock.h>

namespace kv::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

class BootFlow : public UpdateFlow {
public:
    BootFlow() {
        bootPanels = true;
        Pack({"v1"}, "app");
        Pack({"v1"}, "server");
    }
    /// Fresh data and servers with the fault server in front of the resources, and a finished first start.
    void FirstStartBehind(FaultServer& faults) {
        fs::remove_all(content / "data");
        faults.Clear();
        Pack({"v1"}, "server");
        StartServers({.resWebUrl = faults.Url("/")});
        faults.SetTargets(fmt::format("http://127.0.0.1:{}", PortOf("version")),
                          fmt::format("http://127.0.0.1:{}", PortOf("resources")));
        StartClient();
        ASSERT_EQ(gameManager->inited, 1) << Box().value_or("no box");
    }
    /// The files of the bundle folder with a name ending in ".tmp".
    std::vector<std::string> TemporaryFiles() const {
        std::vector<std::string> found;
        for (auto& file : BundleFiles())
            if (file.ends_with(".tmp")) found.push_back(file);
        return found;
    }
};

const std::string kVersionBox = std::string(CSLanguage::TIP_SERVER_LINK_ERROR) + "|提示|退出|重新加载";
const std::string kFileBox = fmt::format("{}\ndata/c/d.txt|提示|重新加载|退出", CSLanguage::LOAD_FILE_ERROR);

TEST_F(BootFlow, EachFailureEndsInItsDialogReplacesNothingAndItsRetryButtonWorks) {
    FaultServer faults;
    // A self-signed certificate for 127.0.0.1, which the client does not trust until the case mends it.
    const fs::path key = content / "key.pem", certificate = content / "cert.pem";
    Shell(
        fmt::format("openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 -addext "
                    "subjectAltName=IP:127.0.0.1 -keyout '{}' -out '{}' 2>/dev/null",
                    key.string(), certificate.string()));
    ASSERT_TRUE(fs::exists(certificate));
    FaultServer secure(std::make_unique<httplib::SSLServer>(certificate.c_str(), key.c_str()));

    const std::string dFile = "/data/c/d.txt";
    const struct {
        std::string_view name;
        std::function<void()> fault;
        std::function<void()> mend;
        const std::string& box;
        std::string_view retry;  // the button that reads "重新加载"
        bool throughSecure = false;
    } cases[] = {
        {"a 404", [&] { faults.Set(dFile, FaultServer::Kind::NotFound); }, [&] { faults.Clear(); }, kFileBox,
         "btn_Okay"},
        {"a cut body", [&] { faults.Set(dFile, FaultServer::Kind::Cut, "d"); }, [&] { faults.Clear(); }, kFileBox,
         "btn_Okay"},
        {"a wrong MD5", [&] { faults.Set(dFile, FaultServer::Kind::Body, "tampered"); }, [&] { faults.Clear(); },
         kFileBox, "btn_Okay"},
        // The disk refuses the file: a folder that cannot be removed stands where it would be written.
        {"a full disk", [&] { fs::create_directories(Bundle() / "data/c/d.txt.tmp/in the way"); },
         [&] { fs::remove_all(Bundle() / "data/c/d.txt.tmp"); }, kFileBox, "btn_Okay"},
        {"garbage for a version record",
         [&] {
             faults.Set("/version/check_version.php", FaultServer::Kind::Body, "<html>Welcome to the hotel</html>");
         },
         [&] { faults.Clear(); }, kVersionBox, "btn_Cancel"},
        {"an invalid certificate", [] {},
         [&] {
             auto& reader = engine->Service<engine::UrlReader>();
             auto settings = reader.settings();
             settings.caFile = certificate.string();
             reader.SetSettings(settings);
         },
         kVersionBox, "btn_Cancel", true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        FirstStartBehind(faults);
        const std::string manifestBefore = BundleFile("files.txt");
        PublishUpdate();
        secure.SetTargets(fmt::format("http://127.0.0.1:{}", PortOf("version")), "");
        VersionEndpoints endpoints{.strPubURL = c.throughSecure ? secure.Url("/version/check_version.php", "https")
                                                                : faults.Url("/version/check_version.php")};
        c.fault();
        StartClient(endpoints);

        ASSERT_EQ(Box(), c.box);
        EXPECT_EQ(gameManager->inited, 0);
        EXPECT_EQ(BundleFile("files.txt"), manifestBefore);
        EXPECT_THAT(BundleFile("game_version.txt"), HasSubstr(R"("res_version":"1")"));
        EXPECT_FALSE(fs::exists(Bundle() / "data/c/d.txt"));
        EXPECT_TRUE(TemporaryFiles().empty() || c.name == "a full disk");

        c.mend();
        BootScene::Press(c.retry);
        RunUntilRest();
        ASSERT_EQ(gameManager->inited, 1) << Box().value_or("no box");
        ExpectTheServersFiles();
        EXPECT_EQ(BundleFile("data/c/d.txt"), "d2");
        EXPECT_THAT(BundleFile("game_version.txt"), HasSubstr(R"("res_version":"2")"));
        EXPECT_TRUE(TemporaryFiles().empty());
    }
    auto& reader = engine->Service<engine::UrlReader>();
    auto settings = reader.settings();
    settings.caFile.clear();
    reader.SetSettings(settings);
}

TEST_F(BootFlow, AnUpdateStoppedInTheMiddleOfATransferIsCompletedNextTime) {
    FaultServer faults;
    std::string big(6 << 20, '\0');
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>((i * 2654435761u) >> 13);
    for (size_t stopAt : {size_t{1}, size_t{1} << 20, size_t{3} << 20}) {
        SCOPED_TRACE(fmt::format("stopped after {} bytes", stopAt));
        FirstStartBehind(faults);
        content.Write("v2/files/data/big.bin", big);
        PublishUpdate();
        faults.Set("/data/big.bin", FaultServer::Kind::Slow, big);

        LaunchClient();
        const fs::path partial = Bundle() / "data/big.bin.tmp";
        auto received = [&] {
            std::error_code error;
            auto size = fs::file_size(partial, error);
            return error ? 0 : size;
        };
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (received() < stopAt && std::chrono::steady_clock::now() < deadline) {
            engine->RunFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_GE(received(), stopAt);
        EXPECT_EQ(gameManager->inited, 0);

        StartClient();  // the engine stops, and a fresh one starts on the same folders
        ASSERT_EQ(gameManager->inited, 1) << Box().value_or("no box");
        EXPECT_TRUE(BundleFile("data/big.bin") == big);
        ExpectTheServersFiles();
        EXPECT_THAT(BundleFile("files.txt"), HasSubstr("data/big.bin|" + hash::Md5Hex(big)));
        EXPECT_TRUE(TemporaryFiles().empty());
    }
}

TEST_F(BootFlow, AManifestOrPanelThatCannotBeLoadedIsHandedToTheGameManagerWithTheReason) {
    const struct {
        std::string_view removed;
        std::string_view why;
    } cases[] = {{"ab", "the bundle manifest cannot be loaded"},
                 {"ui/hotupdate.ab", "the panel HotUpdatePanel of the bundle ui/hotupdate cannot be loaded"}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.removed);
        Pack({"v1"}, "app");
        fs::remove(content / "app/ANDROID" / c.removed);
        StartServers();
        StartClient();
        EXPECT_EQ(gameManager->inited, 0);
        ASSERT_EQ(gameManager->bootFailures.size(), 1u);
        EXPECT_THAT(gameManager->bootFailures[0], HasSubstr(c.why));
    }
}

}  // namespace
}  // namespace kv::testing
