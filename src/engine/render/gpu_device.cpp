/*
 * Draws the scene through OpenGL ES 3, one camera at a time, and makes the GL objects behind
 * shaders, meshes and textures when a draw first needs them. Resources carry a context number and
 * a version, which tell whether their GL copy still fits. A frame runs from BeginFrame, which
 * clears the screen texture, through RenderCamera and DrawOverlay to PresentToWindow, which copies
 * that texture to the window. Within a camera, the shadow map comes first, then collecting,
 * sorting and drawing, then bloom. The steps share the state in GpuDevice::State and leave the
 * depth test on between them.
 */
#include "engine/render/gpu_device.h"

#include "base/log.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/render/interface_layer.h"
#include "engine/render/light.h"
#include "engine/render/render_system.h"
#include "engine/render/shader_prelude.h"

#include <GLES3/gl3.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <array>
#include <unordered_map>

namespace kv::engine {
namespace {

// Create stores the new context's number here and the GpuDevice destructor sets it back to 0.
// GpuResource::Release compares against it, so names from a context that is gone are forgotten,
// not deleted; in the live context the same numbers could belong to other objects.
uint32_t g_liveContext = 0;  // the context whose objects may be deleted; main thread only
// Numbering starts at 1 because a context of 0 in a GpuResource means that it holds nothing.
uint32_t g_nextContext = 1;

// One vertex takes 14 * 4 = 56 bytes. The sum has to agree with the attribute sizes in Upload and
// with the order of values in Interleave.
constexpr int kFloatsPerVertex = 14;  // position 3, normal 3, uv 2, uv2 2, colour 4
// Fixed texture units for the engine's own maps. Describe numbers a shader's own samplers from 0
// upwards, so up to 12 of them fit below this one.
constexpr GLint kLightmapUnit = 12;
constexpr GLint kShadowUnit = 13;
constexpr float kCasterReach = 50;  // how far behind the shadowed area casters still throw shadows into it

// A uniform that a material fills, as Describe found it in the linked program. When scaleOffsetOf
// is set, SetMaterial takes the value from that texture's entry; otherwise the type picks the
// glUniform call.
struct Uniform {
    std::string name;
    GLint location = -1;
    GLenum type = 0;
    GLint unit = -1;            // samplers
    std::string scaleOffsetOf;  // "_MainTex" for "_MainTex_ST"
};

// A linked shader with the places of its inputs. Locations start at -1, which glUniform calls
// silently ignore, so a shader may leave out any built-in without a test at upload.
struct Program {
    GLuint id = 0;
    std::vector<Uniform> material;
    GLint objectToWorld = -1, normalToWorld = -1, matrixVP = -1, matrixV = -1, cameraPos = -1, time = -1, lightDir = -1,
          lightColor = -1, ambient = -1, fog = -1, fogColor = -1, worldToShadow = -1, shadowParams = -1,
          lightmapST = -1, lightmapOn = -1;
    // The State::passStamp for which the shared values were last uploaded; when the two differ,
    // Use uploads them again.
    uint64_t passStamp = 0;
};

/// What every draw of one camera pass shares.
struct PassGlobals {
    Matrix4 viewProjection{1};
    Matrix4 view{1};
    Vector3 cameraPosition{0, 0, 0};
    // Points towards the light, the reverse of the light's forward. Stays straight up when there
    // is no sun or its direction is unusable.
    Vector3 lightDirection{0, 1, 0};
    Vector3 lightColor{0, 0, 0};
    Vector3 ambient{0, 0, 0};
    // Start distance, end distance, 1 when fog is on, and an unused 0.
    Vector4 fog{0, 0, 0, 0};
    Vector3 fogColor{0, 0, 0};
    Matrix4 worldToShadow{1};
    // On or off, strength, size of one shadow map texel, and 1 for soft edges. ShadowPass fills it
    // last, so each of its early returns leaves shadows off.
    Vector4 shadowParams{0, 0, 0, 0};
    float time = 0;
};

// Returns the shader's GL name, or 0 with the compiler's message in log. The buffer is zero-filled
// and holds the end mark too, so a message is cut at 2047 characters. The caller owns the shader
// and deletes it after linking.
GLuint CompileStage(GLenum stage, const std::string& source, std::string& log) {
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    std::array<char, 2048> buffer{};
    glGetShaderInfoLog(shader, static_cast<GLsizei>(buffer.size()), nullptr, buffer.data());
    log = buffer.data();
    glDeleteShader(shader);
    return 0;
}

// Keeps a driver's message to one line for the log. Text without a line break comes back whole.
std::string FirstLine(const std::string& text) {
    auto end = text.find('\n');
    return end == std::string::npos ? text : text.substr(0, end);
}

// A negative determinant means that the matrix mirrors, which reverses the winding of triangles. A
// scale of (-1, 1, 1) gives -1 and true; (-1, -1, 1) gives 1 and false, because mirroring two axes
// is a half turn.
bool Flipped(const Matrix4& model) { return glm::determinant(glm::mat3(model)) < 0; }

}  // namespace

// The kind tells what the names stand for: vertex array, vertex buffer and index buffer for a
// mesh; colour texture, framebuffer and depth buffer for a render target. A target without depth
// has 0 as its third name, which GL ignores on delete. The slots are cleared even when nothing may
// be deleted, so a second call does nothing.
void GpuResource::Release() {
    if (context != 0 && context == g_liveContext) {
        switch (kind) {
            case Kind::Mesh:
                glDeleteVertexArrays(1, &names[0]);
                glDeleteBuffers(2, &names[1]);
                break;
            case Kind::Texture: glDeleteTextures(1, &names[0]); break;
            case Kind::Program: glDeleteProgram(names[0]); break;
            case Kind::RenderTarget:
                glDeleteTextures(1, &names[0]);
                glDeleteFramebuffers(1, &names[1]);
                glDeleteRenderbuffers(1, &names[2]);
                break;
            case Kind::None: break;
        }
    }
    Forget();
}

// Drops the names without a GL call, for objects that are already deleted or went with their
// context. The capacities must return to 0 too, or Fill would write into a new buffer that has no
// storage yet.
void GpuResource::Forget() {
    kind = Kind::None;
    context = 0;
    version = 0;
    for (auto& name : names) name = 0;
    capacity[0] = capacity[1] = 0;
}

// The working state of one device. The scratch vectors and item lists are members so that their
// memory is reused from draw to draw and frame to frame.
struct GpuDevice::State {
    std::unique_ptr<GraphicsContext> context;
    uint32_t contextId = 0;
    // Keyed by GL name. ProgramFor hands out pointers into the map, which stay good when further
    // programs are added, since an unordered_map does not move its elements.
    std::unordered_map<GLuint, Program> programs;
    ShaderPtr errorShader, shadowCaster, bloomBright, bloomBlur, bloomCombine;
    MaterialPtr brightMaterial, blurMaterial, combineMaterial;
    RenderTexturePtr screen, bloomScene, bloomA, bloomB;
    MeshPtr fullScreenQuad;
    GLuint shadowTexture = 0, shadowFramebuffer = 0, dummyShadow = 0;
    int shadowSize = 0;
    std::vector<float> vertexScratch;
    std::vector<uint32_t> indexScratch;
    std::vector<DrawItem> items, casters;
    PassGlobals globals;
    // Must be raised after globals change and before the next draw; otherwise a program already
    // used under the old stamp keeps the old matrices and light.
    uint64_t passStamp = 0;
    // Spares repeated glUseProgram calls. Code that calls glUseProgram has to update it, as Use
    // and Describe do, or Use would skip a switch that is needed.
    GLuint currentProgram = 0;
    // Set for the length of a RenderCamera or DrawOverlay call; while it is null, nothing is
    // counted.
    RenderStats* stats = nullptr;
    bool inShadowPass = false;  // shadow draws are counted as casters, not as draw calls

    // --- resources ---------------------------------------------------------------------------------------------

    Program* ProgramFor(const Shader& shader) {
        auto& gpu = shader.gpu();
        if (gpu.context == contextId && gpu.names[0]) return &programs[gpu.names[0]];
        if (shader.brokenFlag()) return nullptr;
        std::string problem;
        GLuint vertex = CompileStage(GL_VERTEX_SHADER, ShaderStageSource(shader.source(), true), problem);
        // The fragment stage is skipped after a failed vertex stage, so the message logged below
        // is the vertex stage's own.
        GLuint fragment =
            vertex ? CompileStage(GL_FRAGMENT_SHADER, ShaderStageSource(shader.source(), false), problem) : 0;
        GLuint id = 0;
        if (vertex && fragment) {
            id = glCreateProgram();
            glAttachShader(id, vertex);
            glAttachShader(id, fragment);
            glLinkProgram(id);
            GLint ok = 0;
            glGetProgramiv(id, GL_LINK_STATUS, &ok);
            if (!ok) {
                std::array<char, 2048> buffer{};
                glGetProgramInfoLog(id, static_cast<GLsizei>(buffer.size()), nullptr, buffer.data());
                problem = buffer.data();
                glDeleteProgram(id);
                id = 0;
            }
        }
        // After a successful link the shaders stay attached, so GL just marks them and frees them
        // together with the program.
        if (vertex) glDeleteShader(vertex);
        if (fragment) glDeleteShader(fragment);
        if (!id) {
            log::Error("shader '{}' ({}) does not compile: {}", shader.name(), shader.origin(), FirstLine(problem));
            shader.brokenFlag() = true;
            return nullptr;
        }
        gpu.kind = GpuResource::Kind::Program;
        gpu.names[0] = id;
        gpu.context = contextId;
        Program& program = programs[id] = Program{id};
        Describe(program);
        return &program;
    }

    // Sorts the active uniforms into built-ins, whose locations go into the Program, and material
    // uniforms, which go into its list. It makes the program current because glUniform1i writes to
    // the current one. Sampler units are part of the program's state, so setting them once here is
    // enough.
    void Describe(Program& program) {
        glUseProgram(program.id);
        currentProgram = program.id;
        GLint count = 0;
        glGetProgramiv(program.id, GL_ACTIVE_UNIFORMS, &count);
        GLint nextUnit = 0;
        for (GLint i = 0; i < count; ++i) {
            std::array<char, 256> name{};
            GLint size = 0;
            GLenum type = 0;
            glGetActiveUniform(program.id, static_cast<GLuint>(i), static_cast<GLsizei>(name.size()), nullptr, &size,
                               &type, name.data());
            Uniform uniform{name.data(), glGetUniformLocation(program.id, name.data()), type};
            const std::string& n = uniform.name;
            if (n == "kv_ShadowMap") {
                glUniform1i(uniform.location, kShadowUnit);
            } else if (n == "kv_Lightmap") {
                glUniform1i(uniform.location, kLightmapUnit);
            } else if (n.starts_with("kv_")) {
                // BuiltIn returns a reference to the matching field, so this assignment stores the
                // location in the Program.
                BuiltIn(program, n) = uniform.location;
            } else {
                if (type == GL_SAMPLER_2D) {
                    uniform.unit = nextUnit++;
                    glUniform1i(uniform.location, uniform.unit);
                }
                // For "_MainTex_ST" the last three characters go and "_MainTex" stays. SetMaterial
                // sends these with glUniform4fv, so such a uniform has to be a vec4.
                if (n.size() > 3 && n.ends_with("_ST")) uniform.scaleOffsetOf = n.substr(0, n.size() - 3);
                program.material.push_back(std::move(uniform));
            }
        }
    }

    // A kv_ name that is not in the list lands in a shared dummy slot that nobody reads, so an
    // unknown built-in is ignored and does not become a material uniform. A new built-in needs a
    // field in Program, a line here and an upload in Use or SetObject.
    static GLint& BuiltIn(Program& p, const std::string& name) {
        static GLint unused = -1;
        if (name == "kv_ObjectToWorld") return p.objectToWorld;
        if (name == "kv_NormalToWorld") return p.normalToWorld;
        if (name == "kv_MatrixVP") return p.matrixVP;
        if (name == "kv_MatrixV") return p.matrixV;
        if (name == "kv_CameraPos") return p.cameraPos;
        if (name == "kv_Time") return p.time;
        if (name == "kv_LightDir") return p.lightDir;
        if (name == "kv_LightColor") return p.lightColor;
        if (name == "kv_Ambient") return p.ambient;
        if (name == "kv_Fog") return p.fog;
        if (name == "kv_FogColor") return p.fogColor;
        if (name == "kv_WorldToShadow") return p.worldToShadow;
        if (name == "kv_ShadowParams") return p.shadowParams;
        if (name == "kv_LightmapST") return p.lightmapST;
        if (name == "kv_LightmapOn") return p.lightmapOn;
        return unused;
    }

    /// Uploads a mesh when it changed; false when it cannot be drawn (its problem is logged once a version).
    bool Upload(const Mesh& mesh) {
        // Slots 0 to 2 hold the vertex array, the vertex buffer and the index buffer. Slot 3 is
        // not a GL name: it is 1 when the current version of the mesh has a problem.
        auto& gpu = mesh.gpu();
        if (gpu.context != contextId) {
            // Names from another context mean nothing here, so they are forgotten without a
            // delete.
            gpu.Forget();
            gpu.kind = GpuResource::Kind::Mesh;
            gpu.context = contextId;
            glGenVertexArrays(1, &gpu.names[0]);
            glGenBuffers(2, &gpu.names[1]);
            glBindVertexArray(gpu.names[0]);
            glBindBuffer(GL_ARRAY_BUFFER, gpu.names[1]);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.names[2]);
            const GLsizei stride = kFloatsPerVertex * sizeof(float);
            const GLint sizes[] = {3, 3, 2, 2, 4};
            size_t offset = 0;
            for (GLuint attribute = 0; attribute < 5; ++attribute) {
                // The attributes start at floats 0, 3, 6, 8 and 10, which is bytes 0, 12, 24, 32
                // and 40. The vertex array remembers this layout with the buffer's name, so it
                // holds even after Fill gives the buffer new storage.
                glEnableVertexAttribArray(attribute);
                glVertexAttribPointer(attribute, sizes[attribute], GL_FLOAT, GL_FALSE, stride,
                                      reinterpret_cast<const void*>(offset * sizeof(float)));
                offset += static_cast<size_t>(sizes[attribute]);
            }
        }
        // An unchanged mesh answers from the stored verdict. The version is noted before the check
        // below, so a bad mesh is checked and logged once and then skipped until it changes.
        if (gpu.version == mesh.version()) return gpu.names[3] == 0;
        gpu.version = mesh.version();
        std::string problem = mesh.Problem();
        gpu.names[3] = problem.empty() ? 0 : 1;
        if (!problem.empty()) {
            log::Error("{}", problem);
            return false;
        }
        Interleave(mesh);
        // The index buffer binding belongs to the bound vertex array. Without this line, filling
        // the indices would attach this mesh's index buffer to whichever mesh was drawn last.
        glBindVertexArray(gpu.names[0]);
        Fill(GL_ARRAY_BUFFER, gpu.names[1], gpu.capacity[0], vertexScratch.data(),
             vertexScratch.size() * sizeof(float));
        indexScratch.clear();
        // The sub-meshes' indices lie one after another in order; DrawElements works out its start
        // offset from that.
        for (size_t s = 0; s < mesh.subMeshCount(); ++s)
            indexScratch.insert(indexScratch.end(), mesh.triangles(s).begin(), mesh.triangles(s).end());
        Fill(GL_ELEMENT_ARRAY_BUFFER, gpu.names[2], gpu.capacity[1], indexScratch.data(),
             indexScratch.size() * sizeof(uint32_t));
        return true;
    }

    // Writes the data at the start of the buffer and enlarges its storage when needed. Fresh
    // storage loses the old contents, which does no harm because callers pass the whole data.
    // Smaller data keeps the larger storage, and empty data writes nothing.
    static void Fill(GLenum target, GLuint buffer, size_t& capacity, const void* data, size_t bytes) {
        glBindBuffer(target, buffer);
        if (bytes > capacity) {
            // Grows by at least half so that a slowly growing mesh does not reallocate at every
            // change. With 1000 bytes in place, a need of 1100 gives 1500, and a need of 4000
            // gives 4000.
            capacity = std::max(bytes, capacity * 3 / 2);
            glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_DYNAMIC_DRAW);
        }
        if (bytes) glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
    }

    // Packs the vertex streams into vertexScratch. Missing streams get defaults: normals face -z,
    // uv is 0, uv2 follows uv, and colour is white. Streams that are present are read at every
    // vertex index, so they must be as long as the positions; Upload calls this after
    // mesh.Problem() has come back empty.
    void Interleave(const Mesh& mesh) {
        const size_t count = mesh.vertices().size();
        vertexScratch.resize(count * kFloatsPerVertex);
        const bool normals = !mesh.normals().empty(), uv = !mesh.uv().empty(), uv2 = !mesh.uv2().empty(),
                   colors = !mesh.colors().empty();
        for (size_t i = 0; i < count; ++i) {
            float* v = &vertexScratch[i * kFloatsPerVertex];
            const Vector3& p = mesh.vertices()[i];
            Vector3 n = normals ? mesh.normals()[i] : Vector3(0, 0, -1);
            Vector2 t = uv ? mesh.uv()[i] : Vector2(0);
            Vector2 t2 = uv2 ? mesh.uv2()[i] : t;
            Color c = colors ? mesh.colors()[i] : Color{1, 1, 1, 1};
            const float values[kFloatsPerVertex] = {p.x, p.y,  p.z,  n.x, n.y, n.z, t.x,
                                                    t.y, t2.x, t2.y, c.r, c.g, c.b, c.a};
            std::copy(std::begin(values), std::end(values), v);
        }
    }

    // Gives the GL name of a texture, first uploading an image that changed or making a render
    // texture. An image is also left bound on the active unit, so callers choose the unit first. A
    // render texture that cannot be made gives 0. What is not a RenderTexture is taken to be a
    // Texture2D without a check.
    GLuint TextureName(const Texture& texture) {
        if (auto* target = dynamic_cast<const RenderTexture*>(&texture))
            return Target(*target) ? target->gpu().names[0] : 0;
        auto& image = static_cast<const Texture2D&>(texture);
        auto& gpu = image.gpu();
        if (gpu.context != contextId) {
            gpu.Forget();
            gpu.kind = GpuResource::Kind::Texture;
            gpu.context = contextId;
            glGenTextures(1, &gpu.names[0]);
        }
        glBindTexture(GL_TEXTURE_2D, gpu.names[0]);
        if (gpu.version != image.version()) {
            gpu.version = image.version();
            // An image without pixels becomes a single magenta texel, so it shows up in the
            // picture and GL still has a complete texture to sample.
            const bool empty = image.width() == 0 || image.height() == 0;
            const uint8_t magenta[] = {255, 0, 255, 255};
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, empty ? 1 : image.width(), empty ? 1 : image.height(), 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, empty ? magenta : image.pixels().data());
            // The smaller levels are built from the image just uploaded, so this has to follow
            // glTexImage2D. A mipmap filter without those levels would leave the texture
            // incomplete, hence the choice of filter by the same flag.
            const bool mips = image.mipmaps() && !empty;
            if (mips) glGenerateMipmap(GL_TEXTURE_2D);
            const bool linear = image.filterMode == FilterMode::Bilinear;
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                            mips ? (linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST)
                                 : (linear ? GL_LINEAR : GL_NEAREST));
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
            const GLint wrap = image.wrapMode == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        }
        return gpu.names[0];
    }

    /// Makes or remakes a render texture's colour texture, depth buffer and framebuffer.
    bool Target(const RenderTexture& target) {
        // The slots hold the colour texture, the framebuffer and the depth renderbuffer, in the
        // order that Release deletes them.
        auto& gpu = target.gpu();
        if (gpu.context == contextId && gpu.version == target.version()) return gpu.names[1] != 0;
        // A changed target in the same context is deleted and built anew. One from another context
        // is just forgotten by the next line.
        if (gpu.context == contextId) gpu.Release();
        gpu.Forget();
        gpu.kind = GpuResource::Kind::RenderTarget;
        gpu.context = contextId;
        gpu.version = target.version();
        glGenTextures(1, &gpu.names[0]);
        glBindTexture(GL_TEXTURE_2D, gpu.names[0]);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, target.width(), target.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
        const GLint filter = target.filterMode == FilterMode::Bilinear ? GL_LINEAR : GL_NEAREST;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glGenFramebuffers(1, &gpu.names[1]);
        glBindFramebuffer(GL_FRAMEBUFFER, gpu.names[1]);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, gpu.names[0], 0);
        if (target.depth() > 0) {
            glGenRenderbuffers(1, &gpu.names[2]);
            glBindRenderbuffer(GL_RENDERBUFFER, gpu.names[2]);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, target.width(), target.height());
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, gpu.names[2]);
        }
        // Release also clears the stored version, so a target that failed is tried again at its
        // next use.
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            log::Error("a render texture of {} by {} cannot be drawn into", target.width(), target.height());
            gpu.Release();
            return false;
        }
        return true;
    }

    // Target may bind a framebuffer of its own while building, so the binding that counts is made
    // after it returns. A target that cannot be made leaves framebuffer 0 bound.
    void BindTarget(const RenderTexture& target) {
        glBindFramebuffer(GL_FRAMEBUFFER, Target(target) ? target.gpu().names[1] : 0);
    }

    // Keeps a texture in the given slot at the wanted size and replaces it when width or height
    // differ. Depth is not compared, so a slot has to be used with one depth throughout.
    static RenderTexturePtr& Sized(RenderTexturePtr& texture, int width, int height, int depth) {
        if (!texture || texture->width() != width || texture->height() != height) {
            texture = std::make_shared<RenderTexture>(width, height, depth);
        }
        return texture;
    }

    bool EnsureShadowMap(int size) {
        if (shadowTexture && shadowSize == size) return true;
        // The size is fixed at creation, so a new resolution needs a new texture. The framebuffer
        // is kept and gets the new texture attached.
        if (shadowTexture) glDeleteTextures(1, &shadowTexture);
        if (!shadowFramebuffer) glGenFramebuffers(1, &shadowFramebuffer);
        shadowTexture = MakeDepthTexture(size);
        shadowSize = size;
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture, 0);
        // The framebuffer has no colour attachment; the shadow pass writes depth alone, so colour
        // output and reads are switched off.
        const GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }

    static GLuint MakeDepthTexture(int size) {
        GLuint texture = 0;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                     nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // With comparison on, a shadow sampler returns the result of testing a reference depth
        // against the stored one: it passes when the reference is less than or equal, which means
        // lit. Linear filtering then blends the results of neighbouring texels.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        return texture;
    }

    // --- drawing -----------------------------------------------------------------------------------------------

    void Use(Program& program) {
        if (currentProgram != program.id) {
            glUseProgram(program.id);
            currentProgram = program.id;
        }
        if (program.passStamp == passStamp) return;
        program.passStamp = passStamp;
        const PassGlobals& g = globals;
        glUniformMatrix4fv(program.matrixVP, 1, GL_FALSE, glm::value_ptr(g.viewProjection));
        glUniformMatrix4fv(program.matrixV, 1, GL_FALSE, glm::value_ptr(g.view));
        glUniform3fv(program.cameraPos, 1, glm::value_ptr(g.cameraPosition));
        glUniform4f(program.time, g.time, 0, 0, 0);
        glUniform3fv(program.lightDir, 1, glm::value_ptr(g.lightDirection));
        glUniform3fv(program.lightColor, 1, glm::value_ptr(g.lightColor));
        glUniform3fv(program.ambient, 1, glm::value_ptr(g.ambient));
        glUniform4fv(program.fog, 1, glm::value_ptr(g.fog));
        glUniform3fv(program.fogColor, 1, glm::value_ptr(g.fogColor));
        glUniformMatrix4fv(program.worldToShadow, 1, GL_FALSE, glm::value_ptr(g.worldToShadow));
    }

    // Sends the material's values to the program, which must be current. The program's list drives
    // the loop, so values that the shader does not declare are not looked at.
    void SetMaterial(Program& program, const Material& material, const Texture* mainTexture) {
        for (auto& uniform : program.material) {
            if (!uniform.scaleOffsetOf.empty()) {
                glUniform4fv(uniform.location, 1, glm::value_ptr(material.Lookup(uniform.scaleOffsetOf).scaleOffset));
                continue;
            }
            Material::Value value = material.Lookup(uniform.name);
            switch (uniform.type) {
                case GL_SAMPLER_2D: {
                    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(uniform.unit));
                    const Texture* texture = value.texture ? value.texture.get() : Texture2D::White().get();
                    // A draw item can bring its own main texture, which takes the place of the
                    // material's without changing a material that others may share.
                    if (mainTexture && uniform.name == "_MainTex") texture = mainTexture;
                    GLuint name = TextureName(*texture);
                    // The unit was made active above, before TextureName can bind anything. A
                    // render texture is not bound by TextureName, so the bind is needed here; one
                    // that cannot be made is replaced by white.
                    glBindTexture(GL_TEXTURE_2D, name ? name : TextureName(*Texture2D::White()));
                    break;
                }
                case GL_FLOAT: glUniform1f(uniform.location, value.vector.x); break;
                case GL_FLOAT_VEC2: glUniform2fv(uniform.location, 1, glm::value_ptr(value.vector)); break;
                case GL_FLOAT_VEC3: glUniform3fv(uniform.location, 1, glm::value_ptr(value.vector)); break;
                case GL_FLOAT_VEC4: glUniform4fv(uniform.location, 1, glm::value_ptr(value.vector)); break;
                case GL_INT:
                case GL_BOOL: glUniform1i(uniform.location, static_cast<GLint>(value.vector.x)); break;
                default: break;
            }
        }
    }

    void SetState(const Shader& shader, bool flipped, bool forceTwoSided) {
        switch (shader.blend()) {
            case BlendMode::Off: glDisable(GL_BLEND); break;
            case BlendMode::Alpha:
                glEnable(GL_BLEND);
                // Colour mixes by source alpha, while alpha adds up coverage: 0.5 drawn over 0.5
                // gives 0.5 + 0.5 * 0.5 = 0.75. One factor pair for both would give 0.5 * 0.5 +
                // 0.5 * 0.5 = 0.5.
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                break;
            case BlendMode::Additive:
                glEnable(GL_BLEND);
                // Adds light to the colour and leaves the target's alpha as it was.
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
                break;
        }
        glDepthMask(shader.zWrite() ? GL_TRUE : GL_FALSE);
        if (shader.cull() == CullMode::Off || forceTwoSided) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
            glCullFace(shader.cull() == CullMode::Back ? GL_BACK : GL_FRONT);
        }
        // The engine's front faces are clockwise. A mirroring matrix turns them counter-clockwise
        // on screen, so the test is turned round too, and the shader's cull mode keeps its
        // meaning.
        glFrontFace(flipped ? GL_CCW : GL_CW);
    }

    void SetObject(Program& program, const DrawItem& item, bool receiveShadows) {
        glUniformMatrix4fv(program.objectToWorld, 1, GL_FALSE, glm::value_ptr(item.model));
        // The inverse transpose keeps normals at right angles to surfaces under uneven scale. With
        // a scale of (2, 1, 1) normals are scaled by (0.5, 1, 1).
        glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
        glUniformMatrix3fv(program.normalToWorld, 1, GL_FALSE, glm::value_ptr(normalMatrix));
        Vector4 shadow = globals.shadowParams;
        // Works on a copy, so that an object without shadows does not switch them off for the
        // objects after it.
        if (!receiveShadows) shadow.x = 0;
        glUniform4fv(program.shadowParams, 1, glm::value_ptr(shadow));
        const Texture2D* lightmap = nullptr;
        // A negative index means no lightmap, and an index past the end of the list is treated the
        // same way. White is bound then, with lightmapOn at 0, so the unit does not keep the
        // previous object's map.
        if (auto* system = RenderSystem::Find(); system && item.renderer && item.renderer->lightmapIndex >= 0) {
            auto& maps = system->settings().lightmaps;
            auto index = static_cast<size_t>(item.renderer->lightmapIndex);
            if (index < maps.size()) lightmap = maps[index].get();
        }
        glActiveTexture(GL_TEXTURE0 + kLightmapUnit);
        glBindTexture(GL_TEXTURE_2D, TextureName(lightmap ? *lightmap : *Texture2D::White()));
        glUniform1f(program.lightmapOn, lightmap ? 1.0f : 0.0f);
        Vector4 scaleOffset = item.renderer ? item.renderer->lightmapScaleOffset : Vector4(1, 1, 0, 0);
        glUniform4fv(program.lightmapST, 1, glm::value_ptr(scaleOffset));
    }

    void DrawElements(const DrawItem& item) {
        // The index buffer holds the sub-meshes in order. With sub-meshes of 36 and 12 indices,
        // the second starts at index 36, which is byte 144.
        size_t offset = 0;
        for (size_t s = 0; s < item.submesh; ++s) offset += item.mesh->triangles(s).size();
        glBindVertexArray(item.mesh->gpu().names[0]);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(item.mesh->triangles(item.submesh).size()), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(offset * sizeof(uint32_t)));
        if (stats && !inShadowPass) ++stats->drawCalls;
    }

    // Draws one item with its own shader, or with the error shader when there is none or it is
    // broken. The program must be current before uniforms are set, and the mesh uploaded before
    // DrawElements reads its vertex array. A mesh with a problem is skipped.
    void Draw(const DrawItem& item) {
        const Shader* shader = item.material->shader().get();
        Program* program = shader ? ProgramFor(*shader) : nullptr;
        if (!program) {
            shader = errorShader.get();
            program = ProgramFor(*shader);
            if (!program) return;
        }
        if (!Upload(*item.mesh)) return;
        Use(*program);
        SetObject(*program, item, !item.renderer || item.renderer->receiveShadows);
        SetMaterial(*program, *item.material, item.mainTexture);
        SetState(*shader, Flipped(item.model), false);
        DrawElements(item);
    }

    /// A full-screen pass into the bound target with one of the engine's materials.
    void FullScreen(Material& material) {
        // The item has no renderer, so it gets no lightmap.
        DrawItem item{fullScreenQuad.get(), 0, &material, Matrix4(1)};
        // With the depth test off GL writes no depth either, so the pass covers every pixel and
        // leaves the depth buffer alone. It must go back on afterwards, as ShadowPass relies on
        // it.
        glDisable(GL_DEPTH_TEST);
        Draw(item);
        glEnable(GL_DEPTH_TEST);
    }

    // Sets the scissor box to the same area. The box has no effect until Clear turns the scissor
    // test on: glClear ignores the viewport, so the box keeps it inside the camera's part of the
    // target.
    static void Viewport(const ScreenRect& rect) {
        auto x = static_cast<GLint>(rect.x), y = static_cast<GLint>(rect.y);
        auto w = static_cast<GLsizei>(rect.width), h = static_cast<GLsizei>(rect.height);
        glViewport(x, y, w, h);
        glScissor(x, y, w, h);
    }

    // --- passes ------------------------------------------------------------------------------------------------

    void Collect(const Camera& camera, const Frustum& frustum, uint32_t mask, RenderSystem& system,
                 std::vector<DrawItem>& out, bool shadowPass) {
        out.clear();
        const Transform& placement = camera.transform();
        DrawContext context{camera, placement.position(), placement.forward()};
        for (Renderer* renderer : system.renderers()) {
            // The mask has one bit per layer: a renderer on layer 3 is taken when bit 3, value 8,
            // is set.
            if (!renderer->IsActiveAndEnabled() || (mask & (1u << renderer->sceneObject().layer())) == 0) continue;
            if (shadowPass && renderer->shadowCastingMode == ShadowCastingMode::Off) continue;
            if (!shadowPass && renderer->shadowCastingMode == ShadowCastingMode::ShadowsOnly) continue;
            Bounds box = renderer->bounds();
            // Bounds that are not finite cannot be tested against the frustum, so they count as
            // culled. Shadow passes leave the count alone, or a renderer could be counted twice
            // for one camera.
            if (!box.IsFinite() || !frustum.Intersects(box)) {
                if (stats && !shadowPass) ++stats->culled;
                continue;
            }
            size_t first = out.size();
            renderer->CollectDraws(context, out);
            // Records the place in the list as the last sort key. std::sort does not keep the
            // order of equal items, and without this key they could swap from frame to frame and
            // flicker.
            for (size_t i = first; i < out.size(); ++i) out[i].sequence = static_cast<uint32_t>(i);
        }
    }

    // Queues from 2500 up count as see-through and come after the rest. Below that, items run by
    // queue and then near to far, so that near surfaces hide far ones early. See-through items go
    // by sorting layer, sorting order and queue, then far to near, as blending needs what lies
    // behind to be drawn first.
    static void Sort(std::vector<DrawItem>& list) {
        std::sort(list.begin(), list.end(), [](const DrawItem& a, const DrawItem& b) {
            const bool ta = a.queue >= 2500, tb = b.queue >= 2500;
            if (ta != tb) return tb;
            if (ta) {
                if (a.sortingLayer != b.sortingLayer) return a.sortingLayer < b.sortingLayer;
                if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
            }
            if (a.queue != b.queue) return a.queue < b.queue;
            if (a.distance != b.distance) return ta ? a.distance > b.distance : a.distance < b.distance;
            return a.sequence < b.sequence;
        });
    }

    // Draws the depth of shadow casters as the sun sees them and fills worldToShadow and
    // shadowParams for the camera pass. It needs the globals of SetUpGlobals and must run before
    // the camera's own draws, since it changes framebuffer, viewport and the item state.
    // Orthographic cameras get no shadows.
    void ShadowPass(const Camera& camera, const Light& sun, RenderSystem& system) {
        auto& quality = system.quality();
        globals.shadowParams = Vector4(0);
        if (sun.shadows == LightShadows::None || quality.shadows == ShadowQuality::Disable || camera.orthographic)
            return;
        Vector3 direction = sun.transform().forward();
        // A usable forward has a length near 1; a zero or non-finite one could not be normalized.
        if (!IsFinite(direction) || glm::length(direction) < 0.5f) return;
        direction = glm::normalize(direction);
        // With a far plane of 1000 and a shadow distance of 60, the map covers the view up to 60,
        // which spends its texels where shadows are wanted.
        float nearZ = camera.nearClipPlane, farZ = std::min(camera.farClipPlane, quality.shadowDistance);
        // Written as a negation so that a NaN distance returns here as well.
        if (!(farZ > nearZ)) return;
        Vector3 corners[8];
        // The bits of i pick the corner: 5 is binary 101, so x is 1, y is 0 and the depth is farZ.
        for (int i = 0; i < 8; ++i)
            corners[i] = camera.ViewportToWorldPoint(
                {static_cast<float>(i & 1), static_cast<float>((i >> 1) & 1), (i & 4) ? farZ : nearZ});
        Vector3 center(0);
        for (auto& c : corners) center += c / 8.0f;
        // A sphere around the corners gives the map its extent. Its radius does not change when
        // the camera just turns, so the size of a shadow texel stays the same.
        float radius = 0;
        for (auto& c : corners) radius = std::max(radius, glm::length(c - center));
        radius = std::max(radius, 0.01f);
        // A light shining nearly straight up or down is almost parallel to the usual up vector,
        // and lookAt cannot build its axes from parallel vectors; z serves as up then.
        Vector3 up = std::abs(direction.y) > 0.99f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
        Matrix4 lightView = glm::lookAtLH(center - direction * (radius + kCasterReach), center, up);
        // With a radius of 30 the light's eye stands 80 behind the centre and the far plane is at
        // 110. The sphere takes depths 50 to 110, and the first 50 are left for casters between it
        // and the light.
        Matrix4 lightProjection = glm::orthoLH_NO(-radius, radius, -radius, radius, 0.0f, 2 * radius + kCasterReach);
        Matrix4 lightViewProjection = lightProjection * lightView;
        // Casters are what both the light and the camera take in.
        Collect(camera, Frustum::FromMatrix(lightViewProjection), sun.cullingMask & camera.cullingMask, system, casters,
                true);
        if (casters.empty() || !EnsureShadowMap(quality.shadowResolution)) return;
        if (stats) stats->shadowCasters += static_cast<int>(casters.size());

        glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer);
        Viewport({0, 0, static_cast<float>(shadowSize), static_cast<float>(shadowSize)});
        // The depth mask also governs glClear. An earlier draw may have left it off, and the old
        // shadows would then stay in the map.
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Pushes the stored depths a little away from the light, more on steep faces, so that
        // surfaces do not shadow themselves.
        glPolygonOffset(2.0f, 4.0f);
        // The caster shader reads its matrix from the same globals, so the light's matrix is
        // swapped in for this pass. The camera's has to come back, as Render builds its frustum
        // from it. The stamp goes up at both changes.
        PassGlobals saved = globals;
        globals.viewProjection = lightViewProjection;
        ++passStamp;
        Program* program = ProgramFor(*shadowCaster);
        inShadowPass = true;
        for (const DrawItem& item : casters) {
            if (!program || !Upload(*item.mesh)) continue;
            Use(*program);
            glUniformMatrix4fv(program->objectToWorld, 1, GL_FALSE, glm::value_ptr(item.model));
            // Both sides are drawn, so the winding does not matter and the mirroring test can be
            // left out.
            SetState(*shadowCaster, false, true);
            glDisable(GL_BLEND);
            DrawElements(item);
        }
        inShadowPass = false;
        glDisable(GL_POLYGON_OFFSET_FILL);
        globals = saved;
        ++passStamp;

        // Clip space to the shadow map's 0 to 1, with the depth bias folded in.
        Matrix4 toTexture = glm::translate(Matrix4(1), Vector3(0.5f, 0.5f, 0.5f - sun.shadowBias)) *
                            glm::scale(Matrix4(1), Vector3(0.5f));
        // Clip depth z becomes 0.5 * z + 0.5 - bias: with a bias of 0.05, a depth of 0 is looked
        // up as 0.45, slightly nearer the light than it is. Clip x and y from -1 to 1 become 0 to
        // 1.
        globals.worldToShadow = toTexture * lightViewProjection;
        const bool soft = sun.shadows == LightShadows::Soft && quality.shadows == ShadowQuality::All;
        // For a map of 2048 texels the third value is 1 / 2048. Soft edges need both the light and
        // the quality setting to allow them.
        globals.shadowParams = {1, std::clamp(sun.shadowStrength, 0.0f, 1.0f), 1.0f / shadowSize, soft ? 1.0f : 0.0f};
    }

    // Fills the values shared by a camera's draws, starting from defaults so that nothing of the
    // previous camera remains. Without a sun the light colour stays black and just the ambient
    // light is left.
    void SetUpGlobals(const Camera& camera, RenderSystem& system) {
        const RenderSettings& settings = system.settings();
        globals = PassGlobals();
        globals.view = camera.worldToCameraMatrix();
        globals.viewProjection = camera.projectionMatrix() * globals.view;
        globals.cameraPosition = camera.transform().position();
        globals.ambient = {settings.ambientLight.r, settings.ambientLight.g, settings.ambientLight.b};
        globals.fog = {settings.fogStartDistance, settings.fogEndDistance, settings.fog ? 1.0f : 0.0f, 0};
        globals.fogColor = {settings.fogColor.r, settings.fogColor.g, settings.fogColor.b};
        globals.time = static_cast<float>(Engine::Current().time().time());
        if (const Light* sun = system.sun()) {
            Vector3 forward = sun->transform().forward();
            if (IsFinite(forward) && glm::length(forward) > 0.5f) globals.lightDirection = -glm::normalize(forward);
            globals.lightColor = Vector3(sun->color.r, sun->color.g, sun->color.b) * sun->intensity;
        }
    }

    void Clear(const Camera& camera) {
        glEnable(GL_SCISSOR_TEST);
        // Clearing depth needs the depth mask on, and the last draw may have turned it off.
        glDepthMask(GL_TRUE);
        const Color& c = camera.backgroundColor;
        switch (camera.clearFlags) {
            // Skybox clears to the background colour just as SolidColor does.
            case CameraClearFlags::Skybox:
            case CameraClearFlags::SolidColor:
                glClearColor(c.r, c.g, c.b, c.a);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                break;
            case CameraClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
            case CameraClearFlags::Nothing: break;
        }
        glDisable(GL_SCISSOR_TEST);
    }

    // Takes the bright parts of bloomScene at half size, blurs them and adds the result while
    // writing the picture into the target's rectangle. The small textures are at least 1 by 1,
    // even for a scene one pixel wide.
    void Bloom(const engine::Bloom& bloom, const RenderTexture& target, const ScreenRect& rect) {
        int width = std::max(bloomScene->width() / 2, 1), height = std::max(bloomScene->height() / 2, 1);
        auto& a = Sized(bloomA, width, height, 0);
        auto& b = Sized(bloomB, width, height, 0);
        brightMaterial->SetTexture("_MainTex", bloomScene);
        brightMaterial->SetFloat("_Threshold", bloom.threshold);
        BindTarget(*a);
        Viewport({0, 0, static_cast<float>(width), static_cast<float>(height)});
        FullScreen(*brightMaterial);
        // Blurs across from a into b, then down from b back into a, so the result lies in a after
        // any number of rounds. A pass cannot read the texture that it draws into, hence the pair.
        // The step widens by round: a blurSize of 1 at width 640 gives 1/640, then 2/640.
        for (int i = 0; i < std::clamp(bloom.blurIterations, 1, 8); ++i) {
            float spread = std::max(bloom.blurSize, 0.0f) * (1.0f + static_cast<float>(i));
            blurMaterial->SetTexture("_MainTex", a);
            blurMaterial->SetVector("_Step", {spread / width, 0, 0, 0});
            BindTarget(*b);
            FullScreen(*blurMaterial);
            blurMaterial->SetTexture("_MainTex", b);
            blurMaterial->SetVector("_Step", {0, spread / height, 0, 0});
            BindTarget(*a);
            FullScreen(*blurMaterial);
        }
        combineMaterial->SetTexture("_MainTex", bloomScene);
        combineMaterial->SetTexture("_BloomTex", a);
        combineMaterial->SetFloat("_Intensity", bloom.intensity);
        BindTarget(target);
        Viewport(rect);
        FullScreen(*combineMaterial);
    }

    // Draws one camera into its target texture, or into the screen texture when it has none. The
    // order counts: globals first, then shadows, which fill part of them, then the stamp, so that
    // programs pick up the finished values.
    void Render(Camera& camera, RenderSystem& system) {
        if (camera.IsDegenerate()) return;
        const RenderTexture& target = camera.targetTexture() ? *camera.targetTexture() : *screen;
        const ScreenRect rect = camera.pixelRect();
        const auto* bloom = camera.sceneObject().GetComponent<engine::Bloom>();
        const bool bloomOn = bloom && bloom->IsActiveAndEnabled() && bloom->intensity > 0;

        SetUpGlobals(camera, system);
        if (const Light* sun = system.sun()) ShadowPass(camera, *sun, system);
        ++passStamp;
        Collect(camera, Frustum::FromMatrix(globals.viewProjection), camera.cullingMask, system, items, false);
        if (InterfaceLayer* layer = RenderSystem::interfaceLayer()) {
            const size_t first = items.size();
            layer->CollectForCamera(camera, items);
            // Numbering goes on from the renderers' items, so on a full tie interface items are
            // drawn after them.
            for (size_t i = first; i < items.size(); ++i) items[i].sequence = static_cast<uint32_t>(i);
        }
        // Sorting comes after the interface layer has added its items, so both kinds are ordered
        // together.
        Sort(items);

        ScreenRect drawRect = rect;
        if (bloomOn) {
            // With bloom the camera draws into a texture of its own, as large as its rectangle,
            // and drawRect therefore starts at 0, 0. Bloom later writes the result to the real
            // rectangle in the target.
            auto& scene = Sized(bloomScene, static_cast<int>(rect.width), static_cast<int>(rect.height), 24);
            if (camera.clearFlags == CameraClearFlags::Depth || camera.clearFlags == CameraClearFlags::Nothing) {
                // What lies under this camera must be in the picture that glows.
                Target(target);
                // Both targets are made before either is bound, because making one changes the
                // framebuffer binding and would undo the read binding below.
                Target(*scene);
                glBindFramebuffer(GL_READ_FRAMEBUFFER, target.gpu().names[1]);
                glBindFramebuffer(GL_DRAW_FRAMEBUFFER, scene->gpu().names[1]);
                glBlitFramebuffer(static_cast<GLint>(rect.x), static_cast<GLint>(rect.y),
                                  static_cast<GLint>(rect.x + rect.width), static_cast<GLint>(rect.y + rect.height), 0,
                                  0, scene->width(), scene->height(), GL_COLOR_BUFFER_BIT, GL_NEAREST);
            }
            BindTarget(*scene);
            drawRect = {0, 0, rect.width, rect.height};
        } else {
            BindTarget(target);
        }
        Viewport(drawRect);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        Clear(camera);
        glActiveTexture(GL_TEXTURE0 + kShadowUnit);
        // Bound once for the pass, as draws use other units. Without shadows the one-texel depth
        // texture takes its place, so the unit holds a depth texture with comparison on either
        // way.
        glBindTexture(GL_TEXTURE_2D, globals.shadowParams.x > 0 ? shadowTexture : dummyShadow);
        for (const DrawItem& item : items) Draw(item);
        if (bloomOn) Bloom(*bloom, target, rect);
        glDepthMask(GL_TRUE);
    }
};

GpuDevice::GpuDevice(std::unique_ptr<State> state) : m_state(std::move(state)) {}

// The context is made current first, as GL deletes act on the current one. The engine's own
// resources are let go while g_liveContext still names this context, so that Release may delete
// their objects; the context itself goes last.
GpuDevice::~GpuDevice() {
    auto& s = *m_state;
    s.context->MakeCurrent();
    if (s.shadowTexture) glDeleteTextures(1, &s.shadowTexture);
    if (s.dummyShadow) glDeleteTextures(1, &s.dummyShadow);
    if (s.shadowFramebuffer) glDeleteFramebuffers(1, &s.shadowFramebuffer);
    s.screen.reset();
    s.bloomScene.reset();
    s.bloomA.reset();
    s.bloomB.reset();
    s.fullScreenQuad.reset();
    s.brightMaterial.reset();
    s.blurMaterial.reset();
    s.combineMaterial.reset();
    s.errorShader.reset();
    s.shadowCaster.reset();
    s.bloomBright.reset();
    s.bloomBlur.reset();
    s.bloomCombine.reset();
    g_liveContext = 0;  // what assets still hold goes with the context
    s.context.reset();
}

// Takes over the context and builds the engine's own shaders, materials and textures. On failure
// it returns null with the reason in error. The context number must be set before the first GL
// object is made, because resources store it.
std::unique_ptr<GpuDevice> GpuDevice::Create(std::unique_ptr<GraphicsContext> context, std::string& error) {
    if (!context || !context->MakeCurrent()) {
        error = "the graphics context cannot be made current";
        return nullptr;
    }
    auto state = std::make_unique<State>();
    state->context = std::move(context);
    state->contextId = g_nextContext++;
    g_liveContext = state->contextId;
    auto& s = *state;
    s.errorShader = Shader::FromSource(ErrorShaderSource(), "engine");
    s.shadowCaster = Shader::FromSource(ShadowCasterSource(), "engine");
    s.bloomBright = Shader::FromSource(BloomBrightSource(), "engine");
    s.bloomBlur = Shader::FromSource(BloomBlurSource(), "engine");
    s.bloomCombine = Shader::FromSource(BloomCombineSource(), "engine");
    s.brightMaterial = std::make_shared<Material>(s.bloomBright, "bloom bright");
    s.blurMaterial = std::make_shared<Material>(s.bloomBlur, "bloom blur");
    s.combineMaterial = std::make_shared<Material>(s.bloomCombine, "bloom combine");
    s.fullScreenQuad = Mesh::Quad(2);
    s.dummyShadow = State::MakeDepthTexture(1);
    s.screen = std::make_shared<RenderTexture>(1, 1, 24);
    // These two are compiled right away: the error shader is what Draw falls back on, so it must
    // work before any other shader can fail. The bloom shaders wait for their first use.
    if (!s.ProgramFor(*s.errorShader) || !s.ProgramFor(*s.shadowCaster)) {
        error = "the engine's own shaders do not compile";
        return nullptr;
    }
    glEnable(GL_DEPTH_TEST);
    return std::unique_ptr<GpuDevice>(new GpuDevice(std::move(state)));
}

GraphicsContext& GpuDevice::context() { return *m_state->context; }

// Brings the screen texture to the frame's size and clears it to opaque black. Call it before the
// cameras: they clear just their own rectangles, or nothing, so what they leave uncovered would
// otherwise show the last frame.
void GpuDevice::BeginFrame(int width, int height) {
    auto& s = *m_state;
    if (s.screen->width() != width || s.screen->height() != height) s.screen->Resize(width, height);
    s.BindTarget(*s.screen);
    State::Viewport({0, 0, static_cast<float>(s.screen->width()), static_cast<float>(s.screen->height())});
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GpuDevice::RenderCamera(Camera& camera, RenderSystem& system, RenderStats& stats) {
    m_state->stats = &stats;
    m_state->Render(camera, system);
    m_state->stats = nullptr;
}

// Draws items over the finished screen texture in the order given, without sorting or a depth
// test. Call it after the cameras and before PresentToWindow. Fresh globals mean no light, fog or
// shadows.
void GpuDevice::DrawOverlay(const std::vector<DrawItem>& items, RenderStats& stats) {
    if (items.empty()) return;
    auto& s = *m_state;
    s.stats = &stats;
    s.BindTarget(*s.screen);
    const auto width = static_cast<float>(s.screen->width()), height = static_cast<float>(s.screen->height());
    State::Viewport({0, 0, width, height});
    s.globals = PassGlobals();
    // Screen pixels, lower left at the origin; the depth range only keeps tilted elements from being cut off.
    s.globals.viewProjection = glm::orthoLH_NO(0.0f, width, 0.0f, height, -100000.0f, 100000.0f);
    s.globals.time = static_cast<float>(Engine::Current().time().time());
    ++s.passStamp;
    glDisable(GL_DEPTH_TEST);
    for (const DrawItem& item : items) s.Draw(item);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    // Marks the overlay's globals as outdated, so no program takes them for those of a later pass.
    ++s.passStamp;
    s.stats = nullptr;
}

// Reads RGBA bytes from the given texture, or from the screen texture for null. The rectangle
// counts from the lower left, and so do the rows of the result. It is cut to the target: x = -10
// with width 30 reads columns 0 to 19. An empty cut or an unusable target gives an image without
// pixels.
PixelImage GpuDevice::ReadPixels(const RenderTexture* source, const ScreenRect& rect) {
    auto& s = *m_state;
    const RenderTexture& target = source ? *source : *s.screen;
    PixelImage image;
    int x0 = std::max(static_cast<int>(rect.x), 0), y0 = std::max(static_cast<int>(rect.y), 0);
    int x1 = std::min(static_cast<int>(rect.x + rect.width), target.width());
    int y1 = std::min(static_cast<int>(rect.y + rect.height), target.height());
    if (x1 <= x0 || y1 <= y0 || !s.Target(target)) return image;
    image.width = x1 - x0;
    image.height = y1 - y0;
    image.pixels.resize(static_cast<size_t>(image.width) * image.height * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, target.gpu().names[1]);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x0, y0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    return image;
}

// Copies the whole screen texture to framebuffer 0, the window, stretching it smoothly when the
// sizes differ, and then has the context show it. Nothing is shown when the screen texture cannot
// be made.
void GpuDevice::PresentToWindow(int width, int height) {
    auto& s = *m_state;
    if (!s.Target(*s.screen)) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.screen->gpu().names[1]);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, s.screen->width(), s.screen->height(), 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    s.context->Present();
}

}  // namespace kv::engine
