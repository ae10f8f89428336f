#pragma once
/// Shows an object (a button that opens a screen) only when the content holds
/// the screen's template, so no button of the client leads nowhere while a
/// screen is still to come.

#include <memory>
#include <string>

#include "Engine/Scene/Component.h"
#include "Engine/Scene/Handle.h"

namespace Scripts
{

class ShowWhenScreenExists final : public Engine::Component
{
    QUARRIN_COMPONENT(ShowWhenScreenExists)

public:
    std::string m_screenName;
    /// The object shown or hidden; its own object when unset.
    Engine::Handle<Engine::SceneObject> m_target;

    /// Shows or hides the target now.
    void Apply();

protected:
    void OnStart() override;

private:
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace Scripts
