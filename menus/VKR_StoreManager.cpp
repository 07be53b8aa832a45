/*
 * Fills the item buttons of the store from VirtualItems and turns clicks into coin purchases.
 * Start writes each item's name, price and icon into its button and connects the click, which
 * carries the item's index to PurchaseVirtualItem. That checks the balance, takes the price and
 * saves, in that order. The balance lives in SaveData::Instance, and LateUpdate copies it into the
 * label, so a purchase does not refresh the text itself.
 */
#include "menus/VKR_StoreManager.h"

#include <stdexcept>

#include "framework/GameManager.h"
#include "framework/SaveData.h"
#include "framework/VKR_SaveLoad.h"
#include "menus/MenuScreen.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

namespace {

// The component of type T on the named child of an item button; missing is a missing design-time reference.
template <class T>
T& ChildPart(mm::Button& button, const char* child) {
    // A null from Find skips GetComponent, so a missing child and a child without a T end in the
    // same exception below.
    mm::Transform* t = button.transform()->Find(child);
    T* part = t ? t->gameObject()->GetComponent<T>() : nullptr;
    if (!part)
        throw mm::MissingReference("item button " + button.gameObject()->Path() + " has no child \"" + child +
                                   "\" with the right widget");
    return *part;
}

}  // namespace

void VirtualItem::Describe(mm::TypeInfo<VirtualItem>& t) {
    t.Field("Name", &VirtualItem::Name)
        .Field("ItemKey", &VirtualItem::ItemKey)
        .Field("Price", &VirtualItem::Price)
        .Field("AmountToGive", &VirtualItem::AmountToGive)
        .Field("Icon", &VirtualItem::Icon)
        .Field("ItemButton", &VirtualItem::ItemButton);
}

void VKR_StoreManager::Start() {
    InitializeStore();
}

void VKR_StoreManager::LateUpdate() {
    UpdateCoins();
}

void VKR_StoreManager::InitializeStore() {
    // The listeners outlive this call, so they capture a Ref and an index, not the loop's item
    // reference. Nothing here removes earlier listeners, so run this once per set of buttons.
    const mm::Ref<VKR_StoreManager> self = this;
    for (size_t i = 0; i < VirtualItems.size(); ++i) {
        const VirtualItem& item = VirtualItems[i];
        mm::Button& button = *item.ItemButton;
        ChildPart<mm::Text>(button, "Name").text = item.Name;
        ChildPart<mm::Text>(button, "Price").text = std::to_string(item.Price);
        ChildPart<mm::Image>(button, "Icon").sprite = item.Icon;
        const int id = static_cast<int>(i);
        button.onClick.AddListener([self, id] { self->PurchaseVirtualItem(id); });
    }
}

void VKR_StoreManager::PurchaseVirtualItem(int id) {
    // Testing the sign first matters, since a negative id would turn into a huge index in the cast
    // below. With three items, ids 0 to 2 pass.
    if (id < 0 || id >= static_cast<int>(VirtualItems.size()))
        throw std::out_of_range(DebugName() + ": no store item " + std::to_string(id));
    const VirtualItem& item = VirtualItems[static_cast<size_t>(id)];
    // A balance equal to the price is enough: 100 coins buy a 100-coin item and leave 0, while 99
    // coins return here with nothing taken or saved.
    if (!CoinsCheck(item.Price)) return;
    SaveData::Instance->Coins -= item.Price;
    VKR_SaveLoad::SaveProgress();
    // Items are not delivered anywhere yet: the save record has no inventory.
    GameManager::Instance().UpdateInventory();
}

bool VKR_StoreManager::CoinsCheck(int amount) {
    return SaveData::Instance->Coins >= amount;
}

void VKR_StoreManager::UpdateCoins() {
    Coins->text = std::to_string(SaveData::Instance->Coins);
}

void VKR_StoreManager::CloseStore() {
    // The time scale is global, so closing sets normal speed whatever scale was in force before.
    mm::Time::SetTimeScale(1);
    // The player's sound switch decides, as on every screen: closing the store must not unmute a game
    // the player muted.
    mm::menus::ApplySoundSwitch();
    gameObject()->SetActive(false);
}

void VKR_StoreManager::Describe(mm::TypeInfo<VKR_StoreManager>& t) {
    t.Field("VirtualItems", &VKR_StoreManager::VirtualItems)
        .Field("Coins", &VKR_StoreManager::Coins)
        .Op("InitializeStore", &VKR_StoreManager::InitializeStore)
        .Op("PurchaseVirtualItem", &VKR_StoreManager::PurchaseVirtualItem)
        .Op("CoinsCheck", &VKR_StoreManager::CoinsCheck)
        .Op("UpdateCoins", &VKR_StoreManager::UpdateCoins)
        .Op("CloseStore", &VKR_StoreManager::CloseStore);
}
