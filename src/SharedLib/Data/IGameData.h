#pragma once
/// The loaded game data: definitions by kind and name, by kind and id, all of
/// a kind, all of them, and the global tuning record.
///
/// A kind is a record's exact class: a ProbabilityBranch is found as a
/// ProbabilityBranch only, never as its base. Definitions are shared and
/// read-only. Look-ups take no lock and never fail: a missing kind, name or id
/// gives null and, when `error` is set, one line in the error log. Reading
/// while files are still being merged is not supported.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <tsl/ordered_map.h>

#include "CoreLib/Systems/SystemName.h"
#include "CoreLib/Tasks/Task.h"
#include "TypeModel/Definitions/GlobalData.h"
#include "TypeModel/Definitions/NamedResource.h"

namespace Core::Data
{

class IGameData
{
public:
    QUARRIN_SYSTEM_NAME(IGameData, "Core.Data.IGameData")

    virtual ~IGameData() = default;

    /// Loads every data file on the thread pool; the task ends once all of them are merged.
    virtual Core::Task<> LoadFromAllProtoFiles() = 0;
    /// Loads one data file on the thread pool; the task ends once it is merged.
    virtual Core::Task<> LoadFromProtoFile(const std::string& filePath) = 0;

    /// The definition of exactly `kind` with that name or id, or null.
    virtual DefinitionPtr<NamedResource> FindByName(const Core::Fields::TypeInfo& kind, std::string_view name,
                                                    bool error = true) const = 0;
    virtual DefinitionPtr<NamedResource> FindById(const Core::Fields::TypeInfo& kind, std::int32_t id,
                                                  bool error = true) const = 0;
    /// Every definition of exactly `kind`, in the order they were merged, appended to `into`.
    virtual void AppendAllOfType(const Core::Fields::TypeInfo& kind,
                                 std::vector<DefinitionPtr<NamedResource>>& into) const = 0;
    /// Every definition, kind by kind.
    virtual std::vector<DefinitionPtr<NamedResource>> GetAll() const = 0;
    /// Whether any definition is held: false before the first load and once a soft restart has emptied it.
    virtual bool HasData() const = 0;
    /// The first GlobalData loaded. Fails, saying so, when the data holds none.
    virtual DefinitionPtr<GlobalData> GetGlobalTuning() const = 0;
    /// The definition an inventory row names by its kind id and definition id, or null (silently for a kind
    /// id that names no kind of definition).
    virtual DefinitionPtr<NamedResource> GetNamedResource(std::int32_t majorType, std::int32_t subType) const = 0;

    template <typename T>
    DefinitionPtr<T> GetData(std::string_view name, bool error = true) const
    {
        return std::static_pointer_cast<const T>(FindByName(T::StaticType(), name, error));
    }

    template <typename T>
    DefinitionPtr<T> GetData(std::int32_t id, bool error = true) const
    {
        return std::static_pointer_cast<const T>(FindById(T::StaticType(), id, error));
    }

    /// Appends every definition of kind T; `into` is not emptied first.
    template <typename T>
    void GetAllOfType(std::vector<DefinitionPtr<T>>& into) const
    {
        std::vector<DefinitionPtr<NamedResource>> found;
        AppendAllOfType(T::StaticType(), found);
        for (auto& definition : found)
        {
            into.push_back(std::static_pointer_cast<const T>(std::move(definition)));
        }
    }

    /// Sets into[name] for every definition of kind T.
    template <typename T>
    void GetAllOfType(tsl::ordered_map<std::string, DefinitionPtr<T>>& into) const
    {
        std::vector<DefinitionPtr<T>> found;
        GetAllOfType(found);
        for (auto& definition : found)
        {
            into[definition->name.str()] = std::move(definition);
        }
    }
};

} // namespace Core::Data
