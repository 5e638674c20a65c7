// The quote server's framed protocol over TCP: a 12-byte header (magic, kind, reserved,
// payload length, all little-endian) and a payload written with quotemodel's field streams.
// Requests and replies travel as their own comm frames (MmiWriteComm, PluginWriteComm); the
// market records as their fields. A reader trusts nothing: a bad magic or a length beyond the
// side's limit ends the link, a payload that does not read is refused.
#pragma once

#include "feed.h"

#include "quotemodel/MmiStream.h"

#include <marketsim/user_blocks.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace centerhub::detail::wire {

constexpr std::uint32_t kMagic = 0x31515856;  // "VXQ1"
constexpr std::uint32_t kProtocol = 3;  // 2: ten-level books, order counts, CAS and VCM; 3: indicative figures, rise speed
constexpr size_t kHeaderSize = 12;
// What one side accepts from the other: requests are small, replies may carry long histories.
constexpr std::uint32_t kMaxClientFrame = 1u << 20;
constexpr std::uint32_t kMaxServerFrame = 256u << 20;

enum Kind : std::uint16_t {
    KLogin = 1,        // C: protocol, user name
    KLoginOk = 2,      // S: market time, merchandise count, server name
    KRequest = 3,      // C: id, plug-in flag, comm frame
    KReply = 4,        // S: one Reply
    KAttend = 5,       // C: the attended merchandise (index, kinds)
    KPush = 6,         // S: market time and what changed (sent every push interval, also empty)
    KPluginPush = 7,   // S: subscriber token, id, plug-in comm frame
    KRecords = 8,      // S: market records of a minute
    KPing = 9,         // C: token
    KPong = 10,        // S: the token back
    KSubscribe = 11,   // C: subscriber token, blocks flag, plug-in comm frame
    KDropSub = 12,     // C: subscriber token
    KError = 13,       // S: id (-1: the frame itself), text; the link stays
    KUserBlock = 14,        // C: request id, one user-block request of the logged-in user
    KUserBlockAnswer = 15,  // S: request id (0: none), agreed flag, the user's server blocks
    KUserBlockMirror = 16,  // C: the user's blocks as the client keeps them
};

struct Header {
    std::uint16_t kind = 0;
    std::uint32_t length = 0;
};

// The frame's bytes: header and payload.
std::string Frame(std::uint16_t kind, const std::string& payload);
// The same appended to out (no copy of the payload in between).
void AppendFrame(std::string& out, std::uint16_t kind, const std::string& payload);
// The header at p (kHeaderSize bytes): false for a bad magic or a length above maxLength.
bool ReadHeader(const unsigned char* p, std::uint32_t maxLength, Header& out);

void PutQuote(CMmiWriter& w, const QuoteRecord& q);
// The merchandise index is checked against the universe and the key taken from it.
bool GetQuote(CMmiReader& r, const marketsim::Universe& u, QuoteRecord& q);

std::string EncodeReply(const Reply& r);
bool DecodeReply(const std::string& payload, const marketsim::Universe& u, Reply& out);
std::string EncodePush(std::int64_t marketTime, const PushBatch& b);
// The same into out (its capacity kept: a push every second reuses one buffer).
void EncodePush(std::string& out, std::int64_t marketTime, const PushBatch& b);
// The same in two steps, the quotes in between appended as their bytes (PutQuote's, back to
// back): Begin writes the time and room for the count, End the count and the batch's deals and
// bars (its quotes are not written).
void BeginPush(std::string& out, std::int64_t marketTime);
void EndPush(std::string& out, std::uint32_t quoteCount, const PushBatch& b);
bool DecodePush(const std::string& payload, const marketsim::Universe& u, std::int64_t& marketTime, PushBatch& out);
std::string EncodeRecords(const std::vector<std::pair<std::int32_t, T_MarketRecord>>& records);
bool DecodeRecords(const std::string& payload, std::vector<std::pair<std::int32_t, T_MarketRecord>>& out);

// User blocks (the request's user is the connection's login, never sent).
std::string EncodeUserBlockRequest(std::int32_t id, const marketsim::UserBlockRequest& r);
bool DecodeUserBlockRequest(const std::string& payload, std::int32_t& id, marketsim::UserBlockRequest& out);
std::string EncodeUserBlockAnswer(std::int32_t id, bool bAgreed, const std::vector<marketsim::ServerBlock>& blocks);
bool DecodeUserBlockAnswer(const std::string& payload, std::int32_t& id, bool& bAgreed,
                           std::vector<marketsim::ServerBlock>& blocks);
std::string EncodeUserBlocks(const std::vector<marketsim::ServerBlock>& blocks);
bool DecodeUserBlocks(const std::string& payload, std::vector<marketsim::ServerBlock>& blocks);

}  // namespace centerhub::detail::wire
