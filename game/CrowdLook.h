// CrowdLook: dresses the crowd in the shirt the saved record wears (ShopCatalog). The pursuers'
// shirts and every bystander who joins share one material, so the look is that material's colour:
// set when the level starts and again whenever the shop changes the choice.
#pragma once

#include <string>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/io/Reflection.h"

namespace cuff {

struct ShopItem;

class CrowdLook : public engine::Component {
public:
    std::string material = "PlayerBlue";  // the crowd's shirt material (a resource name)

    // Applies the worn item now; false without a record, catalogue or material.
    bool Apply();

    static void Reflect(engine::TypeBuilder<CrowdLook>& t) { t.Field(CUFF_MEMBER(CrowdLook, material)); }

protected:
    void Start() override { Apply(); }
    void Update() override;

private:
    const ShopItem* applied_ = nullptr;
};

}  // namespace cuff
