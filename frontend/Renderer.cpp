#include "GlApi.h"

#include "Renderer.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Camera.h"
#include "Meshes.h"
#include "ShaderSource.h"

namespace frontend {
namespace {

constexpr float GRID_RADIUS = 40.0f;   // metres around the camera's ground point
constexpr float GRID_HEIGHT = 0.01f;   // metres above y = 0, over a floor whose top is at 0
constexpr int MAX_SAMPLES = 4;         // multisampling of the 3D frame
constexpr float SHADOW_REACH = 45.0f;  // metres from the camera: the farthest ground that gets shadows
constexpr float CASTER_HEIGHT = 4.0f;  // metres: the tallest shadow caster the map is fitted for

// Position only: the shadow map and the focus's occlusion queries.
const char* const DEPTH_VERTEX = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in float aCapSide;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform vec3 uScale;
uniform float uCapOffset;
void main() {
    vec3 local = aPosition * uScale + vec3(0.0, aCapSide * uCapOffset, 0.0);
    gl_Position = uViewProjection * (uModel * vec4(local, 1.0));
}
)";

const char* const DEPTH_FRAGMENT = R"(
out vec4 fragColor;
void main() {
    fragColor = vec4(1.0);
}
)";

const char* const LIT_VERTEX = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in float aCapSide;
layout(location = 3) in vec3 aColor;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat4 uLightMatrix;
uniform mat3 uNormalMatrix;
uniform vec3 uScale;
uniform float uCapOffset;
out vec3 vNormal;
out vec4 vShadow;
out vec3 vColor;
void main() {
    vColor = aColor;
    vec3 local = aPosition * uScale + vec3(0.0, aCapSide * uCapOffset, 0.0);
    // Normals take the inverse scale; a flat axis (a plane's y) must not divide by zero.
    vec3 localNormal = aNormal / max(abs(uScale), vec3(1e-4));
    vNormal = normalize(uNormalMatrix * localNormal);
    vec4 world = uModel * vec4(local, 1.0);
    // Looked up a little off the surface, so a surface does not shadow itself.
    vShadow = uLightMatrix * vec4(world.xyz + vNormal * 0.05, 1.0);
    gl_Position = uViewProjection * world;
}
)";

const char* const LIT_FRAGMENT = R"(
in vec3 vNormal;
in vec4 vShadow;
in vec3 vColor;
uniform vec4 uColor;
uniform vec3 uLight;
uniform sampler2DShadow uShadowMap;
uniform float uTexel;
out vec4 fragColor;

const vec3 SUN = vec3(1.05, 0.93, 0.78);
const vec3 SKY = vec3(0.36, 0.42, 0.52);
const vec3 GROUND = vec3(0.30, 0.25, 0.20);

// Two taps of the hardware's 2x2 filtered comparison, a texel and a half apart across the sun's
// diagonal: a soft edge about three texels wide. (Software GL pays for every tap on every pixel, and
// branches do not spare it: two is what a 60 fps frame affords.)
float Sunlit(vec4 p) {
    vec3 s = p.xyz / p.w;
    if (s.x <= 0.0 || s.x >= 1.0 || s.y <= 0.0 || s.y >= 1.0 || s.z >= 1.0) return 1.0;
    vec2 d = vec2(0.75, -0.75) * uTexel;
    return 0.5 * (texture(uShadowMap, vec3(s.xy - d, s.z)) + texture(uShadowMap, vec3(s.xy + d, s.z)));
}

void main() {
    vec3 n = normalize(vNormal);
    float sun = max(dot(n, uLight), 0.0);
    if (sun > 0.0) sun *= Sunlit(vShadow);
    // sRGB to linear and back with a gamma of 2 (a square and a square root: cheap on software GL).
    vec3 base = uColor.rgb * vColor;
    base *= base;
    vec3 ambient = mix(GROUND, SKY, 0.5 + 0.5 * n.y);
    vec3 lit = base * (ambient + sun * SUN);
    fragColor = vec4(sqrt(min(lit, vec3(1.0))), uColor.w);
}
)";

const char* const LINE_VERTEX = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uViewProjection;
uniform vec3 uCentre;
out vec3 vWorld;
void main() {
    vWorld = aPosition + uCentre;
    gl_Position = uViewProjection * vec4(vWorld, 1.0);
}
)";

const char* const LINE_FRAGMENT = R"(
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

// The edge filter: a triangle over the whole window, and a pass that finds edges in the brightness of
// the pixel and its four diagonal neighbours and blends along them (flat areas pass unchanged).
const char* const EDGE_VERTEX = R"(
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const EDGE_FRAGMENT = R"(
in vec2 vUv;
uniform sampler2D uFrame;
uniform vec2 uTexel;
out vec4 fragColor;
float Luma(vec3 c) {
    return dot(c, vec3(0.299, 0.587, 0.114));
}
void main() {
    vec3 centre = texture(uFrame, vUv).rgb;
    float m = Luma(centre);
    float nw = Luma(texture(uFrame, vUv + vec2(-1.0, -1.0) * uTexel).rgb);
    float ne = Luma(texture(uFrame, vUv + vec2(1.0, -1.0) * uTexel).rgb);
    float sw = Luma(texture(uFrame, vUv + vec2(-1.0, 1.0) * uTexel).rgb);
    float se = Luma(texture(uFrame, vUv + vec2(1.0, 1.0) * uTexel).rgb);
    float lo = min(m, min(min(nw, ne), min(sw, se)));
    float hi = max(m, max(max(nw, ne), max(sw, se)));
    if (hi - lo < max(0.04, hi * 0.12)) {
        fragColor = vec4(centre, 1.0);
        return;
    }
    // Across the brightness gradient is along the edge.
    vec2 dir = vec2(-((nw + ne) - (sw + se)), (nw + sw) - (ne + se));
    float reduce = max((nw + ne + sw + se) * 0.03125, 1.0 / 128.0);
    dir = clamp(dir / (min(abs(dir.x), abs(dir.y)) + reduce), vec2(-8.0), vec2(8.0)) * uTexel;
    vec3 inner = 0.5 * (texture(uFrame, vUv - dir * (1.0 / 6.0)).rgb + texture(uFrame, vUv + dir * (1.0 / 6.0)).rgb);
    vec3 outer = 0.5 * inner + 0.25 * (texture(uFrame, vUv - dir * 0.5).rgb + texture(uFrame, vUv + dir * 0.5).rgb);
    float l = Luma(outer);
    fragColor = vec4(l < lo || l > hi ? inner : outer, 1.0);
}
)";

bool g_openGlEs = false;  // the context Init compiles for

unsigned Compile(GLenum type, const char* source, std::string& error) {
    const GLuint s = glCreateShader(type);
    // A native OpenGL ES context (the tests' check of the web build's shaders) gets the ES header; any
    // other build the platform's version line (GlApi.h) in place of the desktop one.
    const std::string text = g_openGlEs ? std::string(ShaderHeader(true)) + source
                                        : WithPlatformVersion(std::string(ShaderHeader(false)) + source);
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

// Gribb-Hartmann planes of a view-projection matrix (a.x * x + ... + a.w >= 0 inside).
std::array<glm::vec4, 6> FrustumPlanes(const glm::mat4& m) {
    const glm::mat4 t = glm::transpose(m);
    std::array<glm::vec4, 6> p{t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    for (glm::vec4& v : p) v /= std::max(glm::length(glm::vec3(v)), 1e-12f);
    return p;
}

// Whether the segment from `a` to `b` passes through the box from `lo` to `hi`.
bool SegmentHitsBox(glm::vec3 a, glm::vec3 b, glm::vec3 lo, glm::vec3 hi) {
    float t0 = 0.0f, t1 = 1.0f;
    const glm::vec3 d = b - a;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < 1e-9f) {
            if (a[i] < lo[i] || a[i] > hi[i]) return false;
            continue;
        }
        float n = (lo[i] - a[i]) / d[i], f = (hi[i] - a[i]) / d[i];
        if (n > f) std::swap(n, f);
        t0 = std::max(t0, n);
        t1 = std::min(t1, f);
        if (t0 > t1) return false;
    }
    return true;
}

}  // namespace

const char* ShaderHeader(bool openGlEs) {
    // Precision statements mean nothing to desktop GLSL and are what ES requires (it has no default
    // precision for floats in fragment shaders nor for shadow samplers anywhere).
    return openGlEs ? "#version 300 es\nprecision highp float;\nprecision highp sampler2DShadow;\n"
                    : "#version 330 core\nprecision highp float;\nprecision highp sampler2DShadow;\n";
}

Renderer::Mesh Renderer::Upload(const MeshData& data) {
    Mesh m;
    m.lo = data.vertices.empty() ? glm::vec3(0.0f) : glm::vec3(1e9f);
    m.hi = data.vertices.empty() ? glm::vec3(0.0f) : glm::vec3(-1e9f);
    for (const MeshVertex& v : data.vertices) {
        m.radius = std::max(m.radius, glm::length(v.position));
        m.lo = glm::min(m.lo, v.position);
        m.hi = glm::max(m.hi, v.position);
    }
    glGenVertexArrays(1, &m.vao);
    glBindVertexArray(m.vao);
    glGenBuffers(1, &m.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.vertices.size() * sizeof(MeshVertex)), data.vertices.data(),
                 GL_STATIC_DRAW);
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
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, color)));
    m.indexCount = static_cast<int>(data.indices.size());
    glBindVertexArray(0);
    return m;
}

const Renderer::Mesh* Renderer::MeshFor(const frontend::DrawItem& item) {
    if (item.mesh == 0) return &_meshes[static_cast<int>(item.shape) % SHAPE_COUNT];
    if (item.mesh <= _library.size()) return _library[item.mesh - 1].vao ? &_library[item.mesh - 1] : nullptr;
    const MeshLibrary& library = SharedMeshes();
    while (_library.size() < item.mesh && _library.size() < library.Count()) {
        const MeshData* data = library.Find(static_cast<std::uint32_t>(_library.size() + 1));
        _library.push_back(data && !data->indices.empty() ? Upload(*data) : Mesh{});
    }
    if (item.mesh > _library.size() || !_library[item.mesh - 1].vao) return nullptr;
    return &_library[item.mesh - 1];
}

Renderer::~Renderer() {
    for (Mesh& m : _library) {
        if (m.vao) glDeleteVertexArrays(1, &m.vao);
        if (m.vbo) glDeleteBuffers(1, &m.vbo);
        if (m.ibo) glDeleteBuffers(1, &m.ibo);
    }
    for (Mesh& m : _meshes) {
        if (m.vao) glDeleteVertexArrays(1, &m.vao);
        if (m.vbo) glDeleteBuffers(1, &m.vbo);
        if (m.ibo) glDeleteBuffers(1, &m.ibo);
    }
    if (_gridVao) glDeleteVertexArrays(1, &_gridVao);
    if (_gridVbo) glDeleteBuffers(1, &_gridVbo);
    for (Program* p : {&_lit, &_depth})
        if (p->id) glDeleteProgram(p->id);
    if (_lineProgram) glDeleteProgram(_lineProgram);
    if (_shadowFbo) glDeleteFramebuffers(1, &_shadowFbo);
    if (_shadowTexture) glDeleteTextures(1, &_shadowTexture);
    ReleaseFramebuffer();
    if (_edgeProgram) glDeleteProgram(_edgeProgram);
    if (_emptyVao) glDeleteVertexArrays(1, &_emptyVao);
    if (_queries[0]) glDeleteQueries(2, _queries);
}

bool Renderer::Init(std::string& error) {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    _openGlEs = version && std::string(version).rfind("OpenGL ES", 0) == 0;
    g_openGlEs = _openGlEs;
    auto locate = [](Program& p) {
        p.model = glGetUniformLocation(p.id, "uModel");
        p.viewProjection = glGetUniformLocation(p.id, "uViewProjection");
        p.normalMatrix = glGetUniformLocation(p.id, "uNormalMatrix");
        p.scale = glGetUniformLocation(p.id, "uScale");
        p.capOffset = glGetUniformLocation(p.id, "uCapOffset");
        p.color = glGetUniformLocation(p.id, "uColor");
        p.light = glGetUniformLocation(p.id, "uLight");
        p.lightMatrix = glGetUniformLocation(p.id, "uLightMatrix");
        p.shadowMap = glGetUniformLocation(p.id, "uShadowMap");
        p.texel = glGetUniformLocation(p.id, "uTexel");
    };
    _lit.id = Link(LIT_VERTEX, LIT_FRAGMENT, error);
    if (!_lit.id) return false;
    locate(_lit);
    _depth.id = Link(DEPTH_VERTEX, DEPTH_FRAGMENT, error);
    if (!_depth.id) return false;
    locate(_depth);
    _lineProgram = Link(LINE_VERTEX, LINE_FRAGMENT, error);
    if (!_lineProgram) return false;
    _edgeProgram = Link(EDGE_VERTEX, EDGE_FRAGMENT, error);
    if (!_edgeProgram) return false;
    _uEdgeFrame = glGetUniformLocation(_edgeProgram, "uFrame");
    _uEdgeTexel = glGetUniformLocation(_edgeProgram, "uTexel");
    glGenVertexArrays(1, &_emptyVao);
    _uLineViewProjection = glGetUniformLocation(_lineProgram, "uViewProjection");
    _uLineColor = glGetUniformLocation(_lineProgram, "uColor");
    _uLineCentre = glGetUniformLocation(_lineProgram, "uCentre");
    _uLineRadius = glGetUniformLocation(_lineProgram, "uRadius");

    for (int s = 0; s < SHAPE_COUNT; ++s) _meshes[s] = Upload(BuildMesh(static_cast<Shape>(s)));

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

    // The sun's depth map, compared in the lookup (filtered: each tap blends four comparisons).
    glGenTextures(1, &_shadowTexture);
    glBindTexture(GL_TEXTURE_2D, _shadowTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, SHADOW_MAP_SIZE, SHADOW_MAP_SIZE, 0,
                 GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);
    GLint previous = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
    glGenFramebuffers(1, &_shadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, _shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, _shadowTexture, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const bool shadowOk = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    if (!shadowOk) {
        error = "the shadow map's framebuffer is incomplete";
        return false;
    }
    GLint maxSamples = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    _samples = std::clamp(int(maxSamples), 1, MAX_SAMPLES);
    const std::string name = gl::RendererName();
    const bool software = name.find("llvmpipe") != std::string::npos ||
                          name.find("softpipe") != std::string::npos ||
                          name.find("SwiftShader") != std::string::npos;
    _automatic = software || _samples <= 1 ? AntiAliasing::EdgeFilter : AntiAliasing::Multisample;
    glGenQueries(2, _queries);
    return true;
}

void Renderer::ReleaseFramebuffer() {
    if (_fbo) glDeleteFramebuffers(1, &_fbo);
    if (_colorBuffer) glDeleteRenderbuffers(1, &_colorBuffer);
    if (_depthBuffer) glDeleteRenderbuffers(1, &_depthBuffer);
    if (_colorTexture) glDeleteTextures(1, &_colorTexture);
    _fbo = _colorBuffer = _depthBuffer = _colorTexture = 0;
    _fboSize = glm::ivec2(0);
    _fboFormat = 0;
}

void Renderer::EnsureFramebuffer(glm::ivec2 size, unsigned target) {
    AntiAliasing mode = _requested == AntiAliasing::Automatic ? _automatic : _requested;
    if (mode == AntiAliasing::Multisample && _samples <= 1) mode = AntiAliasing::EdgeFilter;
    if (mode == AntiAliasing::Multisample && _formatTarget != int(target)) {
        // The samples are resolved by a blit, and OpenGL ES (WebGL with it) blits from samples only into
        // the same format: a canvas without alpha is RGB8, not RGBA8. Asked once per target.
        GLint alpha = 8;
#ifdef GL_BACK_LEFT
        const GLenum window = _openGlEs ? GL_BACK : GL_BACK_LEFT;
#else
        const GLenum window = GL_BACK;
#endif
        while (glGetError() != GL_NO_ERROR) {
        }
        glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, target ? GL_COLOR_ATTACHMENT0 : window,
                                              GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE, &alpha);
        if (glGetError() != GL_NO_ERROR) alpha = 8;
        _formatTarget = int(target);
        _targetFormat = alpha > 0 ? GL_RGBA8 : GL_RGB8;
    }
    const unsigned format = mode == AntiAliasing::Multisample ? _targetFormat : GL_RGBA8;
    if (mode == _active && (mode == AntiAliasing::None || (size == _fboSize && format == _fboFormat))) return;
    ReleaseFramebuffer();
    _active = mode;
    if (mode == AntiAliasing::None) return;
    _fboSize = size;
    _fboFormat = format;
    glGenFramebuffers(1, &_fbo);
    glGenRenderbuffers(1, &_depthBuffer);
    const int samples = mode == AntiAliasing::Multisample ? _samples : 1;
    glBindRenderbuffer(GL_RENDERBUFFER, _depthBuffer);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, size.x, size.y);
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depthBuffer);
    if (mode == AntiAliasing::Multisample) {
        glGenRenderbuffers(1, &_colorBuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, _colorBuffer);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, size.x, size.y);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _colorBuffer);
    } else {
        glGenTextures(1, &_colorTexture);
        glBindTexture(GL_TEXTURE_2D, _colorTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindTexture(GL_TEXTURE_2D, 0);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _colorTexture, 0);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    // Without a complete framebuffer the frame is drawn straight into the window's, without smoothing.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        ReleaseFramebuffer();
        _active = AntiAliasing::None;
    }
}

// The sun's view: an orthographic box around the ground the camera sees (out to SHADOW_REACH) and the
// casters that stand on it, moved in whole texels so that a moving camera does not make edges crawl.
glm::mat4 Renderer::FitShadow(const ViewPose& camera, float aspect) const {
    const glm::mat4 inverse = glm::inverse(ProjectionMatrix(camera, aspect) * ViewMatrix(camera));
    std::vector<glm::vec3> points;
    for (float x : {-1.0f, 1.0f})
        for (float y : {-1.0f, 1.0f}) {
            glm::vec4 n = inverse * glm::vec4(x, y, -1.0f, 1.0f), f = inverse * glm::vec4(x, y, 1.0f, 1.0f);
            const glm::vec3 a = glm::vec3(n) / n.w, b = glm::vec3(f) / f.w;
            glm::vec3 dir = glm::normalize(b - a);
            float t = SHADOW_REACH;
            if (dir.y < -1e-4f) t = std::min(t, -a.y / dir.y);
            const glm::vec3 ground = a + dir * std::max(t, 0.0f);
            points.push_back({ground.x, 0.0f, ground.z});
            points.push_back({ground.x, CASTER_HEIGHT, ground.z});
        }
    const glm::vec3 light = glm::normalize(LIGHT_DIRECTION);
    const glm::mat4 view = glm::lookAt(glm::vec3(0.0f), -light, glm::vec3(0.0f, 1.0f, 0.0f));
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const glm::vec3& p : points) {
        const glm::vec3 v = glm::vec3(view * glm::vec4(p, 1.0f));
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    // A square of whole metres (its size then only changes with the camera's framing), its corner on a
    // texel.
    const float extent = std::ceil(std::max(hi.x - lo.x, hi.y - lo.y) + 1.0f);
    const float texel = extent / float(SHADOW_MAP_SIZE);
    lo.x = std::floor(lo.x / texel) * texel;
    lo.y = std::floor(lo.y / texel) * texel;
    // Eye space looks along -z: near is -hi.z; casters up to 20 m nearer the sun than the view's
    // points still land in the map.
    const glm::mat4 projection =
        glm::ortho(lo.x, lo.x + extent, lo.y, lo.y + extent, -hi.z - 20.0f, -lo.z + 1.0f);
    return projection * view;
}

bool Renderer::Visible(const frontend::DrawItem& item, const std::array<glm::vec4, 6>& planes) const {
    const glm::vec3 centre(item.model[3]);
    const float scale =
        std::max({glm::length(glm::vec3(item.model[0])), glm::length(glm::vec3(item.model[1])),
                  glm::length(glm::vec3(item.model[2]))});
    float unit = 0.5f * glm::length(item.size);
    if (item.mesh != 0) {
        // A library mesh is not unit-sized (a floor, a model placed off its origin): its own bound; one
        // not uploaded yet is drawn, which uploads it.
        if (item.mesh > _library.size()) return true;
        unit = _library[item.mesh - 1].radius *
               std::max({std::abs(item.size.x), std::abs(item.size.y), std::abs(item.size.z)});
    }
    const float radius = unit * scale + 0.01f;
    for (const glm::vec4& p : planes)
        if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
    return true;
}

bool Renderer::LocalBounds(const frontend::DrawItem& item, glm::vec3& lo, glm::vec3& hi) const {
    glm::vec3 a(-0.5f), b(0.5f);  // a shape's unit bounds
    if (item.mesh != 0) {
        if (item.mesh > _library.size() || !_library[item.mesh - 1].vao) return false;
        a = _library[item.mesh - 1].lo;
        b = _library[item.mesh - 1].hi;
    }
    lo = glm::min(a * item.size, b * item.size);
    hi = glm::max(a * item.size, b * item.size);
    return true;
}

bool Renderer::CastsShadow(const frontend::DrawItem& item) const {
    constexpr float FLOOR_TOP = 0.06f;  // metres: anything lower lies on the floor
    if (item.mesh == 0 && item.shape == Shape::Plane) return false;
    float top = 0.5f * std::abs(item.size.y);
    if (item.mesh != 0) {
        if (item.mesh > _library.size()) return true;
        top =
            std::max(_library[item.mesh - 1].hi.y * item.size.y, _library[item.mesh - 1].lo.y * item.size.y);
    }
    return item.model[3].y + top * glm::length(glm::vec3(item.model[1])) > FLOOR_TOP;
}

void Renderer::Draw(const FrameDrawList& list, glm::ivec2 drawableSize) {
    _drawCalls = 0;
    _fadedWalls = 0;
    _focus = {};
    GLint target = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    if (drawableSize.x <= 0 || drawableSize.y <= 0) {
        glClearColor(list.clearColor.x, list.clearColor.y, list.clearColor.z, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    EnsureFramebuffer(drawableSize, GLuint(target));

    const float aspect = float(drawableSize.x) / float(drawableSize.y);
    const glm::mat4 viewProjection = ProjectionMatrix(list.camera, aspect) * ViewMatrix(list.camera);
    const std::array<glm::vec4, 6> viewPlanes = FrustumPlanes(viewProjection);

    // What stands between the camera and the focus: a wall drops to a solid rim with the rest faded,
    // anything else above the floor (a door frame's lintel, a slide, another character) fades whole.
    std::vector<glm::vec3> focusPoints;
    for (const frontend::DrawItem& item : list.items)
        if (item.focus) focusPoints.push_back(glm::vec3(item.model[3]));
    _scratch.clear();
    for (const frontend::DrawItem& item : list.items) {
        glm::vec3 lo, hi;
        if (!_clearTheView || item.focus || item.color.w < 1.0f || focusPoints.empty() ||
            !CastsShadow(item) || !LocalBounds(item, lo, hi)) {
            _scratch.push_back(item);
            continue;
        }
        const glm::mat4 toLocal = glm::inverse(item.model);
        const glm::vec3 eye = glm::vec3(toLocal * glm::vec4(list.camera.position, 1.0f));
        bool between = false;
        for (const glm::vec3& p : focusPoints)
            between = between || SegmentHitsBox(eye, glm::vec3(toLocal * glm::vec4(p, 1.0f)), lo, hi);
        if (!between) {
            _scratch.push_back(item);
            continue;
        }
        ++_fadedWalls;
        const float yScale = glm::length(glm::vec3(item.model[1]));
        const float rim = yScale > 1e-6f ? WALL_RIM / yScale : 0.0f;
        if (!item.occluder || item.mesh != 0 || item.shape != Shape::Box || rim >= std::abs(item.size.y)) {
            // Not a wall, or a model wall (its mesh is not a box to cut): faded whole.
            _scratch.push_back(item);
            _scratch.back().color.w = WALL_FADE;
            continue;
        }
        const float halfY = 0.5f * std::abs(item.size.y);
        frontend::DrawItem low = item, high = item;
        low.size.y = rim;
        low.model = item.model * glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, -halfY + 0.5f * rim, 0.0f));
        high.size.y = std::abs(item.size.y) - rim;
        high.model = item.model * glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 0.5f * rim, 0.0f));
        high.color.w = WALL_FADE;
        _scratch.push_back(low);
        _scratch.push_back(high);
    }

    // The sun's depth map: every opaque shape but the flat ones (they lie on the floor), faded walls
    // included (their shadow is part of the room).
    const glm::mat4 lightMatrix = FitShadow(list.camera, aspect);
    const std::array<glm::vec4, 6> lightPlanes = FrustumPlanes(lightMatrix);
    glBindFramebuffer(GL_FRAMEBUFFER, _shadowFbo);
    glViewport(0, 0, SHADOW_MAP_SIZE, SHADOW_MAP_SIZE);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    glUseProgram(_depth.id);
    glUniformMatrix4fv(_depth.viewProjection, 1, GL_FALSE, glm::value_ptr(lightMatrix));
    if (_shadows)
        for (const frontend::DrawItem& item : list.items)
            if (item.color.w >= 1.0f && CastsShadow(item) && Visible(item, lightPlanes))
                DrawItem(_depth, item);
    glDisable(GL_POLYGON_OFFSET_FILL);

    glBindFramebuffer(GL_FRAMEBUFFER, _fbo ? _fbo : GLuint(target));
    glViewport(0, 0, drawableSize.x, drawableSize.y);
    glClearColor(list.clearColor.x, list.clearColor.y, list.clearColor.z, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glUseProgram(_lit.id);
    glUniformMatrix4fv(_lit.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(_lit.light, 1, glm::value_ptr(glm::normalize(LIGHT_DIRECTION)));
    const glm::mat4 toTexture = glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) *
                                glm::scale(glm::mat4(1.0f), glm::vec3(0.5f)) * lightMatrix;
    glUniformMatrix4fv(_lit.lightMatrix, 1, GL_FALSE, glm::value_ptr(toTexture));
    glUniform1f(_lit.texel, 1.0f / float(SHADOW_MAP_SIZE));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _shadowTexture);
    glUniform1i(_lit.shadowMap, 0);

    std::vector<const frontend::DrawItem*> blended;
    for (const frontend::DrawItem& item : _scratch) {
        if (item.color.w <= 0.0f || !Visible(item, viewPlanes)) continue;
        if (item.color.w < 1.0f) {
            blended.push_back(&item);
            continue;
        }
        DrawItem(_lit, item);
    }

#ifdef GL_SAMPLES_PASSED
    const GLenum focusQuery = _openGlEs ? GL_ANY_SAMPLES_PASSED : GL_SAMPLES_PASSED;
#else
    const GLenum focusQuery = GL_ANY_SAMPLES_PASSED;  // OpenGL ES headers know no sample counts
#endif
    auto drawFocus = [&] {
        for (const frontend::DrawItem& item : list.items)
            if (item.focus && item.color.w > 0.0f) DrawItem(_depth, item);
    };
    if (_measureFocus) {
        // The focus again, depth only, against the opaque scene: only its front surface passes where
        // nothing stands before it (a model's own parts hide one another, and those count once).
        glUseProgram(_depth.id);
        glUniformMatrix4fv(_depth.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glDepthMask(GL_FALSE);
        glDepthFunc(GL_LEQUAL);
        glBeginQuery(focusQuery, _queries[0]);
        drawFocus();
        glEndQuery(focusQuery);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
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
        glUseProgram(_lit.id);
        for (const frontend::DrawItem* item : blended) DrawItem(_lit, *item);
    }

    if (_measureFocus) {
        // All of the focus's front surface, nothing else in the way: its own depth alone, then counted.
        glUseProgram(_depth.id);
        glUniformMatrix4fv(_depth.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        glDepthFunc(GL_LESS);
        drawFocus();
        glDepthMask(GL_FALSE);
        glDepthFunc(GL_LEQUAL);
        glBeginQuery(focusQuery, _queries[1]);
        drawFocus();
        glEndQuery(focusQuery);
        GLuint visible = 0, total = 0;
        glGetQueryObjectuiv(_queries[0], GL_QUERY_RESULT, &visible);
        glGetQueryObjectuiv(_queries[1], GL_QUERY_RESULT, &total);
        _focus = {static_cast<long long>(visible), static_cast<long long>(total)};
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    }

    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glFrontFace(GL_CCW);
    glBindVertexArray(0);
    glUseProgram(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    if (_active == AntiAliasing::Multisample) {
        // Resolve the samples into the window's framebuffer.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, _fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(target));
        glBlitFramebuffer(0, 0, drawableSize.x, drawableSize.y, 0, 0, drawableSize.x, drawableSize.y,
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(target));
    } else if (_active == AntiAliasing::EdgeFilter) {
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(target));
        glUseProgram(_edgeProgram);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, _colorTexture);
        glUniform1i(_uEdgeFrame, 0);
        glUniform2f(_uEdgeTexel, 1.0f / float(drawableSize.x), 1.0f / float(drawableSize.y));
        glBindVertexArray(_emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++_drawCalls;
        glBindVertexArray(0);
        glBindTexture(GL_TEXTURE_2D, 0);
        glUseProgram(0);
    }
}

void Renderer::DrawItem(const Program& p, const frontend::DrawItem& item) {
    const Mesh* mesh = MeshFor(item);
    if (!mesh) return;
    const ShapeScaling s = item.mesh ? ShapeScaling{item.size, 0.0f} : ScalingFor(item.shape, item.size);
    // The view flips z (Camera.h), so an outward counter-clockwise triangle reaches the screen clockwise.
    glFrontFace(Handedness(item.model, s.scale) > 0.0f ? GL_CW : GL_CCW);
    glUniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(item.model));
    if (p.normalMatrix >= 0) {
        glm::mat3 normalMatrix = glm::mat3(item.model);
        if (std::abs(glm::determinant(normalMatrix)) > 1e-12f)
            normalMatrix = glm::transpose(glm::inverse(normalMatrix));
        glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    }
    glUniform3fv(p.scale, 1, glm::value_ptr(s.scale));
    glUniform1f(p.capOffset, s.capOffset);
    if (p.color >= 0) glUniform4fv(p.color, 1, glm::value_ptr(item.color));
    glBindVertexArray(mesh->vao);
    glDrawElements(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_SHORT, nullptr);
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
