#pragma once

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace kv::testing {

/// A headless engine with the built-in shaders loaded and the render components registered, and helpers to
/// build small scenes and read their pixels back.
class RenderTest : public ::testing::Test {
protected:
    RenderTest();
    explicit RenderTest(engine::EngineOptions options);

    engine::RenderSystem& system() { return engine::RenderSystem::Get(); }

    /// A camera at a place looking at a point, drawing into the screen.
    engine::Camera& MakeCamera(const engine::Vector3& position, const engine::Vector3& target,
                               const char* name = "camera");
    /// A material of a built-in shader with a main colour.
    engine::MaterialPtr MakeMaterial(const char* shader, engine::Color color);
    /// An object drawing a mesh with a material.
    engine::SceneObject& MakeMesh(const char* name, engine::MeshPtr mesh, engine::MaterialPtr material,
                                  const engine::Vector3& position);
    engine::Light& MakeSun(const engine::Vector3& eulerAngles, engine::LightShadows shadows);

    /// The screen's pixel, drawing the frame first.
    engine::Color Pixel(int x, int y);
    /// Saves the screen as a PNG under build/pictures/ for looking at, and returns its path.
    std::filesystem::path SavePicture(const std::string& name);

    std::unique_ptr<engine::Engine> m_engine;
    LogCapture m_log;
};

/// Brightness of a colour: the mean of red, green and blue.
float Brightness(const engine::Color& color);

}  // namespace kv::testing
