#pragma once
// The coin store panel: lists items bought with the coins earned in play and shows the balance. A
// purchase takes the coins and saves; there is no inventory to deliver the item to.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace mm {
class Button;
class Sprite;
class Text;
}  // namespace mm

/// One store item; all design-time.
struct VirtualItem {
    std::string Name;                  ///< display name
    std::string ItemKey;               ///< item identifier, e.g. "Bullets"
    int Price = 0;                     ///< price in coins
    int AmountToGive = 0;              ///< quantity one purchase stands for
    std::shared_ptr<mm::Sprite> Icon;  ///< picture
    mm::Ref<mm::Button> ItemButton;  ///< the item's button, with children "Name" (Text), "Price" (Text), "Icon" (Image)

    /// Fields for content.
    static void Describe(mm::TypeInfo<VirtualItem>& t);
};

/// Coin-store panel controller.
class VKR_StoreManager : public mm::Behaviour {
public:
    std::vector<VirtualItem> VirtualItems;  ///< item i is VirtualItems[i]
    mm::Ref<mm::Text> Coins;                ///< the balance

    /// InitializeStore.
    void Start() override;
    /// UpdateCoins.
    void LateUpdate() override;

    /// Fills each item's button (name, price, icon) and connects it to PurchaseVirtualItem(i).
    void InitializeStore();
    /// Buys item id when the balance covers its price: coins taken, progress saved. Nothing otherwise.
    void PurchaseVirtualItem(int id);
    /// True when the balance is at least amount.
    bool CoinsCheck(int amount);
    /// The balance into Coins.
    void UpdateCoins();
    /// Closes the store: time scale 1, the sound switch as the audio pause, the panel hidden.
    void CloseStore();

    /// Fields and operations for content.
    static void Describe(mm::TypeInfo<VKR_StoreManager>& t);
};
