// The quote server's user-block desk: every user's server blocks (name, server id, members)
// and the verdicts on the five user-block requests. A client asks first and changes its own
// copy only when the desk agreed. Answers can be held back (a slow server, for tests) and let
// go later, in the order the requests came. Any thread; answers run outside the lock.
// A server sets limits: the desk then keeps at most so many users, blocks and members, only
// merchandise of the universe, and forgets users whose links are gone (Attach, Detach,
// DropIdle); a request or copy that would go beyond them is refused and changes nothing.
#pragma once

#include "marketsim/types.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace marketsim {

class Universe;

enum class UserBlockOp : std::uint8_t { AddBlock, RenameBlock, DeleteBlock, AddMerchs, DelMerchs };

enum class UserBlockVerdict : std::uint8_t {
    Agreed,
    EmptyName,       // a block name (or the new name) is empty
    DuplicateName,   // another block has that name
    UnknownBlock,    // no block of that name
    DefaultBlock,    // the default block cannot be deleted
    UnknownMerch,    // not in the market, none given, or (removal) not in the block
    DuplicateMerch,  // already in the block
    OverLimit,       // beyond the desk's limits (users, blocks, members, name length)
};

// What a desk keeps at most (the defaults: no limit).
struct UserBlockLimits {
    size_t maxUsers = SIZE_MAX;
    size_t maxBlocksPerUser = SIZE_MAX;
    size_t maxMerchsPerUser = SIZE_MAX;  // over all the user's blocks
    size_t maxMerchsTotal = SIZE_MAX;    // over every user
    size_t maxNameBytes = SIZE_MAX;      // a block name, UTF-8
};

struct UserBlockRequest {
    UserBlockOp op = UserBlockOp::AddBlock;
    std::string user;
    std::string block;    // UTF-8; the block concerned (the old name of a rename)
    std::string newName;  // a rename's new name
    std::vector<MerchKey> merchs;
};

struct ServerBlock {
    std::string name;
    std::int32_t id = -1;
    std::vector<MerchKey> merchs;
};

class UserBlockDesk {
public:
    using Answer = std::function<void(UserBlockVerdict)>;

    // Merchandise are checked against the universe (none: every merchandise is known).
    explicit UserBlockDesk(const Universe* universe, std::string defaultBlock);

    // Judges and applies the request, then answers; while answers are held, the request
    // waits and is judged when it is let go.
    void Submit(UserBlockRequest request, Answer answer);
    void HoldAnswers(bool hold);
    bool IsHolding() const;
    size_t HeldCount() const;
    // Judges the held requests in order and answers them; returns how many.
    size_t ReleaseAnswers();

    // A user's blocks in server order; the default block is always there.
    std::vector<ServerBlock> Blocks(const std::string& user);
    // Takes the client's copy as the server's (a block keeps its id when the copy has one,
    // else the one the desk knows it by, else a new one). Merchandise outside the universe
    // and repeats within a block are left out. False: beyond the limits, nothing taken.
    bool Mirror(const std::string& user, const std::vector<ServerBlock>& blocks);

    void SetLimits(const UserBlockLimits& limits);
    // A link of the user begins / ends (now: any clock in seconds). A user without a link is
    // the first to go when the desk is full.
    void Attach(const std::string& user);
    void Detach(const std::string& user, std::int64_t now);
    // Forgets the users that have had no link for idleSeconds or longer; how many went.
    size_t DropIdle(std::int64_t now, std::int64_t idleSeconds);
    void Drop(const std::string& user);
    size_t UserCount() const;
    size_t MerchCount() const;  // members over every user's blocks

private:
    struct UserState {
        std::string user;
        std::vector<ServerBlock> blocks;
        size_t merchs = 0;        // members over the blocks
        int links = 0;
        std::int64_t idleSince = 0;  // when the last link ended
    };
    struct Held {
        UserBlockRequest request;
        Answer answer;
    };
    // Under the lock. Null when the desk is full and no user without a link can make room.
    UserState* StateOf(const std::string& user);
    UserState* Find(const std::string& user);
    UserBlockVerdict Apply(const UserBlockRequest& r);
    std::int32_t NewId();
    void Erase(size_t index);

    const Universe* m_pUniverse;
    std::string m_defaultBlock;
    mutable std::mutex m_lock;
    std::vector<UserState> m_users;
    std::vector<Held> m_held;
    bool m_hold = false;
    std::int32_t m_nextId = 1;
    UserBlockLimits m_limits;
    size_t m_merchs = 0;  // over every user
};

}  // namespace marketsim
