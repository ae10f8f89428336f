/*
 * Maps world positions to integer cells, snaps placed objects to those cells and records which
 * objects cover which cell. Positions and half-extents are read through IGridPartitionObject, so
 * authored boxes, spawn markers and bare meshes share the same snapping and lookup code. A world
 * point goes through the grid's inverse matrix and is then rounded per axis by CellOf. An object's
 * own placement component takes precedence, and a temporary placement built from its mesh stands
 * in when it has none. The occupancy table is a snapshot: BuildOccupiedTable fills it, and
 * ObjectsAt reads what the last build left.
 */
#include "EngineLib/Stages/GridPartition.h"

#include <algorithm>
#include <cmath>

#include "Engine/Render/MeshRenderer.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Templates/FieldKinds.h"

namespace EngineLib
{

QUARRIN_DEFINE_COMPONENT(GridOccupier, "EngineLib.GridOccupier", Engine::Component,
                         QUARRIN_FIELDS(Field<&GridOccupier::m_bounds>("m_bounds", 0)),
                         QUARRIN_OPERATIONS(Operation<&GridOccupier::Snap>("Snap"),
                                            Operation<&GridOccupier::SizeFromMesh>("SizeFromMesh")))

QUARRIN_DEFINE_COMPONENT(EnvironmentSpawner, "EngineLib.EnvironmentSpawner", Engine::Component,
                         QUARRIN_FIELDS(Field<&EnvironmentSpawner::m_bounds>("m_bounds", 0)), QUARRIN_OPERATIONS())

std::span<const Core::Fields::EnumName> QuarrinEnumNames(GridPartition::PreviewType)
{
    // The numbers must match the PreviewType enumerators. The array is static because the returned
    // span only points at it.
    static constexpr Core::Fields::EnumName NAMES[] = {{"None", 0}, {"OnSelection", 1}, {"Always", 2}};
    return NAMES;
}

QUARRIN_DEFINE_COMPONENT(GridPartition, "EngineLib.GridPartition", Engine::Component,
                         QUARRIN_FIELDS(Field<&GridPartition::m_cellSize>("m_cellSize", 0),
                                        Field<&GridPartition::m_showGrid>("m_showGrid", 0),
                                        Field<&GridPartition::m_showSelection>("m_showSelection", 0),
                                        Field<&GridPartition::m_showChildren>("m_showChildren", 0)),
                         QUARRIN_OPERATIONS())

namespace
{
// The length of each basis column is the scale along that axis, parents included. Lengths drop the
// sign, so a mirrored axis of scale -2 gives 2 and half-extents do not turn negative through it.
glm::vec3 WorldScale(const Engine::SceneObject& object)
{
    const glm::mat4& world = object.GetTransform().WorldMatrix();
    return {glm::length(glm::vec3(world[0])), glm::length(glm::vec3(world[1])), glm::length(glm::vec3(world[2]))};
}

/// Half of the mesh's bounds in its own units; a mesh without corners has none.
glm::vec3 MeshHalfExtents(const Engine::Mesh& mesh)
{
    if (mesh.positions.empty())
    {
        return glm::vec3(0.0F);
    }
    // Both corners start from a real vertex rather than from zero, which would stretch the box to
    // the origin: x values of 4 and 6 give a half-extent of 1, not 3. Only the size is kept; how
    // far the mesh sits from its origin is lost.
    glm::vec3 low = mesh.positions.front();
    glm::vec3 high = low;
    for (const glm::vec3& corner : mesh.positions)
    {
        low = glm::min(low, corner);
        high = glm::max(high, corner);
    }
    return (high - low) * 0.5F;
}

/// Halves go to the even neighbour: 0.5 gives 0, 1.5 gives 2, -0.5 gives 0.
int CellOf(float coordinate, float cellSize)
{
    if (cellSize == 0.0F)
    {
        return 0;
    }
    // Cells are centred on whole multiples of the cell size: with a size of 2, cell 1 is centred
    // on 2 and a coordinate of 2.8 gives 1.4, so cell 1. nearbyint follows the current
    // floating-point rounding mode, and the rule for halves holds in the default one.
    return static_cast<int>(std::nearbyint(coordinate / cellSize));
}
} // namespace

glm::vec3 GridOccupier::worldPosition() const
{
    return Object().GetTransform().WorldPosition();
}

glm::vec3 GridOccupier::worldBounds() const
{
    // The bounds are a full size, while the interface asks for half-extents: bounds of 2 under a
    // world scale of 3 give 3.
    return m_bounds * 0.5F * WorldScale(Object());
}

void GridOccupier::SetPosition(const glm::vec3& worldPosition)
{
    Object().GetTransform().SetWorldPosition(worldPosition);
}

void GridOccupier::Snap()
{
    // The search begins at the parent, so a grid on this same object is not considered, and it
    // stops at the closest grid found.
    for (Engine::SceneObject* at = Object().Parent(); at != nullptr; at = at->Parent())
    {
        if (const GridPartition* grid = at->GetComponent<GridPartition>())
        {
            grid->SnapToGrid(*this);
            return;
        }
    }
}

void GridOccupier::SizeFromMesh()
{
    std::vector<Engine::MeshRenderer*> meshes;
    Object().GetComponentsInChildren<Engine::MeshRenderer>(meshes, true);
    // Renderers without a mesh are passed over, so a later one can still supply the size.
    const auto first = std::find_if(meshes.begin(), meshes.end(),
                                    [](const Engine::MeshRenderer* each) { return each->mesh != nullptr; });
    if (first != meshes.end())
    {
        m_bounds = MeshHalfExtents(*(*first)->mesh) * 2.0F * WorldScale((*first)->Object());
    }
}

glm::vec3 EnvironmentSpawner::worldPosition() const
{
    return Object().GetTransform().WorldPosition();
}

void EnvironmentSpawner::SetPosition(const glm::vec3& worldPosition)
{
    Object().GetTransform().SetWorldPosition(worldPosition);
}

// The half-extents are worked out once, here; a later change of scale or mesh is not picked up
// unless SetWorldBounds is called. A renderer without a mesh gives a zero size.
GridPartitionObject::GridPartitionObject(const Engine::MeshRenderer& meshFilter)
    : m_object(meshFilter.Object().GetHandle()),
      m_halfExtents(meshFilter.mesh != nullptr ? MeshHalfExtents(*meshFilter.mesh) * WorldScale(meshFilter.Object())
                                               : glm::vec3(0.0F))
{
}

GridPartitionObject::GridPartitionObject(Engine::SceneObject& object, const glm::vec3& halfExtents)
    : m_object(object.GetHandle()), m_halfExtents(halfExtents)
{
}

glm::vec3 GridPartitionObject::worldPosition() const
{
    const Engine::SceneObject* object = m_object.Get();
    // The object may be gone by now, in which case the world origin is reported and SetPosition
    // does nothing.
    return object != nullptr ? object->GetTransform().WorldPosition() : glm::vec3(0.0F);
}

void GridPartitionObject::SetPosition(const glm::vec3& worldPosition)
{
    if (Engine::SceneObject* object = m_object.Get())
    {
        object->GetTransform().SetWorldPosition(worldPosition);
    }
}

size_t GridPartition::CellHash::operator()(const glm::ivec3& cell) const
{
    // Going through uint32_t gives negative coordinates a defined value, -1 becoming 4294967295,
    // and keeps the products unsigned, so they wrap instead of overflowing. Equal hashes do no
    // harm, because the map still compares the cells themselves.
    const auto x = static_cast<size_t>(static_cast<std::uint32_t>(cell.x));
    const auto y = static_cast<size_t>(static_cast<std::uint32_t>(cell.y));
    const auto z = static_cast<size_t>(static_cast<std::uint32_t>(cell.z));
    return (x * 73856093U) ^ (y * 19349663U) ^ (z * 83492791U);
}

glm::vec3 GridPartition::ToLocal(const glm::vec3& worldPoint) const
{
    return glm::vec3(glm::inverse(Object().GetTransform().WorldMatrix()) * glm::vec4(worldPoint, 1.0F));
}

glm::ivec3 GridPartition::TransformLocalToGridCoord(const glm::vec3& localPoint) const
{
    return {CellOf(localPoint.x, m_cellSize.x), CellOf(localPoint.y, m_cellSize.y), CellOf(localPoint.z, m_cellSize.z)};
}

glm::ivec3 GridPartition::TransformWorldToGridCoord(const glm::vec3& worldPoint) const
{
    return TransformLocalToGridCoord(ToLocal(worldPoint));
}

glm::vec3 GridPartition::TransformGridToWorldPosition(const glm::ivec3& gridCoords) const
{
    // Cell (0, 0, 0) lies at the grid object's own position; with a cell size of 2, coordinate 3
    // adds 6 on that axis.
    return Object().GetTransform().WorldPosition() + m_cellSize * glm::vec3(gridCoords);
}

glm::ivec3 GridPartition::GetSize(const IGridPartitionObject& partitionObject) const
{
    const glm::vec3 position = partitionObject.worldPosition();
    const glm::vec3 half = partitionObject.worldBounds();
    const glm::ivec3 high = TransformLocalToGridCoord(ToLocal(position + half));
    const glm::ivec3 low = TransformLocalToGridCoord(ToLocal(position - half));
    // Both end cells count, hence the added 1: a box that stays within one cell has size 1. The
    // result depends on where the object stands as well as on its extents.
    return high - low + glm::ivec3(1);
}

void GridPartition::SnapToGrid(IGridPartitionObject& partitionedObject) const
{
    glm::vec3 position = TransformGridToWorldPosition(TransformWorldToGridCoord(partitionedObject.worldPosition()));
    // The footprint is measured before the object moves. With a cell size of 1 and an unrotated,
    // unscaled grid at the origin, an object at 1.4 with half-extent 0.75 lies in cell 1 and spans
    // cells 1 to 2, so its size is 2 and it ends at 1.5.
    const glm::ivec3 size = GetSize(partitionedObject);
    for (int axis = 0; axis < 3; ++axis)
    {
        if (size[axis] % 2 == 0)
        {
            position[axis] += m_cellSize[axis] * 0.5F;
        }
    }
    partitionedObject.SetPosition(position);
}

glm::vec3 GridPartition::SnapToGrid(const glm::ivec3& size, Engine::SceneObject& object) const
{
    glm::vec3 position = TransformGridToWorldPosition(TransformWorldToGridCoord(object.GetTransform().WorldPosition()));
    for (int axis = 0; axis < 3; ++axis)
    {
        // Only the returned value changes; the object itself is not moved. With a cell size of 2,
        // size 3 subtracts 2 * (1 + 1) * 0.5 = 2 and size 4 subtracts 2 * (0 + 1) * 0.5 = 1.
        position[axis] -= m_cellSize[axis] * static_cast<float>(size[axis] % 2 + 1) * 0.5F;
    }
    return position;
}

void GridPartition::SnapObjectsToGrid(const std::vector<IGridPartitionObject*>& objects) const
{
    for (IGridPartitionObject* object : objects)
    {
        if (object != nullptr)
        {
            SnapToGrid(*object);
        }
    }
}

std::optional<GridPartitionObject> GridPartition::FromMeshFilter(const Engine::MeshRenderer* meshFilter)
{
    if (meshFilter == nullptr || meshFilter->mesh == nullptr)
    {
        return std::nullopt;
    }
    return GridPartitionObject(*meshFilter);
}

void GridPartition::SnapObjectsToGrid(const std::vector<Engine::SceneObject*>& objects) const
{
    for (Engine::SceneObject* object : objects)
    {
        if (object == nullptr)
        {
            continue;
        }
        if (auto* placed = object->GetComponent<IGridPartitionObject>())
        {
            SnapToGrid(*placed);
        }
        else if (std::optional<GridPartitionObject> byMesh =
                     FromMeshFilter(object->GetComponent<Engine::MeshRenderer>()))
        {
            // The temporary placement holds a handle to the object, so snapping it moves the
            // object itself.
            SnapToGrid(*byMesh);
        }
    }
}

void GridPartition::BuildOccupiedTable(const std::vector<Engine::SceneObject*>& instances)
{
    // Only the lists are emptied and the cells stay as keys, so ObjectsAt gives an empty list for
    // a cell used in an earlier build and null for one that never was.
    for (auto cell = m_occupiedByCellCoord.begin(); cell != m_occupiedByCellCoord.end(); ++cell)
    {
        cell.value().clear();
    }
    for (Engine::SceneObject* instance : instances)
    {
        if (instance == nullptr || !instance->ActiveInHierarchy())
        {
            continue;
        }
        // This local must live as long as the pointer taken from it below, since that pointer may
        // refer into it.
        const std::optional<GridPartitionObject> byMesh =
            instance->GetComponent<IGridPartitionObject>() == nullptr
                ? FromMeshFilter(instance->GetComponent<Engine::MeshRenderer>())
                : std::nullopt;
        const IGridPartitionObject* placed =
            byMesh.has_value() ? &*byMesh : instance->GetComponent<IGridPartitionObject>();
        if (placed == nullptr)
        {
            m_occupiedByCellCoord[TransformWorldToGridCoord(instance->GetTransform().WorldPosition())].push_back(
                instance);
            continue;
        }
        const glm::ivec3 low = TransformWorldToGridCoord(placed->worldPosition() - placed->worldBounds());
        const glm::ivec3 high = TransformWorldToGridCoord(placed->worldPosition() + placed->worldBounds());
        // Both ends are included, so a box from (0, 0, 0) to (1, 0, 1) lists the instance in four
        // cells.
        for (int x = low.x; x <= high.x; ++x)
        {
            for (int y = low.y; y <= high.y; ++y)
            {
                for (int z = low.z; z <= high.z; ++z)
                {
                    m_occupiedByCellCoord[glm::ivec3(x, y, z)].push_back(instance);
                }
            }
        }
    }
}

// The list holds plain pointers from the last build, so it is good only while those objects live,
// and moves made since then do not show until BuildOccupiedTable runs again.
const std::vector<Engine::SceneObject*>* GridPartition::ObjectsAt(const glm::ivec3& cell) const
{
    auto found = m_occupiedByCellCoord.find(cell);
    return found == m_occupiedByCellCoord.end() ? nullptr : &found->second;
}

} // namespace EngineLib
