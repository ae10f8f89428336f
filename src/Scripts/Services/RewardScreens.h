#pragma once
/// The screen that tells the player what they have just got when nothing else
/// does: a monster hired at the market, the new piece a merge or the forge
/// made. It lists each good with its picture, its name and its amount (a new
/// piece's level), over whatever the player was doing, until its button closes
/// it; the crafting screen resets itself when it comes back from it.
///
/// A craft announces itself on the message hub, which is where its new row is
/// taken from; a hire is shown by the purchase that made it.

#include <memory>
#include <vector>

#include "CoreLib/Events/MessageHub.h"
#include "TypeModel/Definitions/Obtainable.h"

namespace Scripts
{

class RewardScreens final
{
public:
    static inline const char* const SCREEN_NAME = "RewardScreen";
    /// The screen's key for the display values of the goods shown.
    static inline const char* const REWARDS_KEY = "Rewards";

    explicit RewardScreens(std::shared_ptr<Core::MessageHub> hub);
    ~RewardScreens();
    RewardScreens(const RewardScreens&) = delete;
    RewardScreens& operator=(const RewardScreens&) = delete;

    /// Shows `rewards` once no screen is on its way in or out (the purchase's confirmation, the merge's fade).
    static void Show(std::vector<Core::Data::Obtainable> rewards);

private:
    std::shared_ptr<Core::MessageHub> m_hub;
};

} // namespace Scripts
