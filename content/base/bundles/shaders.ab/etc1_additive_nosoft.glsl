//! name: ShaderLevel/ETC1Alpha/AdditiveNoSoft
//! queue: 3000
//! blend: additive
//! zwrite: off
//! cull: off
#include "etc1_particle"
