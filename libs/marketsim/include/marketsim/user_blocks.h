// The quote server's user-block desk: every user's server blocks (name, server id, members)
// and the verdicts on the five user-block requests. A client asks first and changes its own
// copy only when the desk agreed. Answers can be held back (a slow server, for tests) and let
// go later, in the order the requests came. Any thread; answers run outside the lock.
#pragma once

#include "marketsim/types.h"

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
    // else the one the desk knows it by, else a new one).
    void Mirror(const std::string& user, const std::vector<ServerBlock>& blocks);

private:
    struct UserState {
        std::string user;
        std::vector<ServerBlock> blocks;
    };
    struct Held {
        UserBlockRequest request;
        Answer answer;
    };
    UserState& StateOf(const std::string& user);  // under the lock
    UserBlockVerdict Apply(const UserBlockRequest& r);  // under the lock

    const Universe* m_pUniverse;
    std::string m_defaultBlock;
    mutable std::mutex m_lock;
    std::vector<UserState> m_users;
    std::vector<Held> m_held;
    bool m_hold = false;
    std::int32_t m_nextId = 1;
};

}  // namespace marketsim
