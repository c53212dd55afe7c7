// Draws a FrameDrawList's 3D part with OpenGL 3.3 (and, through the shader header, OpenGL ES 3.0):
//   shadows  a depth map from the sun over a box around the ground the camera sees, with room to spare
//            so that it stays put while the camera follows the player (moved in whole texels when the
//            view leaves it, so shadows do not crawl), read with filtered taps: soft edges, and a round
//            soft shadow under every character and item. The still shapes' depth (DrawItem::still) is
//            drawn once and kept while they and the box stay; each frame puts it back where the moving
//            shapes stood and draws those again
//   light    a warm sun, a cool sky over a warm ground bounce (hemispheric ambient), computed in linear
//            space from the authored sRGB colours; gamma on output
//   walls    an occluder (a wall) that stands between the camera and the focus (the player and its stack)
//            drops to an opaque rim and fades above it, and anything else above the floor in the way
//            (a door frame, furniture, another character) fades whole, so the player is never hidden
//   edges    anti-aliased in the renderer's own framebuffer: 4x multisampling resolved into the window's on
//            a GPU; with software GL (llvmpipe, where multisampling alone costs more than the rest of
//            the frame) an edge filter instead, one full-screen pass that blends along the edges it
//            finds in the picture's brightness
//   order    opaque shapes standing up, nearest first, then the flat ones (floors, mats) highest first,
//            the fading 1 m grid, then blended shapes (alpha < 1), farthest first: what stands behind
//            fails the depth test before it is shaded
//   batches  every shape is drawn instanced, its transform, colour and scale per instance: the shapes of
//            a pass that share a mesh (every child's head, the coins) go in one draw call
// The focus can be measured: with SetMeasureFocus the renderer counts, by occlusion queries, the
// focus's samples that pass the depth test against the opaque scene and all of them.
//
// Needs the Window's GL context current from Init to destruction.
#pragma once

#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "DrawList.h"
#include "Meshes.h"

namespace frontend {

// The first lines of every shader: the GLSL version and default precisions. The only place that names
// a version: an OpenGL ES 3.0 context (a browser's WebGL 2) gets "#version 300 es".
const char* ShaderHeader(bool openGlEs);

enum class AntiAliasing : std::uint8_t {
    Automatic,    // Multisample on a GPU, EdgeFilter with software GL
    Multisample,  // 4x (or the most the driver has)
    EdgeFilter,   // a post pass over a single-sampled frame
    None,
};

struct FocusVisibility {
    long long visible = 0;  // focus samples in front of the opaque scene
    long long total = 0;    // focus samples drawn with no depth test
    float Share() const { return total > 0 ? float(visible) / float(total) : 0.0f; }
};

class Renderer {
  public:
    Renderer() = default;
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Compiles the shaders and uploads the meshes; false with `error` (the shader log) on failure.
    bool Init(std::string& error);
    // Clears the frame and draws the items and the grid into a viewport of `drawableSize` pixels of the
    // framebuffer bound at the call (the window's).
    void Draw(const FrameDrawList& list, glm::ivec2 drawableSize);

    int LastDrawCalls() const { return _drawCalls; }
    // How often the still casters' shadows have been drawn afresh (the sun's box moved, or one of them
    // changed); every other frame draws only the moving casters'.
    int StillShadowRedraws() const { return _stillRedraws; }
    // Triangles sent in the last Draw, every pass (the shadow map's, the scene's) counted.
    long long LastTriangles() const { return _triangles; }
    int LastFadedWalls() const { return _fadedWalls; }
    // Counting the focus's samples costs a wait for the frame; off unless asked for.
    void SetMeasureFocus(bool measure) { _measureFocus = measure; }
    const FocusVisibility& LastFocus() const { return _focus; }
    // Off: nothing fades, whatever stands in front of the focus (to see what it would hide).
    void SetClearTheView(bool on) { _clearTheView = on; }
    // Without shadows the sun reaches everything (the depth map is left empty; nothing is drawn into it).
    void SetShadows(bool on) { _shadows = on; }
    // Takes effect at the next Draw; Automatic until set.
    void SetAntiAliasing(AntiAliasing mode) { _requested = mode; }
    AntiAliasing ActiveAntiAliasing() const { return _active; }

    // Where the light comes from (unit vector towards the sun), world space: from the upper left of a
    // view that looks north, 40 degrees up.
    static constexpr glm::vec3 LIGHT_DIRECTION{-0.66f, 0.64f, -0.38f};
    static constexpr int SHADOW_MAP_SIZE = 1024;  // texels a side
    static constexpr float WALL_RIM = 0.35f;      // metres of a faded wall kept opaque
    static constexpr float WALL_FADE = 0.25f;     // alpha of a faded wall above its rim

  private:
    struct Mesh {
        unsigned vao = 0, vbo = 0, ibo = 0;
        int indexCount = 0;
        float radius = 0.0f;            // metres: the farthest vertex from the mesh's origin
        glm::vec3 lo{-0.5f}, hi{0.5f};  // bounds of the vertices, in the mesh's units (a unit shape's)
    };
    struct Program {
        unsigned id = 0;
        int viewProjection = -1, light = -1, lightMatrix = -1, shadowMap = -1, texel = -1;
    };
    // One drawn shape as the vertex shaders read it, per instance.
    struct Instance {
        glm::mat4 model{1.0f};
        glm::vec4 color{1.0f};
        glm::vec4 scale{1.0f};  // xyz: the mesh's scale; w: the capsule halves' offset (ShapeScaling)
    };
    // Instances [first, first + count) of the frame's buffer, drawn with one mesh in one call. key: the
    // mesh (a shape's index, or SHAPE_COUNT + a library id) times two, plus one for a mirrored model.
    struct Batch {
        std::uint64_t key = 0;
        int first = 0, count = 0;
    };
    struct Keyed {
        std::uint64_t key = 0;
        Instance instance;
    };
    static Mesh Upload(const MeshData& data);
    // The shape's mesh, or the library mesh the item names (uploaded on first use); null for an unknown id.
    const Mesh* MeshFor(const frontend::DrawItem& item);
    // Appends the items' instances to _instances and their batches to `out` (cleared first): by mesh
    // (each batch in the items' order) when `byMesh`, else one batch per run of neighbours. `sunsMap`:
    // the items' shadow meshes where they have them.
    void AddBatches(const std::vector<const frontend::DrawItem*>& items, bool byMesh, std::vector<Batch>& out,
                    bool sunsMap = false);
    // `cameraView`: the camera's view (which mirrors), else the sun's.
    void DrawBatches(const std::vector<Batch>& batches, bool cameraView);
    void DrawGrid(const ViewPose& camera, const glm::mat4& viewProjection);
    // The frame's own framebuffer for the anti-aliasing in use, sized and formatted for the framebuffer
    // `target` it ends up in.
    void EnsureFramebuffer(glm::ivec2 size, unsigned target);
    void ReleaseFramebuffer();
    glm::mat4 FitShadow(const ViewPose& camera, float aspect);
    bool Visible(const frontend::DrawItem& item, const std::array<glm::vec4, 6>& planes) const;
    // Whether the item stands above the floor (a floor, a mat or a pay zone only receives shadows: a
    // caster covering the whole map would cost the most and shadow nothing).
    bool CastsShadow(const frontend::DrawItem& item) const;
    // The item's bounds before its model matrix; false for a library mesh not uploaded yet.
    bool LocalBounds(const frontend::DrawItem& item, glm::vec3& lo, glm::vec3& hi) const;

    Program _lit, _depth;  // lit shapes; positions only (the shadow map, the focus queries)
    unsigned _lineProgram = 0;
    std::array<Mesh, SHAPE_COUNT> _meshes{};
    std::vector<Mesh> _library;  // SharedMeshes() by id - 1, uploaded so far (empty Mesh: nothing to draw)
    unsigned _gridVao = 0, _gridVbo = 0;
    int _gridVertexCount = 0;
    int _uLineViewProjection = -1, _uLineColor = -1, _uLineCentre = -1, _uLineRadius = -1;
    unsigned _shadowFbo = 0, _shadowTexture = 0;
    unsigned _fbo = 0, _colorBuffer = 0, _depthBuffer = 0, _colorTexture = 0;
    unsigned _edgeProgram = 0, _emptyVao = 0;
    int _uEdgeFrame = -1, _uEdgeTexel = -1;
    AntiAliasing _requested = AntiAliasing::Automatic, _active = AntiAliasing::None;
    AntiAliasing _automatic = AntiAliasing::Multisample;  // what Automatic means on this driver
    glm::ivec2 _fboSize{0};
    unsigned _fboFormat = 0;  // the multisampled colour buffer's format (the target's own)
    int _formatTarget = -1;   // the framebuffer _targetFormat was asked of
    unsigned _targetFormat = 0;
    int _samples = 1;
    unsigned _queries[2] = {0, 0};
    bool _openGlEs = false;
    bool _measureFocus = false;
    bool _shadows = true;
    bool _clearTheView = true;
    FocusVisibility _focus;
    int _drawCalls = 0;
    long long _triangles = 0;
    int _fadedWalls = 0;
    std::vector<frontend::DrawItem> _scratch;  // this frame's items after wall fading
    // This frame's instances and batches, and the lists they are made from (kept to spare allocations).
    unsigned _instanceVbo = 0;
    std::vector<Instance> _instances;
    std::vector<Keyed> _keyed;
    std::vector<const frontend::DrawItem*> _picked, _flat, _blended;
    std::vector<Batch> _shadowBatches, _opaqueBatches, _flatBatches, _blendedBatches, _focusBatches;
    // The sun's box in its view (FitShadow): x and y from lo over extent, metres; depth nearZ to farZ.
    struct ShadowRegion {
        glm::vec2 lo{0.0f}, extent{0.0f};
        float nearZ = 0.0f, farZ = 0.0f;
        bool valid = false;
    };
    ShadowRegion _region;
    bool _regionMoved = true;  // this frame's FitShadow moved the box
    // The still casters' depth (DrawItem::still) and the hash of what drew it; the rectangles (texture
    // units, corner to corner) the moving casters covered last frame, and this frame's.
    unsigned _stillFbo = 0, _stillTexture = 0;
    std::uint64_t _stillHash = 0;
    int _stillRedraws = 0;
    std::vector<const frontend::DrawItem*> _moving;
    std::vector<Batch> _stillBatches;
    struct Rect {
        glm::vec2 lo, hi;
    };
    std::vector<Rect> _restore, _nextRestore;
    unsigned _restoreProgram = 0, _restoreVao = 0, _restoreVbo = 0;
    int _uRestoreStill = -1;
};

}  // namespace frontend
