/*
 * Turns the protocol's messages into byte strings and back. Encoders and decoders form pairs that
 * must list the same fields in the same order, since the payload calls pass bare values without
 * names. Lists travel as a 32-bit count followed by their elements, and a count is held against
 * the bytes left before anything is sized by it. Decoders return false on a payload that does not
 * read and may leave their output partly filled, so callers must drop it then. Frame headers are
 * handled apart from the payloads, byte by byte.
 */
#include "wire.h"

#include <cstring>

#include "text_util.h"

#include "plugquote/PluginComm.h"

namespace centerhub::detail::wire {

namespace {

// Shifting instead of copying memory makes the result independent of the host's byte order: kMagic
// 0x31515856 goes out as 56 58 51 31, which reads "VXQ1".
void PutLe32(std::string& s, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        s.push_back(char((v >> (8 * i)) & 0xFF));
}

std::uint32_t GetLe32(const unsigned char* p)
{
    // Each byte is widened before its shift; as a plain int, a top byte of 0x80 or more would be
    // shifted into the sign bit.
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

// A count read from the stream that cannot exceed what is left (each element takes at
// least `minBytes`), so a forged count allocates nothing.
bool GetCount(CMmiReader& r, size_t minBytes, std::uint32_t& n)
{
    r.Get(n);
    // Multiplied as size_t so that a large 32-bit count does not wrap on a 64-bit build. With 1000
    // bytes left and a minimum of 200, a count of 5 passes and 6 fails.
    return r.Ok() && size_t(n) * minBytes <= r.Remaining();
}

}  // namespace

// Layout: magic at 0, kind at 4, two zero bytes at 6, payload length at 8, payload from 12. What s
// already holds stays in front, so several frames can be gathered in one buffer.
void AppendFrame(std::string& s, std::uint16_t kind, const std::string& payload)
{
    s.reserve(s.size() + kHeaderSize + payload.size());
    PutLe32(s, kMagic);
    s.push_back(char(kind & 0xFF));
    s.push_back(char(kind >> 8));
    s.push_back(0);
    s.push_back(0);
    PutLe32(s, std::uint32_t(payload.size()));
    s += payload;
}

std::string Frame(std::uint16_t kind, const std::string& payload)
{
    std::string s;
    AppendFrame(s, kind, payload);
    return s;
}

// The caller must have kHeaderSize bytes at p. The kind is handed on unchecked, and a length equal
// to maxLength still passes; the reserved bytes are not looked at.
bool ReadHeader(const unsigned char* p, std::uint32_t maxLength, Header& out)
{
    if (GetLe32(p) != kMagic)
        return false;
    out.kind = std::uint16_t(p[4] | p[5] << 8);
    out.length = GetLe32(p + 8);
    return out.length <= maxLength;
}

// The field order must match GetQuote exactly. The phase and the imbalance direction go as single
// bytes; the merchandise key is not written, because the reader derives it from merchIndex.
void PutQuote(CMmiWriter& w, const QuoteRecord& rec)
{
    const marketsim::Quote& q = rec.quote;
    w(q.merchIndex, q.tradingDay, std::uint8_t(q.phase), q.time, q.sequence, q.tickCount, q.prevClose, q.prevSettle,
      q.open, q.high, q.low, q.last, q.limitUp, q.limitDown, q.average, q.settle, q.volume, q.curVolume, q.amount,
      q.innerVolume, q.outerVolume, q.openInterest, q.prevOpenInterest, q.bid, q.ask, q.bidVolume, q.askVolume,
      rec.volumeRate, q.bidOrders, q.askOrders, q.casRef, q.casLower, q.casUpper, q.imbalanceQty,
      std::uint8_t(q.imbalanceDirection), q.vcmStart, q.vcmEnd, q.vcmRef, q.vcmLower, q.vcmUpper, q.riseSpeed,
      q.indicativePrice, q.indicativeVolume);
}

bool GetQuote(CMmiReader& r, const marketsim::Universe& u, QuoteRecord& rec)
{
    marketsim::Quote& q = rec.quote;
    std::uint8_t phase = 0, direction = 0;
    r(q.merchIndex, q.tradingDay, phase, q.time, q.sequence, q.tickCount, q.prevClose, q.prevSettle, q.open, q.high,
      q.low, q.last, q.limitUp, q.limitDown, q.average, q.settle, q.volume, q.curVolume, q.amount, q.innerVolume,
      q.outerVolume, q.openInterest, q.prevOpenInterest, q.bid, q.ask, q.bidVolume, q.askVolume, rec.volumeRate,
      q.bidOrders, q.askOrders, q.casRef, q.casLower, q.casUpper, q.imbalanceQty, direction, q.vcmStart, q.vcmEnd,
      q.vcmRef, q.vcmLower, q.vcmUpper, q.riseSpeed, q.indicativePrice, q.indicativeVolume);
    q.imbalanceDirection = char(direction);
    // Tested before the phase becomes an enum and the index is used: with 500 merchandise, 499
    // passes and 500 fails. Fail() marks the stream too, so later Ok() checks see the refusal.
    if (!r.Ok() || q.merchIndex >= u.Merchs().size() || phase > std::uint8_t(marketsim::Phase::Closed)) {
        r.Fail();
        return false;
    }
    q.phase = marketsim::Phase(phase);
    q.key = u.Merchs()[q.merchIndex].Key();
    return true;
}

namespace {

// Has to remain a true lower bound when fields change: set too high, GetQuotes would refuse valid
// lists. EncodePush also bases its reservation on it.
constexpr size_t kMinQuoteBytes = 200;  // no quote record is shorter
constexpr size_t kMinCommBytes = 10;    // a comm frame's header

void PutQuotes(CMmiWriter& w, const std::vector<QuoteRecord>& quotes)
{
    w.Put(std::uint32_t(quotes.size()));
    for (const auto& q : quotes)
        PutQuote(w, q);
}

bool GetQuotes(CMmiReader& r, const marketsim::Universe& u, std::vector<QuoteRecord>& out)
{
    std::uint32_t n = 0;
    if (!GetCount(r, kMinQuoteBytes, n))
        return false;
    // Sized in one step, which the count check has bounded by the payload's length. If a record
    // fails, the ones after it keep their defaults.
    out.resize(n);
    for (auto& q : out)
        if (!GetQuote(r, u, q))
            return false;
    return true;
}

template <class T>
void PutComms(CMmiWriter& w, const std::vector<std::unique_ptr<T>>& comms)
{
    w.Put(std::uint32_t(comms.size()));
    for (const auto& c : comms)
        MmiWriteComm(w, *c);
}

// Comm frames of one expected type (the pushes' ticks and bars).
template <class T>
bool GetTypedComms(CMmiReader& r, std::vector<std::unique_ptr<T>>& out)
{
    std::uint32_t n = 0;
    if (!GetCount(r, kMinCommBytes, n))
        return false;
    for (std::uint32_t i = 0; i < n; ++i) {
        std::unique_ptr<CMmiCommBase> c = MmiReadComm(r);
        // The type test must come before the static_cast, which does not check anything itself. A
        // rejected frame is still owned by c and freed on return.
        if (!c || !MmiCast<T>(c.get()))
            return false;
        out.emplace_back(static_cast<T*>(c.release()));
    }
    return r.Ok();
}

}  // namespace

std::string EncodeReply(const Reply& rep)
{
    CMmiWriter w;
    w(std::int32_t(rep.id), std::int32_t(rep.reqType));
    PutQuotes(w, rep.quotes);
    PutComms(w, rep.resps);
    w.Put(std::uint32_t(rep.pluginResps.size()));
    for (const auto& c : rep.pluginResps)
        PluginWriteComm(w, *c);
    // Bytes() refers to the writer's own string, so without the move the whole payload would be
    // copied.
    return std::move(w.Bytes());
}

// Reads the three lists in the order EncodeReply writes them: quotes, frames, plug-in frames. Each
// has its own count.
bool DecodeReply(const std::string& payload, const marketsim::Universe& u, Reply& out)
{
    CMmiReader r(payload);
    std::int32_t id = 0, type = 0;
    r(id, type);
    out.id = id;
    out.reqType = E_CommType(type);
    if (!GetQuotes(r, u, out.quotes))
        return false;
    std::uint32_t n = 0;
    if (!GetCount(r, kMinCommBytes, n))
        return false;
    for (std::uint32_t i = 0; i < n; ++i) {
        auto c = MmiReadComm(r);
        if (!c)
            return false;
        out.resps.push_back(std::move(c));
    }
    if (!GetCount(r, kMinCommBytes, n))
        return false;
    for (std::uint32_t i = 0; i < n; ++i) {
        auto c = PluginReadComm(r);
        if (!c)
            return false;
        out.pluginResps.push_back(std::move(c));
    }
    // Leftover bytes refuse the payload: they mean the two sides disagree about its layout.
    return r.Ok() && r.Remaining() == 0;
}

void EncodePush(std::string& out, std::int64_t marketTime, const PushBatch& b)
{
    CMmiWriter w;
    // The writer borrows the caller's buffer: swapped in, cleared with its capacity kept, filled,
    // and swapped back at the end. Previous content of out is lost.
    w.Bytes().swap(out);
    w.Bytes().clear();
    // An estimate to avoid repeated growth: 10 quotes reserve 16 + 10 * 264 = 2656 bytes. Longer
    // content still fits, as the string grows.
    w.Bytes().reserve(16 + b.quotes.size() * (kMinQuoteBytes + 64));
    w.Put(marketTime);
    PutQuotes(w, b.quotes);
    PutComms(w, b.ticks);
    PutComms(w, b.klines);
    out.swap(w.Bytes());
}

void BeginPush(std::string& out, std::int64_t marketTime)
{
    CMmiWriter w;
    w.Bytes().swap(out);
    w.Bytes().clear();
    w.Put(marketTime);
    // Placeholder for the quote count. It sits behind the 8-byte time, so the caller's quote bytes
    // start at offset 12.
    w.Put(std::uint32_t(0));
    out.swap(w.Bytes());
}

// Needs a buffer begun by BeginPush, and quoteCount must equal the number of quotes appended
// since; otherwise the reader takes deals for quotes or the reverse.
void EndPush(std::string& out, std::uint32_t quoteCount, const PushBatch& b)
{
    CMmiWriter w;
    w.Put(quoteCount);
    // The count is encoded by a writer of its own, so it has the same form as elsewhere, then laid
    // over the placeholder at offset 8.
    std::memcpy(out.data() + sizeof(std::int64_t), w.Bytes().data(), sizeof quoteCount);
    // Now the writer holds the push and out the four count bytes; the deals and bars are appended
    // behind the quotes before the final swap returns the buffer.
    w.Bytes().swap(out);
    PutComms(w, b.ticks);
    PutComms(w, b.klines);
    out.swap(w.Bytes());
}

std::string EncodePush(std::int64_t marketTime, const PushBatch& b)
{
    std::string out;
    EncodePush(out, marketTime, b);
    return out;
}

bool DecodePush(const std::string& payload, const marketsim::Universe& u, std::int64_t& marketTime, PushBatch& out)
{
    CMmiReader r(payload);
    r.Get(marketTime);
    // The && chain also fixes the reading order, and stops at the first list that fails.
    return GetQuotes(r, u, out.quotes) && GetTypedComms(r, out.ticks) && GetTypedComms(r, out.klines) &&
           r.Remaining() == 0;
}

std::string EncodeRecords(const std::vector<std::pair<std::int32_t, T_MarketRecord>>& records)
{
    CMmiWriter w;
    w.Put(std::uint32_t(records.size()));
    for (const auto& [market, rec] : records)
        w(market, rec.m_iTime, rec.m_iRiseCount, rec.m_iFallCount, rec.m_iEqualCount, rec.m_fAmount);
    return std::move(w.Bytes());
}

bool DecodeRecords(const std::string& payload, std::vector<std::pair<std::int32_t, T_MarketRecord>>& out)
{
    CMmiReader r(payload);
    std::uint32_t n = 0;
    // 64 bytes left allow at most two records; a larger count ends the decoding before the resize.
    if (!GetCount(r, 32, n))
        return false;
    out.resize(n);
    for (auto& [market, rec] : out)
        r(market, rec.m_iTime, rec.m_iRiseCount, rec.m_iFallCount, rec.m_iEqualCount, rec.m_fAmount);
    return r.Ok() && r.Remaining() == 0;
}

// ---- user blocks ----------------------------------------------------------------------------

namespace {

// These caps apply on top of the byte check, and on reading only: 4096 blocks are accepted, 4097
// refused.
constexpr std::uint32_t kMaxUserBlocks = 4096;
constexpr std::uint32_t kMaxBlockMerchs = 100000;

void PutMerchKeys(CMmiWriter& w, const std::vector<marketsim::MerchKey>& keys)
{
    w.Put(std::uint32_t(keys.size()));
    for (const marketsim::MerchKey& k : keys)
        w(std::int32_t(k.market), FromUtf8(k.code));
}

// The loop ends as soon as the stream fails. The key just read may then be a default one, which is
// why the result is the stream's state and not the number of keys.
bool GetMerchKeys(CMmiReader& r, std::vector<marketsim::MerchKey>& keys)
{
    std::uint32_t n = 0;
    if (!r.GetCount(n, 8) || n > kMaxBlockMerchs)
        return false;
    keys.clear();
    for (std::uint32_t i = 0; i < n && r.Ok(); ++i) {
        std::int32_t market = 0;
        CString code;
        r(market, code);
        keys.emplace_back(market, ToUtf8(code));
    }
    return r.Ok();
}

// Keys follow directly behind their block's name and id, so a reader cannot skip a block without
// reading its keys.
void PutBlocks(CMmiWriter& w, const std::vector<marketsim::ServerBlock>& blocks)
{
    w.Put(std::uint32_t(blocks.size()));
    for (const marketsim::ServerBlock& b : blocks) {
        w(FromUtf8(b.name), std::int32_t(b.id));
        PutMerchKeys(w, b.merchs);
    }
}

bool GetBlocks(CMmiReader& r, std::vector<marketsim::ServerBlock>& blocks)
{
    std::uint32_t n = 0;
    if (!r.GetCount(n, 12) || n > kMaxUserBlocks)
        return false;
    blocks.clear();
    for (std::uint32_t i = 0; i < n && r.Ok(); ++i) {
        marketsim::ServerBlock b;
        CString name;
        std::int32_t id = -1;
        r(name, id);
        b.name = ToUtf8(name);
        b.id = id;
        // Also covers the name and id read above: GetMerchKeys ends with the stream's state, so a
        // failure there refuses the block here.
        if (!GetMerchKeys(r, b.merchs))
            return false;
        blocks.push_back(std::move(b));
    }
    return r.Ok();
}

}  // namespace

std::string EncodeUserBlockRequest(std::int32_t id, const marketsim::UserBlockRequest& r)
{
    CMmiWriter w;
    w(id, std::uint8_t(r.op), FromUtf8(r.block), FromUtf8(r.newName));
    PutMerchKeys(w, r.merchs);
    return w.Bytes();
}

// out.user is left as it was; the caller has to fill it from the connection's login.
bool DecodeUserBlockRequest(const std::string& payload, std::int32_t& id, marketsim::UserBlockRequest& out)
{
    CMmiReader r(payload);
    std::uint8_t op = 0;
    CString block, newName;
    r(id, op, block, newName);
    // The operation is range-checked as a number before the cast, so an unknown value never
    // becomes an enum. This relies on DelMerchs being the highest one.
    if (!r.Ok() || op > std::uint8_t(marketsim::UserBlockOp::DelMerchs))
        return false;
    out.op = marketsim::UserBlockOp(op);
    out.block = ToUtf8(block);
    out.newName = ToUtf8(newName);
    return GetMerchKeys(r, out.merchs);
}

// Carries the complete list whether agreed or not, so the receiver can replace its copy instead of
// working out a difference.
std::string EncodeUserBlockAnswer(std::int32_t id, bool bAgreed, const std::vector<marketsim::ServerBlock>& blocks)
{
    CMmiWriter w;
    w(id, std::uint8_t(bAgreed ? 1 : 0));
    PutBlocks(w, blocks);
    return w.Bytes();
}

bool DecodeUserBlockAnswer(const std::string& payload, std::int32_t& id, bool& bAgreed,
                           std::vector<marketsim::ServerBlock>& blocks)
{
    CMmiReader r(payload);
    std::uint8_t agreed = 0;
    r(id, agreed);
    // Any non-zero byte counts as agreed. The value is set even when the block list then fails to
    // read, so look at the result first.
    bAgreed = agreed != 0;
    return r.Ok() && GetBlocks(r, blocks);
}

std::string EncodeUserBlocks(const std::vector<marketsim::ServerBlock>& blocks)
{
    CMmiWriter w;
    PutBlocks(w, blocks);
    return w.Bytes();
}

bool DecodeUserBlocks(const std::string& payload, std::vector<marketsim::ServerBlock>& blocks)
{
    CMmiReader r(payload);
    return GetBlocks(r, blocks);
}

}  // namespace centerhub::detail::wire
