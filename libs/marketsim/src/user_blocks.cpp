#include "marketsim/user_blocks.h"

#include "marketsim/universe.h"

#include <algorithm>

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

}  // namespace

UserBlockDesk::UserBlockDesk(const Universe* universe, std::string defaultBlock)
    : m_pUniverse(universe), m_defaultBlock(std::move(defaultBlock))
{
}

UserBlockDesk::UserState& UserBlockDesk::StateOf(const std::string& user)
{
    for (UserState& s : m_users)
        if (s.user == user)
            return s;
    UserState s;
    s.user = user;
    s.blocks.push_back(ServerBlock{m_defaultBlock, m_nextId++, {}});
    m_users.push_back(std::move(s));
    return m_users.back();
}

UserBlockVerdict UserBlockDesk::Apply(const UserBlockRequest& r)
{
    std::vector<ServerBlock>& blocks = StateOf(r.user).blocks;
    ServerBlock* b = FindBlock(blocks, r.block);
    switch (r.op) {
    case UserBlockOp::AddBlock:
        if (r.block.empty())
            return UserBlockVerdict::EmptyName;
        if (b)
            return UserBlockVerdict::DuplicateName;
        blocks.push_back(ServerBlock{r.block, m_nextId++, {}});
        return UserBlockVerdict::Agreed;
    case UserBlockOp::RenameBlock: {
        if (r.newName.empty())
            return UserBlockVerdict::EmptyName;
        if (!b)
            return UserBlockVerdict::UnknownBlock;
        const ServerBlock* other = FindBlock(blocks, r.newName);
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
        blocks.erase(blocks.begin() + (b - blocks.data()));
        return UserBlockVerdict::Agreed;
    case UserBlockOp::AddMerchs:
        if (!b)
            return UserBlockVerdict::UnknownBlock;
        if (r.merchs.empty())
            return UserBlockVerdict::UnknownMerch;
        for (size_t i = 0; i < r.merchs.size(); ++i) {
            const MerchKey& k = r.merchs[i];
            if (m_pUniverse && m_pUniverse->Find(k) < 0)
                return UserBlockVerdict::UnknownMerch;
            if (Holds(*b, k) || std::find(r.merchs.begin(), r.merchs.begin() + i, k) != r.merchs.begin() + i)
                return UserBlockVerdict::DuplicateMerch;
        }
        b->merchs.insert(b->merchs.end(), r.merchs.begin(), r.merchs.end());
        return UserBlockVerdict::Agreed;
    case UserBlockOp::DelMerchs:
        if (!b)
            return UserBlockVerdict::UnknownBlock;
        if (r.merchs.empty())
            return UserBlockVerdict::UnknownMerch;
        for (const MerchKey& k : r.merchs)
            if (!Holds(*b, k))
                return UserBlockVerdict::UnknownMerch;
        for (const MerchKey& k : r.merchs)
            b->merchs.erase(std::find(b->merchs.begin(), b->merchs.end(), k));
        return UserBlockVerdict::Agreed;
    }
    return UserBlockVerdict::UnknownBlock;
}

void UserBlockDesk::Submit(UserBlockRequest request, Answer answer)
{
    UserBlockVerdict v;
    {
        std::lock_guard lock(m_lock);
        if (m_hold) {
            m_held.push_back(Held{std::move(request), std::move(answer)});
            return;
        }
        v = Apply(request);
    }
    if (answer)
        answer(v);
}

void UserBlockDesk::HoldAnswers(bool hold)
{
    std::lock_guard lock(m_lock);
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
    return answers.size();
}

std::vector<ServerBlock> UserBlockDesk::Blocks(const std::string& user)
{
    std::lock_guard lock(m_lock);
    return StateOf(user).blocks;
}

void UserBlockDesk::Mirror(const std::string& user, const std::vector<ServerBlock>& copy)
{
    std::lock_guard lock(m_lock);
    UserState& s = StateOf(user);
    std::vector<ServerBlock> next;
    for (const ServerBlock& c : copy) {
        if (c.name.empty() || FindBlock(next, c.name))
            continue;
        ServerBlock b = c;
        if (b.id < 0) {
            const ServerBlock* known = FindBlock(s.blocks, c.name);
            b.id = known ? known->id : m_nextId++;
        }
        m_nextId = std::max(m_nextId, b.id + 1);
        next.push_back(std::move(b));
    }
    if (!FindBlock(next, m_defaultBlock)) {
        const ServerBlock* known = FindBlock(s.blocks, m_defaultBlock);
        next.insert(next.begin(), ServerBlock{m_defaultBlock, known ? known->id : m_nextId++, {}});
    }
    s.blocks = std::move(next);
}

}  // namespace marketsim
