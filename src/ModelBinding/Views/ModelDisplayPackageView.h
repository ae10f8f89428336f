#pragma once
/// Fills its own context from the game data: the display package of a name,
/// or a condition, difficulty or entity of that name as display data, under
/// its key (or entry by entry when the key is "SetValues"). It fills when its
/// key is missing, so a view keyed "SetValues" fills again at every enable.

#include <cstdint>
#include <memory>
#include <string>

#include "ModelBinding/Conversions/DisplayDictionary.h"
#include "ModelBinding/Views/ModelView.h"

namespace Core
{
class EntityInstance;
}

namespace ModelBinding
{

enum class DisplayPackageViewType : std::int32_t
{
    Default = 0,
    Condition = 1,
    Difficulty = 2,
    Entity = 3,
};
std::span<const Core::Fields::EnumName> QuarrinEnumNames(DisplayPackageViewType);

class ModelDisplayPackageView final : public ModelKeySearchView
{
    QUARRIN_COMPONENT(ModelDisplayPackageView)

public:
    static inline const char* const SET_VALUES = "SetValues";
    /// The level that an entity's display package shows it at.
    static constexpr std::int32_t ENTITY_LEVEL = 40;

    std::string displayPackageName;
    DisplayPackageViewType specialType = DisplayPackageViewType::Default;

protected:
    void EndView() override;
    void OnDestroy() override;
    void HandleMainSearchKeyUpdated(const BlackboardValueEventData& eventData) override;

private:
    /// The display data of the name by the view's type; none when the game data lacks it.
    Core::Task<DisplayDictionary> Convert();
    void Write(const DisplayDictionary& values);
    void ReleaseShown();

    /// The entity made to show an entity package: its own context holds it, so the view breaks that ring.
    std::shared_ptr<Core::EntityInstance> m_shown;
};

} // namespace ModelBinding
