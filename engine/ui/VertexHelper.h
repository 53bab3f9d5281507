#pragma once

#include <array>
#include <vector>

#include "engine/ui/UIVertex.h"

namespace Engine {

// Builds a graphic's mesh: vertices and triangles. Mesh modifiers read and rewrite it either
// vertex by vertex or as a flat triangle list (three vertices per triangle).
class VertexHelper {
public:
    VertexHelper() = default;
    explicit VertexHelper(const UIMesh& mesh) : vertices_(mesh.vertices), indices_(mesh.indices) {}

    void Clear();
    int currentVertCount() const { return static_cast<int>(vertices_.size()); }
    int currentIndexCount() const { return static_cast<int>(indices_.size()); }

    // Out-of-range indexes throw std::out_of_range.
    UIVertex PopulateUIVertex(int index) const;
    void SetUIVertex(const UIVertex& vertex, int index);

    void AddVert(Vector3 position, Color32 color, Vector4 uv0);
    void AddVert(const UIVertex& vertex) { vertices_.push_back(vertex); }
    void AddTriangle(int a, int b, int c);
    // Corners in order; two triangles (0, 1, 2) and (2, 3, 0).
    void AddUIVertexQuad(const std::array<UIVertex, 4>& quad);
    void AddUIVertexStream(const std::vector<UIVertex>& vertices, const std::vector<int>& indices);
    // Appends a flat triangle list.
    void AddUIVertexTriangleStream(const std::vector<UIVertex>& triangles);
    // The mesh as a flat triangle list.
    void GetUIVertexStream(std::vector<UIVertex>& stream) const;

    void FillMesh(UIMesh& mesh) const;

private:
    std::vector<UIVertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace Engine
