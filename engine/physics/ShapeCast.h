#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>

namespace Engine {

// Ray against centred boxes and balls in N dimensions, shared by the 2D and 3D shapes. The
// direction need not be unit length; t is measured in its units. The normal is the outward one
// at the entry point.
template <std::size_t N>
class ShapeCast {
public:
    using Vec = std::array<float, N>;
    struct Entry {
        float t;
        Vec normal;
    };

    // Where origin + t * direction (t in [0, maxT]) enters the box of these half extents; t = 0
    // with the normal against the direction when it starts inside and startInside counts.
    static std::optional<Entry> Box(const Vec& origin, const Vec& direction, const Vec& half, float maxT,
                                    bool startInside) {
        float tMin = -std::numeric_limits<float>::infinity();
        float tMax = std::numeric_limits<float>::infinity();
        std::size_t entryAxis = 0;
        for (std::size_t i = 0; i < N; ++i) {
            if (std::abs(direction[i]) < 1e-12f) {
                if (std::abs(origin[i]) > half[i]) return std::nullopt;
                continue;
            }
            float t1 = (-half[i] - origin[i]) / direction[i];
            float t2 = (half[i] - origin[i]) / direction[i];
            if (t1 > t2) std::swap(t1, t2);
            if (t1 > tMin) {
                tMin = t1;
                entryAxis = i;
            }
            tMax = std::min(tMax, t2);
        }
        if (!(tMin <= tMax) || tMax < 0) return std::nullopt;
        if (tMin < 0) return startInside ? std::optional<Entry>(Entry{0, Against(direction)}) : std::nullopt;
        if (tMin > maxT) return std::nullopt;
        Vec normal{};
        normal[entryAxis] = direction[entryAxis] > 0 ? -1.0f : 1.0f;
        return Entry{tMin, normal};
    }

    static std::optional<Entry> Ball(const Vec& origin, const Vec& direction, float radius, float maxT,
                                     bool startInside) {
        const float a = Dot(direction, direction);
        const float b = 2 * Dot(origin, direction);
        const float c = Dot(origin, origin) - radius * radius;
        if (c <= 0) return startInside ? std::optional<Entry>(Entry{0, Against(direction)}) : std::nullopt;
        const float disc = b * b - 4 * a * c;
        if (a <= 0 || disc < 0) return std::nullopt;
        const float t = (-b - std::sqrt(disc)) / (2 * a);
        if (t < 0 || t > maxT) return std::nullopt;
        Vec normal{};
        for (std::size_t i = 0; i < N; ++i) normal[i] = (origin[i] + direction[i] * t) / radius;
        return Entry{t, normal};
    }

private:
    static float Dot(const Vec& a, const Vec& b) {
        float sum = 0;
        for (std::size_t i = 0; i < N; ++i) sum += a[i] * b[i];
        return sum;
    }
    static Vec Against(const Vec& direction) {
        const float length = std::sqrt(Dot(direction, direction));
        Vec out{};
        for (std::size_t i = 0; i < N; ++i) out[i] = length > 0 ? -direction[i] / length : 0;
        return out;
    }
};

}  // namespace Engine
