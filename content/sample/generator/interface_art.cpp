/*
 * Draws the interface's sprites in code and gathers them, with the combat and panel sprites, into
 * one named list. Each picture is built in layers: a later Paint call lies over the earlier ones,
 * so the order of calls is the order of depth. Coordinates are pixels with y running down, and a
 * shape is a signed distance, so max cuts shapes together and adding a number shrinks them.
 */
#include "interface_art.h"

#include "combat_art.h"
#include "panel_art.h"
#include "shapes.h"

#include <glm/glm.hpp>
#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <functional>

namespace kv::sample {

namespace {

const glm::vec4 kGold{0.96f, 0.78f, 0.35f, 1}, kDarkGold{0.55f, 0.38f, 0.12f, 1}, kInk{0.1f, 0.08f, 0.1f, 1};

// Three nested boxes leave a dark rim 2 pixels wide and a gold one of 3 around the gradient. The
// outermost stops a pixel short of the image's edge, which leaves room for its soft border.
Image Button(glm::vec4 top, glm::vec4 bottom) {
    Image image(96, 40);
    Paint(image, RoundedBox({48, 20}, {47, 19}, 10), kDarkGold);
    Paint(image, RoundedBox({48, 20}, {45, 17}, 8), kGold);
    Paint(image, RoundedBox({48, 20}, {42, 14}, 6), Gradient(top, bottom, 40));
    return image;
}

Image IconFrame(glm::vec4 inner) {
    Image image(64, 64);
    Paint(image, RoundedBox({32, 32}, {31, 31}, 10), kDarkGold);
    // The lower shade is the inner colour at 45 percent; the last factor is 1 so that alpha is not
    // darkened with it.
    Paint(image, RoundedBox({32, 32}, {28, 28}, 8), Gradient(inner, inner * glm::vec4(0.45f, 0.45f, 0.45f, 1), 64));
    return image;
}

Image SwordIcon() {
    Image image = IconFrame({0.35f, 0.45f, 0.75f, 1});
    Paint(image, Stroke({20, 44}, {46, 18}, 7), {0.88f, 0.9f, 0.95f, 1});
    Paint(image, Stroke({14, 38}, {26, 50}, 5), kGold);
    Paint(image, Stroke({12, 52}, {19, 45}, 5), {0.45f, 0.28f, 0.14f, 1});
    return image;
}

Image FireballIcon() {
    Image image = IconFrame({0.7f, 0.25f, 0.15f, 1});
    const glm::vec2 head{36, 38}, tail = glm::normalize(glm::vec2(-1, -1.3f));
    // Counting down paints the far end first, so nearer, larger flames cover it. At k = 5 the
    // radius is 2.5 and alpha 0.3, 22.5 pixels up and left of the head; at k = 0 they are 13 and
    // 1.
    for (int k = 5; k >= 0; --k) {  // a tail of shrinking, fading flames behind the head
        const float f = static_cast<float>(k);
        Paint(image, Circle(head + tail * (f * 4.5f), 13 - 2.1f * f), {1, 0.45f + 0.05f * f, 0.1f, 1 - 0.14f * f});
    }
    Paint(image, Circle(head, 8), {1, 0.92f, 0.5f, 1});
    return image;
}

Image ShieldIcon() {
    Image image = IconFrame({0.3f, 0.6f, 0.35f, 1});
    // A heater shield: straight sides down to y = 30, then curving in to a point at y = 52.
    const auto shield = [](float inset) -> Shape {
        // The inset is captured by value because the returned shape is used after this call has
        // ended.
        return [inset](glm::vec2 p) {
            // Runs from 0 at y = 30 to 1 at y = 52, so the half width follows a quarter ellipse:
            // 15 at the top, about 13 at y = 41, and 0 at the point.
            const float below = glm::clamp((p.y - 30) / 22, 0.0f, 1.0f);
            const float halfWidth = 15 * std::sqrt(1 - below * below);
            return std::max({std::abs(p.x - 32) - halfWidth, p.y - 52, 13 - p.y}) + inset;
        };
    };
    Paint(image, shield(0), kGold);
    // The inset of 3 leaves the gold beneath showing as a border.
    Paint(image, shield(3), {0.75f, 0.2f, 0.2f, 1});
    Paint(image, Stroke({32, 16}, {32, 46}, 4), kGold);
    Paint(image, Stroke({20, 28}, {44, 28}, 4), kGold);
    return image;
}

enum class Mood { Smile, Laugh, Sad };

Image Emoticon(Mood mood) {
    Image image(32, 32);
    Paint(image, Circle({16, 16}, 15), {0.8f, 0.55f, 0.1f, 1});
    Paint(image, Circle({16, 16}, 13.5f), Gradient({1, 0.9f, 0.35f, 1}, {1, 0.7f, 0.15f, 1}, 32));
    const float eyeY = mood == Mood::Laugh ? 12.5f : 12;
    for (float x : {11.0f, 21.0f})
        if (mood == Mood::Laugh) {  // eyes shut with laughter: two small arches
            Paint(image, Stroke({x - 3, eyeY + 1.5f}, {x, eyeY - 1.5f}, 1.6f), kInk);
            Paint(image, Stroke({x, eyeY - 1.5f}, {x + 3, eyeY + 1.5f}, 1.6f), kInk);
        } else {
            Paint(image, Circle({x, eyeY}, 2), kInk);
        }
    // The mouth is an arc of a ring with radius 7. A smile keeps the part of a ring round y = 15
    // that lies below 18; a sad mouth keeps the top of one round y = 27, above 24. Elsewhere the
    // distance is 10, far enough outside to paint nothing.
    const Shape mouth = [mood](glm::vec2 p) {
        const float ring = std::abs(CircleDistance(p, {16, mood == Mood::Sad ? 27.0f : 15.0f}, 7)) - 0.9f;
        const bool lowerHalf = mood == Mood::Sad ? p.y < 24 : p.y > 18;
        return lowerHalf ? ring : 10.0f;
    };
    if (mood == Mood::Laugh)
        Paint(
            image,
            [](glm::vec2 p) {
                // The larger of the two distances keeps only what lies in both, the disc and the
                // area below y = 18: an open mouth with a flat top.
                return std::max(CircleDistance(p, {16, 17}, 8), 18 - p.y);
            },
            kInk);
    else
        Paint(image, mouth, kInk);
    return image;
}

Image JoystickBase() {
    Image image(128, 128);
    Paint(image, Circle({64, 64}, 62), {0.1f, 0.12f, 0.18f, 0.35f});
    Paint(image, Ring({64, 64}, 60, 3), {1, 1, 1, 0.6f});
    for (int i = 0; i < 4; ++i) {  // small arrows on the four sides
        // Quarter turns give the four directions; the first tip is at (116, 64). Both strokes
        // start at the tip and run back 8 pixels and 7 to either side, forming an arrowhead.
        const float angle = glm::half_pi<float>() * static_cast<float>(i);
        const glm::vec2 dir{std::cos(angle), std::sin(angle)}, side{-dir.y, dir.x};
        const glm::vec2 tip = glm::vec2(64) + dir * 52.0f;
        Paint(image, Stroke(tip, tip - dir * 8.0f + side * 7.0f, 3), {1, 1, 1, 0.7f});
        Paint(image, Stroke(tip, tip - dir * 8.0f - side * 7.0f, 3), {1, 1, 1, 0.7f});
    }
    return image;
}

Image JoystickKnob() {
    Image image(64, 64);
    Paint(image, Circle({32, 32}, 30), {0.2f, 0.22f, 0.3f, 0.8f});
    Paint(image, Circle({32, 32}, 27), Gradient({0.95f, 0.95f, 1, 0.95f}, {0.6f, 0.65f, 0.8f, 0.95f}, 64));
    return image;
}

Image Bar(glm::vec4 top, glm::vec4 bottom) {
    Image image(64, 10);
    // The margin is only half a pixel, as the bar is just 10 pixels high.
    Paint(image, RoundedBox({32, 5}, {31.5f, 4.5f}, 3), Gradient(top, bottom, 10));
    return image;
}

}  // namespace

std::vector<SpriteArt> InterfaceSprites() {
    std::vector<SpriteArt> sprites;
    sprites.push_back({"button", Button({0.35f, 0.55f, 0.9f, 1}, {0.15f, 0.25f, 0.6f, 1})});
    // The darker shade moves to the top, so that the button looks pushed in.
    sprites.push_back({"button_pressed", Button({0.15f, 0.25f, 0.6f, 1}, {0.3f, 0.45f, 0.8f, 1})});
    sprites.push_back({"joystick_base", JoystickBase()});
    sprites.push_back({"joystick_knob", JoystickKnob()});
    sprites.push_back({"icon_sword", SwordIcon()});
    sprites.push_back({"icon_fireball", FireballIcon()});
    sprites.push_back({"icon_shield", ShieldIcon()});
    // Moved, not copied, since the sprites are not needed in their own list afterwards.
    for (SpriteArt& sprite : CombatSprites()) sprites.push_back(std::move(sprite));
    sprites.push_back({"emoticon_smile", Emoticon(Mood::Smile)});
    sprites.push_back({"emoticon_laugh", Emoticon(Mood::Laugh)});
    sprites.push_back({"emoticon_sad", Emoticon(Mood::Sad)});
    sprites.push_back({"plate_bar_back", Bar({0.1f, 0.08f, 0.08f, 0.85f}, {0.2f, 0.16f, 0.16f, 0.85f})});
    sprites.push_back({"plate_bar_blood", Bar({0.95f, 0.3f, 0.25f, 1}, {0.65f, 0.08f, 0.08f, 1})});
    for (SpriteArt& sprite : PanelSprites()) sprites.push_back(std::move(sprite));
    return sprites;
}

}  // namespace kv::sample
