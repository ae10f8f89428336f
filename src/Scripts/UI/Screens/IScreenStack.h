#pragma once
/// One named screen layer: the screens stacked on it, bottom first, and the
/// protocol that pushes a screen by name and pops the top one.
///
/// A push is asynchronous. The instance comes from the screen manager's pool or
/// template, is stacked and set up, and is shown two frames later; the token
/// completes then with the instance, or with none when the push could not be
/// made (no template, no screen component of the asked type, a stop in between).
/// Input stays blocked while any push of the layer is on its way.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "CoreLib/Tasks/AwaitToken.h"
#include "Engine/Scene/Handle.h"
#include "Engine/Scene/SceneObject.h"
#include "Scripts/UI/Screens/UIScreen.h"

namespace Scripts
{

class IScreenStack;

/// The name and type tests of one screen class.
template <typename T>
struct ScreenType
{
    static std::string Name() { return std::string(T::StaticComponentType().Name()); }
    static UIScreen* Find(Engine::SceneObject& object) { return object.GetComponent<T>(); }
    static bool Is(const UIScreen& screen) { return dynamic_cast<const T*>(&screen) != nullptr; }
};

/// What one push asks for.
struct ScreenRequest
{
    std::string name;
    /// The screen component of the asked type on an instance, or null.
    UIScreen* (*find)(Engine::SceneObject& object) = &ScreenType<UIScreen>::Find;
    std::function<void(UIScreen& screen)> setup;

    /// Any screen of that name, without setup.
    static ScreenRequest Named(std::string name)
    {
        ScreenRequest request;
        request.name = std::move(name);
        return request;
    }
};

using ScreenToken = Core::AwaitToken<Engine::Handle<UIScreen>>;
using ScreenStackBeforeEvent = CallbackList<IScreenStack*>;
/// (from, to, layer): on a push the previous top and the pushed screen, on a pop the popped screen and the new top.
using ScreenStackEvent = CallbackList<UIScreen*, UIScreen*, IScreenStack*>;

class IScreenStack
{
public:
    virtual ~IScreenStack() = default;

    virtual const std::string& layerName() const = 0;
    virtual ScreenStackBeforeEvent& beforeScreenPushedEvent() = 0;
    virtual ScreenStackEvent& onScreenPushedEvent() = 0;
    virtual ScreenStackEvent& onScreenPoppedEvent() = 0;

    virtual bool IsPendingScreenPush() const = 0;
    /// The push protocol; an empty name is refused by the typed forms, which put the type's name there.
    virtual ScreenToken PushScreen(ScreenRequest request) = 0;
    /// Pops the top when it passes `is` (any screen without it); null when the stack is empty or the top fails.
    virtual UIScreen* PopScreen(bool (*is)(const UIScreen& screen), const std::function<void(UIScreen&)>& prePop) = 0;
    /// As many pops as there were screens when the call began.
    virtual void PopAllScreens() = 0;
    /// Pops down to the highest screen of that name (and it too when `includingAboveTarget`); nothing when none is
    /// stacked.
    virtual void PopAllScreensAbove(std::string_view name, bool includingAboveTarget) = 0;
    /// The same down to that instance, which must be stacked and shown.
    virtual void PopAllScreensAbove(const UIScreen& screen, bool includingAboveTarget) = 0;
    /// The same down to the highest screen that passes `is`.
    virtual void PopAllScreensAbove(bool (*is)(const UIScreen& screen), bool includingAboveTarget) = 0;

    virtual UIScreen* GetTop() const = 0;
    /// From the top down, the first screen that is active and enabled.
    virtual UIScreen* GetTopActive() const = 0;
    /// Appends, bottom to top, the stacked screens that pass the filter (all without one).
    virtual std::vector<UIScreen*>& GetScreens(std::vector<UIScreen*>& list,
                                               const std::function<bool(const UIScreen&)>& filter) const = 0;
    virtual bool ContainsScreen(const UIScreen& screen) const = 0;
    virtual bool ContainsScreen(std::string_view name) const = 0;
    virtual int GetStackCount() const = 0;

    /// A push without setup whose token nobody needs.
    void PushScreen(std::string name) { PushScreen(ScreenRequest::Named(std::move(name))); }

    template <typename T>
    Core::AwaitToken<Engine::Handle<T>> PushScreen(std::string name, std::function<void(T&)> setup)
    {
        ScreenRequest request;
        request.name = name.empty() ? ScreenType<T>::Name() : std::move(name);
        request.find = &ScreenType<T>::Find;
        if (setup)
        {
            request.setup = [setup = std::move(setup)](UIScreen& screen)
            {
                if (T* typed = dynamic_cast<T*>(&screen))
                {
                    setup(*typed);
                }
            };
        }
        return Typed<T>(PushScreen(std::move(request)));
    }
    template <typename T>
    Core::AwaitToken<Engine::Handle<T>> PushScreen(std::function<void(T&)> setup = {})
    {
        return PushScreen<T>(std::string(), std::move(setup));
    }

    UIScreen* PopScreen(const std::function<void(UIScreen&)>& prePop = {}) { return PopScreen(nullptr, prePop); }
    /// Pops nothing unless the top is a T.
    template <typename T>
    T* PopScreen(const std::function<void(UIScreen&)>& prePop = {})
    {
        return static_cast<T*>(PopScreen(&ScreenType<T>::Is, prePop));
    }
    template <typename T>
    void PopAllScreensAbove(bool includingAboveTarget)
    {
        PopAllScreensAbove(&ScreenType<T>::Is, includingAboveTarget);
    }

    /// The lowest stacked T.
    template <typename T>
    T* GetScreenInStack() const
    {
        std::vector<UIScreen*> screens;
        for (UIScreen* screen : GetScreens(screens, nullptr))
        {
            if (auto* typed = dynamic_cast<T*>(screen))
            {
                return typed;
            }
        }
        return nullptr;
    }
    /// The screen directly above the lowest T; null when none is stacked or it is the top.
    template <typename T>
    UIScreen* GetScreenAbove() const
    {
        std::vector<UIScreen*> screens;
        GetScreens(screens, nullptr);
        for (size_t i = 0; i < screens.size(); ++i)
        {
            if (dynamic_cast<T*>(screens[i]) != nullptr)
            {
                return i + 1 < screens.size() ? screens[i + 1] : nullptr;
            }
        }
        return nullptr;
    }
    template <typename T>
    bool ContainsScreen() const
    {
        return GetScreenInStack<T>() != nullptr;
    }

private:
    template <typename T>
    static Core::AwaitToken<Engine::Handle<T>> Typed(ScreenToken token)
    {
        if constexpr (std::is_same_v<T, UIScreen>)
        {
            return token;
        }
        else
        {
            Core::AwaitToken<Engine::Handle<T>> typed;
            token.RegisterOnComplete(
                [typed](const Engine::Handle<UIScreen>& screen) mutable
                {
                    UIScreen* alive = screen.Get();
                    typed.SetResult(alive != nullptr ? alive->HandleAs<T>() : Engine::Handle<T>());
                });
            return typed;
        }
    }
};

} // namespace Scripts
