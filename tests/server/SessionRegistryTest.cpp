// The one-session rule in one process's registry: which of two sessions of an account closes,
// whatever order the logins here and the notices of other processes come in.
#include "server/SessionRegistry.h"

#include <gtest/gtest.h>
#include <memory>

namespace ServerTest {
namespace {

struct Session final : Server::Connection {
    void Shutdown() override {}
    void Replace() override { replaced = true; }
    bool replaced = false;
};

TEST(SessionRegistryTest, TheSessionOfTheHigherClaimStays) {
    // The account is held here with `heldClaim`; then a login of it with `claim`, here or elsewhere.
    const struct {
        const char* event;
        int64_t heldClaim;
        int64_t claim;
        bool elsewhere;
        bool heldCloses;
        bool newCloses;
    } cases[] = {
        {"a late notice of an older login elsewhere", 5, 4, true, false, false},
        {"its own row, read back after a reconnection", 5, 5, true, false, false},
        {"a notice of a newer login elsewhere", 5, 6, true, true, false},
        {"a newer login here", 5, 6, false, true, false},
        {"an older login here that finished last", 5, 4, false, false, true},
        {"a login here with a store that keeps no claims", 0, 0, false, true, false},
    };
    for (const auto& c : cases) {
        Server::SessionRegistry registry(10);
        auto held = std::make_shared<Session>();
        auto other = std::make_shared<Session>();
        const uint64_t heldId = registry.Add(held);
        const uint64_t otherId = registry.Add(other);
        registry.ClaimAccount("uid", heldId, c.heldClaim);
        if (c.elsewhere)
            registry.ReplaceAccount("uid", c.claim);
        else
            registry.ClaimAccount("uid", otherId, c.claim);
        EXPECT_EQ(held->replaced, c.heldCloses) << c.event;
        EXPECT_EQ(other->replaced, c.newCloses) << c.event;
        // An account taken elsewhere is no longer among those the next catch-up checks.
        const bool taken = c.elsewhere && c.heldCloses;
        EXPECT_EQ(registry.HeldAccounts(),
                  taken ? std::vector<std::string>{} : std::vector<std::string>{"uid"})
            << c.event;
    }
}

} // namespace
} // namespace ServerTest
