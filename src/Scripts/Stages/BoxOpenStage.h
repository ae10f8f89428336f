#pragma once
/// The stage on which choice boxes are opened, behind the village's box chooser. It has the base stage's
/// behaviour only: it is registered under its class's name and names no scene of its own.

#include "Scripts/Stages/Stage.h"

namespace Scripts
{

class BoxOpenStage final : public Stage
{
    QUARRIN_COMPONENT(BoxOpenStage)

public:
    static constexpr const char* STAGE_NAME = "BoxOpenStage";

    std::string StageName() const override { return STAGE_NAME; }
};

} // namespace Scripts
