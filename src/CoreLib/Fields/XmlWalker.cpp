/*
 * Fills records from an XML document by walking the parsed tree and the field tables side by side.
 * ReadDocument parses the text, checks the root's name and hands over to ReadRecord, which takes
 * attributes first and child elements second. ReadChild finds the field for an element and
 * ReadValue dispatches on its storage kind, coming back to ReadRecord for nested records, so the
 * walk is recursive and DepthScope bounds it. Names without a matching field go to the Unknown
 * methods and the walk continues, while a wrong root, an unfit type or a missing key goes to Fail,
 * which does not return.
 */
#include "CoreLib/Fields/XmlWalker.h"

#include <memory>

#include <fmt/format.h>

#include "CoreLib/Fields/XmlReader.h"

namespace Core::Fields
{

namespace
{

// ChooseType and ReadMapItem pass data() to pugixml, which expects a terminated C string. That
// holds because each of these views covers a whole literal.
constexpr std::string_view KEY_ATTRIBUTE = "key";
constexpr std::string_view VALUE_ATTRIBUTE = "value";
constexpr std::string_view TYPE_ATTRIBUTE = "xsi:type";

// Compares literal prefixes and resolves no namespaces. "xsi:type" has to be caught here, since
// ChooseType consumes it and ReadRecord would otherwise report it as unknown.
bool IsNamespaceAttribute(std::string_view name)
{
    return name == "xmlns" || name.starts_with("xmlns:") || name.starts_with("xsi:");
}

// Works by exclusion, so a new storage kind counts as scalar until it is listed here.
bool IsScalar(StorageKind kind)
{
    return kind != StorageKind::Record && kind != StorageKind::Shared && kind != StorageKind::Optional &&
           kind != StorageKind::List && kind != StorageKind::Map;
}

/// The scalar at the bottom of an optional, or null when the storage is not scalar at all.
const StorageType* ScalarOf(const StorageType& type)
{
    if (type.kind == StorageKind::Optional)
    {
        return ScalarOf(*type.element);
    }
    return IsScalar(type.kind) ? &type : nullptr;
}

} // namespace

XmlWalker::XmlWalker(std::string_view text, std::string_view source) : m_text(text), m_source(source)
{
    // Holds the offset of the first character of each line: "a\nb" gives 0 and 2. The leading 0
    // means that even an empty text has one line.
    m_lineStarts.push_back(0);
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == '\n')
        {
            m_lineStarts.push_back(i + 1);
        }
    }
}

void XmlWalker::ReadText(const StorageType& type, void* storage, std::string_view text, int line)
{
    m_fixedLine = line;
    // ScalarOf returns its own argument only for a plain scalar, so comparing addresses turns away
    // optionals as well as records, lists and maps.
    if (ScalarOf(type) != &type)
    {
        throw XmlReadError(m_source, line, "This member is not written as text");
    }
    ReadScalar(type, storage, text, pugi::xml_node());
}

void XmlWalker::ReadDocument(Record& record, std::string_view rootElement)
{
    pugi::xml_document document;
    const pugi::xml_parse_result parsed =
        document.load_buffer(m_text.data(), m_text.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!parsed)
    {
        throw XmlReadError(m_source, LineAt(static_cast<std::size_t>(parsed.offset)), parsed.description());
    }
    const pugi::xml_node root = document.document_element();
    // Without a given root name, the document must be named after the record's type.
    const std::string_view expected = rootElement.empty() ? ShortTypeName(record.Type()) : rootElement;
    if (root.empty())
    {
        throw XmlReadError(m_source, 1, "The document has no root element");
    }
    if (expected != root.name())
    {
        Fail(root, fmt::format("The root element is '{}' where '{}' was expected", root.name(), expected));
    }
    ReadRecord(record, root, {});
}

void XmlWalker::ReadRecord(Record& record, const pugi::xml_node& element, std::string_view ignoredAttribute)
{
    // ReadValue opens a scope too, so a record nested in a field takes two levels, not one: the
    // root runs at depth 1 and a record directly inside it at depth 3.
    const DepthScope depth(*this, element);
    const TypeInfo& type = record.Type();
    for (const pugi::xml_attribute& attribute : element.attributes())
    {
        const std::string_view name = attribute.name();
        if (IsNamespaceAttribute(name) || name == ignoredAttribute)
        {
            continue;
        }
        const FieldInfo* field = type.FindField(name);
        // Only a scalar or an optional around one fits in an attribute. A field of another kind is
        // reported as unknown here, although the same name works as a child element.
        const StorageType* scalar = field != nullptr ? ScalarOf(*field->type) : nullptr;
        if (scalar == nullptr)
        {
            UnknownAttribute(record, name);
            continue;
        }
        void* storage = field->address(record);
        if (field->type->kind == StorageKind::Optional)
        {
            // The optional must hold a value before there is storage for the text to be read into.
            storage = Emplace(*field->type, storage);
        }
        ReadScalar(*scalar, storage, attribute.value(), element);
    }

    for (const pugi::xml_node& child : element.children())
    {
        switch (child.type())
        {
        case pugi::node_element:
            ReadChild(record, child);
            break;
        case pugi::node_pcdata:
        case pugi::node_cdata:
            if (!Trim(child.value()).empty())
            {
                UnknownNode(record, "#text", child);
            }
            break;
        default:
            break; // comments and processing instructions carry nothing
        }
    }
    // Runs once the attributes and children are in place, so nested records have had their own
    // call before the record that holds them.
    record.AfterRead();
}

void XmlWalker::ReadChild(Record& record, const pugi::xml_node& child)
{
    const FieldInfo* field = record.Type().FindField(std::string_view(child.name()));
    if (field == nullptr)
    {
        UnknownElement(record, child);
        return;
    }
    void* storage = field->address(record);
    // An unwrapped list has no element of its own: every child with the field's name is one item,
    // and repeated children append in document order.
    if (field->type->kind == StorageKind::List && field->Has(XML_UNWRAPPED))
    {
        ReadValue(*field->type->element, field->type->ops->append(storage), child);
        return;
    }
    ReadValue(*field->type, storage, child);
}

void XmlWalker::ReadValue(const StorageType& type, void* storage, const pugi::xml_node& element)
{
    const DepthScope depth(*this, element);
    switch (type.kind)
    {
    case StorageKind::Record:
        return ReadRecord(*type.ops->record(storage), element, {});
    case StorageKind::Shared:
        return ReadShared(type, storage, element, {});
    case StorageKind::Optional:
        // The element's mere presence engages the optional, even when the element is empty.
        return ReadValue(*type.element, Emplace(type, storage), element);
    case StorageKind::List:
        // Item names are not checked; each child element becomes one item. Nothing is cleared
        // first, so a list element that occurs twice adds to the same list.
        for (const pugi::xml_node& item : element.children())
        {
            if (item.type() == pugi::node_element)
            {
                ReadValue(*type.element, type.ops->append(storage), item);
            }
        }
        return;
    case StorageKind::Map:
        for (const pugi::xml_node& item : element.children())
        {
            if (item.type() == pugi::node_element)
            {
                ReadMapItem(type, storage, item);
            }
        }
        return;
    default:
        // An element without text yields an empty string here, not null.
        return ReadScalar(type, storage, element.text().get(), element);
    }
}

void* XmlWalker::Emplace(const StorageType& optional, void* storage) const
{
    void* value = optional.ops->emplace(storage);
    return value;
}

void XmlWalker::ReadShared(const StorageType& type, void* storage, const pugi::xml_node& element,
                           std::string_view ignoredAttribute)
{
    const TypeInfo& concrete = ChooseType(type.record(), element);
    // Checked after the choice, so it covers both an abstract declared type with no xsi:type and
    // an attribute that names an abstract one.
    if (concrete.IsAbstract())
    {
        Fail(element, fmt::format("'{}' is abstract; name a concrete type with xsi:type", concrete.name));
    }
    std::shared_ptr<Record> record = concrete.create();
    ReadRecord(*record, element, ignoredAttribute);
    // The record is attached only when complete, so a read that throws leaves the previous pointer
    // in the storage.
    type.ops->setShared(storage, std::move(record));
}

const TypeInfo& XmlWalker::ChooseType(const TypeInfo& declared, const pugi::xml_node& element) const
{
    const pugi::xml_attribute attribute = element.attribute(TYPE_ATTRIBUTE.data());
    if (attribute.empty())
    {
        return declared;
    }
    const std::string_view wanted = attribute.value();
    if (const TypeInfo* found = FindSubtype(declared, wanted))
    {
        return *found;
    }
    // No return is needed after this call because Fail is declared noreturn.
    Fail(element, fmt::format("'{}' is not a type that a '{}' may hold", wanted, declared.name));
}

// Searches depth first through the includes, starting with the type itself, and accepts the full
// or the short name. If two types share a short name, the first one reached wins.
const TypeInfo* XmlWalker::FindSubtype(const TypeInfo& type, std::string_view wanted)
{
    if (type.name == wanted || ShortTypeName(type) == wanted)
    {
        return &type;
    }
    for (const IncludeInfo& include : type.includes)
    {
        if (const TypeInfo* found = FindSubtype(include.type(), wanted))
        {
            return found;
        }
    }
    return nullptr;
}

void XmlWalker::ReadMapItem(const StorageType& type, void* storage, const pugi::xml_node& item)
{
    const pugi::xml_attribute keyAttribute = item.attribute(KEY_ATTRIBUTE.data());
    if (keyAttribute.empty())
    {
        Fail(item, fmt::format("The dictionary item '{}' has no attribute 'key'", item.name()));
    }
    // The key lives in type-erased storage, so it needs the map's own deleter; the pointer also
    // frees it when ReadScalar throws.
    const std::unique_ptr<void, void (*)(void*)> key(type.ops->newKey(), type.ops->destroyKey);
    ReadScalar(*type.key, key.get(), keyAttribute.value(), item);
    // A repeated key finds the existing entry: a record is then read over its earlier contents,
    // while a shared record is replaced by a new one.
    void* value = type.ops->findOrInsert(storage, key.get());

    const StorageType& element = *type.element;
    if (element.kind == StorageKind::Record)
    {
        // The key belongs to the map, so the record must neither store it in a field of that name
        // nor report it as unknown.
        return ReadRecord(*element.ops->record(value), item, KEY_ATTRIBUTE);
    }
    if (element.kind == StorageKind::Shared)
    {
        return ReadShared(element, value, item, KEY_ATTRIBUTE);
    }
    if (const StorageType* scalar = ScalarOf(element))
    {
        if (element.kind == StorageKind::Optional)
        {
            value = Emplace(element, value);
        }
        const pugi::xml_attribute valueAttribute = item.attribute(VALUE_ATTRIBUTE.data());
        // The "value" attribute wins over the element's text, even when it is present but blank.
        const char* text = valueAttribute.empty() ? item.text().get() : valueAttribute.value();
        return ReadScalar(*scalar, value, text, item);
    }
    // What remains are lists, maps and optionals around something other than a scalar.
    ReadValue(element, value, item);
}

} // namespace Core::Fields
