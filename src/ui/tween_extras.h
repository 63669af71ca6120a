#pragma once

#include "engine/core/math.h"
#include "ui/tween_args.h"

#include <memory>
#include <vector>

namespace kv::engine {
class SceneObject;
class Texture2D;
}  // namespace kv::engine

namespace kv {

/// The tween engine's screen fade, one-shot sounds and drawn lines.
///
/// The screen fade is one overlay over everything: a canvas of its own, sorted at the fade depth, with a
/// full-screen image that starts transparent. The fade operations tween its alpha ("amount").
namespace TweenExtras {

constexpr int kCameraFadeDepth = 999999;

/// A one-pixel texture of a colour, for the fade's image.
std::shared_ptr<engine::Texture2D> CameraTexture(const engine::Color& color);
/// The overlay, made the first time (black, transparent) with an optional texture and depth.
engine::SceneObject& CameraFadeAdd(std::shared_ptr<engine::Texture2D> texture = nullptr, int depth = kCameraFadeDepth);
void CameraFadeTo(const TweenArgs& args);
void CameraFadeFrom(const TweenArgs& args);
void CameraFadeDepth(int depth);
void CameraFadeSwap(std::shared_ptr<engine::Texture2D> texture);
void CameraFadeDestroy();
/// The overlay's object, or null without one.
engine::SceneObject* CameraFadeObject();

/// Plays "audioclip" once on target's sound source (added when missing) at "volume" and "pitch", after "delay".
void Stab(engine::SceneObject& target, const TweenArgs& args);

/// Shows a polyline through the points (a path: the smooth curve through them) in a colour, until the next
/// frame's drawing; the gizmo and handle forms draw alike, as there is no editor.
void DrawLine(const std::vector<engine::Vector3>& points, const engine::Color& color);
void DrawPath(const std::vector<engine::Vector3>& points, const engine::Color& color);
/// The lines shown now.
size_t DrawnLineCount();

}  // namespace TweenExtras

}  // namespace kv
