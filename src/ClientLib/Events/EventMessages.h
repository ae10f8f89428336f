#pragma once
/// The small messages that systems and screens publish on the message hub to
/// say what happens in the game. Each is immutable once made; `sender` is the
/// publishing object and may be null. The screen messages are published by
/// the screens themselves (`ScreenEventMessage`) and the treasure of a room by
/// the rooms (`RoomTreasureGrantedMessage`).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "SharedLib/Entities/EntityInstance.h"
#include "TypeModel/Stored/InventoryInstance.h"

namespace Core::EventBus::Messages
{

enum class ApplicationMessageType : std::int32_t
{
    Unknown = 0,
    Pause = 1,
    Resume = 2,
    Start = 3,
    Quit = 4,
};

enum class SystemMessageType : std::int32_t
{
    Unknown = 0,
    Start = 1,
    Reset = 2,
    Stop = 3,
};

enum class PurchaseMessageType : std::int32_t
{
    Unknown = 0,
    Intent = 1,
    Confirmed = 2,
    Cancelled = 3,
};

enum class PurchaseStoreType : std::int32_t
{
    Unknown = 0,
    RealMoney = 1,
    InGame = 2,
};

enum class PurchaseItemType : std::int32_t
{
    Unknown = 0,
    Static = 1,
    Dynamic = 2,
};

enum class TutorialMessageType : std::int32_t
{
    Unknown = 0,
    ButtonPressed = 1,
    Started = 2,
    Ended = 3,
};

enum class DungeonMessageType : std::int32_t
{
    Unknown = 0,
    Entered = 1,
    Exited = 2,
};

enum class CombatMessageType : std::int32_t
{
    Unknown = 0,
    Started = 1,
    Finished = 2,
};

enum class CombinerStageSelectionSlotType : std::int32_t
{
    Left = 0,
    Right = 1,
    Count = 2,
};

/// The value names as the analytics event names spell them; an undefined value reads "Unknown".
std::string_view NameOf(ApplicationMessageType type);
std::string_view NameOf(SystemMessageType type);
std::string_view NameOf(PurchaseMessageType type);
std::string_view NameOf(PurchaseStoreType type);
std::string_view NameOf(PurchaseItemType type);
std::string_view NameOf(TutorialMessageType type);
std::string_view NameOf(DungeonMessageType type);
std::string_view NameOf(CombatMessageType type);

/// A message that says only which of the kinds above happened.
template <typename MessageType>
struct KindEventMessage
{
    const void* sender = nullptr;
    MessageType messageType = MessageType::Unknown;
};

using ApplicationEventMessage = KindEventMessage<ApplicationMessageType>;
using SystemEventMessage = KindEventMessage<SystemMessageType>;
using CombatEventMessage = KindEventMessage<CombatMessageType>;

struct PurchaseEventMessage
{
    const void* sender = nullptr;
    PurchaseStoreType storeType = PurchaseStoreType::Unknown;
    PurchaseItemType itemType = PurchaseItemType::Unknown;
    PurchaseMessageType messageType = PurchaseMessageType::Unknown;
};

struct TutorialEventMessage
{
    const void* sender = nullptr;
    TutorialMessageType messageType = TutorialMessageType::Unknown;
    std::string tutorialName;
};

struct DungeonEventMessage
{
    const void* sender = nullptr;
    DungeonMessageType messageType = DungeonMessageType::Unknown;
    std::string dungeonName;
};

struct CraftingItemPlacedMessage
{
    const void* sender = nullptr;
    CombinerStageSelectionSlotType slot = CombinerStageSelectionSlotType::Left;
    std::shared_ptr<EntityInstance> entityInstance;
};

struct CraftingItemRemovedMessage
{
    const void* sender = nullptr;
    std::shared_ptr<EntityInstance> entityInstance;
};

struct CraftingCompleteMessage
{
    const void* sender = nullptr;
    std::vector<std::shared_ptr<Storage::InventoryInstance>> components;
    std::shared_ptr<Storage::InventoryInstance> newItem;
};

struct CraftingProgressMessage
{
    const void* sender = nullptr;
    std::vector<std::shared_ptr<Storage::InventoryInstance>> components;
    float progress = 0.0F;
};

struct RewardEmitterStart
{
    const void* sender = nullptr;
};

struct RewardEmitterEnd
{
    const void* sender = nullptr;
};

} // namespace Core::EventBus::Messages
