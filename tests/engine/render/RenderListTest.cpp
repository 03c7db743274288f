// RenderList: the renderables drawn, in the order they were switched on, through any mix of
// switching off, on again and destroying (removals leave holes that close before the list is read).
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderable.h"

using namespace engine;

TEST(RenderList, KeepsTheOrderRenderablesWereSwitchedOnIn) {
    World w;
    std::vector<MeshRenderer*> r;
    for (int i = 0; i < 6; ++i) {
        GameObject* go = w.CreateGameObject("Part");
        go->AddComponent<MeshFilter>();
        r.push_back(go->AddComponent<MeshRenderer>());
    }
    auto items = [&] {
        const auto& list = RenderList::Of(w).items();
        return std::vector<Renderable*>(list.begin(), list.end());
    };
    using L = std::vector<Renderable*>;
    EXPECT_EQ(items(), (L{r[0], r[1], r[2], r[3], r[4], r[5]}));
    r[1]->enabled(false);
    r[3]->enabled(false);
    r[1]->enabled(true);  // back at the end
    EXPECT_EQ(items(), (L{r[0], r[2], r[4], r[5], r[1]}));
    // Removals after the list was read find their entries where the read moved them.
    r[5]->enabled(false);
    r[0]->gameObject()->SetActive(false);
    r[3]->enabled(true);
    r[3]->enabled(false);
    r[3]->enabled(false);  // twice: no effect
    EXPECT_EQ(items(), (L{r[2], r[4], r[1]}));
    w.DestroyImmediate(r[4]->gameObject());
    r[0]->gameObject()->SetActive(true);
    EXPECT_EQ(items(), (L{r[2], r[1], r[0]}));
}
