#pragma once
/// Lets a field table hold presentation data: a template names it by its
/// content address ("aesthetic/dungeonlook"), read when the template is read.

#include <memory>
#include <string_view>

#include "Engine/Templates/FieldKinds.h"
#include "EngineLib/Presentation/AestheticData.h"

template <>
struct Engine::AssetKind<EngineLib::AestheticData>
{
    static constexpr std::string_view NAME = "presentation data";
    static std::shared_ptr<EngineLib::AestheticData> From(const std::shared_ptr<Asset>& asset)
    {
        return std::dynamic_pointer_cast<EngineLib::AestheticData>(asset);
    }
};
