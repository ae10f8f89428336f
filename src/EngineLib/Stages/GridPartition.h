#pragma once
/// A regular 3D grid of cells laid over an arena, and the things placed on
/// it: authored objects with a box size (`GridOccupier`), plain spawn markers
/// (`EnvironmentSpawner`), objects known only by their mesh
/// (`GridPartitionObject`), and anything else that can say where it is and
/// how large it is (`IGridPartitionObject`).
///
/// Cells are found by rounding halves to the even neighbour, so a point on a
/// cell border always lands in the same cell; an axis whose cell size is 0
/// maps every point to cell 0 instead of dividing by zero.

#include <optional>
#include <vector>

#include <glm/glm.hpp>
#include <tsl/ordered_map.h>

#include "Engine/Scene/Component.h"
#include "Engine/Scene/Handle.h"

namespace Engine
{
class MeshRenderer;
}

namespace EngineLib
{

/// Anything placed on a placement grid: its world position and its half-extents in world units.
class IGridPartitionObject
{
public:
    virtual ~IGridPartitionObject() = default;
    virtual glm::vec3 worldPosition() const = 0;
    virtual glm::vec3 worldBounds() const = 0;
    virtual void SetPosition(const glm::vec3& worldPosition) = 0;
};

/// An authored object with a box of `m_bounds` (full size, in its own units, scaled by its world scale).
class GridOccupier : public Engine::Component, public IGridPartitionObject
{
    QUARRIN_COMPONENT(GridOccupier)

public:
    glm::vec3 m_bounds{1.0F};

    glm::vec3 worldPosition() const override;
    glm::vec3 worldBounds() const override;
    void SetPosition(const glm::vec3& worldPosition) override;
    /// Snaps itself on the nearest grid among its parents; nothing without one.
    void Snap();
    /// For authoring: takes the full size of the first mesh among its children (inactive ones too), scaled by
    /// that mesh's world scale; nothing changes without one.
    void SizeFromMesh();
};

/// A plain marker of `m_bounds`, never scaled.
class EnvironmentSpawner : public Engine::Component, public IGridPartitionObject
{
    QUARRIN_COMPONENT(EnvironmentSpawner)

public:
    glm::vec3 m_bounds{1.0F};

    glm::vec3 worldPosition() const override;
    glm::vec3 worldBounds() const override { return m_bounds * 0.5F; }
    void SetPosition(const glm::vec3& worldPosition) override;
};

/// An object known only by its transform and half-extents, or by its mesh.
class GridPartitionObject final : public IGridPartitionObject
{
public:
    /// The mesh's object, with the half-extents of the mesh's bounds times that object's world scale.
    explicit GridPartitionObject(const Engine::MeshRenderer& meshFilter);
    GridPartitionObject(Engine::SceneObject& object, const glm::vec3& halfExtents);

    glm::vec3 worldPosition() const override;
    glm::vec3 worldBounds() const override { return m_halfExtents; }
    void SetWorldBounds(const glm::vec3& halfExtents) { m_halfExtents = halfExtents; }
    void SetPosition(const glm::vec3& worldPosition) override;

private:
    Engine::Handle<Engine::SceneObject> m_object;
    glm::vec3 m_halfExtents;
};

class GridPartition : public Engine::Component
{
    QUARRIN_COMPONENT(GridPartition)

public:
    struct CellHash
    {
        size_t operator()(const glm::ivec3& cell) const;
    };

    /// When the authoring preview shows a part of the grid; the client draws no preview.
    enum class PreviewType
    {
        None = 0,
        OnSelection = 1,
        Always = 2,
    };

    glm::vec3 m_cellSize{1.0F};
    /// The extent, in cells, of the grid the authoring preview draws; templates hold no whole-number vectors,
    /// so it keeps its default.
    glm::ivec3 m_previewDimensions{5, 5, 5};
    PreviewType m_showGrid = PreviewType::None;
    PreviewType m_showSelection = PreviewType::None;
    PreviewType m_showChildren = PreviewType::None;

    glm::ivec3 TransformLocalToGridCoord(const glm::vec3& localPoint) const;
    glm::ivec3 TransformWorldToGridCoord(const glm::vec3& worldPoint) const;
    glm::vec3 TransformGridToWorldPosition(const glm::ivec3& gridCoords) const;
    /// The footprint in cells.
    glm::ivec3 GetSize(const IGridPartitionObject& partitionObject) const;
    /// Puts an odd footprint on a cell's centre and an even one on a cell border.
    void SnapToGrid(IGridPartitionObject& partitionedObject) const;
    /// The position of `object`'s cell, moved back a whole cell for an odd size and half a cell for an even one.
    glm::vec3 SnapToGrid(const glm::ivec3& size, Engine::SceneObject& object) const;
    void SnapObjectsToGrid(const std::vector<IGridPartitionObject*>& objects) const;
    /// Snaps each object by its own placement, or by its mesh without one; an object with neither is passed over.
    void SnapObjectsToGrid(const std::vector<Engine::SceneObject*>& objects) const;
    /// A placement for the mesh of `meshFilter`; none without a mesh filter or a mesh.
    static std::optional<GridPartitionObject> FromMeshFilter(const Engine::MeshRenderer* meshFilter);
    /// Which objects occupy which cells: every cell the box of an object's placement (its own, else its mesh's)
    /// covers, else its position's cell.
    void BuildOccupiedTable(const std::vector<Engine::SceneObject*>& instances);
    const std::vector<Engine::SceneObject*>* ObjectsAt(const glm::ivec3& cell) const;

private:
    glm::vec3 ToLocal(const glm::vec3& worldPoint) const;

    tsl::ordered_map<glm::ivec3, std::vector<Engine::SceneObject*>, CellHash> m_occupiedByCellCoord;
};

std::span<const Core::Fields::EnumName> QuarrinEnumNames(GridPartition::PreviewType);

} // namespace EngineLib
