//! name: ShaderLevel/SL_Charactor/SimpleRim
//! queue: 2450
//! property: _RimColor color 0.6 0.7 1 1
//! property: _RimPower float 3
#include "lit_surface"
#include "rim_light"
