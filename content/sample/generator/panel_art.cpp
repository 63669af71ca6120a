/*
 * Draws the round panel icons and the page dot as small pictures and returns them under their
 * sprite names. Each icon starts from RoundFace, which supplies the shaded button, and then paints
 * its symbol over it in pixel coordinates with y growing downwards. Later shapes cover earlier
 * ones, so the order of the Paint calls is part of each drawing.
 */
#include "panel_art.h"

#include <glm/glm.hpp>
#include <glm/gtc/constants.hpp>
#include "shapes.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace kv::sample {

namespace {

constexpr int kIconSize = 76;
const glm::vec2 kCentre{kIconSize / 2.0f};
const glm::vec4 kLight{0.97f, 0.95f, 0.88f, 1}, kRim{0.55f, 0.38f, 0.12f, 1}, kGold{0.96f, 0.78f, 0.35f, 1};

/// A round button face: a gold rim around a disc shaded from the colour at the top to a darker one below.
Image RoundFace(glm::vec4 colour) {
    Image image(kIconSize, kIconSize);
    // The discs shrink from radius 37 to 35 to 32, leaving a dark ring 2 pixels wide and a gold
    // one 3 pixels wide around the face.
    Paint(image, Circle(kCentre, 37), kRim);
    Paint(image, Circle(kCentre, 35), kGold);
    const glm::vec4 dark = colour * glm::vec4(0.45f, 0.45f, 0.45f, 1);
    // The face is blended pixel by pixel because its colour changes with the height, from about 8%
    // dark at the disc's top to 92% at its bottom.
    for (int y = 0; y < kIconSize; ++y)
        for (int x = 0; x < kIconSize; ++x) {
            const glm::vec2 p{x + 0.5f, y + 0.5f};
            if (const float c = Coverage(CircleDistance(p, kCentre, 32)); c > 0)
                image.Blend(x, y, glm::mix(colour, dark, p.y / kIconSize), c);
        }
    return image;
}

Image ChatIcon() {
    Image image = RoundFace({0.3f, 0.55f, 0.8f, 1});
    Paint(image, RoundedBox({38, 34}, {19, 13}, 8), kLight);
    // The tail has the bubble's colour, so the two read as one outline.
    Paint(image, Stroke({28, 44}, {23, 54}, 6), kLight);
    for (float x : {29.0f, 38.0f, 47.0f}) Paint(image, Circle({x, 34}, 3), {0.3f, 0.45f, 0.7f, 1});
    return image;
}

Image RankingIcon() {
    Image image = RoundFace({0.65f, 0.3f, 0.55f, 1});
    const Shape cup = [](glm::vec2 p) {  // a bowl: the lower half of a circle under a flat rim
        // The larger of two distances keeps what lies inside both shapes. At (38, 35) they are -6
        // and -9, so the point is inside; at (38, 20) the second is 6, so it is cut away.
        return std::max(CircleDistance(p, {38, 26}, 15), 24 - p.y + 2);
    };
    Paint(
        image,
        [cup](glm::vec2 p) {
            // The smaller distance joins the bowl and its rim into one shape.
            return std::min(cup(p), RoundedBoxDistance(p, {38, 24}, {15, 3}, 1));
        },
        kGold);
    Paint(image, Cut(Circle({22, 30}, 7), Circle({22, 30}, 4)), kGold);
    Paint(image, Cut(Circle({54, 30}, 7), Circle({54, 30}, 4)), kGold);
    Paint(image, RoundedBox({38, 46}, {3, 6}, 1), kGold);
    Paint(image, RoundedBox({38, 54}, {11, 3}, 1.5f), kGold);
    return image;
}

Image TipsIcon() {
    Image image = RoundFace({0.3f, 0.6f, 0.4f, 1});
    Paint(image, RoundedBox({27, 38}, {10, 15}, 2), kLight);
    Paint(image, RoundedBox({49, 38}, {10, 15}, 2), kLight);
    Paint(image, Stroke({38, 22}, {38, 54}, 2.5f), kRim);
    for (float y : {30.0f, 36.0f, 42.0f}) {
        Paint(image, Stroke({21, y}, {33, y}, 1.6f), {0.45f, 0.45f, 0.5f, 1});
        Paint(image, Stroke({43, y}, {55, y}, 1.6f), {0.45f, 0.45f, 0.5f, 1});
    }
    return image;
}

Image SettingsIcon() {
    Image image = RoundFace({0.45f, 0.48f, 0.55f, 1});
    const Shape gear = [](glm::vec2 p) {
        const glm::vec2 d = p - kCentre;
        const float angle = std::atan2(d.y, d.x);
        // The cosine peaks eight times a turn, so the radius is 20 at angle 0 and 15 at 22.5
        // degrees. A higher threshold makes the teeth narrower.
        const float tooth = std::cos(angle * 8) > 0.2f ? 5.0f : 0.0f;  // eight square-ish teeth
        return glm::length(d) - (15 + tooth);
    };
    Paint(image, Cut(gear, Circle(kCentre, 6)), kLight);
    return image;
}

Image ShopIcon() {
    Image image = RoundFace({0.75f, 0.45f, 0.15f, 1});
    // A small stack of gold coins, each with a darker rim and a square hole.
    const glm::vec4 rim{0.62f, 0.42f, 0.1f, 1};
    // The upper coin comes last so that it overlaps the two below it.
    for (const glm::vec2 centre : {glm::vec2{30, 44}, glm::vec2{46, 44}, glm::vec2{38, 31}}) {
        Paint(image, Circle(centre, 11), rim);
        Paint(image, Circle(centre, 9.5f), kGold);
        Paint(image, RoundedBox(centre, {3, 3}, 0.5f), rim);
    }
    return image;
}

Image PageDot() {
    Image image(18, 18);
    // Radius 8 in an 18-pixel picture leaves a pixel free on each side for the edge.
    Paint(image, Circle({9, 9}, 8), {1, 1, 1, 1});
    return image;
}

}  // namespace

// Scripts ask for sprites by these names, so a renamed one is no longer found under its old name.
std::vector<SpriteArt> PanelSprites() {
    std::vector<SpriteArt> sprites;
    sprites.push_back({"icon_chat", ChatIcon()});
    sprites.push_back({"icon_ranking", RankingIcon()});
    sprites.push_back({"icon_tips", TipsIcon()});
    sprites.push_back({"icon_settings", SettingsIcon()});
    sprites.push_back({"icon_shop", ShopIcon()});
    sprites.push_back({"page_dot", PageDot()});
    return sprites;
}

}  // namespace kv::sample
