#pragma once

#include "engine/core/component_type.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

#include <array>
#include <span>
#include <string_view>

namespace kv {

/// Rectangle tests on the four world corners of interface elements (bottom left, top left, top right, bottom
/// right), edges included.
namespace UIExHelper {

using Corners = std::array<engine::Vector3, 4>;

/// A lies inside B.
bool isCornersAInCornersB(std::span<const engine::Vector3> cornerA, std::span<const engine::Vector3> cornerB);
/// A and B overlap on both axes; touching edges count.
bool isCornersAOverlapCornersB(std::span<const engine::Vector3> cornerA, std::span<const engine::Vector3> cornerB);

}  // namespace UIExHelper

/// Keeps its own transform at hand for scripts that hold the component.
class UIHelper final : public engine::Component {
public:
    static constexpr std::string_view kName = "UIHelper";
    static void Describe(engine::ComponentTypeBuilder<UIHelper>& type) { type.Field("tran", &UIHelper::tran); }
    void Init() { tran = &transform(); }

    engine::Ref<engine::Transform> tran;
};

}  // namespace kv
