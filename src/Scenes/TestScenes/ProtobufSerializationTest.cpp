/*
 * Serializes a small game-data record, reads it back and logs the byte count and the decoded
 * record as JSON. A failure at either step is logged and then passed on to the caller.
 */
#include "Scenes/TestScenes/ProtobufSerializationTest.h"

#include <stdexcept>

#include "CoreLib/Fields/JsonWalker.h"
#include "CoreLib/Fields/ProtobufSerializer.h"
#include "CoreLib/Log/Debug.h"
#include "Engine/Templates/FieldKinds.h"
#include "TypeModel/Definitions/GlobalData.h"

namespace Scenes
{

QUARRIN_DEFINE_COMPONENT(ProtobufSerializationTest, "Scenes.ProtobufSerializationTest", Engine::Component,
                         QUARRIN_FIELDS(), QUARRIN_OPERATIONS())

void ProtobufSerializationTest::OnStart()
{
    try
    {
        Core::Data::GlobalData data;
        const Core::Data::InventoryItemPolicy policy;
        // The same default policy goes under type 0 in all three maps, so plain, string-keyed and
        // number-keyed nesting each have one entry to encode.
        data.itemPolicyByType[0] = policy;
        data.itemPolicyByTypeThenTag[0]["Test"] = policy;
        data.itemPolicyByTypeThenSubType[0][0] = policy;

        const std::optional<Core::ProtobufSerializer::Bytes> bytes = Core::ProtobufSerializer::Serialize(data);
        if (!bytes)
        {
            throw std::runtime_error("the game-data record could not be written");
        }
        Core::Debug::Log(std::to_string(bytes->size()) + " bytes serialized");
        const auto decoded = Core::ProtobufSerializer::Deserialize<Core::Data::GlobalData>(*bytes);
        if (decoded == nullptr)
        {
            throw std::runtime_error("the game-data record could not be read back");
        }
        Core::Debug::Log(Core::Fields::WriteJson(*decoded));
    }
    catch (const std::exception& failure)
    {
        Core::Debug::LogException(failure);
        // A bare `throw` passes on the original exception with its own type, which a copy of
        // `failure` would lose.
        throw;
    }
}

} // namespace Scenes
