/*
 * Sets up the engine for picture tests and builds the small scenes they look at. The constructor
 * makes the engine, loads the shaders and registers the render components, in that order, since
 * the later steps use the engine's services. The Make helpers then create scene objects, and Pixel
 * and SavePicture go through the render system to get the picture back. The two functions for the
 * sanitizers sit outside the namespace with C linkage, because the sanitizer runtimes find them by
 * name.
 */
#include "render_fixture.h"

#include "engine/core/component_type.h"
#include "engine/render/render_types.h"

#include <cstdlib>

// The software drawing library keeps some state for the life of the process on purpose.
extern "C" const char* __lsan_default_suppressions() {
    // Each entry drops the leaks whose call stack has a matching function, file or module name.
    return "leak:libEGL_mesa\nleak:libgallium\nleak:swrast_dri\nleak:libLLVM\nleak:libglapi\nleak:libGLX_mesa\n"
           "leak:libX11\nleak:libSDL2\nleak:libdbus\n";
}

// The drawing library's threads are not built for the thread checker, which sees only their locks and so
// reports races in what it cannot see.
extern "C" const char* __tsan_default_suppressions() {
    return "called_from_lib:swrast_dri.so\nrace:swrast_dri.so\ncalled_from_lib:libgallium\nrace:libLLVM\n"
           "deadlock:swrast_dri.so\n";
}

namespace kv::testing {

using namespace engine;

namespace {
EngineOptions SmallScreen() {
    EngineOptions options;
    options.headless = true;
    options.fixedStep = true;
    options.width = 320;
    // The size bounds the pixels a test may read: x from 0 to 319, y from 0 to 239.
    options.height = 240;
    return options;
}
}  // namespace

RenderTest::RenderTest() : RenderTest(SmallScreen()) {}

RenderTest::RenderTest(EngineOptions options) {
    m_engine = std::make_unique<Engine>(options);
    const char* source = std::getenv("KV_SOURCE_DIR");
    // Without the variable the path starts at the working directory, which then has to be the
    // source root.
    std::filesystem::path shaders = std::filesystem::path(source ? source : ".") / "content/base/bundles/shaders.ab";
    m_engine->Service<ShaderLibrary>().LoadFolder(shaders);
    RegisterRenderTypes(m_engine->Service<ComponentTypes>());
}

Camera& RenderTest::MakeCamera(const Vector3& position, const Vector3& target, const char* name) {
    auto& object = SceneObject::Create(name);
    object.transform().SetPosition(position);
    // Has to follow the position, from which the direction to the target is worked out.
    object.transform().LookAt(target);
    auto& camera = object.AddComponent<Camera>();
    camera.clearFlags = CameraClearFlags::SolidColor;
    camera.backgroundColor = {0, 0, 0, 1};
    return camera;
}

MaterialPtr RenderTest::MakeMaterial(const char* shader, Color color) {
    auto found = Shader::Find(shader);
    // A missing shader fails the test but does not stop it: the material is still made, without a
    // shader.
    EXPECT_TRUE(found) << shader;
    auto material = std::make_shared<Material>(found, shader);
    material->SetColor(color);
    return material;
}

SceneObject& RenderTest::MakeMesh(const char* name, MeshPtr mesh, MaterialPtr material, const Vector3& position) {
    auto& object = SceneObject::Create(name);
    object.transform().SetPosition(position);
    object.AddComponent<MeshFilter>().sharedMesh = std::move(mesh);
    object.AddComponent<MeshRenderer>().SetSharedMaterial(std::move(material));
    return object;
}

Light& RenderTest::MakeSun(const Vector3& eulerAngles, LightShadows shadows) {
    auto& object = SceneObject::Create("sun");
    object.transform().SetEulerAngles(eulerAngles);
    auto& light = object.AddComponent<Light>();
    light.color = {1, 1, 1, 1};
    light.shadows = shadows;
    return light;
}

Color RenderTest::Pixel(int x, int y) {
    PixelImage image = system().ReadPixels(nullptr, {static_cast<float>(x), static_cast<float>(y), 1, 1});
    // Too few bytes mean that nothing was read. The result of -1 is outside the range of real
    // colours, which run from 0 to 1.
    if (image.pixels.size() < 4) return {-1, -1, -1, -1};
    // Bytes become fractions: 0 and 255 give exactly 0 and 1, which tests may compare for
    // equality, while 128 gives about 0.502 and needs a tolerance.
    return {image.pixels[0] / 255.0f, image.pixels[1] / 255.0f, image.pixels[2] / 255.0f, image.pixels[3] / 255.0f};
}

std::filesystem::path RenderTest::SavePicture(const std::string& name) {
    const char* binary = std::getenv("KV_BINARY_DIR");
    auto path = std::filesystem::path(binary ? binary : ".") / "pictures" / (name + ".png");
    EXPECT_TRUE(system().SaveScreenshot(path));
    return path;
}

float Brightness(const Color& color) { return (color.r + color.g + color.b) / 3.0f; }

}  // namespace kv::testing
