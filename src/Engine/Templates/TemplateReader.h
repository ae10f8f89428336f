#pragma once
/// The reader of one template document, used by TemplateLibrary only.
///
/// Its work lives in four files: the document and its objects (TemplateReader.cpp), the components and
/// their fields (TemplateComponents.cpp), includes and their overrides (TemplateIncludes.cpp), and the paths
/// that link references and calls to object numbers (TemplatePaths.cpp).

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "Engine/Templates/TemplateLibrary.h"

namespace Engine
{

/// Reads one document into a definition, expanding its includes, and links its paths.
class TemplateReader
{
public:
    using ObjectSpec = TemplateDefinition::ObjectSpec;
    using ComponentSpec = TemplateDefinition::ComponentSpec;
    /// The way from a component to a member being read.
    using Route = std::vector<TemplateDefinition::MemberStep>;

    TemplateReader(TemplateLibrary& library, std::string_view text, std::string_view source);

    std::shared_ptr<TemplateDefinition> Read();

private:
    // Objects.
    void ReadObject(ObjectSpec& spec, const pugi::xml_node& element);
    /// A child of an object (or of an override): another object, an include or a component.
    void ReadObjectContent(ObjectSpec& spec, const pugi::xml_node& child);
    void ReadObjectAttributes(ObjectSpec& spec, const pugi::xml_node& element, std::string_view skip);

    // Includes.
    void ReadInclude(ObjectSpec& spec, const pugi::xml_node& element);
    void ReadOverride(ObjectSpec& includeRoot, const pugi::xml_node& element);
    void Copy(const ObjectSpec& source, ObjectSpec& target, std::map<int, int>& numbers);
    static void Renumber(ObjectSpec& spec, const std::map<int, int>& numbers);

    // Components.
    void ReadComponent(ObjectSpec& object, const pugi::xml_node& element);
    void ReadFieldText(ComponentSpec& spec, const Core::Fields::FieldInfo& field, std::string_view text,
                       const pugi::xml_node& element);
    void ReadFieldElement(ComponentSpec& spec, const Core::Fields::FieldInfo& field, const pugi::xml_node& element);
    /// Lists and records held by value, and plain values as an element's text.
    void ReadElementValue(ComponentSpec& spec, const Core::Fields::StorageType& type, void* storage,
                          const pugi::xml_node& element, Route* route);
    /// A value inside a list or a record from its text; `route` leads to it (null: no route does).
    void ReadMemberText(ComponentSpec& spec, const Core::Fields::StorageType& type, void* storage,
                        std::string_view text, const pugi::xml_node& element, const Route* route);
    /// A dictionary of plain values, from items with a key and a value.
    void ReadMap(const Core::Fields::StorageType& type, void* storage, const pugi::xml_node& element) const;
    void ReadAsset(const Core::Fields::StorageType& type, void* storage, std::string_view text,
                   const pugi::xml_node& element);
    TemplateDefinition::CallSetting ReadCall(const Core::Fields::FieldInfo& field, const pugi::xml_node& element);
    static void SetValue(ComponentSpec& spec, const Core::Fields::FieldInfo& field);
    void ReadValue(const Core::Fields::StorageType& type, void* storage, std::string_view text,
                   const pugi::xml_node& node) const;

    // Paths.
    static std::vector<std::string> SplitNames(std::string_view text);
    TemplatePath ParsePath(std::string_view text, const pugi::xml_node& element) const;
    /// Resolves every path this document wrote (those of included copies are resolved already).
    void Link(ObjectSpec& spec);
    void Resolve(TemplatePath& path) const;
    const ComponentSpec* ComponentAt(const TemplatePath& path) const;
    void CheckReference(TemplateDefinition::ReferenceSetting& reference) const;
    void CheckCall(TemplateDefinition::CallSetting& call) const;

    // Lines and errors.
    int LineAt(std::size_t offset) const;
    int Line(const pugi::xml_node& node) const;
    [[noreturn]] void Fail(const pugi::xml_node& node, const std::string& message) const;

    TemplateLibrary& m_library;
    std::string_view m_text;
    std::string m_source;
    std::vector<std::size_t> m_lineStarts;
    TemplateDefinition* m_definition = nullptr;
    int m_nextId = 0;
};

} // namespace Engine
