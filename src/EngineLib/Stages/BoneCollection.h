#pragma once
/// The named attach points of one character (hands, head, ground), found by
/// name, with the bones of an enclosing collection inherited: own bones
/// override inherited ones, static bones override dynamic ones of one name.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Scene/Component.h"
#include "Engine/Scene/SceneObject.h"

namespace EngineLib
{

class BoneCollection : public Engine::Component
{
    QUARRIN_COMPONENT(BoneCollection)

public:
    using Bone = Engine::Handle<Engine::SceneObject>;
    using Table = std::map<std::string, Bone, std::less<>>;

    std::vector<Bone> m_staticBones;

    /// The bone of that name; the collection's own object for an empty or unknown name.
    Engine::SceneObject* GetBone(std::string_view boneName);
    /// Rebuilds and returns the name table.
    const Table& GetBoneHierarchy();
    void Clear();
    void InputDynamicBones(std::vector<Bone> bones);
    /// Static bones: every object at or under this one whose name starts with "bone", case ignored.
    void SetupStaticBonesByPrefixName();

private:
    std::vector<Bone> m_dynamicBones;
    std::vector<Bone> m_compiledBones;
    std::optional<Table> m_compiledBonesByName;
};

} // namespace EngineLib
