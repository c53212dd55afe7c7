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
constexpr float SHADOW_MARGIN = 3.0f;  // metres the sun's box reaches past the view on every side

// FNV-1a over an item's bytes that decide its shadow.
std::uint64_t MixShadow(std::uint64_t h, const frontend::DrawItem& item) {
    auto mix = [&h](const void* data, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    };
    mix(&item.model, sizeof item.model);
    mix(&item.size, sizeof item.size);
    mix(&item.mesh, sizeof item.mesh);
    mix(&item.shadowMesh, sizeof item.shadowMesh);
    mix(&item.shape, sizeof item.shape);
    return h;
}

// Position only: the shadow map and the focus's occlusion queries.
// Every shape is drawn instanced: its transform, colour and mesh scale come with the instance, so the
// items that share a mesh (the parts of every child, the coins, the chairs) go in one draw call.
const char* const DEPTH_VERTEX = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in float aCapSide;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
layout(location = 9) in vec4 iScale;
uniform mat4 uViewProjection;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec3 local = aPosition * iScale.xyz + vec3(0.0, aCapSide * iScale.w, 0.0);
    gl_Position = uViewProjection * (model * vec4(local, 1.0));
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
layout(location = 4) in vec4 iModel0;  // the item's model matrix, by columns
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
layout(location = 8) in vec4 iColor;   // sRGB, alpha
layout(location = 9) in vec4 iScale;   // xyz: the mesh's scale; w: the capsule halves' offset, metres
uniform mat4 uViewProjection;
uniform mat4 uLightMatrix;
out vec3 vNormal;
out vec3 vShadow;
out vec4 vColor;
void main() {
    vColor = vec4(iColor.rgb * aColor, iColor.a);
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec3 local = aPosition * iScale.xyz + vec3(0.0, aCapSide * iScale.w, 0.0);
    // Normals take the inverse scale; a flat axis (a plane's y) must not divide by zero.
    vec3 localNormal = aNormal / max(abs(iScale.xyz), vec3(1e-4));
    // The inverse transpose of the model's 3x3 up to a positive factor (normalised below): its
    // cofactors, turned by the sign of its determinant. A degenerate matrix keeps its own columns.
    vec3 a = iModel0.xyz, b = iModel1.xyz, c = iModel2.xyz;
    float det = dot(a, cross(b, c));
    vec3 n = abs(det) > 1e-12 ? mat3(cross(b, c), cross(c, a), cross(a, b)) * localNormal * sign(det)
                              : mat3(a, b, c) * localNormal;
    vNormal = normalize(n);
    vec4 world = model * vec4(local, 1.0);
    // Looked up a little off the surface, so a surface does not shadow itself. (The sun's projection is
    // orthographic: w stays 1.)
    vShadow = (uLightMatrix * vec4(world.xyz + vNormal * 0.05, 1.0)).xyz;
    gl_Position = uViewProjection * world;
}
)";

const char* const LIT_FRAGMENT = R"(
in vec3 vNormal;
in vec3 vShadow;
in vec4 vColor;
uniform vec3 uLight;
uniform sampler2DShadow uShadowMap;
uniform float uTexel;
out vec4 fragColor;

const vec3 SUN = vec3(1.05, 0.93, 0.78);
const vec3 SKY = vec3(0.36, 0.42, 0.52);
const vec3 GROUND = vec3(0.30, 0.25, 0.20);

// Two taps of the hardware's 2x2 filtered comparison, a texel and a half apart across the sun's
// diagonal: a soft edge about three texels wide. (Software GL pays for every tap on every pixel, and
// branches do not spare it: two is what a 60 fps frame affords.) Outside the map the lookup clamps to
// its border, which no caster touches: sunlit.
float Sunlit(vec3 s) {
    vec2 d = vec2(0.75, -0.75) * uTexel;
    return 0.5 * (texture(uShadowMap, vec3(s.xy - d, s.z)) + texture(uShadowMap, vec3(s.xy + d, s.z)));
}

void main() {
    vec3 n = normalize(vNormal);
    float sun = max(dot(n, uLight), 0.0);
    if (sun > 0.0) sun *= Sunlit(vShadow);
    // sRGB to linear and back with a gamma of 2 (a square and a square root: cheap on software GL).
    vec3 base = vColor.rgb;
    base *= base;
    vec3 ambient = mix(GROUND, SKY, 0.5 + 0.5 * n.y);
    vec3 lit = base * (ambient + sun * SUN);
    fragColor = vec4(sqrt(min(lit, vec3(1.0))), vColor.a);
}
)";

// The still casters' depth put back into the shadow map over rectangles (texture units x0, y0, x1, y1):
// where the moving casters stood the frame before.
const char* const RESTORE_VERTEX = R"(
layout(location = 0) in vec4 aRect;
void main() {
    vec2 corner = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1));
    gl_Position = vec4(mix(aRect.xy, aRect.zw, corner) * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const RESTORE_FRAGMENT = R"(
uniform highp sampler2D uStill;
out vec4 fragColor;
void main() {
    gl_FragDepth = texelFetch(uStill, ivec2(gl_FragCoord.xy), 0).r;
    fragColor = vec4(1.0);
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
        // The vertex shader compiled, but no program owns it yet, so it has to be deleted by hand.
        glDeleteShader(vs);
        return 0;
    }
    const GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Deleting an attached shader only marks it; GL frees it together with the program, so neither
    // handle has to be kept.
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
    // A negative determinant means the model matrix mirrors. The shape's scale is applied
    // separately in the shader, so its signs are counted below.
    float sign = glm::determinant(glm::mat3(model)) < 0.0f ? -1.0f : 1.0f;
    // Each negative axis flips the result once, so two cancel out: scale (-1, 1, -1) under an
    // unmirrored model gives +1.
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

// A square depth texture `size` texels a side with a framebuffer drawing into it alone. `compared`:
// filtered, with the depth comparison in the lookup; else read texel by texel. Leaves the framebuffer
// bound; true when it is complete.
bool MakeDepthTarget(int size, bool compared, GLuint& texture, GLuint& framebuffer) {
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    const GLint filter = compared ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (compared) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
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
    // The instance's attributes (4-9), read once per instance from the frame's instance buffer at the
    // batch's offset (DrawBatches points them there).
    for (GLuint a = 4; a <= 9; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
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
    if (_instanceVbo) glDeleteBuffers(1, &_instanceVbo);
    if (_restoreVao) glDeleteVertexArrays(1, &_restoreVao);
    if (_restoreVbo) glDeleteBuffers(1, &_restoreVbo);
    if (_restoreProgram) glDeleteProgram(_restoreProgram);
    if (_stillFbo) glDeleteFramebuffers(1, &_stillFbo);
    if (_stillTexture) glDeleteTextures(1, &_stillTexture);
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
        p.viewProjection = glGetUniformLocation(p.id, "uViewProjection");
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
    _restoreProgram = Link(RESTORE_VERTEX, RESTORE_FRAGMENT, error);
    if (!_restoreProgram) return false;
    _uRestoreStill = glGetUniformLocation(_restoreProgram, "uStill");
    glGenVertexArrays(1, &_restoreVao);
    glBindVertexArray(_restoreVao);
    glGenBuffers(1, &_restoreVbo);
    glBindBuffer(GL_ARRAY_BUFFER, _restoreVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(glm::vec4), nullptr);
    glVertexAttribDivisor(0, 1);
    glBindVertexArray(0);
    _uEdgeFrame = glGetUniformLocation(_edgeProgram, "uFrame");
    _uEdgeTexel = glGetUniformLocation(_edgeProgram, "uTexel");
    glGenVertexArrays(1, &_emptyVao);
    _uLineViewProjection = glGetUniformLocation(_lineProgram, "uViewProjection");
    _uLineColor = glGetUniformLocation(_lineProgram, "uColor");
    _uLineCentre = glGetUniformLocation(_lineProgram, "uCentre");
    _uLineRadius = glGetUniformLocation(_lineProgram, "uRadius");

    glGenBuffers(1, &_instanceVbo);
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

    GLint previous = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
    // The sun's depth map, compared in the lookup (filtered: each tap blends four comparisons), and the
    // still casters' depth alone, read texel by texel (no comparison).
    bool shadowOk = MakeDepthTarget(SHADOW_MAP_SIZE, true, _shadowTexture, _shadowFbo);
    shadowOk = MakeDepthTarget(SHADOW_MAP_SIZE, false, _stillTexture, _stillFbo) && shadowOk;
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
// casters that stand on it, reaching SHADOW_MARGIN further on every side so that it stays put while the
// camera follows the player (and the still casters' shadows are kept); it moves, its corner on a texel
// so that edges do not crawl, once the view leaves it. Sets _regionMoved.
glm::mat4 Renderer::FitShadow(const ViewPose& camera, float aspect) {
    const glm::mat4 inverse = glm::inverse(ProjectionMatrix(camera, aspect) * ViewMatrix(camera));
    std::array<glm::vec3, 8> points;
    int next = 0;
    for (float x : {-1.0f, 1.0f})
        for (float y : {-1.0f, 1.0f}) {
            glm::vec4 n = inverse * glm::vec4(x, y, -1.0f, 1.0f), f = inverse * glm::vec4(x, y, 1.0f, 1.0f);
            const glm::vec3 a = glm::vec3(n) / n.w, b = glm::vec3(f) / f.w;
            glm::vec3 dir = glm::normalize(b - a);
            float t = SHADOW_REACH;
            if (dir.y < -1e-4f) t = std::min(t, -a.y / dir.y);
            const glm::vec3 ground = a + dir * std::max(t, 0.0f);
            points[next++] = {ground.x, 0.0f, ground.z};
            points[next++] = {ground.x, CASTER_HEIGHT, ground.z};
        }
    const glm::vec3 light = glm::normalize(LIGHT_DIRECTION);
    const glm::mat4 view = glm::lookAt(glm::vec3(0.0f), -light, glm::vec3(0.0f, 1.0f, 0.0f));
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const glm::vec3& p : points) {
        const glm::vec3 v = glm::vec3(view * glm::vec4(p, 1.0f));
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    // Whole metres (the size then only changes with the camera's framing). Eye space looks along -z:
    // near is -hi.z; casters up to 20 m nearer the sun than the view's points still land in the map.
    const glm::vec2 extent{std::ceil(hi.x - lo.x + 1.0f + 2.0f * SHADOW_MARGIN),
                           std::ceil(hi.y - lo.y + 1.0f + 2.0f * SHADOW_MARGIN)};
    const float nearZ = -hi.z - 20.0f, farZ = -lo.z + 1.0f;
    ShadowRegion& r = _region;
    const bool inside = r.valid && r.extent == extent && lo.x >= r.lo.x && lo.y >= r.lo.y &&
                        hi.x <= r.lo.x + r.extent.x && hi.y <= r.lo.y + r.extent.y && nearZ >= r.nearZ &&
                        farZ <= r.farZ;
    _regionMoved = !inside;
    if (!inside) {
        const glm::vec2 texel = extent / float(SHADOW_MAP_SIZE);
        const glm::vec2 centre = 0.5f * (glm::vec2(lo) + glm::vec2(hi));
        r.lo = glm::floor((centre - 0.5f * extent) / texel) * texel;
        r.extent = extent;
        r.nearZ = nearZ - SHADOW_MARGIN;
        r.farZ = farZ + SHADOW_MARGIN;
        r.valid = true;
    }
    return glm::ortho(r.lo.x, r.lo.x + r.extent.x, r.lo.y, r.lo.y + r.extent.y, r.nearZ, r.farZ) * view;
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
    _triangles = 0;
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

    // The library meshes this frame names, uploaded before anything asks for their bounds (a mesh seen
    // for the first time fades like any other).
    for (const frontend::DrawItem& item : list.items) {
        if (item.mesh > _library.size()) MeshFor(item);
        if (item.shadowMesh > _library.size()) {
            frontend::DrawItem outline = item;
            outline.mesh = item.shadowMesh;
            MeshFor(outline);
        }
    }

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

    // This frame's batches, every instance in one buffer. The sun's depth map: every opaque shape but
    // the flat ones (they lie on the floor), faded walls included (their shadow is part of the room).
    const glm::mat4 lightMatrix = FitShadow(list.camera, aspect);
    const std::array<glm::vec4, 6> lightPlanes = FrustumPlanes(lightMatrix);
    _instances.clear();
    // The still casters' depth is kept in _stillTexture while they and the sun's box stay as they were
    // (their hash tells): each frame the map gets it back where the moving casters stood the frame
    // before, and the moving ones are drawn again.
    _picked.clear();
    _moving.clear();
    std::uint64_t stillHash = 14695981039346656037ull;
    if (_shadows)
        for (const frontend::DrawItem& item : list.items)
            if (item.color.w >= 1.0f && CastsShadow(item) && Visible(item, lightPlanes)) {
                if (item.still) {
                    _picked.push_back(&item);
                    stillHash = MixShadow(stillHash, item);
                } else {
                    _moving.push_back(&item);
                }
            }
    const bool redrawStill = _regionMoved || stillHash != _stillHash;
    _stillBatches.clear();
    if (redrawStill) AddBatches(_picked, true, _stillBatches, true);
    AddBatches(_moving, true, _shadowBatches, true);
    // Where this frame's moving casters fall in the map: to be put back next frame.
    _nextRestore.clear();
    for (const frontend::DrawItem* moving : _moving) {
        frontend::DrawItem outline = *moving;  // what went into the map
        if (moving->shadowMesh) outline.mesh = moving->shadowMesh;
        const frontend::DrawItem* item = &outline;
        glm::vec3 lo, hi;
        if (!LocalBounds(*item, lo, hi)) continue;  // not drawn either (AddBatches uploaded what it draws)
        const glm::mat4 toLight = lightMatrix * item->model;
        glm::vec2 a(1e9f), b(-1e9f);
        for (int c = 0; c < 8; ++c) {
            const glm::vec3 corner{c & 1 ? hi.x : lo.x, c & 2 ? hi.y : lo.y, c & 4 ? hi.z : lo.z};
            const glm::vec2 p = glm::vec2(toLight * glm::vec4(corner, 1.0f)) * 0.5f + 0.5f;
            a = glm::min(a, p);
            b = glm::max(b, p);
        }
        const float pad = 2.0f / float(SHADOW_MAP_SIZE);
        a = glm::clamp(a - pad, 0.0f, 1.0f);
        b = glm::clamp(b + pad, 0.0f, 1.0f);
        if (a.x < b.x && a.y < b.y) _nextRestore.push_back({a, b});
    }
    // Opaque shapes standing up first, then what lies flat (floors, mats): a floor drawn last is only
    // shaded where nothing stands on it.
    _picked.clear();
    _flat.clear();
    _blended.clear();
    for (const frontend::DrawItem& item : _scratch) {
        if (item.color.w <= 0.0f || !Visible(item, viewPlanes)) continue;
        if (item.color.w < 1.0f)
            _blended.push_back(&item);
        else
            (CastsShadow(item) ? _picked : _flat).push_back(&item);
    }
    // Nearest first, so that what stands behind fails the depth test before it is shaded: the shapes
    // by distance (each mesh's batch keeps that order), the flat ones highest first (a room's floor
    // over the hall's: the hall is then shaded only between the rooms).
    const glm::vec3 eye = list.camera.position;
    auto nearer = [&](const frontend::DrawItem* a, const frontend::DrawItem* b) {
        return glm::length(glm::vec3(a->model[3]) - eye) < glm::length(glm::vec3(b->model[3]) - eye);
    };
    std::stable_sort(_picked.begin(), _picked.end(), nearer);
    AddBatches(_picked, true, _opaqueBatches);
    auto top = [&](const frontend::DrawItem* i) {
        glm::vec3 lo, hi;
        const float y = i->model[3].y;
        return LocalBounds(*i, lo, hi) ? y + hi.y * glm::length(glm::vec3(i->model[1])) : y;
    };
    std::stable_sort(_flat.begin(), _flat.end(), [&](auto* a, auto* b) { return top(a) > top(b); });
    AddBatches(_flat, false, _flatBatches);
    if (!_blended.empty()) {
        auto distance = [&](const frontend::DrawItem* i) {
            return glm::length(glm::vec3(i->model[3]) - eye);
        };
        std::stable_sort(_blended.begin(), _blended.end(),
                         [&](auto* a, auto* b) { return distance(a) > distance(b); });
    }
    AddBatches(_blended, false, _blendedBatches);
    _picked.clear();
    if (_measureFocus)
        for (const frontend::DrawItem& item : list.items)
            if (item.focus && item.color.w > 0.0f) _picked.push_back(&item);
    AddBatches(_picked, true, _focusBatches);
    glBindBuffer(GL_ARRAY_BUFFER, _instanceVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(_instances.size() * sizeof(Instance)), _instances.data(),
                 GL_STREAM_DRAW);

    glBindFramebuffer(GL_FRAMEBUFFER, _shadowFbo);
    glViewport(0, 0, SHADOW_MAP_SIZE, SHADOW_MAP_SIZE);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_SCISSOR_TEST);
    glScissor(1, 1, SHADOW_MAP_SIZE - 2, SHADOW_MAP_SIZE - 2);  // the border stays clear
    // Only the faces turned to the sun: the far side of a closed shape adds nothing but raster work.
    glCullFace(GL_BACK);
    glPolygonOffset(1.5f, 3.0f);
    glUseProgram(_depth.id);
    glUniformMatrix4fv(_depth.viewProjection, 1, GL_FALSE, glm::value_ptr(lightMatrix));
    if (redrawStill) {
        glDisable(GL_SCISSOR_TEST);
        glClear(GL_DEPTH_BUFFER_BIT);
        glEnable(GL_SCISSOR_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        DrawBatches(_stillBatches, false);
        // Kept for the frames to come.
        glDisable(GL_SCISSOR_TEST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, _shadowFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _stillFbo);
        glBlitFramebuffer(0, 0, SHADOW_MAP_SIZE, SHADOW_MAP_SIZE, 0, 0, SHADOW_MAP_SIZE, SHADOW_MAP_SIZE,
                          GL_DEPTH_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, _shadowFbo);
        glEnable(GL_SCISSOR_TEST);
        _stillHash = stillHash;
        ++_stillRedraws;
    } else if (!_restore.empty()) {
        glUseProgram(_restoreProgram);
        glDepthFunc(GL_ALWAYS);
        glDisable(GL_CULL_FACE);
        glDisable(GL_POLYGON_OFFSET_FILL);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, _stillTexture);
        glUniform1i(_uRestoreStill, 0);
        glBindVertexArray(_restoreVao);
        glBindBuffer(GL_ARRAY_BUFFER, _restoreVbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(_restore.size() * sizeof(glm::vec4)), _restore.data(),
                     GL_STREAM_DRAW);
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, GLsizei(_restore.size()));
        ++_drawCalls;
        glBindTexture(GL_TEXTURE_2D, 0);
        glUseProgram(_depth.id);
    }
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    DrawBatches(_shadowBatches, false);
    _restore.swap(_nextRestore);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_POLYGON_OFFSET_FILL);

    glBindFramebuffer(GL_FRAMEBUFFER, _fbo ? _fbo : GLuint(target));
    glViewport(0, 0, drawableSize.x, drawableSize.y);
    glClearColor(list.clearColor.x, list.clearColor.y, list.clearColor.z, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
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
    DrawBatches(_opaqueBatches, true);
    // Software GL rasterises what it has been sent only when flushed (or at the end of the pass): its
    // threads shade the shapes while this one sends the floors, the grid and the blended shapes.
    glFlush();
    DrawBatches(_flatBatches, true);

#ifdef GL_SAMPLES_PASSED
    const GLenum focusQuery = _openGlEs ? GL_ANY_SAMPLES_PASSED : GL_SAMPLES_PASSED;
#else
    const GLenum focusQuery = GL_ANY_SAMPLES_PASSED;  // OpenGL ES headers know no sample counts
#endif
    if (_measureFocus) {
        // The focus again, depth only, against the opaque scene: only its front surface passes where
        // nothing stands before it (a model's own parts hide one another, and those count once).
        glUseProgram(_depth.id);
        glUniformMatrix4fv(_depth.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glDepthMask(GL_FALSE);
        glDepthFunc(GL_LEQUAL);
        glBeginQuery(focusQuery, _queries[0]);
        DrawBatches(_focusBatches, true);
        glEndQuery(focusQuery);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    }

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    if (list.drawGrid) DrawGrid(list.camera, viewProjection);

    if (!_blendedBatches.empty()) {
        glUseProgram(_lit.id);
        DrawBatches(_blendedBatches, true);
    }

    if (_measureFocus) {
        // All of the focus's front surface, nothing else in the way: its own depth alone, then counted.
        glUseProgram(_depth.id);
        glUniformMatrix4fv(_depth.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        glDepthFunc(GL_LESS);
        DrawBatches(_focusBatches, true);
        glDepthMask(GL_FALSE);
        glDepthFunc(GL_LEQUAL);
        glBeginQuery(focusQuery, _queries[1]);
        DrawBatches(_focusBatches, true);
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

void Renderer::AddBatches(const std::vector<const frontend::DrawItem*>& items, bool byMesh,
                          std::vector<Batch>& out, bool sunsMap) {
    out.clear();
    _keyed.clear();
    for (const frontend::DrawItem* drawn : items) {
        const frontend::DrawItem* item = drawn;
        frontend::DrawItem outline;
        if (sunsMap && drawn->shadowMesh) {
            outline = *drawn;
            outline.mesh = drawn->shadowMesh;
            item = &outline;
        }
        if (!MeshFor(*item)) continue;
        const ShapeScaling s =
            item->mesh ? ShapeScaling{item->size, 0.0f} : ScalingFor(item->shape, item->size);
        const std::uint32_t mesh = item->mesh ? std::uint32_t(SHAPE_COUNT) + item->mesh
                                              : std::uint32_t(static_cast<int>(item->shape) % SHAPE_COUNT);
        const bool mirrored = Handedness(item->model, s.scale) < 0.0f;
        Instance instance;
        instance.model = item->model;
        instance.color = item->color;
        instance.scale = glm::vec4(s.scale, s.capOffset);
        _keyed.push_back({(std::uint64_t(mesh) << 1) | (mirrored ? 1u : 0u), instance});
    }
    // One batch per mesh and handedness, each in the items' order; or, where the order is the point
    // (blended shapes, farthest first), one per run of neighbours that share them.
    if (byMesh)
        std::stable_sort(_keyed.begin(), _keyed.end(),
                         [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
    for (const Keyed& k : _keyed) {
        if (out.empty() || out.back().key != k.key)
            out.push_back({k.key, static_cast<int>(_instances.size()), 0});
        _instances.push_back(k.instance);
        ++out.back().count;
    }
}

void Renderer::DrawBatches(const std::vector<Batch>& batches, bool cameraView) {
    for (const Batch& b : batches) {
        const std::uint32_t mesh = std::uint32_t(b.key >> 1);
        const Mesh& m = mesh < std::uint32_t(SHAPE_COUNT) ? _meshes[mesh] : _library[mesh - SHAPE_COUNT - 1];
        // The camera's view flips z (Camera.h): an outward counter-clockwise triangle reaches its screen
        // clockwise; the sun's view keeps it counter-clockwise. A mirrored model turns both.
        const bool mirrored = (b.key & 1u) != 0;
        glFrontFace(cameraView != mirrored ? GL_CW : GL_CCW);
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, _instanceVbo);
        const std::size_t first = std::size_t(b.first) * sizeof(Instance);
        for (GLuint i = 0; i < 4; ++i)
            glVertexAttribPointer(
                4 + i, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                reinterpret_cast<void*>(first + offsetof(Instance, model) + i * sizeof(glm::vec4)));
        glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<void*>(first + offsetof(Instance, color)));
        glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<void*>(first + offsetof(Instance, scale)));
        glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_SHORT, nullptr, b.count);
        ++_drawCalls;
        _triangles += static_cast<long long>(m.indexCount / 3) * b.count;
    }
}

// Expects blending on and depth writes off, as Draw sets them, and leaves the line program bound.
void Renderer::DrawGrid(const ViewPose& camera, const glm::mat4& viewProjection) {
    // The grid is centred where the camera looks at the ground (not far off), moved in whole metres so
    // its lines stay on world metres.
    glm::vec3 focus = camera.position;
    const glm::vec3 forward = camera.rotation * glm::vec3(0.0f, 0.0f, 1.0f);
    // Follows the view ray to y = 0: from 6 m up with forward.y = -0.6 that is 10 m along it,
    // capped at 20 m. A level or upward view never reaches the ground ahead, so the grid then
    // stays under the camera.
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
