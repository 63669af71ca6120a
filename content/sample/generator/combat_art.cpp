#include "combat_art.h"

#include <glm/glm.hpp>
#include <glm/gtc/constants.hpp>
#include "shapes.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace kv::sample {

namespace {

const glm::vec4 kDarkGold{0.55f, 0.38f, 0.12f, 1};

/// The skill icons' frame: a dark gold rim round a field that darkens downwards.
Image Frame(glm::vec4 inner) {
    Image image(64, 64);
    Paint(
        image,
        [](glm::vec2 p) {
            return RoundedBoxDistance(p, {32, 32}, {31, 31}, 10);
        },
        kDarkGold);
    for (int y = 0; y < 64; ++y) {
        const glm::vec4 shade = glm::mix(inner, inner * glm::vec4(0.45f, 0.45f, 0.45f, 1), y / 64.0f);
        for (int x = 0; x < 64; ++x)
            if (const float c = Coverage(RoundedBoxDistance({x + 0.5f, y + 0.5f}, {32, 32}, {28, 28}, 8)); c > 0)
                image.Blend(x, y, shade, c);
    }
    return image;
}

/// A snowflake of six arms, each with a pair of twigs, on a cold blue field.
Image FrostIcon() {
    Image image = Frame({0.25f, 0.5f, 0.85f, 1});
    const glm::vec2 centre{32, 32};
    const glm::vec4 ice{0.88f, 0.96f, 1, 1};
    for (int arm = 0; arm < 6; ++arm) {
        const float angle = arm * glm::pi<float>() / 3 + glm::pi<float>() / 2;
        const glm::vec2 along{std::cos(angle), std::sin(angle)};
        const glm::vec2 tip = centre + along * 21.0f, fork = centre + along * 12.0f;
        Paint(image, Stroke(centre, tip, 3.5f), ice);
        for (float side : {-1.0f, 1.0f}) {
            const float twig = angle + side * glm::pi<float>() / 4;
            Paint(image, Stroke(fork, fork + glm::vec2(std::cos(twig), std::sin(twig)) * 7.0f, 3), ice);
        }
    }
    Paint(image, Circle(centre, 4), {1, 1, 1, 1});
    return image;
}

/// An open eye: the cut scene's look round the meadow.
Image ViewIcon() {
    Image image = Frame({0.75f, 0.6f, 0.35f, 1});
    const glm::vec2 centre{32, 32};
    // The eye's outline is where two circles overlap, a lens wider than it is tall.
    const Shape lens = [centre](glm::vec2 p) {
        return std::max(CircleDistance(p, centre + glm::vec2(0, 15), 24),
                        CircleDistance(p, centre - glm::vec2(0, 15), 24));
    };
    Paint(image, lens, {0.98f, 0.96f, 0.9f, 1});
    Paint(image, Circle(centre, 8.5f), {0.2f, 0.45f, 0.6f, 1});
    Paint(image, Circle(centre, 4.5f), {0.05f, 0.05f, 0.08f, 1});
    Paint(image, Circle(centre + glm::vec2(3, 3), 1.8f), {1, 1, 1, 1});
    return image;
}

}  // namespace

std::vector<SpriteArt> CombatSprites() {
    std::vector<SpriteArt> sprites;
    sprites.push_back({"icon_frost", FrostIcon()});
    sprites.push_back({"icon_view", ViewIcon()});
    return sprites;
}

}  // namespace kv::sample
