// CrowdSuite: the fixture of the suites that build a crowd, its runners and what they meet in code
// rather than from a scene file. It registers the component types those objects carry: the
// crowd's, the runners' and the effect types their templates hold. Input and the asset root are
// put back before every test by the test main; layer names are the world's, so each scene names
// the ones it uses.
#pragma once

#include <gtest/gtest.h>

#include "crowd/CrowdTypes.h"
#include "enemies/EnemyTypes.h"
#include "engine/render/RenderEffectTypes.h"

namespace test {

class CrowdSuite : public ::testing::Test {
protected:
    void SetUp() override {
        engine::RegisterRenderEffectTypes();
        cuff::RegisterCrowdTypes();
        cuff::RegisterEnemyTypes();
    }
};

}  // namespace test
