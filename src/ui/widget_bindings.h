#pragma once

namespace kv {

/// Adds what scripts see of the widgets and tweens (TweenEngine, TweenAction, TweenEventDelegate, UI_JoyStick and
/// the widget helpers of Util) to every script state made from now on.
void RegisterWidgetBindings();

}  // namespace kv
