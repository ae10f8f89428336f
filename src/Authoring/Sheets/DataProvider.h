#pragma once
/// What every sheet importer offers the content compiler: the sheets it reads,
/// the records it produces, and the files they are written to.
#include <memory>
#include <string>
#include <vector>

#include "TypeModel/Definitions/NamedResource.h"

namespace Core::Data
{
class DataBag;

class IDataProvider
{
public:
    virtual ~IDataProvider() = default;
    virtual std::vector<std::string> RelevantImportedData() const = 0;
    virtual void Populate(DataBag& bag) = 0;
};

class IProtobufDataProvider : public virtual IDataProvider
{
public:
    virtual std::string ProtobufFileName() const = 0;
    virtual std::vector<std::shared_ptr<NamedResource>> GetProtobufSerializableObject() const = 0;
    virtual bool ShouldGenerateProtobuf() const { return true; }
};

class IJSONDataProvider : public virtual IDataProvider
{
public:
    virtual std::string JsonFileName() const = 0;
    virtual bool ShouldGenerateJson() const { return true; }
    /// The importer's output as JSON.
    virtual std::string ToJson() const = 0;
};

} // namespace Core::Data

namespace Core::Data
{
/// Appends the definitions of a map by name, in the order they were first added.
template <typename Map>
void AppendRecords(std::vector<std::shared_ptr<NamedResource>>& records, const Map& byName)
{
    for (const auto& entry : byName)
    {
        records.push_back(entry.second);
    }
}

/// Records as a JSON array, one record per line, with every secret field masked: JSON outputs are read by people
/// and kept beside the pack.
std::string RecordsToJson(const std::vector<std::shared_ptr<NamedResource>>& records);
} // namespace Core::Data
