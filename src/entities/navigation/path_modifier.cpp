#include "entities/navigation/path_modifier.h"

#include <algorithm>

namespace kv {

namespace {

/// The point clamped into the square of the cell whose centre is at `centre` (thousandths), at the cell's height.
glm::vec3 ClampIntoCell(glm::vec3 point, Int3 centre) {
    const glm::vec3 c = centre.ToVector();
    return {std::clamp(point.x, c.x - 0.5f, c.x + 0.5f), c.y, std::clamp(point.z, c.z - 0.5f, c.z + 0.5f)};
}

}  // namespace

void StartEndModifier::Apply(Path& p, ModifierData) {
    auto* ab = dynamic_cast<ABPath*>(&p);
    if (!ab || p.vectorPath.empty() || p.path.empty()) return;
    if (p.vectorPath.size() == 1 && !addPoints) p.vectorPath.push_back(p.vectorPath.front());
    const glm::vec3 start = ClampIntoCell(ab->startPoint, p.path.front().position);
    const glm::vec3 end = ClampIntoCell(ab->endPoint, p.path.back().position);
    if (addPoints) {
        p.vectorPath.insert(p.vectorPath.begin(), start);
        p.vectorPath.push_back(end);
    } else {
        p.vectorPath.front() = start;
        p.vectorPath.back() = end;
    }
}

}  // namespace kv
