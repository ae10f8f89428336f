#include "Authoring/Xml/DataHierarchy.h"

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
    if (!problems.empty())
    {
        throw ImportError(fmt::format("{}", fmt::join(problems, "\n")));
    }
    std::erase_if(result, [](const auto& record) { return record->name.empty(); });
    return result;
}

} // namespace Core::Data
