/*
 * Keeps a set of named merchandise blocks for each user, within limits, and answers requests to
 * change them with a verdict. A request enters through Submit, which either queues it while the
 * desk is holding or runs Apply under m_lock; ReleaseAnswers later runs the queue in order. Find,
 * StateOf, Erase, NewId and Apply take no lock themselves and rely on the caller holding it. Two
 * counts must move together with the block contents: merchs in the user's state and m_merchs for
 * the whole desk. Attach and Detach count a user's links, which decide who may be dropped to make
 * room.
 */
#include "marketsim/user_blocks.h"

#include "marketsim/universe.h"

#include <algorithm>
#include <set>

namespace marketsim {

namespace {

ServerBlock* FindBlock(std::vector<ServerBlock>& blocks, const std::string& name)
{
    for (ServerBlock& b : blocks)
        if (b.name == name)
            return &b;
    return nullptr;
}

bool Holds(const ServerBlock& b, const MerchKey& k)
{
    return std::find(b.merchs.begin(), b.merchs.end(), k) != b.merchs.end();
}

// Ids the desk gives and keeps stay below this.
constexpr std::int32_t kMaxId = 1 << 30;

}  // namespace

UserBlockDesk::UserBlockDesk(const Universe* universe, std::string defaultBlock)
    : m_pUniverse(universe), m_defaultBlock(std::move(defaultBlock))
{
}

// The pointer goes into m_users, so it is good only until a user is added or erased. Unlike
// StateOf, this never creates a user.
UserBlockDesk::UserState* UserBlockDesk::Find(const std::string& user)
{
    for (UserState& s : m_users)
        if (s.user == user)
            return &s;
    return nullptr;
}

void UserBlockDesk::Erase(size_t index)
{
    // The user's share must leave the desk total while the entry still exists; otherwise the total
    // limit would go on counting merchandise nobody holds.
    m_merchs -= m_users[index].merchs;
    m_users.erase(m_users.begin() + std::ptrdiff_t(index));
}

std::int32_t UserBlockDesk::NewId()
{
    if (m_nextId >= kMaxId)
        m_nextId = 1;  // a desk that lived through a billion blocks starts over
    return m_nextId++;
}

// Finds the user or creates one holding just the default block. Null means that the desk is full
// and each user in it has a link, so callers must test the result.
UserBlockDesk::UserState* UserBlockDesk::StateOf(const std::string& user)
{
    if (UserState* s = Find(user))
        return s;
    if (m_users.size() >= m_limits.maxUsers) {
        // Room comes from the user whose link went longest ago; users with a link stay.
        size_t oldest = m_users.size();
        // The value m_users.size() stands for "none found yet". The strict comparison keeps the
        // earlier entry when two users went idle at the same second.
        for (size_t i = 0; i < m_users.size(); ++i)
            if (m_users[i].links == 0 && (oldest == m_users.size() || m_users[i].idleSince < m_users[oldest].idleSince))
                oldest = i;
        if (oldest == m_users.size())
            return nullptr;
        Erase(oldest);
    }
    UserState s;
    s.user = user;
    s.blocks.push_back(ServerBlock{m_defaultBlock, NewId(), {}});
    m_users.push_back(std::move(s));
    return &m_users.back();
}

UserBlockVerdict UserBlockDesk::Apply(const UserBlockRequest& r)
{
    // This comes before the request is checked, so even a refused request can create the user and
    // push out an idle one.
    UserState* state = StateOf(r.user);
    if (!state)
        return UserBlockVerdict::OverLimit;
    std::vector<ServerBlock>& blocks = state->blocks;
    ServerBlock* b = FindBlock(blocks, r.block);
    switch (r.op) {
    case UserBlockOp::AddBlock:
        if (r.block.empty())
            return UserBlockVerdict::EmptyName;
        if (b)
            return UserBlockVerdict::DuplicateName;
        if (r.block.size() > m_limits.maxNameBytes || blocks.size() >= m_limits.maxBlocksPerUser)
            return UserBlockVerdict::OverLimit;
        blocks.push_back(ServerBlock{r.block, NewId(), {}});
        return UserBlockVerdict::Agreed;
    case UserBlockOp::RenameBlock: {
        if (r.newName.empty())
            return UserBlockVerdict::EmptyName;
        if (!b)
            return UserBlockVerdict::UnknownBlock;
        if (r.newName.size() > m_limits.maxNameBytes)
            return UserBlockVerdict::OverLimit;
        const ServerBlock* other = FindBlock(blocks, r.newName);
        // Renaming a block to the name it already has finds the block itself and is agreed.
        if (other && other != b)
            return UserBlockVerdict::DuplicateName;
        b->name = r.newName;
        return UserBlockVerdict::Agreed;
    }
    case UserBlockOp::DeleteBlock:
        if (!b)
            return UserBlockVerdict::UnknownBlock;
        if (r.block == m_defaultBlock)
            return UserBlockVerdict::DefaultBlock;
        // Both counts are lowered before the erase, because afterwards b no longer points at the
        // deleted block.
        state->merchs -= b->merchs.size();
        m_merchs -= b->merchs.size();
        blocks.erase(blocks.begin() + (b - blocks.data()));
        return UserBlockVerdict::Agreed;
    case UserBlockOp::AddMerchs:
        if (!b)
            return UserBlockVerdict::UnknownBlock;
        if (r.merchs.empty())
            return UserBlockVerdict::UnknownMerch;
        // Every key is checked before the first is added, so a refused request changes no block.
        // The second search covers only the keys before i: for A, B, A it finds the repeat at i =
        // 2.
        for (size_t i = 0; i < r.merchs.size(); ++i) {
            const MerchKey& k = r.merchs[i];
            if (m_pUniverse && m_pUniverse->Find(k) < 0)
                return UserBlockVerdict::UnknownMerch;
            if (Holds(*b, k) || std::find(r.merchs.begin(), r.merchs.begin() + i, k) != r.merchs.begin() + i)
                return UserBlockVerdict::DuplicateMerch;
        }
        // Written as room left, so nothing can overflow: with a limit of 100 and 98 held, 3 > 2 is
        // refused. The min matters after SetLimits goes below what is held: the room becomes 0
        // instead of wrapping to a huge unsigned number.
        if (r.merchs.size() > m_limits.maxMerchsPerUser - std::min(state->merchs, m_limits.maxMerchsPerUser) ||
            r.merchs.size() > m_limits.maxMerchsTotal - std::min(m_merchs, m_limits.maxMerchsTotal))
            return UserBlockVerdict::OverLimit;
        b->merchs.insert(b->merchs.end(), r.merchs.begin(), r.merchs.end());
        state->merchs += r.merchs.size();
        m_merchs += r.merchs.size();
        return UserBlockVerdict::Agreed;
    case UserBlockOp::DelMerchs:
        if (!b)
            return UserBlockVerdict::UnknownBlock;
        if (r.merchs.empty())
            return UserBlockVerdict::UnknownMerch;
        // A first pass makes the removal all or nothing; one key the block lacks refuses the
        // request before anything is erased.
        for (const MerchKey& k : r.merchs)
            if (!Holds(*b, k))
                return UserBlockVerdict::UnknownMerch;
        for (const MerchKey& k : r.merchs) {
            const auto at = std::find(b->merchs.begin(), b->merchs.end(), k);
            if (at == b->merchs.end())
                continue;  // named twice in the request
            b->merchs.erase(at);
            --state->merchs;
            --m_merchs;
        }
        return UserBlockVerdict::Agreed;
    }
    return UserBlockVerdict::UnknownBlock;
}

void UserBlockDesk::Submit(UserBlockRequest request, Answer answer)
{
    UserBlockVerdict v;
    {
        std::lock_guard lock(m_lock);
        // A held request is not judged yet. Its verdict will depend on the blocks as they are when
        // ReleaseAnswers runs.
        if (m_hold) {
            m_held.push_back(Held{std::move(request), std::move(answer)});
            return;
        }
        v = Apply(request);
    }
    // Called after the lock is given up, so an answer that calls the desk again does not meet a
    // lock its own thread holds.
    if (answer)
        answer(v);
}

void UserBlockDesk::HoldAnswers(bool hold)
{
    std::lock_guard lock(m_lock);
    // Switching this off leaves queued requests where they are; only ReleaseAnswers applies them,
    // and it does not change the flag.
    m_hold = hold;
}

bool UserBlockDesk::IsHolding() const
{
    std::lock_guard lock(m_lock);
    return m_hold;
}

size_t UserBlockDesk::HeldCount() const
{
    std::lock_guard lock(m_lock);
    return m_held.size();
}

size_t UserBlockDesk::ReleaseAnswers()
{
    std::vector<std::pair<Answer, UserBlockVerdict>> answers;
    {
        std::lock_guard lock(m_lock);
        for (const Held& h : m_held)
            answers.emplace_back(h.answer, Apply(h.request));
        m_held.clear();
    }
    for (auto& [answer, v] : answers)
        if (answer)
            answer(v);
    // Counts all requests applied, including those without an answer to call.
    return answers.size();
}

std::vector<ServerBlock> UserBlockDesk::Blocks(const std::string& user)
{
    std::lock_guard lock(m_lock);
    if (const UserState* s = StateOf(user))
        return s->blocks;
    return {ServerBlock{m_defaultBlock, 0, {}}};  // a full desk keeps nothing for this user
}

// Replaces the user's blocks with a copy after tidying it: empty or repeated names, unknown keys
// and repeated keys are skipped, while going over a limit returns false. The new list is built
// aside, so on false the user's existing blocks stay as they were.
bool UserBlockDesk::Mirror(const std::string& user, const std::vector<ServerBlock>& copy)
{
    std::lock_guard lock(m_lock);
    UserState* s = StateOf(user);
    if (!s)
        return false;
    std::vector<ServerBlock> next;
    size_t merchs = 0;
    for (const ServerBlock& c : copy) {
        if (c.name.empty() || FindBlock(next, c.name))
            continue;
        if (c.name.size() > m_limits.maxNameBytes)
            return false;
        ServerBlock b;
        b.name = c.name;
        // Only ids of the desk's range are kept (and never one taken twice): the desk's own
        // new ids then never overflow.
        b.id = c.id;
        if (b.id <= 0 || b.id >= kMaxId || std::any_of(next.begin(), next.end(), [&](const ServerBlock& o) { return o.id == b.id; })) {
            const ServerBlock* known = FindBlock(s->blocks, c.name);
            b.id = known ? known->id : NewId();
        } else {
            // Moves the counter past an adopted id: with m_nextId 5, id 7 makes it 8, while id 3
            // leaves it at 5.
            m_nextId = std::max(m_nextId, b.id + 1);
        }
        std::set<MerchKey> seen;
        for (const MerchKey& k : c.merchs)
            if ((!m_pUniverse || m_pUniverse->Find(k) >= 0) && seen.insert(k).second)
                b.merchs.push_back(k);
        merchs += b.merchs.size();
        if (merchs > m_limits.maxMerchsPerUser)
            return false;
        next.push_back(std::move(b));
    }
    // The default block is put back in front when the copy lacks it, since DeleteBlock also
    // refuses to remove it. It counts towards the block limit checked next.
    if (!FindBlock(next, m_defaultBlock)) {
        const ServerBlock* known = FindBlock(s->blocks, m_defaultBlock);
        next.insert(next.begin(), ServerBlock{m_defaultBlock, known ? known->id : NewId(), {}});
    }
    if (next.size() > m_limits.maxBlocksPerUser || merchs > m_limits.maxMerchsPerUser ||
        merchs > m_limits.maxMerchsTotal - std::min(m_merchs - s->merchs, m_limits.maxMerchsTotal))
        return false;
    m_merchs = m_merchs - s->merchs + merchs;
    s->merchs = merchs;
    s->blocks = std::move(next);
    return true;
}

void UserBlockDesk::SetLimits(const UserBlockLimits& limits)
{
    std::lock_guard lock(m_lock);
    m_limits = limits;
}

void UserBlockDesk::Attach(const std::string& user)
{
    std::lock_guard lock(m_lock);
    if (UserState* s = StateOf(user))
        ++s->links;
}

void UserBlockDesk::Detach(const std::string& user, std::int64_t now)
{
    std::lock_guard lock(m_lock);
    // Only the last link to go starts the idle time; after two Attach calls the first Detach
    // changes nothing but the count. Find is used so that an unknown user is not created here.
    if (UserState* s = Find(user); s && s->links > 0 && --s->links == 0)
        s->idleSince = now;
}

size_t UserBlockDesk::DropIdle(std::int64_t now, std::int64_t idleSeconds)
{
    std::lock_guard lock(m_lock);
    size_t dropped = 0;
    // Runs from the back because Erase moves later entries down; a forward loop would step over
    // the one after each erased user.
    for (size_t i = m_users.size(); i-- > 0;)
        if (m_users[i].links == 0 && now - m_users[i].idleSince >= idleSeconds) {
            Erase(i);
            ++dropped;
        }
    return dropped;
}

void UserBlockDesk::Drop(const std::string& user)
{
    std::lock_guard lock(m_lock);
    for (size_t i = 0; i < m_users.size(); ++i)
        if (m_users[i].user == user) {
            Erase(i);
            return;
        }
}

size_t UserBlockDesk::UserCount() const
{
    std::lock_guard lock(m_lock);
    return m_users.size();
}

size_t UserBlockDesk::MerchCount() const
{
    std::lock_guard lock(m_lock);
    return m_merchs;
}

}  // namespace marketsim
