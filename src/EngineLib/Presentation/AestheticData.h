#pragma once
/// Presentation data: an ordered list of typed key/value entries (sprite
/// references, flags, numbers) with single inheritance from another such
/// asset and an optional merge with a display package, read as one flat
/// dictionary.
///
/// The dictionary is merged once, on the first read: the root ancestor's
/// entries first, then each nearer one's, then the asset's own, then the
/// display package's texts, then "SourceAsset" (the asset's name); later steps
/// overwrite earlier ones. An entry of an unknown engine-asset kind is logged
/// and skipped; an inheritance ring is logged and cut where it closes.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <tsl/ordered_map.h>

#include "CoreLib/Log/Debug.h"
#include "CoreLib/Values/Value.h"
#include "CoreLib/Values/ValueConvert.h"
#include "Engine/Content/Asset.h"
#include "EngineLib/Model/IModelContextConvertible.h"

namespace EngineLib
{

class AestheticData final : public Engine::Asset, public IModelContextConvertible
{
public:
    static constexpr std::size_t DATA_CAPACITY = 32;
    static constexpr std::size_t CACHED_CONTEXT_CAPACITY = 16;

    /// One authored entry. A copy keeps every field, the sub-asset too: an engine-asset entry copied without
    /// it would name the whole sheet instead of its one sprite.
    struct KeyValuePair
    {
        std::string key;
        std::string typeName = "String";
        Core::Value::Kind type = Core::Value::Kind::Text;
        std::string value;
        std::string subAsset;
        bool isEngineAsset = false;
    };

    using Dictionary = tsl::ordered_map<std::string, Core::Value>;
    /// The authored entries themselves by key, for the author's tools.
    using Entries = tsl::ordered_map<std::string, KeyValuePair>;

    std::shared_ptr<AestheticData> m_inheritFrom;
    std::string m_displayPackageKey;
    std::vector<KeyValuePair> m_data;

    AestheticData();

    std::string_view Kind() const override { return "AestheticData"; }

    const std::shared_ptr<AestheticData>& inheritTarget() const { return m_inheritFrom; }
    const std::string& displayPackageKey() const { return m_displayPackageKey; }
    void displayPackageKey(std::string key) { m_displayPackageKey = std::move(key); }
    const std::vector<KeyValuePair>& dataList() const { return m_data; }

    void Load();
    const Dictionary& ToDictionary() override;
    /// For the author: the merge done afresh, one line per key ("Scale is type String"); nothing is kept.
    std::string PreviewPopulation() const;
    bool HasValue(std::string_view key);

    /// The ancestors' values, root first, each nearer one overwriting; the asset's own entries are not applied.
    void GetInheritedValues(Dictionary& into) const;
    /// The ancestors' entries by key, in the same order; entries without a key are skipped.
    void GetInheritedValues(Entries& into) const;
    /// The asset's own entries as values, overwriting keys already set.
    void Populate(Dictionary& into) const;
    /// The asset's own entries by key; entries without a key are skipped.
    void Populate(Entries& into) const;

    /// The value as T; the default when missing, and with one error line when it does not convert.
    template <typename T>
    T GetValue(std::string_view key)
    {
        T result{};
        Read<T>(key, result, true);
        return result;
    }

    template <typename T>
    bool TryGetValue(std::string_view key, T& returnValue)
    {
        returnValue = T{};
        return Read<T>(key, returnValue, false);
    }

    /// Appends every value that is a T whose key starts with `startsWith`, case ignored, in dictionary order:
    /// for a collection of objects, those of that class; else the values held as exactly that kind (a flag, a
    /// text), never converted. The collection is not emptied.
    template <typename T>
    void GetValues(std::string_view startsWith, std::vector<T>& collection)
    {
        Load();
        for (const auto& [key, value] : m_cachedContext)
        {
            if (!StartsWithIgnoringCase(key, startsWith))
            {
                continue;
            }
            if constexpr (requires { typename T::element_type; })
            {
                if (auto object = value.template GetObject<typename T::element_type>())
                {
                    collection.push_back(std::move(object));
                }
            }
            else if constexpr (std::is_same_v<T, std::string>)
            {
                if (const std::string* text = value.GetText())
                {
                    collection.push_back(*text);
                }
            }
            else if (const T* scalar = value.template Get<T>())
            {
                collection.push_back(*scalar);
            }
        }
    }

    /// Reads the text form of a content file: "inherit<TAB>address", "displayPackage<TAB>key" and entry lines
    /// "key<TAB>type<TAB>value[<TAB>subAsset[<TAB>asset]]" (asset marks an engine-asset entry).
    static std::shared_ptr<AestheticData> Parse(std::string name, std::string_view text, std::string* inheritAddress);

private:
    template <typename T>
    bool Read(std::string_view key, T& out, bool logFailure)
    {
        Load();
        auto found = m_cachedContext.find(std::string(key));
        if (found == m_cachedContext.end() || found->second.IsNone())
        {
            return false;
        }
        if constexpr (std::is_same_v<T, Core::Value>)
        {
            out = found->second;
            return true;
        }
        else if constexpr (requires { typename T::element_type; })
        {
            out = found->second.template GetObject<typename T::element_type>();
            return out != nullptr;
        }
        else
        {
            const Core::Converted<T> converted = Core::ConvertValue<T>(found->second);
            if (converted.Ok())
            {
                out = converted.value;
                return true;
            }
            if (logFailure)
            {
                Core::Debug::LogErrorF("Error while trying to cast element with from type  [{}] to type [{}]\n{}",
                                       found->second.TypeName(), Core::KindName<T>(), "the value does not convert");
            }
            return false;
        }
    }

    static bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix);
    void Merge(Dictionary& into) const;
    /// The ancestors from the direct parent to the root, cut where a ring closes.
    std::vector<const AestheticData*> Ancestors() const;

    Dictionary m_cachedContext;
};

} // namespace EngineLib
