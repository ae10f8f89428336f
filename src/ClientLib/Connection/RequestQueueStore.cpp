/*
 * Keeps queued requests on disk between runs and hands them back as decoded messages. Load opens
 * the table; until it has succeeded m_table is null, and Queue and Clear then leave the disk
 * alone. Queue stores a cleared clone of the request, so the caller's object keeps its tokens for
 * sending. Rows are found again by the index given to Queue, which Clear counts up from 0. SQLite
 * errors end here as log entries.
 */
#include "ClientLib/Connection/RequestQueueStore.h"

#include "ClientLib/Stores/DBUtils.h"
#include "ClientLib/Stores/StoreError.h"
#include "CoreLib/Fields/CopyFields.h"
#include "CoreLib/Fields/JsonWalker.h"
#include "CoreLib/Fields/ProtobufSerializer.h"
#include "CoreLib/Log/Debug.h"

namespace Core
{
namespace
{

using Fields::FieldInfo;
using Fields::StorageKind;

// Declared early because the two functions call each other: a record leads to its members, and a
// member can hold further records.
void ClearSecrets(FieldOwner& record);

// Looks for records inside one member. A list of optional records, for example, is taken apart as
// List, then Optional, then Record, where ClearSecrets takes over; an empty optional or a null
// shared pointer ends the descent.
void ClearSecretsIn(void* member, const Fields::StorageType& type)
{
    switch (type.kind)
    {
    case StorageKind::Record:
        ClearSecrets(*type.ops->record(member));
        break;
    case StorageKind::Shared:
        if (auto* pointee = static_cast<Record*>(type.ops->getShared(member).get()))
        {
            ClearSecrets(*pointee);
        }
        break;
    case StorageKind::Optional:
        if (void* value = type.ops->get(member))
        {
            ClearSecretsIn(value, *type.element);
        }
        break;
    case StorageKind::List:
    case StorageKind::Map:
        for (std::size_t i = 0; i < type.ops->size(member); ++i)
        {
            ClearSecretsIn(type.ops->at(member, i), *type.element);
        }
        break;
    default:
        break;
    }
}

// Walks the record's fields, its bases' included, at any depth.
void ClearSecrets(FieldOwner& record)
{
    for (const Fields::TypeInfo* type = &record.Type(); type != nullptr; type = type->Base())
    {
        for (const FieldInfo& field : type->fields)
        {
            void* member = field.address(record);
            // The flag blanks a field only when its kind is Text or String. A flagged field of
            // another kind falls to the last branch, which searches it for flagged fields further
            // down.
            if (field.Has(Fields::SECRET) && field.type->kind == StorageKind::Text)
            {
                static_cast<RecordText*>(member)->Reset();
            }
            else if (field.Has(Fields::SECRET) && field.type->kind == StorageKind::String)
            {
                static_cast<std::string*>(member)->clear();
            }
            else
            {
                ClearSecretsIn(member, *field.type);
            }
        }
    }
}

} // namespace

RequestQueueStore::RequestQueueStore(std::filesystem::path dataFolder) : m_dataFolder(std::move(dataFolder)) {}

std::vector<RequestPtr> RequestQueueStore::Load()
{
    std::vector<RequestPtr> queue;
    // A repeated Load starts closed, so a failure below cannot leave the earlier table in use.
    m_table.reset();
    const std::filesystem::path folder = DBUtils::DirectoryPath(m_dataFolder);
    // Asked before the table is opened, since opening can create the file and its existence would
    // then no longer tell a first run.
    const bool fresh = !std::filesystem::exists(folder / DBUtils::CONNECTION_DB_NAME);
    Platform::DatabaseTable<Storage::QueuedRequestEntity>::Records rows;
    rows.reserve(32);
    try
    {
        std::filesystem::create_directories(folder);
        m_table = std::make_unique<Platform::DatabaseTable<Storage::QueuedRequestEntity>>(
            folder, std::string(DBUtils::CONNECTION_DB_NAME), std::string(TABLE_NAME));
        if (fresh)
        {
            m_table->CreateTable();
        }
        m_table->SelectAll(rows);
    }
    catch (const std::exception& error)
    {
        // The table may already be open when creating or selecting throws. Dropping it makes later
        // Queue and Clear calls turn back at their null checks.
        m_table.reset();
        Debug::LogException(error);
        return queue;
    }
    for (const auto& row : rows)
    {
        // A row without data is decoded as zero bytes, so the null check below covers its failure
        // too.
        static const std::vector<std::uint8_t> NO_BYTES;
        std::shared_ptr<BaseRequestMessage> request =
            ProtobufSerializer::Deserialize<BaseRequestMessage>(row->data.has_value() ? *row->data : NO_BYTES);
        // The codec has logged why the row does not decode; it stays in the table and out of the queue.
        if (request != nullptr)
        {
            queue.push_back(std::move(request));
        }
    }
    return queue;
}

void RequestQueueStore::Queue(std::int64_t index, const BaseRequestMessage& request)
{
    if (m_table == nullptr)
    {
        Debug::LogException(StoreError("The request queue is not open"));
        return;
    }
    // ClearSecrets works in place, so the copy has to come first; the JSON and the bytes are both
    // made from the cleared copy.
    const std::shared_ptr<BaseRequestMessage> stored = Fields::Clone(request);
    ClearSecrets(*stored);
    Storage::QueuedRequestEntity row;
    row.index = index;
    row.json = Fields::WriteJson(*stored, {.indent = 1, .maskSecrets = true});
    row.data = ProtobufSerializer::Serialize(*stored);
    try
    {
        m_table->Insert(row);
    }
    catch (const Platform::SqliteError& error)
    {
        Debug::LogException(error);
    }
}

void RequestQueueStore::Clear(std::size_t count)
{
    if (m_table == nullptr)
    {
        return;
    }
    // Row by row, by the place each request had in the queue, each delete on its own; a row that was never
    // queued (one that did not decode) stays where it is unless its place is among them.
    for (std::size_t i = 0; i < count; ++i)
    {
        try
        {
            // Clear(3) deletes the rows with index 0, 1 and 2.
            m_table->Delete("index", Value(static_cast<std::int64_t>(i)));
        }
        catch (const Platform::SqliteError& error)
        {
            Debug::LogException(error);
        }
    }
}

} // namespace Core
