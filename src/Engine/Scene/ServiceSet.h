#pragma once
/// Engine services that components reach through their scene manager (the draw
/// registry, the input state, the audio system), one object per type.

#include <memory>
#include <typeindex>
#include <unordered_map>

namespace Engine
{

class ServiceSet
{
public:
    /// The service of type T, made on first use.
    template <typename T>
    T& Get()
    {
        auto& slot = m_services[std::type_index(typeid(T))];
        if (slot == nullptr)
        {
            slot = std::make_shared<T>();
        }
        return *static_cast<T*>(slot.get());
    }

    /// Installs an existing service that the caller keeps alive.
    template <typename T>
    void Provide(T& service)
    {
        m_services[std::type_index(typeid(T))] = std::shared_ptr<void>(&service, [](void*) {});
    }

    template <typename T>
    T* Find() const
    {
        auto found = m_services.find(std::type_index(typeid(T)));
        return found == m_services.end() ? nullptr : static_cast<T*>(found->second.get());
    }

private:
    std::unordered_map<std::type_index, std::shared_ptr<void>> m_services;
};

} // namespace Engine
