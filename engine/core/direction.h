// Moving a focus or a cursor one step in a direction: the point that lies that way and is
// nearest, with points straight ahead preferred to nearer ones off to the side, so a row or a
// column of points is walked in order.
#pragma once

#include "engine/core/math.h"

#include <cmath>
#include <cstddef>
#include <optional>
#include <vector>

namespace engine {

// The index of the point of `points` next from `from` in `direction` (a unit vector in the
// plane); none when no point lies within 60 degrees of it. Points at `from` are skipped.
inline std::optional<std::size_t> nearestInDirection(const std::vector<Vec3>& points, Vec3 from,
                                                     Vec3 direction) {
    std::optional<std::size_t> best;
    float bestScore = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        float dx = points[i].x - from.x, dy = points[i].y - from.y;
        float distance = std::sqrt(dx * dx + dy * dy);
        if (distance < 0.05f) continue;
        float along = (dx * direction.x + dy * direction.y) / distance;
        if (along < 0.5f) continue;
        float score = distance * (1 + 3 * (1 - along));
        if (!best || score < bestScore) {
            best = i;
            bestScore = score;
        }
    }
    return best;
}

} // namespace engine
