/*
 * Checks that the catalogue fills a registry where each listed name builds a message carrying that
 * same name in its type field, and that a repeated registration is refused. Each test fills a
 * registry of its own.
 */
#include "net/protocol/ProtoCatalogue.h"
#include "net/protocol/WSNetMsg.h"

#include <gtest/gtest.h>

using namespace ProjectApp::Protocol;

namespace {
std::unique_ptr<BaseS2CJsonProto> MakeOther() {
    auto m = std::make_unique<BaseS2CJsonProto>();
    m->type = "other";
    return m;
}
} // namespace

TEST(ProtoRegistry, EveryCatalogueNameBuildsItsOwnClass) {
    ProtoRegistry registry;
    ProtoCatalogue::RegisterAll(registry);
    EXPECT_EQ(registry.C2SCount(), 38u);
    EXPECT_EQ(registry.S2CCount(), 34u);
    for (const auto& e : ProtoCatalogue::C2S())
        EXPECT_EQ(registry.CreateC2S(e.name)->type, e.name);
    for (const auto& e : ProtoCatalogue::S2C())
        EXPECT_EQ(registry.CreateS2C(e.name)->type, e.name);
    EXPECT_EQ(registry.CreateS2C("S2C_nothing"), nullptr);
    // Outgoing and incoming names are looked up separately, so an S2C name is not found on the C2S
    // side.
    EXPECT_FALSE(registry.HasC2S(WSNetMsg::S2C_heartbeat));
}

TEST(ProtoRegistry, NameRegisteredTwiceKeepsItsFirstClass) {
    ProtoRegistry registry;
    ProtoCatalogue::RegisterAll(registry);
    // The refused call returns false and the first factory stays in place; had MakeOther replaced
    // it, the type below would be "other".
    EXPECT_FALSE(registry.RegisterS2C(WSNetMsg::S2C_heartbeat, &MakeOther));
    EXPECT_EQ(registry.CreateS2C(WSNetMsg::S2C_heartbeat)->type, "S2C_heartbeat");
}
