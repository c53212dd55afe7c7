/*
 * Copies the engine's live particles into a draw list and draws them as instanced quads.
 * GatherParticles fills the list on the CPU; Init, which needs a current GL context, builds the
 * program and a vertex array that pairs four fixed corners with one ParticleQuad per instance;
 * Draw then uploads the list and issues the call. Init has to succeed before Draw, and both rely
 * on ParticleQuad's memory layout matching the attribute setup. The instance buffer is kept
 * between frames and grows when a list outsizes it.
 */
#include "GlApi.h"

#include "ParticleRenderer.h"

#include <glm/gtc/type_ptr.hpp>

#include <cstddef>

#include "Camera.h"
#include "ShaderSource.h"
#include "engine/Engine.h"
#include "engine/Particles.h"

namespace frontend {
namespace {

// The corner is turned by the angle and scaled to metres in the quad's own plane, then laid along
// the camera's right and up axes, which makes the quad face the camera. vCorner is passed on
// unturned, as a disc looks the same at any angle.
const char* const VERTEX_BODY = R"(
layout(location = 0) in vec2 aCorner;    // -0.5 .. 0.5
layout(location = 1) in vec4 aCentre;    // xyz: world position, w: size in metres
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aShape;     // x: angle (radians), y: 1 for a disc
uniform mat4 uViewProjection;
uniform vec3 uRight;
uniform vec3 uUp;
out vec4 vColor;
out vec2 vCorner;
out float vRound;
void main() {
    float c = cos(aShape.x);
    float s = sin(aShape.x);
    vec2 turned = vec2(c * aCorner.x - s * aCorner.y, s * aCorner.x + c * aCorner.y) * aCentre.w;
    vec3 world = aCentre.xyz + uRight * turned.x + uUp * turned.y;
    gl_Position = uViewProjection * vec4(world, 1.0);
    vColor = aColor;
    vCorner = aCorner;
    vRound = aShape.y;
}
)";

// Corners reach 0.5 from the centre, so doubling the length puts r = 1 at the middle of each edge;
// what lies beyond, towards the corners, is discarded.
const char* const FRAGMENT_BODY = R"(
in vec4 vColor;
in vec2 vCorner;
in float vRound;
out vec4 fragColor;
void main() {
    float alpha = vColor.a;
    if (vRound > 0.5) {
        float r = length(vCorner) * 2.0;
        if (r > 1.0) discard;
        alpha *= 1.0 - smoothstep(0.92, 1.0, r);  // a soft rim, not a jagged one
    }
    fragColor = vec4(vColor.rgb, alpha);
}
)";

// Returns 0 and fills error on failure, with the shader already deleted; on success the caller
// owns the shader and must delete it.
unsigned Compile(unsigned kind, const char* body, std::string& error) {
    const unsigned shader = glCreateShader(kind);
    const std::string source = WithPlatformVersion(body);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    int ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024];
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = std::string("particle shader: ") + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

const char* ParticleRenderer::VertexShaderBody() {
    return VERTEX_BODY;
}
const char* ParticleRenderer::FragmentShaderBody() {
    return FRAGMENT_BODY;
}

void GatherParticles(engine::Engine& engine, FrameDrawList& list) {
    auto* particles = engine.FindSystem<engine::Particles>();
    if (!particles) return;
    const auto& live = particles->Live();
    // Counts what the list already holds, because particles are appended and not replaced.
    list.particles.reserve(list.particles.size() + live.size());
    for (const engine::Particle& p : live) {
        ParticleQuad q;
        q.position = p.position;
        q.size = p.SizeNow();
        q.color = p.ColorNow();
        q.angle = p.angle;
        q.round = p.round ? 1.0f : 0.0f;
        list.particles.push_back(q);
    }
}

// Needs the GL context still current. The zero checks let an object that was never initialised be
// destroyed without any GL call.
ParticleRenderer::~ParticleRenderer() {
    if (_instanceVbo) glDeleteBuffers(1, &_instanceVbo);
    if (_cornerVbo) glDeleteBuffers(1, &_cornerVbo);
    if (_vao) glDeleteVertexArrays(1, &_vao);
    if (_program) glDeleteProgram(_program);
}

bool ParticleRenderer::Init(std::string& error) {
    const unsigned vs = Compile(GL_VERTEX_SHADER, VERTEX_BODY, error);
    if (!vs) return false;
    const unsigned fs = Compile(GL_FRAGMENT_SHADER, FRAGMENT_BODY, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    _program = glCreateProgram();
    glAttachShader(_program, vs);
    glAttachShader(_program, fs);
    glLinkProgram(_program);
    // A shader attached to a program is only marked for deletion here; GL frees it when the
    // program goes, so no handles need keeping.
    glDeleteShader(vs);
    glDeleteShader(fs);
    int ok = 0;
    glGetProgramiv(_program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024];
        glGetProgramInfoLog(_program, sizeof log, nullptr, log);
        error = std::string("particle program: ") + log;
        return false;
    }
    _uViewProjection = glGetUniformLocation(_program, "uViewProjection");
    _uRight = glGetUniformLocation(_program, "uRight");
    _uUp = glGetUniformLocation(_program, "uUp");

    // Strip order matters: bottom left, bottom right, top left, top right gives two triangles
    // sharing the diagonal. Listing the corners around the edge would leave part of the quad
    // uncovered.
    const float corners[8] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};  // a strip
    glGenVertexArrays(1, &_vao);
    glBindVertexArray(_vao);
    glGenBuffers(1, &_cornerVbo);
    glBindBuffer(GL_ARRAY_BUFFER, _cornerVbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);

    glGenBuffers(1, &_instanceVbo);
    glBindBuffer(GL_ARRAY_BUFFER, _instanceVbo);
    constexpr GLsizei stride = sizeof(ParticleQuad);
    // Position 3, size 1, colour 4, angle 1 and round 1 make 10 floats. A field added to the
    // struct stops the build here until the attributes are revised.
    static_assert(sizeof(ParticleQuad) == 10 * sizeof(float), "ParticleQuad is read as 10 floats");
    glEnableVertexAttribArray(1);  // position + size
    // Reads four floats starting at position, so size must directly follow it in the struct; angle
    // and round are paired the same way below.
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(ParticleQuad, position)));
    // A divisor of 1 advances the attribute once per quad; the corners keep the default 0 and
    // advance per vertex.
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(ParticleQuad, color)));
    glVertexAttribDivisor(2, 1);
    glEnableVertexAttribArray(3);  // angle + round
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(ParticleQuad, angle)));
    glVertexAttribDivisor(3, 1);
    glBindVertexArray(0);
    return true;
}

void ParticleRenderer::Draw(const FrameDrawList& list, glm::ivec2 drawableSize) {
    // Reset before the early return, so LastDrawCalls reports 0 for a frame that draws nothing.
    _drawCalls = 0;
    if (list.particles.empty() || !_program || drawableSize.x <= 0 || drawableSize.y <= 0) return;
    const float aspect = static_cast<float>(drawableSize.x) / static_cast<float>(drawableSize.y);
    const glm::mat4 view = ViewMatrix(list.camera);
    const glm::mat4 viewProjection = ProjectionMatrix(list.camera, aspect) * view;
    // The camera's right and up in world space: the rows of the view matrix's rotation.
    const glm::vec3 right{view[0][0], view[1][0], view[2][0]};
    const glm::vec3 up{view[0][1], view[1][1], view[2][1]};

    glViewport(0, 0, drawableSize.x, drawableSize.y);
    glUseProgram(_program);
    glUniformMatrix4fv(_uViewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(_uRight, 1, glm::value_ptr(right));
    glUniform3fv(_uUp, 1, glm::value_ptr(up));

    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _instanceVbo);
    const size_t bytes = list.particles.size() * sizeof(ParticleQuad);
    // Grows to twice the need: 100 particles allocate room for 200, and the buffer is next
    // reallocated at 201 or more. It never shrinks.
    if (list.particles.size() > _capacity) {
        _capacity = list.particles.size() * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_capacity * sizeof(ParticleQuad)), nullptr,
                     GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), list.particles.data());

    glEnable(GL_DEPTH_TEST);
    // Without depth writes, overlapping quads don't cut holes in one another; they blend in list
    // order. Writing is turned on again below, since a masked depth buffer would also ignore the
    // next glClear.
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(list.particles.size()));
    ++_drawCalls;
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    glUseProgram(0);
}

}  // namespace frontend
