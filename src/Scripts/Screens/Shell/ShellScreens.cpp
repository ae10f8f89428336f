#include "Scripts/Screens/Shell/ShellScreens.h"

#include "Engine/Templates/FieldKinds.h"

namespace Scripts
{

QUARRIN_DEFINE_COMPONENT(LeaderAbilitiesScreen, "Scripts.LeaderAbilitiesScreen", UIScreen, QUARRIN_FIELDS(),
                         QUARRIN_OPERATIONS())
QUARRIN_DEFINE_COMPONENT(MonsterScreen, "Scripts.MonsterScreen", UIScreen, QUARRIN_FIELDS(), QUARRIN_OPERATIONS())
QUARRIN_DEFINE_COMPONENT(ItemSelectionPopupScreen, "Scripts.ItemSelectionPopupScreen", UIScreen, QUARRIN_FIELDS(),
                         QUARRIN_OPERATIONS(Operation<&ItemSelectionPopupScreen::OnItemSelected>("OnItemSelected")))

} // namespace Scripts
