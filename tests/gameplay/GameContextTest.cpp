#include <gtest/gtest.h>

#include <stdexcept>

#include "gameplay/GameContext.h"

namespace {

using ProjectApp::GameContext;

// A piece made without its collaborators is a programming error: it says so at the first use
// instead of doing nothing.
TEST(GameContext, AnAbsentCollaboratorOrContextThrows) {
    const GameContext empty;
    EXPECT_THROW(empty.Game(), std::logic_error);
    EXPECT_THROW(empty.Map(), std::logic_error);
    EXPECT_THROW(empty.Tutorial(), std::logic_error);
    EXPECT_EQ(empty.map.get(), nullptr); // the optional reading stays quiet
    EXPECT_THROW(ProjectApp::Need(nullptr, "the HUD"), std::logic_error);
}

} // namespace
