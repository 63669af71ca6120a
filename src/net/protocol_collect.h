#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kv {

/// One recorded protocol line, "index|CmdNo|Title|Body".
struct ProtocolStruct {
    int32_t index = 0;
    int32_t CmdNo = 0;
    std::string Title;
    std::string Body;
};

/// Records, for protocol testing, one line per message that the scripts report as received or sent: the raw
/// lines in order, the parsed records by line and by command number, and counters, for each side and for both
/// together. Nothing reads the records back; they are there to be inspected.
class ProtocolCollect {
public:
    /// A line recorded per side: its raw lines, records by command and by line, and their count.
    struct Side {
        std::vector<std::string> lines;
        std::map<int32_t, std::vector<ProtocolStruct>> byCommand;
        std::unordered_map<std::string, ProtocolStruct> byLine;
        int32_t count = 0;

        void Clear() { *this = Side(); }
    };

    /// The running client's recorder, made on first use.
    static ProtocolCollect& Instance();

    /// Record a received or a sent line. A line without four fields, or whose index or command is not a whole
    /// number, raises kv::Error and records nothing.
    void InsertResviceProtocol(std::string_view protocol) { Insert(m_recv, protocol); }
    void InsertSendProtocol(std::string_view protocol) { Insert(m_send, protocol); }

    /// ClearTotal, ClearSend and ClearRecv, in that order.
    void Clear();
    void ClearTotal() { m_total.Clear(); }
    void ClearSend() { m_send.Clear(); }
    void ClearRecv() { m_recv.Clear(); }

    const Side& Received() const { return m_recv; }
    const Side& Sent() const { return m_send; }
    const Side& Total() const { return m_total; }

    /// Parses a line; Body is the fourth field only, through Utf8RoundTrip.
    static ProtocolStruct Parse(std::string_view protocol);

    /// The text decoded and encoded again as UTF-8: each invalid byte becomes U+FFFD.
    static std::string Utf8RoundTrip(std::string_view text);
    /// The text as ASCII: every character beyond it becomes one '?'.
    static std::string AsciiRoundTrip(std::string_view text);
    /// The text encoded as ASCII and decoded as GB18030.
    static std::string AsciiToGb18030(std::string_view text);

private:
    void Insert(Side& side, std::string_view protocol);

    Side m_send, m_recv, m_total;
};

}  // namespace kv
