#pragma once
/// Templates in XML: scene objects with their components, written by hand in
/// place of an editor, read through the components' field tables.
///
///     <Object name="Popup" layer="5" tag="UI" position="0 120" rotation="0 0 0" scale="1" active="true">
///       <Panel depth="3" alpha="0.9"/>
///       <Object name="Title">
///         <Label text="Hello" color="#FFE0A0"/>
///       </Object>
///       <Include template="common/button" name="Ok" position="0 -80">
///         <Override path="Caption"><Label text="OK"/></Override>
///         <Button>
///           <onClick>
///             <Call target="#Title" operation="SetActive" value="false"/>
///             <Call target="#Title:Label" operation="SetText" argument="event"/>
///             <Call target="#:Popup" operation="Show" reference="#Title:Label"/>
///           </onClick>
///         </Button>
///       </Include>
///     </Object>
///
/// A document is one root `Object`. Inside an object: `Object` elements are
/// its children, `Include` elements are children made from another template,
/// and every other element is a component, named by its registered type. A
/// component's attributes set its fields (those it leaves out keep the
/// constructor's defaults); call lists, lists and records held by value are
/// child elements named like the field (a list's items are any elements,
/// whose text or "value" attribute is the item; a record's fields are its
/// attributes or child elements). References may stand inside such records
/// and lists too:
///
///     <TargetGroup><members><Member target="#Hero" weight="2"/></members></TargetGroup>
///
/// A shared variable, named like a field of the component, may stand in such
/// a record as well (a list of variables may not):
///
///     <Tabs><m_variables><CategoryData data="playerUnits"/></m_variables></Tabs>
///
/// References are paths from the document's root object: "#" is the root,
/// "#Title" its child, "#Title/Icon" a grandchild, and ":Type" after a path
/// the first component of that type there. A component field may name just
/// the object; its first component of the field's type is taken. References
/// are resolved when the template is made, before any hook runs.
///
/// An `Include` takes a copy of another template; its attributes override the
/// included root's, its component elements override (or add) components of
/// that root, and `Override path="..."` elements do the same for objects
/// inside it; `Object` and `Include` elements add children. References inside
/// the included template keep pointing where they did. Includes are read with
/// the document, so a cycle of includes is an error; template references
/// (`TemplateRef` fields) are read on first use and may form cycles.
///
/// Anything the tables do not know (a component type, a field, an operation,
/// an attribute, a path that leads nowhere, a value that does not parse, an
/// asset that cannot be loaded) is an XmlReadError naming the file and line.

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "CoreLib/Values/Object.h"
#include "Engine/Content/Asset.h"
#include "Engine/Scene/Template.h"
#include "Engine/Templates/CallList.h"
#include "Engine/Templates/ComponentType.h"

namespace Engine
{

class ContentCatalog;
class TemplateLibrary;

/// A path inside a template, and where it leads once the template is linked.
struct TemplatePath
{
    std::vector<std::string> names;
    /// After ':': the component type; empty for the object itself.
    std::string componentType;
    std::string text;
    int line = 0;
    /// The object's number and the component's index among its components (-1: the object).
    int object = -1;
    int component = -1;
    bool IsResolved() const { return object >= 0; }
};

/// A template read and linked: a tree of object descriptions, made into scene objects on demand.
class TemplateDefinition : public std::enable_shared_from_this<TemplateDefinition>
{
public:
    /// One step from a component to a member inside it: a field of the current owner and, for a list, the
    /// item. Every step but the last leads to a record, the owner of the next step's field.
    struct MemberStep
    {
        const Core::Fields::FieldInfo* field = nullptr;
        int index = -1;
    };

    struct ReferenceSetting
    {
        /// The field that holds the reference, or the list of them.
        const Core::Fields::FieldInfo* field = nullptr;
        TemplatePath path;
        /// Where the reference is stored when it sits inside a list or a record that the component holds (the
        /// members of a framing group); empty for a field of the component itself.
        std::vector<MemberStep> route;
        /// The reference's storage type when it is an item of a list (the field's is the list's).
        const Core::Fields::StorageType* itemType = nullptr;

        const Core::Fields::StorageType& Type() const { return itemType != nullptr ? *itemType : *field->type; }
    };

    struct CallSetting
    {
        const Core::Fields::FieldInfo* field = nullptr;
        TemplatePath target;
        std::string operation;
        BoundCall::Source source = BoundCall::Source::None;
        std::string constant;
        TemplatePath reference;
        const OperationInfo* resolved = nullptr;
        int line = 0;
    };

    struct SharedSetting
    {
        const Core::Fields::FieldInfo* field = nullptr;
        std::string name;
        int line = 0;
        /// Where the variable is stored when it sits in a record that the component holds, as for references;
        /// empty for a field of the component itself.
        std::vector<MemberStep> route;
    };

    struct ComponentSpec
    {
        const ComponentType* type = nullptr;
        /// Holds the plain values that the template sets; never on any object.
        std::unique_ptr<Component> prototype;
        /// The fields copied from the prototype, each once.
        std::vector<const Core::Fields::FieldInfo*> values;
        std::vector<ReferenceSetting> references;
        std::vector<CallSetting> calls;
        std::vector<SharedSetting> shared;
        int line = 0;
    };

    struct ObjectSpec
    {
        int id = 0;
        std::string name;
        std::optional<std::string> tag;
        std::optional<int> layer;
        bool active = true;
        std::optional<glm::vec3> position;
        std::optional<glm::vec3> rotation;
        std::optional<glm::vec3> scale;
        std::vector<ComponentSpec> components;
        std::vector<ObjectSpec> children;
        int line = 0;
    };

    const std::string& Name() const { return m_root.name; }
    const std::string& Source() const { return m_source; }
    const ObjectSpec& Root() const { return m_root; }
    /// Objects in the tree.
    int ObjectCount() const { return m_objectCount; }

    /// Makes the template's objects under `root`, which becomes the template's root object (its name, flags,
    /// transform and components). Hooks run once everything is made and every reference set.
    void Build(SceneObject& root) const;
    /// A new object under `parent`, or at the top of `scene`.
    SceneObject& Instantiate(SceneObject& parent) const;
    SceneObject& Instantiate(Scene& scene) const;
    /// The template as a recipe for code that takes one.
    Template AsTemplate() const;

private:
    friend class TemplateReader;

    std::string m_source;
    ObjectSpec m_root;
    int m_objectCount = 0;
    TemplateLibrary* m_library = nullptr;
};

/// Reads templates by address, once each, and keeps them.
class TemplateLibrary
{
public:
    /// Reads an asset now: the text of a template, or an asset that a template field names. Null when there is
    /// none at that address.
    using Fetch = std::function<std::shared_ptr<Asset>(std::string_view address)>;
    /// Every asset at an address (the sprites of a sheet), for names of one of them, "sheet[name]". Without it the
    /// name is looked for in the one asset that Fetch gives.
    using FetchList = std::function<std::vector<std::shared_ptr<Asset>>(std::string_view address)>;
    /// A shared variable by name, or null.
    using SharedLookup = std::function<std::shared_ptr<Core::Object>(std::string_view name)>;

    explicit TemplateLibrary(const ComponentRegistry& registry, Fetch fetch = {});
    TemplateLibrary(const TemplateLibrary&) = delete;
    TemplateLibrary& operator=(const TemplateLibrary&) = delete;

    const ComponentRegistry& Registry() const { return m_registry; }
    void SetFetch(Fetch fetch) { m_fetch = std::move(fetch); }
    void SetFetchList(FetchList fetch) { m_fetchList = std::move(fetch); }
    void SetSharedVariables(SharedLookup lookup) { m_shared = std::move(lookup); }
    const SharedLookup& SharedVariables() const { return m_shared; }

    /// A template given as text; read on first use under `address`.
    void AddSource(std::string address, std::string text);

    /// The template at `address`, read the first time; throws XmlReadError (file and line) when it cannot be.
    std::shared_ptr<const TemplateDefinition> Get(std::string_view address);
    /// Reads a document now and keeps it under `address` (none: not kept).
    std::shared_ptr<const TemplateDefinition> Read(std::string_view text, std::string_view sourceName,
                                                   std::string_view address = {});
    /// An asset that a template names, fetched once; null when it cannot be. "sheet[name]" is the asset of that
    /// name among those at "sheet".
    std::shared_ptr<Asset> FetchAsset(std::string_view address);

    /// Lets the catalog load templates: entries of kind "GameObject" are read as XML by this library, which fetches
    /// from the catalog unless it was given other fetches.
    void ServeCatalog(ContentCatalog& catalog);

private:
    friend class TemplateReader;

    const ComponentRegistry& m_registry;
    Fetch m_fetch;
    FetchList m_fetchList;
    SharedLookup m_shared;
    std::map<std::string, std::string, std::less<>> m_sources;
    std::map<std::string, std::shared_ptr<const TemplateDefinition>, std::less<>> m_templates;
    std::map<std::string, std::shared_ptr<Asset>, std::less<>> m_assets;
    /// Addresses being read, for include cycles.
    std::set<std::string, std::less<>> m_reading;
};

} // namespace Engine
