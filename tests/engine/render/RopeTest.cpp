// Rope: the free end follows its transform through re-parenting, the chain stays joined and sags
// under gravity, and the rope is drawn and simulated only while enabled. RopeNet: tied knots stay,
// the rest sag and give way to a body pressed into them.
#include <gtest/gtest.h>

#include <algorithm>

#include "EffectTestScene.h"
#include "engine/render/ParticleAttachment.h"
#include "engine/render/Rope.h"
#include "engine/render/RopeNet.h"

namespace engine {
namespace {

using test::EffectTestScene;

float LongestLink(const Rope& rope) {
    float m = 0;
    const auto& p = rope.positions();
    for (size_t i = 0; i + 1 < p.size(); ++i) m = std::max(m, Vector3::Distance(p[i], p[i + 1]));
    return m;
}

// The free end is named on the rope itself, or only through the attachment's target.
class RopeEnd : public testing::TestWithParam<bool> {};

TEST_P(RopeEnd, FollowsTheEndTransformWhereverItIsParented) {
    const bool viaAttachment = GetParam();
    EffectTestScene s;
    GameObject* crowd = s.Make("crowd");
    GameObject* ropeObject = s.Make("RunRope", &crowd->transform());
    ropeObject->transform().localPosition({0, 1.5f, 0});
    GameObject* rest = s.Make("RopeRest", &crowd->transform());
    rest->transform().localPosition({0.5f, 1, 0.5f});
    GameObject* end = s.Make("RunRopeEnd", &rest->transform());
    GameObject* cuff = s.Make("handcuff");
    cuff->transform().position({0, 1, 3});

    auto* attachment = ropeObject->AddComponent<ParticleAttachment>();
    attachment->target = viaAttachment ? &end->transform() : &rest->transform();
    auto* rope = ropeObject->AddComponent<Rope>();
    rope->segmentCount = 12;
    rope->length = 2;
    if (!viaAttachment) rope->freeEnd = &end->transform();

    s.Run(0.5f);
    EXPECT_LT(Vector3::Distance(rope->EndPosition(), end->transform().position()), 1e-4f);

    // The throw: the end rides on a flying handcuff.
    end->transform().SetParent(&cuff->transform(), false);
    end->transform().localPosition({0, 0, 0});
    for (int i = 0; i < 40; ++i) {
        cuff->transform().position(cuff->transform().position() + Vector3(0, 0, 0.3f));
        crowd->transform().position(crowd->transform().position() + Vector3(0, 0, 0.1f));
        s.Run(EffectTestScene::kFrame);
        ASSERT_LT(Vector3::Distance(rope->EndPosition(), cuff->transform().position()), 1e-4f)
            << "frame " << i;
        ASSERT_LT(Vector3::Distance(rope->positions().front(), ropeObject->transform().position()), 1e-4f);
    }
    // Far apart, the rope pays out instead of breaking into a gap.
    float span = Vector3::Distance(ropeObject->transform().position(), cuff->transform().position());
    ASSERT_GT(span, rope->length);
    EXPECT_LT(LongestLink(*rope), 1.15f * span / rope->segmentCount);

    // Back to rest.
    end->transform().SetParent(&rest->transform(), false);
    end->transform().localPosition({0, 0, 0});
    s.Run(0.1f);
    EXPECT_LT(Vector3::Distance(rope->EndPosition(), rest->transform().position()), 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Ends, RopeEnd, testing::Bool(),
                         [](const auto& info) { return info.param ? "ViaAttachment" : "OnTheRope"; });

TEST(Rope, SagsUnderGravityBetweenLevelEnds) {
    EffectTestScene s;
    GameObject* a = s.Make("anchor");
    GameObject* b = s.Make("end");
    b->transform().position({1, 0, 0});
    auto* rope = a->AddComponent<Rope>();
    rope->segmentCount = 10;
    rope->length = 2;
    rope->freeEnd = &b->transform();
    s.Run(3.0f);
    const auto& p = rope->positions();
    ASSERT_EQ(p.size(), 11u);
    float lowest = 0;
    for (const Vector3& q : p) lowest = std::min(lowest, q.y);
    EXPECT_LT(p[5].y, -0.5f);  // a 2 m rope over 1 m hangs well down in the middle
    EXPECT_EQ(lowest, std::min(p[5].y, std::min(p[4].y, p[6].y)));
    // Links keep their rest length (0.2 m) within a few per cent.
    for (size_t i = 0; i + 1 < p.size(); ++i) EXPECT_NEAR(Vector3::Distance(p[i], p[i + 1]), 0.2f, 0.01f);
}

TEST(Rope, AnEndGivenAfterEnablingStartsAStraightChain) {
    EffectTestScene s;
    GameObject* a = s.Make("anchor");
    GameObject* b = s.Make("end");
    b->transform().position({2, 0, 0});
    auto* rope = a->AddComponent<Rope>();  // laid out hanging: no end yet
    rope->length = 0;
    rope->freeEnd = &b->transform();
    s.Run(EffectTestScene::kFrame);
    for (const Vector3& q : rope->positions()) {
        EXPECT_NEAR(q.y, 0, 0.01f);
        EXPECT_GE(q.x, -1e-4f);
        EXPECT_LE(q.x, 2 + 1e-4f);
    }
}

TEST(Rope, HiddenRopeIsNotDrawnAndReappearsStraight) {
    EffectTestScene s;
    GameObject* a = s.Make("anchor");
    GameObject* b = s.Make("end");
    b->transform().position({0, 0, 1});
    auto* rope = a->AddComponent<Rope>();
    rope->freeEnd = &b->transform();
    s.Run(1.0f);
    rope->enabled(false);
    const auto& items = RenderList::Get().items();
    EXPECT_EQ(std::find(items.begin(), items.end(), rope), items.end());

    b->transform().position({0, 0, 6});
    s.Run(0.5f);
    rope->enabled(true);
    EXPECT_NE(std::find(items.begin(), items.end(), rope), items.end());
    // Every point on the straight line between the ends, nothing left over from before.
    for (const Vector3& q : rope->positions()) {
        EXPECT_NEAR(q.x, 0, 1e-4f);
        EXPECT_NEAR(q.y, 0, 1e-4f);
    }
    EXPECT_NEAR(rope->EndPosition().z, 6, 1e-4f);
}

TEST(Rope, WithoutAnEndItLiesAlongItsHangDirectionAndTrailsWhatDragsIt) {
    EffectTestScene s;
    GameObject* head = s.Make("head");
    auto* rope = head->AddComponent<Rope>();
    rope->gravityScale = 0;
    rope->segmentCount = 8;
    rope->length = 2;
    rope->hangDirection = {0, 0, -3};  // any length: only the direction counts
    rope->ResetChain();
    EXPECT_NEAR(rope->EndPosition().z, -2, 1e-4f);
    EXPECT_NEAR(rope->EndPosition().y, 0, 1e-4f);
    // Dragged sideways along +x, the chain ends up trailing behind on -x, still flat and joined.
    for (int i = 0; i < 150; ++i) {
        head->transform().position({i * 0.03f, 0, 0});
        s.Run(EffectTestScene::kFrame);
    }
    Vector3 end = rope->EndPosition();
    EXPECT_LT(end.x, head->transform().position().x - 1.5f);
    EXPECT_NEAR(end.y, 0, 1e-3f);
    EXPECT_LT(LongestLink(*rope), 0.26f);
}

TEST(RopeNet, TiedKnotsStayTheMiddleSagsAndAPressedSphereIsHeld) {
    struct Case {
        const char* name;
        bool pinEdges;
        int tied;
    };
    for (Case c : {Case{"edges tied", true, 16}, Case{"corners tied", false, 4}}) {
        EffectTestScene s;
        GameObject* o = s.Make("net");
        o->transform().position({0, 5, 0});
        auto* net = o->AddComponent<RopeNet>();
        net->columns = net->rows = 5;
        net->spacing = 0.5f;
        net->pinEdges = c.pinEdges;
        int tied = 0;
        for (int r = 0; r < 5; ++r)
            for (int k = 0; k < 5; ++k) tied += net->IsPinned(k, r);
        EXPECT_EQ(tied, c.tied) << c.name;
        s.Run(2.0f);
        EXPECT_EQ(net->knots()[net->Index(0, 0)], Vector3(-1, 5, -1)) << c.name;
        float middle = net->knots()[net->Index(2, 2)].y;
        EXPECT_LT(middle, 5 - 0.05f) << c.name << ": sags";
        EXPECT_GT(middle, 5 - 1.5f) << c.name << ": held by its links";
        // Moving the net moves what is tied to it.
        o->transform().position({3, 5, 0});
        s.Run(EffectTestScene::kFrame);
        EXPECT_NEAR(net->knots()[net->Index(4, 4)].x, 4, 1e-4f) << c.name;
    }
    // A sphere sunk into the middle pushes the knots down and is told to go up.
    EffectTestScene s;
    auto* net = s.Make("net")->AddComponent<RopeNet>();
    net->columns = net->rows = 5;
    net->spacing = 0.5f;
    net->gravityScale = 0;
    net->ResetNet();
    Vector3 push = net->PushOutSphere({0, 0.1f, 0}, 0.3f);
    EXPECT_GT(push.y, 0.05f);
    EXPECT_NEAR(push.x, 0, 1e-4f);
    EXPECT_LT(net->knots()[net->Index(2, 2)].y, -0.05f);
    EXPECT_EQ(net->PushOutSphere({0, 3, 0}, 0.3f), Vector3(0, 0, 0)) << "nothing in reach";
}

}  // namespace
}  // namespace engine
