#include "Authoring/Xml/DataHierarchy.h"

#include <algorithm>
#include <functional>
#include <map>
#include <unordered_map>

#include <fmt/format.h>

#include "Authoring/Sheets/ImportError.h"
#include "CoreLib/Fields/CopyFields.h"
#include "CoreLib/Fields/XmlReader.h"

namespace Core::Data
{
namespace
{
using Core::Fields::TypeInfo;

struct Node
{
    std::vector<std::size_t> children;
    bool hasParent = false;
    bool visited = false;
};

bool IsSelfOrBase(const TypeInfo& type, const TypeInfo* candidate)
{
    for (const TypeInfo* t = &type; t != nullptr; t = t->Base())
    {
        if (t == candidate)
        {
            return true;
        }
    }
    return false;
}

/// The definitions held inside others that name a source in `copyFrom`: each takes the values of the top-level
/// definition it names, and one without a name of its own stands for that definition under its name, as a
/// reference to it would. What a definition takes this way is walked in turn, so copies inside copies resolve.
/// Every named definition met on the way gets the id of its name.
class NestedCopies
{
public:
    using Find = std::function<const NamedResource*(const NamedResource&)>;

    explicit NestedCopies(Find find) : m_find(std::move(find)) {}

    /// Resolves the copies held anywhere inside the top-level definition `record`.
    void WalkTopLevel(NamedResource& record, const std::string& where)
    {
        m_chain.assign(1, &record);
        WalkRecord(record, where);
    }

    std::vector<std::string> problems;

private:
    void WalkRecord(Core::Record& record, const std::string& where)
    {
        // Documents give names alone; a definition inside another is looked up by the id of its name as much
        // as a top-level one, so it takes that id here as the sheets give it theirs.
        if (auto* named = dynamic_cast<NamedResource*>(&record);
            named != nullptr && named->id == 0 && !named->name.empty())
        {
            named->SetName(named->name.str());
        }
        for (const TypeInfo* type = &record.Type(); type != nullptr; type = type->Base())
        {
            for (const Core::Fields::FieldInfo& field : type->fields)
            {
                Walk(*field.type, field.address(record), where);
            }
        }
    }

    void Walk(const Core::Fields::StorageType& type, void* storage, const std::string& where)
    {
        using Core::Fields::StorageKind;
        switch (type.kind)
        {
        case StorageKind::Record:
            WalkRecord(*type.ops->record(storage), where);
            break;
        case StorageKind::Shared:
            if (type.ops->has(storage))
            {
                const std::shared_ptr<Core::Record> held = type.ops->getShared(storage);
                auto* nested = dynamic_cast<NamedResource*>(held.get());
                if (nested == nullptr || nested->copyFrom.empty())
                {
                    WalkRecord(*held, where);
                }
                else if (const NamedResource* parent = Resolve(*nested, where); parent != nullptr)
                {
                    m_chain.push_back(parent);
                    WalkRecord(*held, where);
                    m_chain.pop_back();
                }
            }
            break;
        case StorageKind::Optional:
            if (type.ops->has(storage))
            {
                Walk(*type.element, type.ops->get(storage), where);
            }
            break;
        case StorageKind::List:
        case StorageKind::Map:
            for (std::size_t i = 0; i < type.ops->size(storage); ++i)
            {
                Walk(*type.element, type.ops->at(storage, i), where);
            }
            break;
        default:
            break;
        }
    }

    /// The source `nested` took its values from, or null (with the problem noted) when it has none to take.
    const NamedResource* Resolve(NamedResource& nested, const std::string& where)
    {
        const std::string kind(Core::Fields::ShortTypeName(nested.Type()));
        const NamedResource* parent = m_find(nested);
        if (parent == nullptr)
        {
            problems.push_back(fmt::format("{}: the {} inside it copies from \"{}\"; expected a definition of that "
                                           "name of its kind",
                                           where, kind, nested.copyFrom.str()));
            return nullptr;
        }
        // A copy of a definition that holds the copy itself would never end.
        if (std::find(m_chain.begin(), m_chain.end(), parent) != m_chain.end())
        {
            problems.push_back(fmt::format("{}: the {} copying from \"{}\" holds a copy of itself; expected a chain "
                                           "that ends",
                                           where, kind, nested.copyFrom.str()));
            return nullptr;
        }
        Core::Fields::InheritFrom(nested, *parent);
        if (nested.name.empty())
        {
            nested.SetName(parent->name.str());
        }
        return parent;
    }

    Find m_find;
    /// The top-level definition walked and the sources of the copies the walk is inside.
    std::vector<const NamedResource*> m_chain;
};
} // namespace

std::vector<std::shared_ptr<NamedResource>> DataHierarchy::ApplyInheritance(const std::vector<AuthoredRecord>& records)
{
    // Naming: a nameless record is numbered within its class, or within the records that copy from one source.
    int unnamed = 0;
    std::map<std::string, int, std::less<>> copiesBySource;
    for (const AuthoredRecord& entry : records)
    {
        NamedResource& record = *entry.record;
        if (!record.name.empty())
        {
            // Documents give names alone; the id that look-ups use is derived here, before any child could take
            // its parent's.
            if (record.id == 0)
            {
                record.SetName(record.name.str());
            }
            continue;
        }
        if (record.copyFrom.empty())
        {
            record.SetName(fmt::format("{}/{}", Core::Fields::ShortTypeName(record.Type()), unnamed++));
        }
        else
        {
            record.SetName(fmt::format("{}/{}", record.copyFrom.str(), copiesBySource[record.copyFrom.str()]++));
        }
    }

    // Index: per exact class, by name; a later record of one class and name replaces the earlier.
    std::vector<const TypeInfo*> classOrder;
    std::unordered_map<const TypeInfo*, std::map<std::string, std::size_t, std::less<>>> byClass;
    std::vector<std::shared_ptr<NamedResource>> result;
    for (std::size_t i = 0; i < records.size(); ++i)
    {
        const TypeInfo* type = &records[i].record->Type();
        if (byClass.find(type) == byClass.end())
        {
            classOrder.push_back(type);
        }
        byClass[type][records[i].record->name.str()] = i;
        result.push_back(records[i].record);
    }

    // Links: the source of the same class first, else the first of that name in a base class.
    std::vector<Node> nodes(records.size());
    std::vector<std::string> problems;
    for (std::size_t i = 0; i < records.size(); ++i)
    {
        const NamedResource& record = *records[i].record;
        if (record.copyFrom.empty())
        {
            continue;
        }
        const std::string& source = record.copyFrom.str();
        const std::string where = fmt::format("{}: {} \"{}\"", records[i].source,
                                              Core::Fields::ShortTypeName(record.Type()), record.name.str());
        std::optional<std::size_t> parent;
        const auto& own = byClass[&record.Type()];
        if (const auto found = own.find(source); found != own.end())
        {
            parent = found->second;
        }
        else
        {
            for (const TypeInfo* type : classOrder)
            {
                const auto& named = byClass[type];
                if (const auto found = named.find(source); found != named.end() && IsSelfOrBase(record.Type(), type))
                {
                    parent = found->second;
                    break;
                }
            }
        }
        if (!parent.has_value())
        {
            problems.push_back(
                fmt::format("{} copies from \"{}\"; expected a definition of that name of its kind", where, source));
        }
        else if (records[*parent].record == records[i].record)
        {
            problems.push_back(fmt::format("{} copies from itself; expected another definition", where));
        }
        else
        {
            nodes[*parent].children.push_back(i);
            nodes[i].hasParent = true;
        }
    }

    // Parents before children, depth first from every root.
    std::vector<std::size_t> stack;
    for (std::size_t root = 0; root < records.size(); ++root)
    {
        if (nodes[root].hasParent)
        {
            continue;
        }
        nodes[root].visited = true;
        stack.push_back(root);
        while (!stack.empty())
        {
            const std::size_t at = stack.back();
            stack.pop_back();
            const auto& children = nodes[at].children;
            for (auto child = children.rbegin(); child != children.rend(); ++child)
            {
                Core::Fields::InheritFrom(*records[*child].record, *records[at].record);
                nodes[*child].visited = true;
                stack.push_back(*child);
            }
        }
    }
    // Whatever no root reached copies, through its chain, from itself.
    for (std::size_t i = 0; i < records.size(); ++i)
    {
        if (!nodes[i].visited && nodes[i].hasParent)
        {
            problems.push_back(fmt::format("{}: {} \"{}\" is part of a copyFrom cycle; expected a chain that ends",
                                           records[i].source, Core::Fields::ShortTypeName(records[i].record->Type()),
                                           records[i].record->name.str()));
        }
    }
    if (problems.empty())
    {
        // Every top-level definition is whole now; the ones held inside them may copy from any of them.
        NestedCopies nested(
            [&](const NamedResource& record) -> const NamedResource*
            {
                const std::string& source = record.copyFrom.str();
                const auto& own = byClass[&record.Type()];
                if (const auto found = own.find(source); found != own.end())
                {
                    return records[found->second].record.get();
                }
                for (const TypeInfo* type : classOrder)
                {
                    const auto& named = byClass[type];
                    if (const auto found = named.find(source);
                        found != named.end() && IsSelfOrBase(record.Type(), type))
                    {
                        return records[found->second].record.get();
                    }
                }
                return nullptr;
            });
        for (const AuthoredRecord& entry : records)
        {
            nested.WalkTopLevel(*entry.record, fmt::format("{}: {} \"{}\"", entry.source,
                                                           Core::Fields::ShortTypeName(entry.record->Type()),
                                                           entry.record->name.str()));
        }
        problems = std::move(nested.problems);
    }
    if (!problems.empty())
    {
        throw ImportError(fmt::format("{}", fmt::join(problems, "\n")));
    }
    std::erase_if(result, [](const auto& record) { return record->name.empty(); });
    return result;
}

} // namespace Core::Data
