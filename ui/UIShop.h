// UIShop: the shop page's content. Each card (UIShopCard) sells one item of the catalogue
// (ShopCatalog): a press on a card not owned buys it when the saved money covers the price and
// wears it at once; a press on an owned card wears it; a card the money does not cover pulses and
// nothing is spent. Every change is saved with the player record and shown at once: the cards, the
// money left, and the crowd behind the page (CrowdLook). Bind Refresh to the page's onIn.
#pragma once

#include <string>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/io/Reflection.h"

namespace engine {
class Image;
class ShapeIcon;
class Text;
}  // namespace engine

namespace cuff {

class TweenScale;
class UIShop;

class UIShopCard : public engine::Component {
public:
    std::string itemId;
    engine::Ref<engine::Text> nameLabel;
    engine::Ref<engine::Text> priceLabel;   // the price, or OWNED / WEARING
    engine::Ref<engine::GameObject> coin;   // the coin beside a price; hidden once owned, and the
                                            // label (anchored at the card's centre) centred then
    engine::Ref<engine::ShapeIcon> swatch;  // tinted in the item's colour
    engine::Ref<engine::Image> frame;       // its border marks the worn item
    engine::Ref<TweenScale> denied;         // pulsed when the money does not cover the price
    engine::Color wornBorder{1, 0.84f, 0.2f, 1};
    engine::Color plainBorder{1, 1, 1, 0.35f};

    // What a press does (bound to the card's button).
    void Press();
    // Shows the item's state for the record.
    void Show();

    static void Reflect(engine::TypeBuilder<UIShopCard>& t);

private:
    float priceX_ = 0;  // the price label's authored x, beside the coin
    bool priceXKnown_ = false;
};

class UIShop : public engine::Component {
public:
    engine::Ref<engine::Text> moneyLabel;  // the saved money; may be none

    // Every card and the money, as the saved record stands.
    void Refresh();
    // Buys (if need be) and wears the item; false when it is not sold or the money does not cover it.
    bool Choose(const std::string& itemId);

    static void Reflect(engine::TypeBuilder<UIShop>& t);

protected:
    void Start() override { Refresh(); }
};

}  // namespace cuff
