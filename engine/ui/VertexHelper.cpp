/*
 * Gathers vertices and triangle indices in two parallel lists that only grow until Clear. Each Add
 * method that takes both appends its vertices first and shifts its indices by the count before the
 * append, so meshes can be added one after another. A modifier typically takes the flat list with
 * GetUIVertexStream, edits it, calls Clear and gives it back through AddUIVertexTriangleStream.
 */
#include "engine/ui/VertexHelper.h"

#include <stdexcept>
#include <string>

namespace Engine {

void VertexHelper::Clear() {
    vertices_.clear();
    indices_.clear();
}

// Hands out a copy, so an edited vertex must be written back with SetUIVertex.
UIVertex VertexHelper::PopulateUIVertex(int index) const {
    if (index < 0 || index >= currentVertCount()) throw std::out_of_range("vertex " + std::to_string(index));
    return vertices_[static_cast<std::size_t>(index)];
}

void VertexHelper::SetUIVertex(const UIVertex& vertex, int index) {
    if (index < 0 || index >= currentVertCount()) throw std::out_of_range("vertex " + std::to_string(index));
    vertices_[static_cast<std::size_t>(index)] = vertex;
}

void VertexHelper::AddVert(Vector3 position, Color32 color, Vector4 uv0) {
    UIVertex v;
    v.position = position;
    v.color = color;
    v.uv0 = uv0;
    vertices_.push_back(v);
}

// Indices are stored unchecked; they count from the start of the whole mesh.
void VertexHelper::AddTriangle(int a, int b, int c) {
    indices_.insert(indices_.end(), {a, b, c});
}

void VertexHelper::AddUIVertexQuad(const std::array<UIVertex, 4>& quad) {
    const int start = currentVertCount();
    vertices_.insert(vertices_.end(), quad.begin(), quad.end());
    // With 4 vertices already present, start is 4 and the triangles are (4, 5, 6) and (6, 7, 4).
    AddTriangle(start, start + 1, start + 2);
    AddTriangle(start + 2, start + 3, start);
}

void VertexHelper::AddUIVertexStream(const std::vector<UIVertex>& vertices, const std::vector<int>& indices) {
    const int start = currentVertCount();
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
    for (int i : indices) indices_.push_back(start + i);
}

void VertexHelper::AddUIVertexTriangleStream(const std::vector<UIVertex>& triangles) {
    const int start = currentVertCount();
    vertices_.insert(vertices_.end(), triangles.begin(), triangles.end());
    // Only whole triples become triangles: of 7 vertices, the last is appended but no index refers
    // to it.
    for (int i = 0; i + 2 < static_cast<int>(triangles.size()); i += 3)
        AddTriangle(start + i, start + i + 1, start + i + 2);
}

void VertexHelper::GetUIVertexStream(std::vector<UIVertex>& stream) const {
    stream.clear();
    stream.reserve(indices_.size());
    // Shared vertices are repeated, so a quad's 4 vertices come out as 6; an index without a
    // vertex throws std::out_of_range.
    for (int i : indices_) stream.push_back(vertices_.at(static_cast<std::size_t>(i)));
}

void VertexHelper::FillMesh(UIMesh& mesh) const {
    mesh.vertices = vertices_;
    mesh.indices = indices_;
}

}  // namespace Engine
