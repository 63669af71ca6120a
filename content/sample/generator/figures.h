#pragma once

#include "figure.h"
#include "image.h"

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

/// The palette texture the models are coloured from.
Image PaletteImage();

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

}  // namespace kv::sample
