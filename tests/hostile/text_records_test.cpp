// The text records that come from servers, the platform side and the scripts' data, each fed to its reader cut and
// mutated: a clear error or the reader's neutral result, never a crash, a hang or a runaway allocation.
#include "hostile_copies.h"
#include "hostile_package.h"

#include "base/credentials.h"
#include "base/text.h"
#include "combat/combat_bindings.h"
#include "combat/skill_info.h"
#include "devserver/version_server.h"
#include "platform/channel_texts.h"
#include "platform/relay_sdk_callback.h"
#include "script/state.h"
#include "ui/rich_text.h"
#include "update/game_version_info.h"
#include "update/res_update.h"
#include "update/update_file_info.h"

#include "framework/core/script_host_fixture.h"
#include "support/content_folder.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

namespace kv::testing {
namespace {

TEST(HostileText, VersionRecordsAreReadOrRefused) {
    const std::string record = devserver::BuildVersionRecord(Package().Read("game_version.txt"),
                                                             {.codeVersion = "1.0.2",
                                                              .resVersion = "1.0.17",
                                                              .updateRes = true,
                                                              .resWebUrl = "http://127.0.0.1:1/res/",
                                                              .filesMD5 = "d41d8cd98f00b204e9800998ecf8427e",
                                                              .describute = "新版本"});
    // The intact record has to be readable first; otherwise every copy could be refused for a
    // fault in the sample and the test would show nothing.
    ASSERT_TRUE(GameVersionInfo::FromJson(record));
    auto copies = HostileCopies(record, 11);
    // Found here: the record's reader copied a deep tree by recursion and ran out of stack.
    copies.push_back({"a member nested 200000 deep", R"({"res_version":"1","z":)" + JsonNesting(false, 200000) + "}"});
    FeedHostileCopies(copies, [](const std::string& bytes) {
        // Damage may leave a copy readable with other values, so only the readability of the
        // written form is checked, not equality with the sample.
        if (auto info = GameVersionInfo::FromJson(bytes)) {
            EXPECT_TRUE(GameVersionInfo::FromJson(info->ToJson())) << "a record read must write back readable";
        }
    });
}

TEST(HostileText, ResourceManifestsAreReadLineByLine) {
    Package package;
    const std::string remote = package.Read("files.txt");
    std::string local = remote;
    // Overwrites the four characters after the first separator, so `a|1f2e` would become `a|0000`.
    // The assertion that follows makes sure that exactly one entry now differs.
    local.replace(local.find('|') + 1, 4, "0000");  // one changed entry
    ASSERT_EQ(CompareManifests(local, ReadManifest(remote)).download.size(), 1u);
    // Each copy is used on both sides of the comparison: first as the server's manifest against
    // the local one, then as the local text against the intact remote manifest.
    FeedHostileCopies(HostileCopies(remote, 12), [&](const std::string& bytes) {
        auto entries = ReadManifest(bytes);
        auto changes = CompareManifests(local, entries);
        // However damaged the manifest is, no more files may be downloaded than it has entries.
        EXPECT_LE(changes.download.size(), entries.size());
        CompareManifests(bytes, ReadManifest(remote));
    });
}

TEST(HostileText, OlderUpdaterVersionFilesAreReadOrRefused) {
    ContentFolder folder;
    // The sample has an entry inside a group and a negative number besides the plain ones, so the
    // readers also meet nesting and a sign.
    const std::string xml = R"(<?xml version="1.0" encoding="utf-8"?>
<VersionNum>
  <File FileName="res_1.zip" Num="3" isFinish="True" isUnZip="False" />
  <File FileName="res_2.zip" Num="12" isFinish="False" isUnZip="False" />
  <Group><File FileName="res_3.zip" Num="-4" isFinish="True" isUnZip="True" /></Group>
</VersionNum>
)";
    FeedHostileCopies(HostileCopies(xml, 13), [&](const std::string& bytes) {
        // Both maps are new for each copy, so entries read from one cannot hide what the next one
        // does.
        std::map<std::string, int> server;
        try {
            // An Error is an accepted refusal here. It is caught at once, so that the same copy
            // still goes on to the local reader below.
            ResUpdate::ParseVersionFile(bytes, server);
        } catch (const Error&) {
        }
        // The local reader takes a path instead of text, so each copy replaces the file before it
        // is read.
        folder.Write("version.txt", bytes);
        std::map<std::string, ResReference> local;
        ResUpdate::ParseLocalVersionFile((folder / "version.txt").string(), local);
    });
}

TEST(HostileText, SubActionListsAreParsedOrRefused) {
    const std::string json = R"([{"m_type":3,"m_fDelay":0.1,"m_strData":"4"},{"m_type":9,"m_strData1":"a|b"},)"
                             R"({"m_type":11,"m_fDelay":1.5e-1,"m_strData":"effect/hit.ab|spark|2"}])";
    // All three entries of the intact list must be read, among them one with an exponent (1.5e-1)
    // and one without a delay. For the damaged copies the result is dropped, since it is enough
    // that the call comes back.
    ASSERT_EQ(ParseSubActions(json).size(), 3u);
    FeedHostileCopies(HostileCopies(json, 14), [](const std::string& bytes) { ParseSubActions(bytes); });
}

TEST(HostileText, SkillTablesWithDamagedActionsRaiseScriptErrorsOnly) {
    LogCapture log;
    ScriptHost host{RegisterCombat};
    // The first action's m_strData is itself JSON text with escaped quotes, so a mutation can
    // strike the outer list or the list inside the string.
    const std::string actions =
        R"([{"m_type":0,"m_fTriggerTime":0.25,"m_strData":"[{\"m_type\":3,\"m_fDelay\":0.1,\"m_strData\":\"4\"}]"},)"
        R"({"m_type":2,"m_fDuration":800,"m_strData":"effect/slash.ab|slash","m_strData2":"1","_events":[]},{"m_type":7}])";
    host.Lua("function NewHostileSkill(id, actions) SkillInfo.New({_id = id, _actions = actions}) end");
    // The list goes in as a call argument and not as part of the Lua source, so quotes and odd
    // bytes in a copy need no escaping and cannot change the script.
    host.host->lua()->Call("NewHostileSkill", 1, actions);
    ASSERT_TRUE(SkillInfo::GetSkillInfoCache(1));
    // Id 1 belongs to the intact skill. Each copy gets an id of its own, so none is looked up
    // under the id of an earlier one.
    int id = 2;
    FeedHostileCopies(HostileCopies(actions, 15, 200),
                      [&](const std::string& bytes) { host.host->lua()->Call("NewHostileSkill", id++, bytes); });
}

TEST(HostileText, ChatMarkupAlwaysParsesWithEntriesStartingInsideTheText) {
    // The last two bytes are the start of a three-byte character, so even the undamaged sample is
    // invalid UTF-8 at its end, and the shown text must come out valid all the same.
    const std::string markup = "你好#12世界[$3Sword] <color=#11aa22>red</color>#1#007[$9]x[$2 see #3]\xe4\xb8";
    // Both "1" and "12" are registered, so the `#12` in the sample can be matched by a shorter and
    // by a longer key.
    auto registered = [](std::string_view key) { return key == "1" || key == "12" || key == "3" || key == "7"; };
    FeedHostileCopies(HostileCopies(markup, 16), [&](const std::string& bytes) {
        SmiliesList entries;
        const std::string shown = ParseRichText(bytes, entries, registered);
        EXPECT_TRUE(text::IsValidUtf8(shown));
        // Entry positions are compared in code points, not bytes: 你好 counts as 2, though it takes
        // 6 bytes.
        const auto length = static_cast<int>(text::CodePointCount(shown));
        // An end may pass the text (an emoticon's end counts its digits); the layout checks it before use.
        for (auto& entry : entries) {
            // A start may be -1, and at the upper end it may equal the length, which is the place
            // just after the last character.
            EXPECT_GE(entry->m_iStartIndex, -1);
            EXPECT_LE(entry->m_iStartIndex, length);
        }
    });
}

TEST(HostileText, ChannelCallbacksAreReadOrIgnored) {
    LogCapture log;
    // The sample gives one flag as the text "true" and the other as a plain false, and it hides a
    // ticket in an object inside a list, so the readers meet mixed types and the redaction has to
    // go deep.
    const std::string login =
        R"({"userId":"10001","userToken":"t0k3n","userName":"旅人","msg":"ok","isSuc":"true",)"
        R"("isSwitchAccount":false,"token":"abc","extra":{"sign":"x","list":[1,2.5,{"ticket":"t"}]}})";
    auto copies = HostileCopies(login, 17);
    // Found here: reading a member and redacting a callback for the log printed and walked a deep tree by recursion.
    copies.push_back({"a member nested 200000 deep", R"({"userId":"1","extra":)" + JsonNesting(true, 200000) + "}"});
    FeedHostileCopies(copies, [](const std::string& bytes) {
        // All four readers get the same copy and their results are dropped: what counts is that
        // each comes back from any input.
        ParseChannelLogin(bytes);
        RelaySDKCallback::parseLoginResult(bytes);
        WithoutCredentials(bytes);
        ReadJsonObject(bytes);
    });
}

}  // namespace
}  // namespace kv::testing
