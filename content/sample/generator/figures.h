#pragma once

#include "figure.h"
#include "image.h"

#include <glm/vec3.hpp>

#include <vector>

namespace kv::sample {

/// The colours of the models' shared palette, one swatch each on an 8 x 8 grid.
enum class Paint {
    Skin,
    Hair,
    Tunic,
    Trousers,
    Boots,
    Leather,
    Steel,
    Gold,
    Black,
    White,
    Hide,
    Belly,
    Horn,
    Bark,
    Leaf,
    LightLeaf,
    Stone,
    DarkStone,
    Plank,
    DarkPlank,
    Flame,
    Spark,
};

/// A colour of the palette painted another way: how one figure is dressed differently from another.
struct Recolour {
    Paint paint;
    glm::vec3 colour;
};

/// The palette texture the models are coloured from, with some swatches recoloured.
Image PaletteImage(const std::vector<Recolour>& recolours = {});

/// The hero: a figure of seven bones with a sword, and the clips "idle", "run", "attack", "hit" and "die".
Figure Hero();
/// The monster: a horned blob on four feet, with the same five clips.
Figure Monster();
/// Scenery without bones, standing on their origin.
Figure Tree();
Figure Rock();
Figure Crate();
/// A glowing dart flying along +z, centred on its origin.
Figure Bullet();
/// A square of one unit facing -z, textured whole: the card of an effect.
Figure EffectQuad();
/// A square of 1.2 units lying just above the ground, facing up, textured whole: the card of a fake shadow.
Figure FakeShadow();

}  // namespace kv::sample
