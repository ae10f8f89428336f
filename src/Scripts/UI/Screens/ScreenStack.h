#pragma once
/// The screen layer of the screen manager (see IScreenStack.h).
///
/// What always holds: every push that blocked input releases its block exactly
/// once and completes its token exactly once, whether its screen is shown, its
/// template fails, or a stop cuts it short; a popped screen goes back to the
/// pool (or is destroyed) only when its pop transition has ended.

#include <memory>
#include <string>
#include <vector>

#include "Scripts/UI/Screens/IScreenStack.h"

namespace Scripts
{

class ScreenManager;

class ScreenStack final : public IScreenStack
{
public:
    ScreenStack(std::string layerName, ScreenManager& controller, int startingDepth, int depthBetweenScreens);
    /// A stack with no manager: it keeps and pops screens, and a push on it completes with none.
    ScreenStack();
    ~ScreenStack() override;
    ScreenStack(const ScreenStack&) = delete;
    ScreenStack& operator=(const ScreenStack&) = delete;

    const std::string& layerName() const override { return m_layerName; }
    void SetLayerName(std::string layerName) { m_layerName = std::move(layerName); }
    ScreenStackBeforeEvent& beforeScreenPushedEvent() override { return m_beforeScreenPushedEvent; }
    ScreenStackEvent& onScreenPushedEvent() override { return m_onScreenPushedEvent; }
    ScreenStackEvent& onScreenPoppedEvent() override { return m_onScreenPoppedEvent; }

    bool IsPendingScreenPush() const override { return !m_pendingPush.empty(); }
    using IScreenStack::PushScreen;
    ScreenToken PushScreen(ScreenRequest request) override;
    using IScreenStack::PopScreen;
    UIScreen* PopScreen(bool (*is)(const UIScreen& screen), const std::function<void(UIScreen&)>& prePop) override;
    void PopAllScreens() override;
    using IScreenStack::PopAllScreensAbove;
    void PopAllScreensAbove(std::string_view name, bool includingAboveTarget) override;
    void PopAllScreensAbove(const UIScreen& screen, bool includingAboveTarget) override;
    void PopAllScreensAbove(bool (*is)(const UIScreen& screen), bool includingAboveTarget) override;

    UIScreen* GetTop() const override;
    UIScreen* GetTopActive() const override;
    std::vector<UIScreen*>& GetScreens(std::vector<UIScreen*>& list,
                                       const std::function<bool(const UIScreen&)>& filter) const override;
    bool ContainsScreen(const UIScreen& screen) const override;
    bool ContainsScreen(std::string_view name) const override;
    int GetStackCount() const override;
    /// The stacked screens' names, bottom first.
    std::vector<std::string> GetStackedScreenNames() const;

    /// Ends every push still on its way, for a stop: a stacked screen is shown at once, a push still waiting for
    /// its instance completes with none. Either way its input block is released.
    void FinishPendingPushes();

private:
    struct PendingPush;

    void StartPush(ScreenRequest request, ScreenToken token);
    void OnInstance(const std::shared_ptr<PendingPush>& push, UIScreen* screen);
    void Show(const std::shared_ptr<PendingPush>& push);
    void Finish(const std::shared_ptr<PendingPush>& push, UIScreen* screen);
    void AfterPopTransition(const Engine::Handle<UIScreen>& screen);
    /// Drops screens that other code destroyed.
    void Prune() const;
    UIScreen* ScreenAt(size_t index) const { return m_screenStack[index].Get(); }

    ScreenStackBeforeEvent m_beforeScreenPushedEvent;
    ScreenStackEvent m_onScreenPushedEvent;
    ScreenStackEvent m_onScreenPoppedEvent;
    int m_startingDepth = 0;
    int m_depthBetweenScreens = 5;
    mutable std::vector<Engine::Handle<UIScreen>> m_screenStack;
    std::vector<std::shared_ptr<PendingPush>> m_pendingPush;
    ScreenManager* m_screenManager = nullptr;
    std::string m_layerName;
    /// Read by delayed callbacks, which may outlive the stack.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace Scripts
