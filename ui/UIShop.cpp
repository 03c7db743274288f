// UIShop and its cards: buying and wearing against the saved record.
#include "ui/UIShop.h"

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ShapeIcon.h"
#include "engine/ui/Text.h"
#include "game/DataManager.h"
#include "game/ShopCatalog.h"
#include "tween/TweenScale.h"
#include "util/TextUtils.h"

using namespace engine;

namespace cuff {

void UIShopCard::Press() {
    UIShop* shop = gameObject()->GetComponentInParent<UIShop>();
    // The pulse answers any refusal by Choose, an unknown item included. A card with no UIShop
    // above it does nothing.
    if (shop && !shop->Choose(itemId) && denied) denied->ForceIn();
}

void UIShopCard::Show() {
    PlayerData* record = DataManager::SavedPlayerData();
    ShopCatalog* catalog = ShopCatalog::Get();
    const ShopItem* item = catalog ? catalog->Find(itemId) : nullptr;
    if (!record || !item) return;
    // Worn is compared by address, so it has to yield the same catalogue entry that Find returns.
    bool owned = catalog->Owns(*record, *item), worn = catalog->Worn(*record) == item;
    if (nameLabel) nameLabel->text = item->name;
    if (priceLabel) {
        // Worn is tested before owned, since a worn item would otherwise just read OWNED.
        priceLabel->text = worn ? "WEARING" : owned ? "OWNED" : TextUtils::Comma(item->price);
        // A price the money does not cover reads in red.
        priceLabel->color = !owned && record->money < item->price ? Color(1, 0.45f, 0.4f, 1) : Color::white();
    }
    if (coin) {
        coin->SetActive(!owned);
        // The price sits right of the coin; once the coin is gone the word (OWNED, WEARING) is
        // centred on the card instead of standing off to one side.
        if (RectTransform* rt = priceLabel ? priceLabel->GetComponent<RectTransform>() : nullptr) {
            // The authored x is read once, before the first move. Reading it on a later call could
            // pick up the centred 0, and the price would lose its place beside the coin. Cards
            // without a coin never have their label moved.
            if (!priceXKnown_) {
                priceX_ = rt->anchoredPosition().x;
                priceXKnown_ = true;
            }
            rt->anchoredPosition({owned ? 0.0f : priceX_, rt->anchoredPosition().y});
        }
    }
    if (swatch) swatch->color = item->color;
    if (frame) frame->borderColor = worn ? wornBorder : plainBorder;
}

void UIShopCard::Reflect(TypeBuilder<UIShopCard>& t) {
    t.Field(CUFF_MEMBER(UIShopCard, itemId))
        .Field(CUFF_MEMBER(UIShopCard, nameLabel))
        .Field(CUFF_MEMBER(UIShopCard, priceLabel))
        .Field(CUFF_MEMBER(UIShopCard, coin))
        .Field(CUFF_MEMBER(UIShopCard, swatch))
        .Field(CUFF_MEMBER(UIShopCard, frame))
        .Field(CUFF_MEMBER(UIShopCard, denied))
        .Field(CUFF_MEMBER(UIShopCard, wornBorder))
        .Field(CUFF_MEMBER(UIShopCard, plainBorder))
        .Method(CUFF_MEMBER(UIShopCard, Press));
}

void UIShop::Refresh() {
    PlayerData* record = DataManager::SavedPlayerData();
    if (moneyLabel && record) moneyLabel->text = TextUtils::Comma(record->money);
    // All cards are redrawn, not just the pressed one: a purchase lowers the money, which can turn
    // other prices red, and a change of wear takes WEARING off another card.
    for (UIShopCard* card : gameObject()->GetComponentsInChildren<UIShopCard>(true)) card->Show();
}

bool UIShop::Choose(const std::string& itemId) {
    PlayerData* record = DataManager::SavedPlayerData();
    ShopCatalog* catalog = ShopCatalog::Get();
    const ShopItem* item = catalog ? catalog->Find(itemId) : nullptr;
    if (!record || !item) return false;
    // The order of the tests carries the rule: an owned item skips Buy and so is not paid for
    // again, and a failed Buy skips Wear. With 300 saved and a price of 500, Buy refuses, ok is
    // false and what is worn stays as it was.
    bool ok =
        (catalog->Owns(*record, *item) || catalog->Buy(*record, *item)) && catalog->Wear(*record, *item);
    // Runs after a refusal too, so the page shows the record as it stands either way.
    Refresh();
    return ok;
}

void UIShop::Reflect(TypeBuilder<UIShop>& t) {
    t.Field(CUFF_MEMBER(UIShop, moneyLabel)).Method(CUFF_MEMBER(UIShop, Refresh));
}

}  // namespace cuff
