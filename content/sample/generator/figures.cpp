/*
 * Builds models in code from simple solids and paints the small palette texture that colours them.
 * A Paint value ties the two together: Uv points a solid at its swatch and PaletteImage fills that
 * swatch, so both must agree on the grid. Solids are placed in model space and carry the index of
 * the bone that moves them, while clips are keyed separately as turns and offsets per bone. The
 * scenery, the bullet and the two cards have no bones or clips, and the cards take a whole texture
 * instead of a swatch.
 */
#include "figures.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace kv::sample {

namespace {

// The table follows the order of Paint, because the enum value is the index: Gold is 7 and reads
// the eighth entry. A new paint needs its colour at the matching place, and PaletteImage stops at
// Spark, so Spark has to stay last.
glm::vec3 PaintColour(Paint paint) {
    static const glm::vec3 colours[] = {
        {0.96f, 0.80f, 0.66f}, {0.30f, 0.18f, 0.10f}, {0.78f, 0.20f, 0.18f}, {0.22f, 0.32f, 0.62f},
        {0.40f, 0.25f, 0.14f}, {0.55f, 0.36f, 0.18f}, {0.80f, 0.84f, 0.88f}, {0.95f, 0.75f, 0.25f},
        {0.08f, 0.08f, 0.10f}, {0.97f, 0.97f, 0.95f}, {0.42f, 0.72f, 0.30f}, {0.78f, 0.88f, 0.52f},
        {0.93f, 0.88f, 0.72f}, {0.45f, 0.30f, 0.18f}, {0.28f, 0.58f, 0.25f}, {0.45f, 0.72f, 0.30f},
        {0.58f, 0.57f, 0.60f}, {0.42f, 0.42f, 0.47f}, {0.72f, 0.54f, 0.32f}, {0.50f, 0.35f, 0.20f},
        {1.00f, 0.55f, 0.12f}, {1.00f, 0.92f, 0.45f},
    };
    return colours[static_cast<int>(paint)];
}

glm::vec2 Uv(Paint paint) { return Swatch(static_cast<int>(paint)); }

// The scale acts first, about the solid's own origin, and the move second, so `position` is not
// scaled.
glm::mat4 At(glm::vec3 position, glm::vec3 scale = glm::vec3(1)) {
    return glm::scale(glm::translate(glm::mat4(1), position), scale);
}

// Applied from right to left: the solid is scaled along its own axes, then turned about its own
// origin, then moved into place.
glm::mat4 Turned(glm::vec3 position, float degrees, glm::vec3 axis, glm::vec3 scale = glm::vec3(1)) {
    return glm::scale(glm::rotate(glm::translate(glm::mat4(1), position), glm::radians(degrees), axis), scale);
}

/// A looping clip's keys: the turns of one bone at evenly spaced times, the last equal to the first.
BoneTrack Swing(int bone, float length, const std::vector<glm::quat>& turns,
                const std::vector<glm::vec3>& offsets = {}) {
    // Needs at least two turns, since the spacing divides by keys - 1: three turns over length 2
    // fall at 0, 1 and 2. Offsets are either left out or given one per turn. The loop closes only
    // if the caller repeats the first key at the end; nothing here adds it.
    BoneTrack track;
    track.bone = bone;
    const size_t keys = turns.size();
    for (size_t i = 0; i < keys; ++i) track.times.push_back(length * static_cast<float>(i) / (keys - 1));
    track.rotations = turns;
    track.positions = offsets;
    return track;
}

const glm::vec3 kX{1, 0, 0}, kY{0, 1, 0}, kZ{0, 0, 1};

// glm's constructor takes w first, so this is the identity turn.
glm::quat Still() { return glm::quat(1, 0, 0, 0); }

}  // namespace

// The list of recolours is searched to its end for every swatch, so if two name the same paint the
// later one wins. Grid cells past the last paint keep the transparent fill.
Image PaletteImage(const std::vector<Recolour>& recolours) {
    Image image(64, 64);
    // For example, White is 9, which gives x = 8 and y = 56 - 8 = 48: second column, second row
    // from the bottom.
    for (int index = 0; index <= static_cast<int>(Paint::Spark); ++index) {
        glm::vec3 colour = PaintColour(static_cast<Paint>(index));
        for (const Recolour& recolour : recolours)
            if (static_cast<int>(recolour.paint) == index) colour = recolour.colour;
        // Swatch rows count from the bottom of the texture, PNG rows from the top.
        const int x = index % 8 * 8, y = 56 - index / 8 * 8;
        image.FillRect(x, y, x + 8, y + 8, {colour, 1});
    }
    return image;
}

Figure Hero() {
    // These values are indexes into the bone list below and go into the mesh and the tracks as
    // well, so the enum and the list must keep the same order.
    enum { Root, Spine, Head, ArmL, ArmR, LegL, LegR };
    Figure hero;
    // Places add up along the parents: an arm turns about y = 0.88 + 0.1 + 0.44 = 1.42. The solids
    // below use such summed heights, so moving a bone means moving its solids too, or they will
    // turn about the wrong point.
    hero.bones = {{"Root", -1, {0, 0.88f, 0}},        {"Spine", Root, {0, 0.1f, 0}},
                  {"Head", Spine, {0, 0.5f, 0}},      {"ArmL", Spine, {-0.27f, 0.44f, 0}},
                  {"ArmR", Spine, {0.27f, 0.44f, 0}}, {"LegL", Root, {-0.11f, -0.02f, 0}},
                  {"LegR", Root, {0.11f, -0.02f, 0}}};
    LowPolyMesh& mesh = hero.mesh;
    // Side -1 is the left, at negative x. Multiplying by it mirrors each part, so both halves stay
    // alike.
    for (int side : {-1, 1}) {
        const float x = 0.11f * side;
        const auto leg = static_cast<uint16_t>(side < 0 ? LegL : LegR);
        const auto arm = static_cast<uint16_t>(side < 0 ? ArmL : ArmR);
        mesh.Append(Prism(6, 0.085f, 0.72f, 0.9f), At({x, 0.12f, 0}), Uv(Paint::Trousers), leg);
        mesh.Append(Box({0.17f, 0.16f, 0.27f}), At({x, 0.08f, 0.04f}), Uv(Paint::Boots), leg);
        const float ax = 0.29f * side;
        // The half turn about x makes the sleeve hang from the shoulder at 1.42 towards the hand
        // at 0.88.
        mesh.Append(Prism(6, 0.075f, 0.5f, 0.8f), Turned({ax, 1.42f, 0}, 180, kX), Uv(Paint::Tunic), arm);
        mesh.Append(Box({0.11f, 0.12f, 0.11f}), At({ax, 0.88f, 0}), Uv(Paint::Skin), arm);
        mesh.Append(Box({0.16f, 0.1f, 0.2f}), At({ax + 0.02f * side, 1.42f, 0}), Uv(Paint::Steel), arm);  // pad
        mesh.Append(Box({0.05f, 0.05f, 0.02f}), At({0.075f * side, 1.67f, 0.19f}), Uv(Paint::Black), Head);
    }
    mesh.Append(Prism(8, 0.24f, 0.52f, 1.15f), At({0, 0.9f, 0}, {1, 1, 0.72f}), Uv(Paint::Tunic), Spine);
    mesh.Append(Prism(8, 0.25f, 0.08f, 1.0f), At({0, 0.95f, 0}, {1, 1, 0.75f}), Uv(Paint::Leather), Root);
    mesh.Append(Box({0.08f, 0.08f, 0.03f}), At({0, 0.99f, 0.19f}), Uv(Paint::Gold), Root);  // buckle
    mesh.Append(Prism(6, 0.06f, 0.08f), At({0, 1.42f, 0}), Uv(Paint::Skin), Spine);         // neck
    mesh.Append(Ball(8, 5, 0.2f), At({0, 1.66f, 0}, {1, 1.05f, 1}), Uv(Paint::Skin), Head);
    // The hair is a wider but flatter ball, set higher and further back than the head. By the
    // plain radii it tops the skin (1.892 against 1.87) yet stays behind it in front (0.195
    // against 0.2), which leaves the face bare.
    mesh.Append(Ball(8, 4, 0.215f), At({0, 1.72f, -0.02f}, {1, 0.8f, 1}), Uv(Paint::Hair), Head);
    // The sword, held in the right hand and pointing ahead.
    mesh.Append(Box({0.05f, 0.03f, 0.72f}), At({0.29f, 0.88f, 0.45f}), Uv(Paint::Steel), ArmR);
    mesh.Append(Box({0.2f, 0.04f, 0.05f}), At({0.29f, 0.88f, 0.08f}), Uv(Paint::Gold), ArmR);

    const float run = 0.6f;
    // Idle keys all seven bones, including those that barely move, so no bone is left without a
    // pose of its own in this clip.
    hero.clips.push_back(
        {"idle",
         {Swing(Root, 2, {Still(), Still(), Still()}, {{0, 0, 0}, {0, -0.025f, 0}, {0, 0, 0}}),
          Swing(Spine, 2, {Still(), Turn(3, kX), Still()}), Swing(Head, 2, {Turn(-2, kY), Turn(2, kY), Turn(-2, kY)}),
          Swing(ArmL, 2, {Turn(4, kZ), Turn(7, kZ), Turn(4, kZ)}),
          Swing(ArmR, 2, {Turn(-4, kZ), Turn(-7, kZ), Turn(-4, kZ)}),
          // The legs are keyed still, so that they stand together again when a run gives way to the idle clip.
          Swing(LegL, 2, {Still(), Still()}), Swing(LegR, 2, {Still(), Still()})},
         true});
    // The body rises twice in a cycle, at 0.15 and 0.45, just as the legs pass each other between
    // their 35 degree extremes. Each arm swings against the leg on its own side. Root repeats
    // Still five times only because its five offsets need as many turns.
    hero.clips.push_back({"run",
                          {Swing(Root, run, {Still(), Still(), Still(), Still(), Still()},
                                 {{0, 0, 0}, {0, 0.05f, 0}, {0, 0, 0}, {0, 0.05f, 0}, {0, 0, 0}}),
                           Swing(Spine, run, {Turn(10, kX), Turn(10, kX)}),
                           Swing(LegL, run, {Turn(-35, kX), Turn(35, kX), Turn(-35, kX)}),
                           Swing(LegR, run, {Turn(35, kX), Turn(-35, kX), Turn(35, kX)}),
                           Swing(ArmL, run, {Turn(30, kX), Turn(-30, kX), Turn(30, kX)}),
                           Swing(ArmR, run, {Turn(-25, kX), Turn(25, kX), Turn(-25, kX)})},
                          true});
    // A slow wind-up of 0.2, a quick blow of 0.12, then 0.28 to come back to rest. The spine's
    // track uses the same times, so that body and arm strike together; change both or neither.
    BoneTrack strike;
    strike.bone = ArmR;
    strike.times = {0, 0.2f, 0.32f, 0.6f};
    strike.rotations = {Still(), Turn(-140, kX), Turn(40, kX), Still()};
    BoneTrack twist;
    twist.bone = Spine;
    twist.times = {0, 0.2f, 0.32f, 0.6f};
    // The right-hand turn applies first: the spine leans forward by 12 degrees, then twists by 25.
    twist.rotations = {Still(), Turn(-20, kY), Turn(25, kY) * Turn(12, kX), Still()};
    hero.clips.push_back({"attack", {strike, twist}});
    hero.clips.push_back({"hit",
                          {Swing(Spine, 0.4f, {Still(), Turn(-18, kX), Still()}),
                           Swing(Head, 0.4f, {Still(), Turn(-15, kX), Still()})}});
    // Turning Root carries the whole figure, as the other bones descend from it. It sinks by 0.72
    // to a height of 0.88 - 0.72 = 0.16, and the last key is the lying pose, with no return to
    // rest.
    BoneTrack fall;
    fall.bone = Root;
    fall.times = {0, 0.5f, 1};
    fall.rotations = {Still(), Turn(-60, kX), Turn(-88, kX)};
    fall.positions = {{0, 0, 0}, {0, -0.45f, -0.2f}, {0, -0.72f, -0.3f}};
    hero.clips.push_back({"die", {fall}});
    return hero;
}

Figure Monster() {
    // The feet hang from Root and not from Body, so the body can bob and lunge while they stay
    // planted.
    enum { Root, Body, FootFL, FootFR, FootBL, FootBR };
    Figure monster;
    monster.bones = {{"Root", -1, {0, 0.12f, 0}},          {"Body", Root, {0, 0.05f, 0}},
                     {"FootFL", Root, {-0.24f, 0, 0.2f}},  {"FootFR", Root, {0.24f, 0, 0.2f}},
                     {"FootBL", Root, {-0.24f, 0, -0.2f}}, {"FootBR", Root, {0.24f, 0, -0.2f}}};
    LowPolyMesh& mesh = monster.mesh;
    mesh.Append(Ball(9, 6, 0.5f, 7, 0.06f), At({0, 0.58f, 0}, {1, 0.85f, 1}), Uv(Paint::Hide), Body);
    mesh.Append(Ball(7, 4, 0.3f), At({0, 0.48f, 0.26f}, {1, 0.9f, 0.6f}), Uv(Paint::Belly), Body);
    for (int side : {-1, 1}) {
        const float s = static_cast<float>(side);
        mesh.Append(Ball(6, 4, 0.11f), At({0.17f * s, 0.78f, 0.38f}), Uv(Paint::White), Body);
        // The black ball reaches z = 0.525, past the white one's 0.49, so it shows as a pupil.
        mesh.Append(Ball(5, 3, 0.055f), At({0.18f * s, 0.79f, 0.47f}), Uv(Paint::Black), Body);
        // The factor s turns the horns opposite ways, -25 degrees on the right and 25 on the left,
        // so both lean outwards.
        mesh.Append(Prism(5, 0.08f, 0.3f, 0), Turned({0.26f * s, 0.96f, 0.05f}, -25 * s, kZ), Uv(Paint::Horn), Body);
    }
    const uint16_t feet[] = {FootFL, FootFR, FootBL, FootBR};
    for (uint16_t foot : feet) {
        // Root has no x or z offset, so a foot's relative x and z hold in model space too. The
        // height leaves out Root's 0.12 on purpose: a box 0.14 tall centred at 0.07 stands exactly
        // on the ground.
        const glm::vec3 at = monster.bones[foot].position + glm::vec3(0, 0.07f, 0);
        mesh.Append(Box({0.18f, 0.14f, 0.22f}), At(at), Uv(Paint::Hide), foot);
    }

    const float step = 0.5f;
    monster.clips.push_back({"idle",
                             {Swing(Body, 1.6f, {Still(), Still(), Still()}, {{0, 0, 0}, {0, -0.04f, 0}, {0, 0, 0}}),
                              Swing(Root, 1.6f, {Turn(-3, kZ), Turn(3, kZ), Turn(-3, kZ)}),
                              Swing(FootFL, 1.6f, {Still(), Still()}), Swing(FootFR, 1.6f, {Still(), Still()}),
                              Swing(FootBL, 1.6f, {Still(), Still()}), Swing(FootBR, 1.6f, {Still(), Still()})},
                             true});
    // Feet move in diagonal pairs, front left with back right, and the other pair half a cycle
    // behind.
    monster.clips.push_back(
        {"run",
         {Swing(Body, step, {Turn(6, kX), Turn(6, kX), Turn(6, kX)}, {{0, 0, 0}, {0, 0.08f, 0}, {0, 0, 0}}),
          Swing(FootFL, step, {Turn(-30, kX), Turn(30, kX), Turn(-30, kX)}),
          Swing(FootBR, step, {Turn(-30, kX), Turn(30, kX), Turn(-30, kX)}),
          Swing(FootFR, step, {Turn(30, kX), Turn(-30, kX), Turn(30, kX)}),
          Swing(FootBL, step, {Turn(30, kX), Turn(-30, kX), Turn(30, kX)})},
         true});
    // The body draws back by 0.1, thrusts forward to 0.25 and is home again at 0.7.
    BoneTrack lunge;
    lunge.bone = Body;
    lunge.times = {0, 0.25f, 0.4f, 0.7f};
    lunge.rotations = {Still(), Turn(-15, kX), Turn(25, kX), Still()};
    lunge.positions = {{0, 0, 0}, {0, 0, -0.1f}, {0, 0, 0.25f}, {0, 0, 0}};
    monster.clips.push_back({"attack", {lunge}});
    monster.clips.push_back(
        {"hit", {Swing(Body, 0.4f, {Still(), Turn(-15, kX), Still()}, {{0, 0, 0}, {0, 0, -0.12f}, {0, 0, 0}})}});
    BoneTrack flop;
    flop.bone = Root;
    flop.times = {0, 0.4f, 1};
    flop.rotations = {Still(), Turn(50, kZ), Turn(95, kZ)};
    flop.positions = {{0, 0, 0}, {0.1f, 0.1f, 0}, {0.3f, 0.2f, 0}};
    monster.clips.push_back({"die", {flop}});
    return monster;
}

Figure Tree() {
    Figure tree;
    // There is no skeleton, so the bone index 0 given to these solids moves nothing.
    tree.mesh.Append(Prism(6, 0.16f, 1.1f, 0.7f), At({0, 0, 0}), Uv(Paint::Bark), 0);
    tree.mesh.Append(Prism(7, 0.9f, 1.3f, 0), At({0, 0.8f, 0}), Uv(Paint::Leaf), 0);
    // Each cone starts below the tip of the one beneath (1.5 against 0.8 + 1.3 = 2.1), which hides
    // the gaps. The 25 degree turn keeps the seven-sided tiers from lining up.
    tree.mesh.Append(Prism(7, 0.68f, 1.1f, 0), Turned({0, 1.5f, 0}, 25, kY), Uv(Paint::LightLeaf), 0);
    tree.mesh.Append(Prism(7, 0.45f, 0.9f, 0), At({0, 2.15f, 0}), Uv(Paint::Leaf), 0);
    return tree;
}

Figure Rock() {
    Figure rock;
    // By its plain radius the ball reaches down to 0.3 - 0.6 * 0.75 = -0.15, so the rock is sunk
    // into the ground.
    rock.mesh.Append(Ball(7, 4, 0.6f, 3, 0.3f), At({0, 0.3f, 0}, {1.2f, 0.75f, 1}), Uv(Paint::Stone), 0);
    rock.mesh.Append(Ball(6, 3, 0.35f, 11, 0.3f), At({0.55f, 0.15f, 0.2f}, {1, 0.7f, 1}), Uv(Paint::DarkStone), 0);
    return rock;
}

Figure Crate() {
    Figure crate;
    crate.mesh.Append(Box({0.8f, 0.8f, 0.8f}), At({0, 0.4f, 0}), Uv(Paint::Plank), 0);
    // The slats reach z = 0.42 where the box ends at 0.4. That 0.02 keeps their faces from
    // coinciding with the box's and flickering.
    for (float y : {0.05f, 0.75f})
        for (float z : {-0.38f, 0.38f})
            crate.mesh.Append(Box({0.84f, 0.1f, 0.08f}), At({0, y, z}), Uv(Paint::DarkPlank), 0);
    return crate;
}

Figure Bullet() {
    Figure bullet;
    bullet.mesh.Append(Ball(4, 2, 0.15f), At({0, 0, 0}, {1, 1, 2.5f}), Uv(Paint::Flame), 0);
    bullet.mesh.Append(Ball(4, 2, 0.08f), At({0, 0, 0.12f}, {1, 1, 2}), Uv(Paint::Spark), 0);
    return bullet;
}

Figure EffectQuad() {
    Figure quad;
    quad.mesh = Quad(1);
    return quad;
}

Figure FakeShadow() {
    Figure card;
    LowPolyMesh& mesh = card.mesh;
    // Lifted by 0.03 so that the card does not fight with a ground at height 0 for the same depth.
    const float h = 0.6f, y = 0.03f;
    const glm::vec2 corners[] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};  // clockwise seen from above
    // The four arrays run in step, one entry per corner. Corners from -1 to 1 become texture
    // coordinates from 0 to 1, so (-1, 1) maps to (0, 1).
    for (glm::vec2 c : corners) {
        mesh.positions.push_back({c.x * h, y, c.y * h});
        mesh.normals.push_back({0, 1, 0});
        mesh.uvs.push_back((c + glm::vec2(1)) * 0.5f);
        mesh.joints.push_back(0);
    }
    mesh.indices = {0, 1, 2, 0, 2, 3};
    return card;
}

}  // namespace kv::sample
