#pragma once
/// The registry of per-system data: for each kind, two references to the same
/// data object, one typed by the data's interface (for other systems) and one
/// by its concrete class (for the owning system).
///
/// A system X keeps its running state in `InternalXSessionData` and its stored
/// state in `InternalXStorageData`, published under `IXSessionData` and
/// `IXStorageData`. Kinds are keyed by the short name of the interface, so two
/// interfaces of one short name in different namespaces share one entry.

#include <memory>
#include <mutex>
#include <string>
#include <type_traits>

#include <tsl/ordered_map.h>

#include "CoreLib/Data/DataRef.h"
#include "CoreLib/Systems/GameSystem.h"
#include "CoreLib/Systems/IGameSystems.h"

namespace Core
{

class IDataCenter
{
    QUARRIN_SYSTEM_NAME(IDataCenter, "Core.IDataCenter")

public:
    virtual ~IDataCenter() = default;

    /// Publishes `instance` under TInterface, replacing an earlier pair; the concrete reference is the owner's.
    template <typename TInterface, typename TConcrete>
        requires std::is_base_of_v<TInterface, TConcrete>
    std::shared_ptr<DataRef<TConcrete>> CreateData(std::shared_ptr<TConcrete> instance)
    {
        std::shared_ptr<DataRef<TInterface>> interfaceable;
        return CreateData<TInterface, TConcrete>(std::move(instance), interfaceable);
    }

    template <typename TInterface, typename TConcrete>
        requires std::is_base_of_v<TInterface, TConcrete>
    std::shared_ptr<DataRef<TConcrete>> CreateData(std::shared_ptr<TConcrete> instance,
                                                   std::shared_ptr<DataRef<TInterface>>& interfaceable)
    {
        interfaceable = std::make_shared<DataRef<TInterface>>(instance);
        auto concrete = std::make_shared<DataRef<TConcrete>>(std::move(instance));
        Store(KeyOf<TInterface>(), interfaceable, concrete);
        return concrete;
    }

    /// The interface reference published under TInterface, or null.
    template <typename TInterface>
    std::shared_ptr<DataRef<TInterface>> RetrieveData() const
    {
        return std::dynamic_pointer_cast<DataRef<TInterface>>(Find(KeyOf<TInterface>()).first);
    }

    /// Swaps both references of TInterface's pair to `newReference`, the interface one first; nothing when
    /// none was created. TConcrete must be the class the pair was created with (SystemCastError otherwise).
    template <typename TInterface, typename TConcrete>
        requires std::is_base_of_v<TInterface, TConcrete>
    void ChangeReference(std::shared_ptr<TConcrete> newReference)
    {
        const auto [interfaceRef, concreteRef] = Find(KeyOf<TInterface>());
        if (interfaceRef == nullptr)
        {
            return;
        }
        auto typedInterface = std::dynamic_pointer_cast<DataRef<TInterface>>(interfaceRef);
        auto typedConcrete = std::dynamic_pointer_cast<DataRef<TConcrete>>(concreteRef);
        if (typedInterface == nullptr || typedConcrete == nullptr)
        {
            throw Systems::SystemCastError("The data published as " + KeyOf<TInterface>() +
                                           " was created with another class");
        }
        typedInterface->SwapReference(newReference);
        typedConcrete->SwapReference(std::move(newReference));
    }

protected:
    using Pair = std::pair<std::shared_ptr<IDataRef>, std::shared_ptr<IDataRef>>;

    virtual void Store(const std::string& key, std::shared_ptr<IDataRef> interfaceRef,
                       std::shared_ptr<IDataRef> concreteRef) = 0;
    virtual Pair Find(const std::string& key) const = 0;

private:
    template <typename TInterface>
    static std::string KeyOf()
    {
        return std::string(Systems::ShortSystemName(Systems::SystemNameOf<TInterface>()));
    }
};

class DataCenter final : public Systems::GameSystem, public IDataCenter
{
public:
    QUARRIN_SYSTEM(DataCenter, "Core.DataCenter")

protected:
    void Store(const std::string& key, std::shared_ptr<IDataRef> interfaceRef,
               std::shared_ptr<IDataRef> concreteRef) override;
    Pair Find(const std::string& key) const override;

private:
    mutable std::mutex m_lock;
    tsl::ordered_map<std::string, Pair> m_systemDataByInterface;
};

} // namespace Core
