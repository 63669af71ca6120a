//! name: ShaderLevel/ETC1Alpha/AlphaBlendedNoSoft
//! queue: 3000
//! blend: alpha
//! zwrite: off
//! cull: off
#include "etc1_particle"
