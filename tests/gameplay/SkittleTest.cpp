#include <gtest/gtest.h>

#include <string>

#include "engine/physics/Collider2D.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/GroupFader.h"
#include "engine/ui/Label.h"
#include "gameplay/Ball.h"
#include "gameplay/Skittle.h"
#include "support/GameHarness.h"
#include "ui/Interface.h"

namespace {

using ProjectApp::Skittle;
using Storage::SkittleType;

enum class Outcome { Intact, Crack0, Crack1, Gone, Hidden };

const char* Name(Outcome o) {
    switch (o) {
    case Outcome::Intact:
        return "intact";
    case Outcome::Crack0:
        return "crack0";
    case Outcome::Crack1:
        return "crack1";
    case Outcome::Gone:
        return "back in the pool";
    case Outcome::Hidden:
        return "hidden";
    }
    return "?";
}

// The order of the checks matters. An inactive object counts as back in the pool whatever its
// renderer says, and Hidden means that the object is still active but its renderer is off. The
// sprite is looked at last, so an enabled renderer must have one here. Crack stages are recognised
// by a part of the sprite's name, so renaming those sprites changes the result to Intact.
Outcome Seen(const Skittle& s) {
    if (!s.GameObject().ActiveSelf()) return Outcome::Gone;
    if (!s.myRenderer->Enabled()) return Outcome::Hidden;
    const std::string& sprite = s.myRenderer->sprite->Name();
    if (sprite.find("crack0") != std::string::npos) return Outcome::Crack0;
    if (sprite.find("crack1") != std::string::npos) return Outcome::Crack1;
    return Outcome::Intact;
}

class SkittleTest : public ::testing::Test {
protected:
    GameTest::GameHarness h{"skittles"};

    // A pooled skittle of the lane's kind standing on lane `lane`'s floor, in view.
    Skittle& Stand(int lane) {
        h.Show(lane);
        ProjectApp::Level& level = h.Lane(lane);
        // The pool is picked by the lane's last digit, so lane 12 would get the same kind as lane
        // 2.
        Skittle& s = *h.Map().SkittlePools->Spawn(lane % 10);
        s.GetTransform().SetParent(level.SkittlesNormalPoint);
        s.GetTransform().SetLocalPosition({0, 0.95f, 0});
        s.GetTransform().SetLocalScale({1, 1});
        // Must come after SetParent, which puts the skittle under the lane it is to find.
        s.FindLevel();
        h.Seconds(1.0f / 60); // as in a delivery, the body follows before the collider is on
        s.myCollision->SetEnabled(true);
        s.myBody->SetConstraints(Engine::FreezeNone);
        return s;
    }
};

// Every kind's reaction at both sides of its thresholds: the thresholds are strict.
TEST_F(SkittleTest, ReactionsByKindAndStrength) {
    struct Row {
        SkittleType kind;
        float p;
        Outcome outcome;
    };
    const Row rows[] = {
        {SkittleType::Bottle, 0.17f, Outcome::Gone},     {SkittleType::Bottle, 0.16f, Outcome::Crack0},
        {SkittleType::Bottle, 0.07f, Outcome::Intact},   {SkittleType::Melon, 0.23f, Outcome::Hidden},
        {SkittleType::Melon, 0.22f, Outcome::Crack1},    {SkittleType::Melon, 0.15f, Outcome::Crack0},
        {SkittleType::Melon, 0.07f, Outcome::Intact},    {SkittleType::Bank, 0.26f, Outcome::Crack1},
        {SkittleType::Bank, 0.25f, Outcome::Crack0},     {SkittleType::Bank, 0.18f, Outcome::Intact},
        {SkittleType::Burger, 0.18f, Outcome::Gone},     {SkittleType::Burger, 0.17f, Outcome::Crack1},
        {SkittleType::Burger, 0.12f, Outcome::Crack0},   {SkittleType::Burger, 0.07f, Outcome::Intact},
        {SkittleType::Dynamite, 0.13f, Outcome::Gone},   {SkittleType::Dynamite, 0.12f, Outcome::Crack0},
        {SkittleType::Dynamite, 0.07f, Outcome::Intact}, {SkittleType::Phone, 0.16f, Outcome::Gone},
        {SkittleType::Phone, 0.15f, Outcome::Crack0},    {SkittleType::Bear, 0.18f, Outcome::Gone},
        {SkittleType::Bear, 0.17f, Outcome::Crack0},     {SkittleType::Bear, 0.07f, Outcome::Intact},
        {SkittleType::Vine, 0.16f, Outcome::Gone},       {SkittleType::Vine, 0.15f, Outcome::Crack0},
        {SkittleType::Bulb, 0.18f, Outcome::Gone},       {SkittleType::Bulb, 0.17f, Outcome::Crack0},
        {SkittleType::Bulb, 0.12f, Outcome::Crack0},     {SkittleType::Bulb, 0.07f, Outcome::Intact},
    };
    for (const Row& row : rows) {
        const int lane = static_cast<int>(row.kind);
        Skittle& s = Stand(lane);
        const Quillon::BigInteger before = h.Game().Coins;
        h.Lane(lane).ballSpeed = row.p;
        s.DoMyBehavior(nullptr);
        EXPECT_EQ(Name(Seen(s)), std::string(Name(row.outcome))) << "kind " << lane << " at " << row.p;
        // Paid once, at the lane's reward, whatever happened to it.
        EXPECT_EQ(h.Game().Coins - before, h.Lane(lane).SkittleReward())
            << "kind " << lane << " at " << row.p;
        s.DoMyBehavior(nullptr);
        s.GiveReward(true);
        EXPECT_EQ(h.Game().Coins - before, h.Lane(lane).SkittleReward()) << "paid twice: kind " << lane;
        h.Lane(lane).ballSpeed = 0;
        h.Seconds(0.1f);
    }
}

TEST_F(SkittleTest, HitSkittlesFallThroughTheFloorAndBowlingPinsLoseTheirCollider) {
    Skittle& bottle = Stand(1);
    h.Lane(1).ballSpeed = 0.1f;
    bottle.DoMyBehavior(nullptr);
    EXPECT_EQ(bottle.GameObject().Layer(), 16);
    const float y = bottle.GetTransform().Position().y;
    h.Seconds(1.0f);
    EXPECT_LT(bottle.GetTransform().Position().y, y - 1.0f) << "a hit skittle stands on its floor";

    // Back from the pool it stands on its floor again.
    bottle.ForceDestroy();
    Skittle& again = Stand(1);
    ASSERT_EQ(&again, &bottle);
    h.Seconds(0.5f);
    EXPECT_NEAR(again.GetTransform().LocalPosition().y, 0.95f, 0.05f)
        << "a reused skittle fell through its floor";

    Skittle& pin = Stand(0);
    h.Lane(0).ballSpeed = 0.25f;
    pin.DoMyBehavior(nullptr);
    EXPECT_EQ(pin.GameObject().Layer(), 9);
    EXPECT_TRUE(pin.myCollision->Enabled());
    h.Seconds(0.05f);
    EXPECT_FALSE(pin.myCollision->Enabled());
}

TEST_F(SkittleTest, SkittlesOfAScrolledAwayLaneOnlyPay) {
    Skittle& bottle = Stand(1);
    // Scrolling to lane 8 takes lane 1 out of view while its bottle is still standing there.
    h.Show(8);
    const Quillon::BigInteger before = h.Game().Coins;
    h.Lane(1).ballSpeed = 0.25f;
    bottle.DoMyBehavior(nullptr);
    EXPECT_FALSE(bottle.GameObject().ActiveSelf());
    EXPECT_EQ(h.Game().Coins - before, Quillon::BigInteger(10));
}

TEST_F(SkittleTest, RewardLabelsFollowTheSkittleCount) {
    struct Row {
        int count, hits, labels;
        const char* text;
    };
    // Five skittles show a label each; from six on the first one shows the whole set's reward.
    // Landed labels are flown again, the newest drawn last, fully opaque.
    Engine::Transform& labels = *h.parts.hud->FlyLabelRoot;
    // Counts active children only: landed labels stay under the root as inactive objects, ready
    // for reuse.
    auto flying = [&labels] {
        int n = 0;
        for (int i = 0; i < labels.ChildCount(); ++i)
            n += labels.GetChild(i).Object().ActiveSelf();
        return n;
    };
    // Both rows make three hits at $1 a skittle. With 5 skittles that gives three labels of +$1;
    // with 10 it gives a single label of 10 x 1 = +$10.
    for (const Row& row : {Row{5, 3, 3, "+$1"}, Row{10, 3, 1, "+$10"}}) {
        ProjectApp::Level& lane = h.Lane(0);
        lane.CountUpgrade->SetValue(row.count);
        // Set again for each row, since the hits of the row before may have used it up.
        lane.needShowFlyLabel = true;
        ASSERT_EQ(flying(), 0);
        for (int i = 0; i < row.hits; ++i) {
            Skittle& s = Stand(0);
            s.GiveReward(true);
        }
        ASSERT_EQ(flying(), row.labels) << row.count << " skittles";
        EXPECT_EQ(labels.ChildCount(), 3) << "the first row's labels serve the second";
        // The last child is drawn on top, so a reused label has to be moved to the end of the list
        // as well as switched on.
        Engine::SceneObject& newest = labels.GetChild(labels.ChildCount() - 1).Object();
        EXPECT_TRUE(newest.ActiveSelf());
        EXPECT_EQ(newest.GetComponent<Engine::GroupFader>()->alpha, 1.0f);
        const auto money = newest.GetComponentsInChildren<Engine::Label>();
        ASSERT_FALSE(money.empty());
        EXPECT_EQ(money.front()->Text(), row.text) << row.count << " skittles";
        // Gives the labels time to land; the next row starts by requiring that none is flying.
        h.Seconds(1.5f);
    }
}

} // namespace
