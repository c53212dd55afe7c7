#include "GlApi.h"

#include "Renderer.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

#include "Camera.h"
#include "Meshes.h"
#include "ShaderSource.h"

namespace frontend {
namespace {

constexpr float GRID_RADIUS = 40.0f;  // metres around the camera's ground point
constexpr float GRID_HEIGHT = 0.01f;  // metres above y = 0, over a floor whose top is at 0

const char* const LIT_VERTEX = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in float aCapSide;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
uniform vec3 uScale;
uniform float uCapOffset;
out vec3 vNormal;
void main() {
    vec3 local = aPosition * uScale + vec3(0.0, aCapSide * uCapOffset, 0.0);
    // Normals take the inverse scale; a flat axis (a plane's y) must not divide by zero.
    vec3 localNormal = aNormal / max(abs(uScale), vec3(1e-4));
    vNormal = uNormalMatrix * localNormal;
    gl_Position = uViewProjection * (uModel * vec4(local, 1.0));
}
)";

const char* const LIT_FRAGMENT = R"(#version 330 core
in vec3 vNormal;
uniform vec4 uColor;
uniform vec3 uLight;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    float sun = max(dot(n, uLight), 0.0);
    vec3 ambient = mix(vec3(0.32, 0.30, 0.28), vec3(0.50, 0.53, 0.58), 0.5 + 0.5 * n.y);
    vec3 lit = uColor.rgb * (ambient + 0.62 * sun * vec3(1.0, 0.97, 0.90));
    fragColor = vec4(min(lit, vec3(1.0)), uColor.w);
}
)";

const char* const LINE_VERTEX = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uViewProjection;
uniform vec3 uCentre;
out vec3 vWorld;
void main() {
    vWorld = aPosition + uCentre;
    gl_Position = uViewProjection * vec4(vWorld, 1.0);
}
)";

const char* const LINE_FRAGMENT = R"(#version 330 core
in vec3 vWorld;
uniform vec4 uColor;
uniform vec3 uCentre;
uniform float uRadius;
out vec4 fragColor;
void main() {
    float d = length(vWorld.xz - uCentre.xz);
    fragColor = vec4(uColor.rgb, uColor.w * (1.0 - smoothstep(0.5 * uRadius, uRadius, d)));
}
)";

unsigned Compile(GLenum type, const char* source, std::string& error) {
    const GLuint s = glCreateShader(type);
    const std::string text = WithPlatformVersion(source);
    const char* lines = text.c_str();
    glShaderSource(s, 1, &lines, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

unsigned Link(const char* vertex, const char* fragment, std::string& error) {
    const unsigned vs = Compile(GL_VERTEX_SHADER, vertex, error);
    if (!vs) return 0;
    const unsigned fs = Compile(GL_FRAGMENT_SHADER, fragment, error);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    const GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        error = std::string("shader link: ") + log;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

// +1 or -1: whether `m` keeps or mirrors handedness (a zero axis counts as keeping it).
float Handedness(const glm::mat4& model, const glm::vec3& scale) {
    float sign = glm::determinant(glm::mat3(model)) < 0.0f ? -1.0f : 1.0f;
    for (int i = 0; i < 3; ++i)
        if (scale[i] < 0.0f) sign = -sign;
    return sign;
}

}  // namespace

Renderer::~Renderer() {
    for (Mesh& m : _meshes) {
        if (m.vao) glDeleteVertexArrays(1, &m.vao);
        if (m.vbo) glDeleteBuffers(1, &m.vbo);
        if (m.ibo) glDeleteBuffers(1, &m.ibo);
    }
    if (_gridVao) glDeleteVertexArrays(1, &_gridVao);
    if (_gridVbo) glDeleteBuffers(1, &_gridVbo);
    if (_litProgram) glDeleteProgram(_litProgram);
    if (_lineProgram) glDeleteProgram(_lineProgram);
}

bool Renderer::Init(std::string& error) {
    _litProgram = Link(LIT_VERTEX, LIT_FRAGMENT, error);
    if (!_litProgram) return false;
    _lineProgram = Link(LINE_VERTEX, LINE_FRAGMENT, error);
    if (!_lineProgram) return false;
    _uModel = glGetUniformLocation(_litProgram, "uModel");
    _uViewProjection = glGetUniformLocation(_litProgram, "uViewProjection");
    _uNormalMatrix = glGetUniformLocation(_litProgram, "uNormalMatrix");
    _uScale = glGetUniformLocation(_litProgram, "uScale");
    _uCapOffset = glGetUniformLocation(_litProgram, "uCapOffset");
    _uColor = glGetUniformLocation(_litProgram, "uColor");
    _uLight = glGetUniformLocation(_litProgram, "uLight");
    _uLineViewProjection = glGetUniformLocation(_lineProgram, "uViewProjection");
    _uLineColor = glGetUniformLocation(_lineProgram, "uColor");
    _uLineCentre = glGetUniformLocation(_lineProgram, "uCentre");
    _uLineRadius = glGetUniformLocation(_lineProgram, "uRadius");

    for (int s = 0; s < SHAPE_COUNT; ++s) {
        const MeshData data = BuildMesh(static_cast<Shape>(s));
        Mesh& m = _meshes[s];
        glGenVertexArrays(1, &m.vao);
        glBindVertexArray(m.vao);
        glGenBuffers(1, &m.vbo);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.vertices.size() * sizeof(MeshVertex)),
                     data.vertices.data(), GL_STATIC_DRAW);
        glGenBuffers(1, &m.ibo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(data.indices.size() * sizeof(std::uint16_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, capSide)));
        m.indexCount = static_cast<int>(data.indices.size());
    }

    // Grid lines around the origin; the vertex shader moves them to the camera's ground point.
    std::vector<glm::vec3> lines;
    const int n = static_cast<int>(GRID_RADIUS);
    for (int i = -n; i <= n; ++i) {
        const float f = float(i);
        lines.insert(lines.end(), {{f, GRID_HEIGHT, -GRID_RADIUS}, {f, GRID_HEIGHT, GRID_RADIUS}});
        lines.insert(lines.end(), {{-GRID_RADIUS, GRID_HEIGHT, f}, {GRID_RADIUS, GRID_HEIGHT, f}});
    }
    glGenVertexArrays(1, &_gridVao);
    glBindVertexArray(_gridVao);
    glGenBuffers(1, &_gridVbo);
    glBindBuffer(GL_ARRAY_BUFFER, _gridVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(lines.size() * sizeof(glm::vec3)), lines.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(glm::vec3), nullptr);
    _gridVertexCount = static_cast<int>(lines.size());
    glBindVertexArray(0);
    return true;
}

void Renderer::Draw(const FrameDrawList& list, glm::ivec2 drawableSize) {
    _drawCalls = 0;
    glViewport(0, 0, drawableSize.x, drawableSize.y);
    glClearColor(list.clearColor.x, list.clearColor.y, list.clearColor.z, 1.0f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (drawableSize.x <= 0 || drawableSize.y <= 0) return;

    const float aspect = float(drawableSize.x) / float(drawableSize.y);
    const glm::mat4 viewProjection = ProjectionMatrix(list.camera, aspect) * ViewMatrix(list.camera);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    glUseProgram(_litProgram);
    glUniformMatrix4fv(_uViewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(_uLight, 1, glm::value_ptr(glm::normalize(LIGHT_DIRECTION)));

    std::vector<const frontend::DrawItem*> blended;
    for (const frontend::DrawItem& item : list.items) {
        if (item.color.w <= 0.0f) continue;
        if (item.color.w < 1.0f) {
            blended.push_back(&item);
            continue;
        }
        DrawItem(item);
    }

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    if (list.drawGrid) DrawGrid(list.camera, viewProjection);

    if (!blended.empty()) {
        const glm::vec3 eye = list.camera.position;
        auto distance = [&](const frontend::DrawItem* i) {
            return glm::length(glm::vec3(i->model[3]) - eye);
        };
        std::stable_sort(blended.begin(), blended.end(),
                         [&](auto* a, auto* b) { return distance(a) > distance(b); });
        glUseProgram(_litProgram);
        for (const frontend::DrawItem* item : blended) DrawItem(*item);
    }

    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glFrontFace(GL_CCW);
    glBindVertexArray(0);
    glUseProgram(0);
}

void Renderer::DrawItem(const frontend::DrawItem& item) {
    const ShapeScaling s = ScalingFor(item.shape, item.size);
    // The view flips z (Camera.h), so an outward counter-clockwise triangle reaches the screen clockwise.
    glFrontFace(Handedness(item.model, s.scale) > 0.0f ? GL_CW : GL_CCW);
    glm::mat3 normalMatrix = glm::mat3(item.model);
    if (std::abs(glm::determinant(normalMatrix)) > 1e-12f)
        normalMatrix = glm::transpose(glm::inverse(normalMatrix));
    glUniformMatrix4fv(_uModel, 1, GL_FALSE, glm::value_ptr(item.model));
    glUniformMatrix3fv(_uNormalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    glUniform3fv(_uScale, 1, glm::value_ptr(s.scale));
    glUniform1f(_uCapOffset, s.capOffset);
    glUniform4fv(_uColor, 1, glm::value_ptr(item.color));
    const Mesh& m = _meshes[static_cast<int>(item.shape) % SHAPE_COUNT];
    glBindVertexArray(m.vao);
    glDrawElements(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_SHORT, nullptr);
    ++_drawCalls;
}

void Renderer::DrawGrid(const ViewPose& camera, const glm::mat4& viewProjection) {
    // The grid is centred where the camera looks at the ground (not far off), moved in whole metres so
    // its lines stay on world metres.
    glm::vec3 focus = camera.position;
    const glm::vec3 forward = camera.rotation * glm::vec3(0.0f, 0.0f, 1.0f);
    if (forward.y < -0.05f) focus += forward * std::min(-camera.position.y / forward.y, 0.5f * GRID_RADIUS);
    const glm::vec3 centre{std::round(focus.x), 0.0f, std::round(focus.z)};
    glUseProgram(_lineProgram);
    glUniformMatrix4fv(_uLineViewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform4f(_uLineColor, 0.0f, 0.0f, 0.0f, 0.18f);
    glUniform3fv(_uLineCentre, 1, glm::value_ptr(centre));
    glUniform1f(_uLineRadius, GRID_RADIUS);
    glBindVertexArray(_gridVao);
    glDrawArrays(GL_LINES, 0, _gridVertexCount);
    ++_drawCalls;
}

}  // namespace frontend
