#include "TypeModel/Stored/InventoryInstance.h"

#include <fmt/format.h>

#include "CoreLib/Fields/KeptBlocks.h"
#include "CoreLib/Fields/ProtobufSerializer.h"
#include "CoreLib/Text/StringId.h"

namespace Core::Storage
{

const Core::Fields::TypeInfo& InventoryInstance::StaticType()
{
    using namespace Core::Fields;
    static const TypeInfo info = []
    {
        TypeInfo type = MakeType<InventoryInstance>(
            "Core.Storage.InventoryInstance", nullptr,
            {Field<&InventoryInstance::id>("id", 1), Field<&InventoryInstance::playerId>("playerId", 2),
             Field<&InventoryInstance::type>("type", 3), Field<&InventoryInstance::subType>("subType", 4),
             Field<&InventoryInstance::level>("level", 5), Field<&InventoryInstance::value>("value", 6),
             Field<&InventoryInstance::data>("data", 7)});
        // Rows are made by the thousand when a reply or the device's store is read, and let go of together
        // when the next reply replaces them.
        type.create = &Core::Fields::MakeInKeptBlock<InventoryInstance>;
        return type;
    }();
    return info;
}

std::string InventoryInstance::ToString() const
{
    return fmt::format("id={}, playerId={}, type={}, subType={}, level={}, value={}", id, playerId,
                       Core::StringExtensions::GetFromID(type), Core::StringExtensions::GetFromID(subType), level,
                       value);
}

std::shared_ptr<StoredData> InventoryInstance::ReadMetaData(const Core::Fields::TypeInfo& kind) const
{
    if (!data.has_value())
    {
        return nullptr;
    }
    // Read as the kind asked for: the codec reads through the stored-data root and logs a row of
    // another kind as a failed cast.
    return std::static_pointer_cast<StoredData>(Core::ProtobufSerializer::Deserialize(kind, *data));
}

bool InventoryInstance::SetMetaData(const std::shared_ptr<const StoredData>& record)
{
    if (!record)
    {
        data.reset();
        return true;
    }
    auto bytes = Core::ProtobufSerializer::Serialize(*record);
    if (!bytes.has_value())
    {
        return false;
    }
    data = std::move(*bytes);
    return true;
}

} // namespace Core::Storage
