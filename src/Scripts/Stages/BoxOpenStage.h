#pragma once
/// The stage on which a choice box opens; the base stage's behaviour is all it needs.

#include "Scripts/Stages/Stage.h"

namespace Scripts
{

class BoxOpenStage final : public Stage
{
    QUARRIN_COMPONENT(BoxOpenStage)

public:
    static constexpr const char* STAGE_NAME = "BoxOpenStage";

    std::string debugSceneName() const override { return STAGE_NAME; }
    std::string StageName() const override { return STAGE_NAME; }
};

} // namespace Scripts
