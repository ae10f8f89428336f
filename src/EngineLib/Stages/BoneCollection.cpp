/*
 * Resolves attach points by name through a table compiled from the object's static and dynamic
 * bones and those of an enclosing collection. GetBone compiles the table when it is missing or
 * empty and otherwise reuses it. Changing the bone lists leaves a filled table as it is, so Clear
 * or GetBoneHierarchy must follow before lookups see the change.
 */
#include "EngineLib/Stages/BoneCollection.h"

#include <cctype>

#include "Engine/Templates/FieldKinds.h"
#include "EngineLib/SceneObjects/SceneObjectExtensions.h"

namespace EngineLib
{

QUARRIN_DEFINE_COMPONENT(
    BoneCollection, "EngineLib.BoneCollection", Engine::Component, QUARRIN_FIELDS(),
    QUARRIN_OPERATIONS(Operation<&BoneCollection::SetupStaticBonesByPrefixName>("SetupStaticBonesByPrefixName")))

Engine::SceneObject* BoneCollection::GetBone(std::string_view boneName)
{
    if (!m_compiledBonesByName.has_value() || m_compiledBonesByName->empty())
    {
        GetBoneHierarchy();
    }
    if (!boneName.empty())
    {
        auto found = m_compiledBonesByName->find(boneName);
        // A handle may have lost its object since the table was built; such a bone counts as
        // unknown, so callers do not get null.
        if (found != m_compiledBonesByName->end() && found->second.Get() != nullptr)
        {
            return found->second.Get();
        }
    }
    return &Object();
}

const BoneCollection::Table& BoneCollection::GetBoneHierarchy()
{
    m_compiledBones = m_dynamicBones;
    // Static bones go last because insert_or_assign below lets the later entry win: with "hand" in
    // both lists, the static one stays.
    m_compiledBones.insert(m_compiledBones.end(), m_staticBones.begin(), m_staticBones.end());
    Table table;
    if (auto* enclosing = SceneObjectExtensions::GetComponentInParents<BoneCollection>(&Object()))
    {
        // The recursion rebuilds the cached tables of the enclosing collections too. The result is
        // copied as a base, which this collection's own bones then overwrite.
        table = enclosing->GetBoneHierarchy();
    }
    for (const Bone& bone : m_compiledBones)
    {
        if (Engine::SceneObject* object = bone.Get())
        {
            table.insert_or_assign(object->Name(), bone);
        }
    }
    m_compiledBonesByName = std::move(table);
    return *m_compiledBonesByName;
}

void BoneCollection::Clear()
{
    m_compiledBones.clear();
    m_compiledBonesByName.reset();
}

void BoneCollection::InputDynamicBones(std::vector<Bone> bones)
{
    m_dynamicBones = std::move(bones);
}

void BoneCollection::SetupStaticBonesByPrefixName()
{
    // Starts over, so static bones assigned before this call are lost.
    m_staticBones.clear();
    std::vector<Engine::SceneObject*> stack{&Object()};
    while (!stack.empty())
    {
        Engine::SceneObject* at = stack.back();
        stack.pop_back();
        const std::string& name = at->Name();
        // The size test guards the four index reads. The casts are needed because std::tolower is
        // undefined for negative char values.
        if (name.size() >= 4 && std::tolower(static_cast<unsigned char>(name[0])) == 'b' &&
            std::tolower(static_cast<unsigned char>(name[1])) == 'o' &&
            std::tolower(static_cast<unsigned char>(name[2])) == 'n' &&
            std::tolower(static_cast<unsigned char>(name[3])) == 'e')
        {
            m_staticBones.push_back(at->GetHandle());
        }
        // Pushed last to first, so the first child is popped first and the list follows the
        // hierarchy from top to bottom. Among static bones of one name, the last in that order
        // ends up in the table.
        for (size_t i = at->ChildCount(); i-- > 0;)
        {
            stack.push_back(&at->Child(i));
        }
    }
}

} // namespace EngineLib
