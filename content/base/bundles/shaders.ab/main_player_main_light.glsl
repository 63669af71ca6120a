//! name: ShaderLevel/MainPlayerMainLight
//! queue: 2450
//! property: _RimColor color 1 0.9 0.7 0.8
//! property: _RimPower float 2.5
#include "lit_surface"
#include "rim_light"
