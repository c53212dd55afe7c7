/*
 * Turns a model name with its pose, colours, size and world matrix into DrawItems that refer to
 * meshes by id. Emit sends people to EmitCharacter, which hangs separate body parts on a chain of
 * joint matrices, and handles furniture, floors and food itself with one or more items each. Both
 * get their ids through Cached, which runs a mesh builder only when its string key is new and
 * stores the result in the shared mesh library. A key therefore has to name whatever shapes the
 * mesh, while pose and tint travel in the item and need no new mesh.
 */
#include "Models.h"

#include <fmt/format.h>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <array>
#include <cmath>

#include "MeshBuilder.h"
#include "Meshes.h"
#include "Palette.h"

namespace frontend {
namespace {

namespace pal = palette;
// Vertex colours are multiplied by the item's colour, so a white part shows exactly the colour its
// DrawItem carries.
constexpr std::uint32_t WHITE = 0xFFFFFF;
const glm::mat4 I{1.0f};

// The numeric value becomes the prefix of a character's cache keys (Child gives "0:", Player
// "3:"), so two kinds must not share a value.
enum class Kind { Child, Mother, Father, Player };

// Where a body's joints are, metres above the feet (facing +z).
struct Body {
    // BodyOf fills this struct by position, so reordering or inserting a field shifts the numbers
    // after it without a compile error.
    float hipY, hipHalf, legLength, legRadius;
    glm::vec3 torsoSize;  // width, height, depth
    // The torso covers hipY + torsoBottom up to that plus torsoSize.y; for a child that is 0.26 -
    // 0.04 = 0.22 m to 0.56 m.
    float torsoBottom;    // above the hip, can be negative (a torso over the hips)
    // shoulderY and headY count from the feet, not from the hip. Code that places parts in the
    // hip's frame has to subtract hipY first.
    float shoulderY, shoulderHalf, armLength, armRadius;
    float headY, headDiameter;
};

// In each row hipY is 0.02 m more than legLength, because the shoe that LimbMesh adds reaches a
// little past the leg's nominal length. Change the two together or the feet leave the floor.
Body BodyOf(Kind kind) {
    switch (kind) {
        case Kind::Child:
            return {0.26f, 0.075f, 0.24f, 0.068f, {0.34f, 0.34f, 0.27f}, -0.04f, 0.51f, 0.2f,
                    0.22f, 0.055f, 0.71f, 0.37f};
        case Kind::Player:
            return {0.56f, 0.11f,  0.54f, 0.09f, {0.5f, 0.56f, 0.34f}, -0.06f, 1.0f, 0.3f,
                    0.46f, 0.075f, 1.27f, 0.44f};
        case Kind::Mother:
            return {0.72f, 0.1f,  0.7f, 0.085f, {0.46f, 0.62f, 0.3f}, -0.04f, 1.28f, 0.28f,
                    0.56f, 0.07f, 1.5f, 0.38f};
        case Kind::Father:
            return {0.76f, 0.12f,  0.74f, 0.1f, {0.56f, 0.6f, 0.36f}, -0.06f, 1.3f, 0.33f,
                    0.58f, 0.085f, 1.5f,  0.4f};
    }
    // Reached only by a value outside the enumerators. The Child case returns directly, so this
    // call goes one level deep.
    return BodyOf(Kind::Child);
}

// Both child names, and any other name not listed, end up as Child. Whether the child is a girl is
// decided from the name again in EmitCharacter.
Kind KindOf(std::string_view name) {
    if (name == "Player") return Kind::Player;
    if (name == "Mother") return Kind::Mother;
    if (name == "Father") return Kind::Father;
    return Kind::Child;
}

// The hex value has no alpha, so the result's alpha is the tint's own.
glm::vec4 Colour(std::uint32_t hex, const glm::vec4& tint) {
    return glm::vec4(pal::Srgb(hex), 1.0f) * tint;
}

// The designer's colour i when given (as hex), else the model's own.
std::uint32_t Pick(const ModelInput& in, std::size_t i, std::uint32_t own) {
    // A missing list and a list that is too short both mean the model's own colour, so a designer
    // can set only the first few entries.
    if (!in.colors || i >= in.colors->size()) return own;
    // Clamping comes before packing because a channel above 1 would round past 255 and spill into
    // the bits of its neighbour. A channel of 0.5 becomes 127.5, which rounds to 128, or 0x80.
    const glm::vec4 c = glm::clamp((*in.colors)[i], glm::vec4(0.0f), glm::vec4(1.0f));
    return (std::uint32_t(std::lround(c.x * 255.0f)) << 16) |
           (std::uint32_t(std::lround(c.y * 255.0f)) << 8) | std::uint32_t(std::lround(c.z * 255.0f));
}

// ---- character parts (unit-tinted meshes, white where the tint shows)

MeshData HeadMesh(const Body& b, bool eyesClosed) {
    // The origin is the middle of the head and the face looks along +z. Features are fractions of
    // the radius r, so they keep their proportions on all the bodies.
    MeshBuilder m;
    const float d = b.headDiameter, r = 0.5f * d;
    m.Sphere(I, glm::vec3(d, d * 0.96f, d * 0.94f), WHITE, 10, 7);
    for (float side : {-1.0f, 1.0f}) {
        // At this spot the head's surface is about 0.88 r forward, so an eye centred at 0.9 r
        // stands half out of it. Moving it back much further would bury it in the head.
        const glm::vec3 eye{side * 0.34f * r, 0.08f * r, 0.9f * r};
        if (eyesClosed)
            m.RoundedBox(Place(eye), glm::vec3(0.28f * r, 0.05f * r, 0.08f * r), 0.0f, pal::EYES);
        else
            m.Sphere(Place(eye), glm::vec3(0.2f * r, 0.26f * r, 0.12f * r), pal::EYES, 5, 3);
        m.Sphere(Place({side * 0.58f * r, -0.22f * r, 0.74f * r}), glm::vec3(0.24f * r, 0.14f * r, 0.1f * r),
                 pal::CHEEK, 5, 2);
    }
    // A small smile.
    m.RoundedBox(Place({0.0f, -0.36f * r, 0.9f * r}, {-10.0f, 0.0f, 0.0f}),
                 glm::vec3(0.3f * r, 0.05f * r, 0.06f * r), 0.0f, pal::EYES);
    return m.Take();
}

// `coarse`: the outline only, for the sun's map (a few texels across).
MeshData HairMesh(const Body& b, int style, bool coarse = false) {
    MeshBuilder m;
    // The cap's front is at -0.2 r + 1.0 r = 0.8 r, short of the face at 0.94 r, while its top is
    // at 0.24 r + 0.86 r = 1.1 r, above the skull's 0.96 r. That covers the crown and leaves the
    // face out.
    const float d = b.headDiameter, r = 0.5f * d;
    // Only the spheres and the peak get cheaper in the coarse version; the box of long hair is the
    // same in both.
    const int segments = coarse ? 6 : 10, rings = coarse ? 4 : 6, small = coarse ? 5 : 8,
              smallRings = coarse ? 3 : 5;
    // A cap of hair over the top and the back of the head, leaving the face free below a fringe.
    m.Sphere(Place({0.0f, 0.24f * r, -0.2f * r}), glm::vec3(2.12f * r, 1.72f * r, 2.0f * r), WHITE, segments,
             rings);
    // The cap above is shared by every style, and a style only adds to it. Style 0 and unknown
    // numbers leave the plain cap.
    switch (style) {
        case 1:  // pigtails
            for (float side : {-1.0f, 1.0f})
                m.Sphere(Place({side * 1.05f * r, -0.15f * r, -0.2f * r}), glm::vec3(0.55f * r), WHITE, small,
                         smallRings);
            break;
        case 2:  // long hair down the back
            m.RoundedBox(Place({0.0f, -0.55f * r, -0.55f * r}), glm::vec3(1.7f * r, 1.3f * r, 0.6f * r),
                         0.2f * r, WHITE);
            break;
        case 3:  // a bun
            m.Sphere(Place({0.0f, 0.95f * r, -0.35f * r}), glm::vec3(0.7f * r), WHITE, small, smallRings);
            break;
        case 4:  // a cap with a peak (coloured by the tint too)
            m.Cylinder(Place({0.0f, 0.55f * r, 0.85f * r}), 1.2f * r, 0.08f * r, WHITE, segments);
            break;
        default:
            break;
    }
    return m.Take();
}

MeshData TorsoMesh(const Body& b) {
    MeshBuilder m;
    const glm::vec3 s = b.torsoSize;
    m.RoundedBox(Place({0.0f, b.torsoBottom + 0.5f * s.y, 0.0f}), s, 0.45f * std::min(s.x, s.z), WHITE);
    return m.Take();
}

// An arm or a leg's outline for the sun's map.
MeshData CoarseLimbMesh(float length, float radius) {
    // Same axis, length and radius as LimbMesh, with fewer sides and no hand or shoe. A change to
    // the limb's line has to be made in both, or the shadow no longer matches the limb.
    MeshBuilder m;
    m.Capsule(I, {0.0f, -radius * 0.5f, 0.0f}, {0.0f, -length + radius, 0.0f}, radius, WHITE, 5);
    return m.Take();
}

// The joint is at the origin and the limb hangs down along -y, so a rotation about the origin
// swings it from the hip or shoulder.
MeshData LimbMesh(float length, float radius, std::uint32_t endColour) {
    MeshBuilder m;
    // The end piece below is centred at -length + 0.6 radius and is 0.95 radius tall on each side,
    // so it reaches 0.35 radius past the length. For a child's leg that is 0.24 + 0.024 = 0.264 m
    // under a hip at 0.26 m, which puts the sole about on the floor.
    m.Capsule(I, {0.0f, -radius * 0.5f, 0.0f}, {0.0f, -length + radius, 0.0f}, radius, WHITE, 8);
    // A hand or a shoe at the end, in its own shade (multiplied by the tint).
    m.Sphere(Place({0.0f, -length + radius * 0.6f, radius * 0.25f}),
             glm::vec3(radius * 2.3f, radius * 1.9f, radius * 2.6f), endColour, 6, 3);
    return m.Take();
}

// Holds what a kind wears over the torso, in the hip's frame like TorsoMesh, because both are
// drawn with the same body matrix. Heights taken from the head therefore have hipY subtracted.
MeshData ExtraMesh(Kind kind, const Body& b, bool skirt) {
    MeshBuilder m;
    const glm::vec3 s = b.torsoSize;
    switch (kind) {
        case Kind::Player:
            // The apron: a bib and a skirt in front, with a pocket.
            m.RoundedBox(Place({0.0f, b.torsoBottom + 0.55f * s.y, 0.5f * s.z + 0.005f}),
                         glm::vec3(0.72f * s.x, 0.7f * s.y, 0.04f), 0.015f, pal::PLAYER_APRON);
            // The apron's skirt is 0.3 m high around its centre and wider at the bottom: the first
            // diameter given to Frustum is the lower one.
            m.Frustum(Place({0.0f, b.torsoBottom - 0.08f, 0.06f}), s.x * 1.2f, s.x * 1.02f, 0.3f,
                      pal::PLAYER_APRON, 12);
            m.RoundedBox(Place({0.0f, b.torsoBottom + 0.3f * s.y, 0.5f * s.z + 0.03f}),
                         glm::vec3(0.3f * s.x, 0.16f * s.y, 0.03f), 0.01f, 0xFFFFFF);
            // The cap: a crown and a peak in the player's own colour.
            m.Sphere(Place({0.0f, b.headY + 0.2f * b.headDiameter - b.hipY, -0.01f}),
                     glm::vec3(1.08f * b.headDiameter, 0.56f * b.headDiameter, 1.08f * b.headDiameter),
                     pal::PLAYER_CAP, 10, 4);
            // The peak is centred 0.44 head diameters forward, so about half of the disc sticks
            // out in front and the rest is hidden in the crown and the head.
            m.Cylinder(Place({0.0f, b.headY + 0.12f * b.headDiameter - b.hipY, 0.44f * b.headDiameter}),
                       0.62f * b.headDiameter, 0.03f, pal::PLAYER_CAP, 10);
            break;
        case Kind::Mother:
            // A dress: a bell from the chest to the knees.
            m.Frustum(Place({0.0f, b.torsoBottom + 0.05f - 0.2f, 0.0f}), s.x * 1.5f, s.x * 0.95f, 0.62f,
                      WHITE, 12);
            break;
        case Kind::Father:
            // A tie and a collar.
            m.RoundedBox(Place({0.0f, b.torsoBottom + 0.62f * s.y, 0.5f * s.z + 0.01f}),
                         glm::vec3(0.07f, 0.3f, 0.03f), 0.01f, pal::FATHER_TIE);
            m.RoundedBox(Place({0.0f, b.torsoBottom + 0.96f * s.y, 0.0f}),
                         glm::vec3(0.5f * s.x, 0.06f, s.z * 0.9f), 0.02f, 0xFFFFFF);
            break;
        // Without a skirt this leaves the mesh empty; EmitCharacter avoids that by asking for no
        // extra at all in that case.
        case Kind::Child:
            if (skirt)
                m.Frustum(Place({0.0f, b.torsoBottom + 0.02f, 0.0f}), s.x * 1.45f, s.x * 0.98f, 0.16f, WHITE,
                          12);
            break;
    }
    return m.Take();
}

// ---- furniture

MeshData BathMesh() {
    // The origin is on the floor at the middle of the bath. The body's underside is at 0.32 - 0.28
    // = 0.04 m, and the chrome balls at the corners fill the gap down to the floor.
    MeshBuilder m;
    m.RoundedBox(Place({0, 0.32f, 0}), {1.1f, 0.56f, 1.9f}, 0.16f, pal::PORCELAIN);
    // The rim: a lip around the top, and the water a little below it.
    m.RoundedBox(Place({-0.5f, 0.6f, 0}), {0.14f, 0.08f, 1.9f}, 0.035f, pal::PORCELAIN_SHADE);
    m.RoundedBox(Place({0.5f, 0.6f, 0}), {0.14f, 0.08f, 1.9f}, 0.035f, pal::PORCELAIN_SHADE);
    m.RoundedBox(Place({0, 0.6f, -0.9f}), {1.1f, 0.08f, 0.14f}, 0.035f, pal::PORCELAIN_SHADE);
    m.RoundedBox(Place({0, 0.6f, 0.9f}), {1.1f, 0.08f, 0.14f}, 0.035f, pal::PORCELAIN_SHADE);
    m.Quad(Place({0, 0.57f, 0}), {0.88f, 1.68f}, pal::WATER);
    for (float x : {-0.42f, 0.42f})
        for (float z : {-0.75f, 0.75f}) m.Sphere(Place({x, 0.05f, z}), glm::vec3(0.14f), pal::CHROME, 6, 3);
    // The tap at the wall end.
    m.Capsule(I, {0, 0.6f, -0.9f}, {0, 0.88f, -0.9f}, 0.04f, pal::CHROME, 6);
    m.Capsule(I, {0, 0.88f, -0.9f}, {0, 0.88f, -0.7f}, 0.035f, pal::CHROME, 6);
    return m.Take();
}

MeshData FoamMesh() {
    MeshBuilder m;
    // Each entry is a puff's centre in x, y, z and its width in w. The height is 0.6 of the width,
    // which makes flattened, overlapping mounds.
    const std::array<glm::vec4, 7> puffs{{{-0.2f, 0.0f, -0.45f, 0.36f},
                                          {0.18f, 0.02f, -0.2f, 0.4f},
                                          {-0.12f, 0.0f, 0.1f, 0.42f},
                                          {0.2f, 0.0f, 0.38f, 0.36f},
                                          {-0.18f, 0.0f, 0.55f, 0.3f},
                                          {0.05f, 0.08f, -0.05f, 0.3f},
                                          {0.22f, 0.0f, -0.62f, 0.26f}}};
    for (const glm::vec4& p : puffs)
        m.Sphere(Place({p.x, p.y - 0.05f, p.z}), glm::vec3(p.w, p.w * 0.6f, p.w), pal::FOAM, 8, 4);
    return m.Take();
}

MeshData SlideMesh() {
    MeshBuilder m;
    // Ladder at the wall end: two rails and rungs.
    for (float x : {-0.3f, 0.3f}) m.Cylinder(Place({x, 0.85f, -1.0f}), 0.07f, 1.7f, pal::LADDER, 6);
    // Rungs sit at 0.3, 0.6, 0.9, 1.2 and 1.5 m. Cylinders stand along y, so a 90 degree turn
    // about z lays each one across the rails; Place takes degrees, while glm::rotate further down
    // takes radians.
    for (int i = 0; i < 5; ++i)
        m.Cylinder(Place({0, 0.3f + 0.3f * float(i), -1.0f}, {0, 0, 90}), 0.05f, 0.6f, pal::LADDER, 6);
    // The platform on four posts, with handles.
    m.RoundedBox(Place({0, 1.6f, -0.7f}), {0.8f, 0.1f, 0.62f}, 0.04f, pal::SLIDE_FRAME);
    // Posts are only needed at the front edge, since the ladder's rails already stand at the back
    // edge of the platform.
    for (float x : {-0.38f, 0.38f}) {
        m.Cylinder(Place({x, 0.8f, -0.45f}), 0.07f, 1.6f, pal::SLIDE_FRAME, 6);
        m.Capsule(I, {x, 1.6f, -0.95f}, {x, 2.0f, -0.7f}, 0.035f, pal::SLIDE_FRAME, 6);
    }
    // The chute down into the room, with raised sides.
    const glm::mat4 chute = Place({0, 0.86f, 0.4f}, {43.0f, 0, 0});
    // Tilted by 43 degrees, the 2.3 m board has its ends 1.15 * sin 43 = 0.78 m above and below
    // its centre at 0.86 m: 1.64 m at the platform and 0.08 m at the landing pad. Changing the
    // length or the angle moves both ends.
    m.RoundedBox(chute, {0.7f, 0.06f, 2.3f}, 0.025f, pal::SLIDE_CHUTE);
    // The sides are placed in the chute's own frame, so they follow its tilt. Multiplying in the
    // other order would tilt their offsets differently.
    for (float x : {-0.36f, 0.36f})
        m.RoundedBox(chute * Place({x, 0.07f, 0}), {0.07f, 0.16f, 2.3f}, 0.03f, pal::SLIDE_CHUTE);
    m.RoundedBox(Place({0, 0.04f, 1.25f}), {0.8f, 0.08f, 0.3f}, 0.03f, pal::SLIDE_FRAME);
    return m.Take();
}

// The mat is a mesh of its own because Emit moves it during a jump while the ring, legs and
// springs stay still.
MeshData TrampolineFrameMesh() {
    MeshBuilder m;
    m.Torus(Place({0, 0.38f, 0}), 0.8f, 0.07f, pal::TRAMPOLINE_FRAME, 20, 6);
    // Legs start at 45 degrees and step by 90, which puts them at the corners and not on the axes,
    // and they splay outwards from 0.80 to 0.86 m.
    for (int i = 0; i < 4; ++i) {
        const float a = glm::quarter_pi<float>() + glm::half_pi<float>() * float(i);
        const glm::vec3 d{std::cos(a), 0, std::sin(a)};
        m.Capsule(I, d * 0.8f + glm::vec3(0, 0.36f, 0), d * 0.86f + glm::vec3(0, 0.03f, 0), 0.045f,
                  pal::TRAMPOLINE_FRAME, 6);
    }
    // Twelve springs, one every 30 degrees. Their inner ends at 0.6 m lie just inside the mat's
    // radius of 0.61 m, so no gap shows between mat and spring.
    for (int i = 0; i < 12; ++i) {
        const float a = glm::two_pi<float>() * float(i) / 12.0f;
        const glm::vec3 d{std::cos(a), 0, std::sin(a)};
        m.Capsule(I, d * 0.6f + glm::vec3(0, 0.36f, 0), d * 0.76f + glm::vec3(0, 0.38f, 0), 0.018f,
                  pal::SPRING, 4);
    }
    return m.Take();
}

// Centred on the origin with no height of its own; Emit supplies the height, including the dip.
MeshData TrampolineMatMesh() {
    MeshBuilder m;
    m.Cylinder(I, 1.22f, 0.03f, pal::TRAMPOLINE_MAT, 16);
    m.Torus(Place({0, 0.016f, 0}), 0.61f, 0.012f, pal::TRAMPOLINE_FRAME, 16, 4);
    return m.Take();
}

MeshData BedMesh() {
    MeshBuilder m;
    m.RoundedBox(Place({0, 0.24f, 0}), {1.15f, 0.26f, 2.05f}, 0.06f, pal::BED_FRAME);
    for (float x : {-0.5f, 0.5f})
        for (float z : {-0.93f, 0.93f}) m.Cylinder(Place({x, 0.06f, z}), 0.1f, 0.12f, pal::WOOD_DARK, 6);
    m.RoundedBox(Place({0, 0.5f, -1.02f}), {1.22f, 0.95f, 0.12f}, 0.05f, pal::BED_FRAME);
    m.RoundedBox(Place({0, 0.34f, 1.02f}), {1.22f, 0.6f, 0.1f}, 0.04f, pal::BED_FRAME);
    // The layers overlap on purpose so no gap opens between them: the frame ends at 0.37 m, the
    // mattress fills 0.37 to 0.53 m, and the pillow and blanket both start at 0.51 m. The head end
    // is at -z.
    m.RoundedBox(Place({0, 0.45f, 0}), {1.05f, 0.16f, 1.95f}, 0.06f, pal::SHEET);
    m.RoundedBox(Place({0, 0.58f, -0.7f}), {0.76f, 0.14f, 0.38f}, 0.06f, pal::PILLOW);
    m.RoundedBox(Place({0, 0.55f, 0.36f}), {1.09f, 0.08f, 1.2f}, 0.035f, pal::BLANKET);
    // Slightly larger than the blanket in width and height (its top is at 0.5945 m against 0.59
    // m), so the stripe's faces never coincide with the blanket's and flicker.
    m.RoundedBox(Place({0, 0.552f, -0.12f}), {1.1f, 0.085f, 0.14f}, 0.03f, pal::BLANKET_STRIPE);
    return m.Take();
}

MeshData TableMesh() {
    MeshBuilder m;
    m.RoundedBox(Place({0, 0.72f, 0}), {1.7f, 0.08f, 1.1f}, 0.035f, pal::WOOD);
    // The runner is 0.759 to 0.771 m high, sunk 1 mm into the table top at 0.76 m and standing 11
    // mm proud of it.
    m.RoundedBox(Place({0, 0.765f, 0}), {1.2f, 0.012f, 0.5f}, 0.0f, 0xF4E7C8);
    for (float x : {-0.72f, 0.72f})
        for (float z : {-0.42f, 0.42f}) m.Cylinder(Place({x, 0.35f, z}), 0.09f, 0.7f, pal::WOOD_DARK, 6);
    return m.Take();
}

MeshData StoolMesh() {
    MeshBuilder m;
    m.Cylinder(Place({0, 0.39f, 0}), 0.42f, 0.07f, pal::STOOL, 12);
    // Three legs, 120 degrees apart, leaning out from 0.12 m under the seat to 0.16 m near the
    // floor.
    for (int i = 0; i < 3; ++i) {
        const float a = glm::two_pi<float>() * float(i) / 3.0f;
        const glm::vec3 d{std::cos(a), 0, std::sin(a)};
        m.Capsule(I, d * 0.12f + glm::vec3(0, 0.37f, 0), d * 0.16f + glm::vec3(0, 0.02f, 0), 0.025f,
                  pal::WOOD_DARK, 4);
    }
    return m.Take();
}

MeshData PlateMesh() {
    MeshBuilder m;
    m.Cylinder(I, 0.36f, 0.02f, pal::PLATE, 12);
    m.Torus(Place({0, 0.012f, 0}), 0.165f, 0.014f, pal::PLATE_RIM, 12, 4);
    return m.Take();
}

// Only the width and depth of size are used; the border's height and the coin sign have fixed
// measures.
MeshData CashBoxMesh(glm::vec3 size) {
    MeshBuilder m;
    const float w = size.x, d = size.z;
    m.RoundedBox(Place({0, 0.03f, 0}), {w, 0.06f, d}, 0.03f, pal::CASH_BOX_TOP);
    // A raised border so the coins lie in a tray.
    m.RoundedBox(Place({-0.5f * w + 0.08f, 0.08f, 0}), {0.16f, 0.16f, d}, 0.06f, pal::CASH_BOX);
    m.RoundedBox(Place({0.5f * w - 0.08f, 0.08f, 0}), {0.16f, 0.16f, d}, 0.06f, pal::CASH_BOX);
    m.RoundedBox(Place({0, 0.08f, -0.5f * d + 0.08f}), {w, 0.16f, 0.16f}, 0.06f, pal::CASH_BOX);
    m.RoundedBox(Place({0, 0.08f, 0.5f * d - 0.08f}), {w, 0.16f, 0.16f}, 0.06f, pal::CASH_BOX);
    // A coin sign in the middle of the tray.
    m.Cylinder(Place({0, 0.065f, 0}), 1.1f, 0.01f, pal::COIN_RIM, 16);
    // The tray's floor is at 0.06 m, the rim disc's top at 0.07 m and this one's at 0.075 m. Each
    // disc has to end above the one under it to be seen.
    m.Cylinder(Place({0, 0.07f, 0}), 0.9f, 0.01f, pal::COIN, 16);
    return m.Take();
}

MeshData FoodPointMesh() {
    MeshBuilder m;
    // The model sits on the object at its middle height (the food pile goes on top).
    m.RoundedBox(Place({0, -0.02f, 0}), {1.3f, 0.76f, 1.3f}, 0.08f, pal::COUNTER);
    // The counter body spans -0.40 to 0.36 m and this slab 0.35 to 0.41 m, so the model's foot is
    // 0.4 m below its origin, unlike the furniture built up from the floor.
    m.RoundedBox(Place({0, 0.38f, 0}), {1.4f, 0.06f, 1.4f}, 0.03f, pal::COUNTER_TOP);
    m.RoundedBox(Place({0, -0.05f, 0.655f}), {1.0f, 0.14f, 0.02f}, 0.0f, pal::COUNTER_TOP);
    m.Cylinder(Place({-0.45f, 0.44f, -0.45f}), 0.26f, 0.06f, pal::PLATE, 10);
    return m.Take();
}

MeshData BinMesh() {
    MeshBuilder m;
    // Stands on the origin: 0.84 m high around 0.42 m, widening from 0.66 to 0.8 m. The lid ring's
    // radius of 0.4 m matches that upper rim.
    m.Frustum(Place({0, 0.42f, 0}), 0.66f, 0.8f, 0.84f, pal::BIN, 12);
    m.Torus(Place({0, 0.85f, 0}), 0.4f, 0.05f, pal::BIN_LID, 12, 4);
    m.RoundedBox(Place({0, 0.45f, 0.37f}, {-5.0f, 0, 0}), {0.3f, 0.3f, 0.02f}, 0.0f, 0xFFFFFF);
    return m.Take();
}

MeshData DoorFrameMesh(glm::vec3 size) {
    MeshBuilder m;
    // A height or thickness of zero or less falls back to 2.5 m and 0.4 m. The width has no
    // fallback, so the caller has to give it.
    const float w = size.x, h = size.y > 0.0f ? size.y : 2.5f, t = size.z > 0.0f ? size.z : 0.4f;
    for (float side : {-1.0f, 1.0f})
        m.RoundedBox(Place({side * (0.5f * w + 0.1f), 0.5f * (h + 0.15f), 0}), {0.26f, h + 0.15f, t + 0.14f},
                     0.06f, pal::DOOR_FRAME);
    // A mat across the threshold.
    m.RoundedBox(Place({0, 0.012f, 0}), {w, 0.024f, t + 0.6f}, 0.01f, 0xE8DCC8);
    return m.Take();
}

// size.x is the clear width between the posts' outer structure and the only part of size that is
// read. The posts' inner faces stand 0.05 m outside it on each side.
MeshData GateMesh(glm::vec3 size) {
    MeshBuilder m;
    const float w = size.x;
    for (float side : {-1.0f, 1.0f}) {
        m.RoundedBox(Place({side * (0.5f * w + 0.25f), 1.4f, 0}), {0.4f, 2.8f, 0.5f}, 0.1f, pal::GATE_POST);
        m.Sphere(Place({side * (0.5f * w + 0.25f), 2.95f, 0}), glm::vec3(0.42f), pal::COIN, 8, 5);
        // An open gate leaf folded back against the post, its bars in a row.
        for (int i = 0; i < 4; ++i)
            m.Cylinder(Place({side * (0.5f * w + 0.1f), 0.6f, -0.3f - 0.3f * float(i)}), 0.05f, 1.2f,
                       pal::GATE, 6);
        // The bars are at z = -0.3, -0.6, -0.9 and -1.2 m; this rail and the one below run from
        // -0.2 to -1.3 m, so they reach past the first and last bar.
        m.RoundedBox(Place({side * (0.5f * w + 0.1f), 1.15f, -0.75f}), {0.06f, 0.08f, 1.1f}, 0.02f,
                     pal::GATE);
        m.RoundedBox(Place({side * (0.5f * w + 0.1f), 0.15f, -0.75f}), {0.06f, 0.08f, 1.1f}, 0.02f,
                     pal::GATE);
    }
    return m.Take();
}

MeshData PavementMesh(glm::vec3 size) {
    MeshBuilder m;
    const float w = size.x, d = size.z;
    // The whole area is laid in the joint colour first, 5 mm lower than the slabs, and the joints
    // are simply where no slab covers it.
    m.Quad(Place({0, 0.005f, 0}), {w, d}, pal::PAVEMENT_JOINT);
    // Slabs of 1.5 m with joints between them, every other row shifted by half a slab.
    const float slab = 1.5f, gap = 0.06f;
    // Rows are cut to a whole number and then stretched to fill the depth: 4 m gives int(2.67) = 2
    // rows of 2 m. At least one row and column remain for a very small area.
    const int rows = std::max(1, int(d / slab)), cols = std::max(1, int(w / slab));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c <= cols; ++c) {
            // Odd rows start half a slab further left, which is why the column loop runs one past
            // cols. With a width of 3 m the shifted row needs its third slab, 0.75 to 2.25 m, cut
            // to 1.5 m.
            const float shift = (r % 2) ? 0.5f * slab : 0.0f;
            float x0 = -0.5f * w + float(c) * slab - shift, x1 = x0 + slab;
            x0 = std::max(x0, -0.5f * w);
            x1 = std::min(x1, 0.5f * w);
            // Drops the empty or very narrow pieces that the cut leaves. It also keeps the width
            // positive once the 0.06 m gap is taken off below.
            if (x1 - x0 < 0.2f) continue;
            const float z0 = -0.5f * d + float(r) * (d / float(rows));
            // A fixed rule in place of a random one, so the same size gives the same pavement. It
            // picks every fifth slab and moves along one column per row: column 0 in row 0, column
            // 1 in row 1.
            const std::uint32_t tone = ((r * 7 + c * 3) % 5 == 0) ? 0xD4CFC7 : pal::PAVEMENT;
            m.Quad(Place({0.5f * (x0 + x1), 0.01f, z0 + 0.5f * d / float(rows)}),
                   {x1 - x0 - gap, d / float(rows) - gap}, tone);
        }
    return m.Take();
}

// Two tones of the floor's colour: one a shade darker.
std::uint32_t Shade(std::uint32_t hex, float factor) {
    // The factor may be above 1, as for the carpet's middle, so the clamp keeps a bright channel
    // from overflowing into the next byte when packed. Adding 0.5 rounds to the nearest value.
    const glm::vec3 c = glm::clamp(pal::Srgb(hex) * factor, glm::vec3(0.0f), glm::vec3(1.0f));
    return (std::uint32_t(c.x * 255.0f + 0.5f) << 16) | (std::uint32_t(c.y * 255.0f + 0.5f) << 8) |
           std::uint32_t(c.z * 255.0f + 0.5f);
}

// The floor's top lies at about y = 0 for each pattern, and layers are held a few millimetres
// apart so they don't fight for the same depth.
MeshData FloorMesh(glm::vec3 size, std::uint32_t colour, int pattern) {
    MeshBuilder m;
    const float w = size.x, d = size.z;
    const std::uint32_t dark = Shade(colour, 0.95f);
    switch (pattern) {
        case 1: {  // planks along x, staggered
            const float plank = 0.5f, length = 2.4f;
            // The row count is rounded and the plank width adjusted to fit: a depth of 3.2 m gives
            // round(6.4) = 6 rows of 0.533 m, with no cut plank at the edge.
            const int rows = std::max(1, int(std::round(d / plank)));
            const float pd = d / float(rows);
            for (int r = 0; r < rows; ++r) {
                // The row offset repeats every three rows (0, 0.8 and 1.6 m), so the plank ends of
                // neighbouring rows don't line up.
                const float shift = float(r % 3) * length / 3.0f;
                for (float x0 = -0.5f * w - shift; x0 < 0.5f * w; x0 += length) {
                    const float a = std::max(x0, -0.5f * w), b = std::min(x0 + length, 0.5f * w);
                    // Leaves out slivers under 5 cm, which also guarantees a positive width after
                    // the 3 cm joint is subtracted.
                    if (b - a < 0.05f) continue;
                    // Numbers the planks so that the tone alternates along a row. For a 10 m
                    // floor, row 0 starts at x0 = -5: 95 / 2.4 gives 39, odd, the plain colour;
                    // the next plank gives 40, the dark one.
                    const int n = int(std::floor((x0 + 100.0f) / length)) + r;
                    m.Quad(Place({0.5f * (a + b), 0.0f, -0.5f * d + (float(r) + 0.5f) * pd}),
                           {b - a - 0.03f, pd - 0.03f}, n % 2 ? colour : dark);
                }
            }
            // The darker base lies 3 mm below the planks and shows through the gaps as joints.
            m.Quad(Place({0, -0.003f, 0}), {w, d}, Shade(colour, 0.8f));
            break;
        }
        case 2:  // carpet with a border
            m.Quad(I, {w, d}, Shade(colour, 0.88f));
            // The insets take 1.2 m and then 2.6 m off each side, so both sides have to be longer
            // than 2.6 m for the three quads to have a positive size.
            m.Quad(Place({0, 0.004f, 0}), {w - 1.2f, d - 1.2f}, colour);
            m.Quad(Place({0, 0.006f, 0}), {w - 2.6f, d - 2.6f}, Shade(colour, 1.04f));
            break;
        default: {  // 0 tiles, 3 soft mats: a checker of two tones
            // Floors wider than 30 m get 2 m tiles, which keeps the number of quads down: 40 m
            // needs 20 columns, not 40. The mesh's 16-bit indices can address at most 65536
            // vertices.
            const float tile = pattern == 3 ? 2.0f : (w > 30.0f ? 2.0f : 1.0f);
            // Tiles are stretched to fit a whole number: 7.4 m wide gives 7 columns of about 1.06
            // m.
            const int cols = std::max(1, int(std::round(w / tile))),
                      rows = std::max(1, int(std::round(d / tile)));
            const float tw = w / float(cols), td = d / float(rows);
            // This single quad is the dark half of the checker, so the loop only adds the squares
            // where row plus column is even.
            m.Quad(Place({0, -0.003f, 0}), {w, d}, dark);
            for (int r = 0; r < rows; ++r)
                for (int c = 0; c < cols; ++c)
                    if ((r + c) % 2 == 0)
                        m.Quad(Place({-0.5f * w + (float(c) + 0.5f) * tw, 0.0f,
                                      -0.5f * d + (float(r) + 0.5f) * td}),
                               {tw, td}, colour);
            break;
        }
    }
    return m.Take();
}

MeshData CoinMesh() {
    MeshBuilder m;
    m.Cylinder(I, 0.5f, 0.1f, pal::COIN, 16);
    m.Torus(I, 0.235f, 0.045f, pal::COIN_RIM, 16, 5);
    // The discs are thicker than the coin's 0.1 m (0.112 and 0.116), so each stands out on both
    // faces and the coin looks the same when it turns over.
    m.Cylinder(Place({0, 0.0f, 0}), 0.26f, 0.112f, pal::COIN_SHINE, 12);
    m.Cylinder(Place({0, 0.0f, 0}), 0.2f, 0.116f, pal::COIN, 10);
    return m.Take();
}

// The tutorial's marker over its target: a fat gold arrow pointing down, its tip at the origin. The
// head is a four-sided pyramid and the shaft square, so the marker's turn reads from above.
MeshData PointerMesh() {
    MeshBuilder m;
    // A frustum is centred on its position, so 0.6 m of height around 0.3 m puts the lower end,
    // with diameter 0, at the origin.
    m.Frustum(Place({0, 0.3f, 0}), 0.0f, 0.95f, 0.6f, pal::COIN, 4);
    m.Frustum(Place({0, 0.62f, 0}), 0.98f, 0.98f, 0.06f, pal::COIN_RIM, 4);
    m.RoundedBox(Place({0, 1.0f, 0}, {0, 45, 0}), {0.36f, 0.72f, 0.36f}, 0.04f, pal::COIN);
    return m.Take();
}

MeshData BurgerMesh() {
    MeshBuilder m;
    m.Cylinder(Place({0, -0.08f, 0}), 0.4f, 0.08f, pal::FOOD_BUN, 12);
    m.Cylinder(Place({0, -0.01f, 0}), 0.42f, 0.07f, pal::FOOD_PATTY, 12);
    m.Cylinder(Place({0, 0.035f, 0}), 0.44f, 0.025f, pal::FOOD_LETTUCE, 12);
    // Only the upper part of this flattened ball is seen; the rest is hidden inside the lettuce
    // and patty, which are wider.
    m.Sphere(Place({0, 0.05f, 0}), {0.4f, 0.2f, 0.4f}, pal::FOOD_BUN, 10, 4);
    return m.Take();
}

MeshData ChickenMesh() {
    MeshBuilder m;
    m.Sphere(Place({0.05f, 0, 0}), {0.32f, 0.22f, 0.26f}, pal::FOOD_CHICKEN, 8, 5);
    // The bone starts at x = -0.08, inside the meat that ends at -0.11, so the two join without a
    // gap.
    m.Capsule(I, {-0.08f, 0, 0}, {-0.22f, 0, 0}, 0.035f, pal::FOOD_BONE, 6);
    m.Sphere(Place({-0.24f, 0, 0}), glm::vec3(0.09f), pal::FOOD_BONE, 6, 3);
    return m.Take();
}

// A flat ring on the floor, lying in y = 0, `share` of a turn of it (from the far side, clockwise seen
// from above).
MeshData RingMesh(float outer, float inner, float share, std::uint32_t colour) {
    MeshBuilder m;
    m.Annulus(I, outer, inner, 0.0f, share, colour);
    return m.Take();
}

}  // namespace

CharacterLook ChildLook(bool girl, int variant) {
    // Coprime steps through each table, so neighbouring variants differ in every colour.
    const auto v = static_cast<std::size_t>(std::max(variant, 0));
    CharacterLook look;
    look.skin = pal::SKIN[(v * 3 + 1) % pal::SKIN.size()];
    look.hair = pal::HAIR[(v * 5 + (girl ? 2 : 0)) % pal::HAIR.size()];
    look.top = pal::CLOTHES[(v * 3 + (girl ? 5 : 1)) % pal::CLOTHES.size()];
    look.bottom =
        girl ? pal::CLOTHES[(v * 3 + 2) % pal::CLOTHES.size()] : pal::TROUSERS[v % pal::TROUSERS.size()];
    // Top and bottom may draw the same entry or equal colours; the bottom then takes a trouser
    // colour so the two stay distinguishable in most cases.
    if (look.bottom == look.top) look.bottom = pal::TROUSERS[(v + 1) % pal::TROUSERS.size()];
    // Girls cycle through styles 1 to 3. Of the boys, variants 2, 5, 8 and so on wear the peaked
    // cap (4) and the others plain hair (0).
    look.hairStyle = girl ? 1 + int(v % 3) : (v % 3 == 2 ? 4 : 0);
    // Girls wear a skirt except for variants 3, 7, 11 and so on.
    look.skirt = girl && v % 4 != 3;
    return look;
}

// Works together with KindOf: a name added only here would be drawn with a child's body, since
// KindOf falls back to Child.
bool ModelLibrary::IsCharacter(std::string_view name) {
    return name == "ChildBoy" || name == "ChildGirl" || name == "Mother" || name == "Father" ||
           name == "Player";
}

// The list repeats the names Emit handles, matched exactly and with case. A new model has to be
// added in both places, because Emit draws nothing for a name it doesn't recognise.
bool ModelLibrary::Knows(std::string_view name) {
    static constexpr std::string_view OTHERS[] = {"Bath",  "Foam",      "Slide",   "Trampoline", "Bed",
                                                  "Table", "Stool",     "Plate",   "CashBox",    "FoodPoint",
                                                  "Bin",   "DoorFrame", "Gate",    "Pavement",   "Floor",
                                                  "Coin",  "Burger",    "Chicken", "PayZone",    "Pointer"};
    return IsCharacter(name) || std::find(std::begin(OTHERS), std::end(OTHERS), name) != std::end(OTHERS);
}

// The height of the crown for a standing character, for a child 0.71 + 0.185 = 0.895 m. Hair, the
// player's cap and the pose are not counted, and other models get a flat 1 m.
float ModelLibrary::TopOf(std::string_view name) {
    if (!IsCharacter(name)) return 1.0f;
    const Body b = BodyOf(KindOf(name));
    return b.headY + 0.5f * b.headDiameter;
}

// The key alone decides whether build runs, so a parameter left out of it would return the mesh
// made for an earlier value. Entries are never dropped here, so keys should take a limited number
// of values.
template <class Build>
std::uint32_t ModelLibrary::Cached(const std::string& key, Build&& build) {
    if (const auto it = _cache.find(key); it != _cache.end()) return it->second;
    const std::uint32_t id = SharedMeshes().Add(build());
    _cache.emplace(key, id);
    return id;
}

// Settles the look first, then fetches the part meshes, then builds the matrices from the root
// outwards and adds one item per part. Colours go into the items, so differently dressed
// characters of one kind share their meshes.
void ModelLibrary::EmitCharacter(const ModelInput& in, std::vector<DrawItem>& out) {
    const Kind kind = KindOf(in.name);
    const Body b = BodyOf(kind);
    const Pose& p = in.pose;
    CharacterLook look;
    switch (kind) {
        case Kind::Child:
            look = ChildLook(in.name == "ChildGirl", in.variant);
            break;
        case Kind::Player:
            look = {pal::SKIN[1], pal::HAIR[1], pal::PLAYER_SHIRT, pal::PLAYER_TROUSERS, 0, false};
            break;
        case Kind::Mother:
            // The variant changes a mother's skin, hair and hair style, which alternates between
            // long hair (2) and a bun (3); the dress keeps its colour unless the designer sets
            // one.
            look = {pal::SKIN[(in.variant + 2) % pal::SKIN.size()],
                    pal::HAIR[(in.variant * 5 + 3) % pal::HAIR.size()],
                    pal::MOTHER_DRESS,
                    pal::TROUSERS[2],
                    2 + in.variant % 2,
                    false};
            break;
        case Kind::Father:
            look = {pal::SKIN[(in.variant + 1) % pal::SKIN.size()],
                    pal::HAIR[(in.variant * 5) % pal::HAIR.size()],
                    pal::FATHER_COAT,
                    pal::TROUSERS[1],
                    0,
                    false};
            break;
    }
    // The designer's list has a fixed order here: top, bottom, hair, skin. It is applied after the
    // look is complete, so it wins over the variant's choice.
    look.top = Pick(in, 0, look.top);
    look.bottom = Pick(in, 1, look.bottom);
    look.hair = Pick(in, 2, look.hair);
    look.skin = Pick(in, 3, look.skin);

    // Parts are sized by the kind's body, so the kind has to be in each key; otherwise a father
    // could be given a child's arm.
    const std::string prefix = fmt::format("{}:", int(kind));
    const auto head =
        Cached(prefix + (p.eyesClosed ? "head-closed" : "head"), [&] { return HeadMesh(b, p.eyesClosed); });
    const auto hair =
        Cached(prefix + fmt::format("hair{}", look.hairStyle), [&] { return HairMesh(b, look.hairStyle); });
    const auto torso = Cached(prefix + "torso", [&] { return TorsoMesh(b); });
    // A white end means the hand takes the colour of the arm's item, while the shoe below has its
    // own shade.
    const auto arm = Cached(prefix + "arm", [&] { return LimbMesh(b.armLength, b.armRadius, 0xFFFFFF); });
    const auto leg = Cached(prefix + "leg", [&] { return LimbMesh(b.legLength, b.legRadius, pal::SHOE); });
    // Outlines for the sun's map: a character's shadow is a few texels across.
    const auto headShadow = Cached(prefix + "head-shadow", [&] {
        MeshBuilder m;
        const float d = b.headDiameter;
        m.Sphere(I, glm::vec3(d, d * 0.96f, d * 0.94f), WHITE, 6, 4);
        return m.Take();
    });
    const auto hairShadow = Cached(prefix + fmt::format("hair{}-shadow", look.hairStyle),
                                   [&] { return HairMesh(b, look.hairStyle, true); });
    const auto armShadow =
        Cached(prefix + "arm-shadow", [&] { return CoarseLimbMesh(b.armLength, b.armRadius); });
    const auto legShadow =
        Cached(prefix + "leg-shadow", [&] { return CoarseLimbMesh(b.legLength, b.legRadius); });
    // Adults always wear an extra, a child only with a skirt. Id 0 stands for none, which works
    // because the library's ids start at 1.
    const bool hasExtra = kind != Kind::Child || look.skirt;
    const auto extra = hasExtra ? Cached(prefix + (look.skirt ? "extra-skirt" : "extra"),
                                         [&] { return ExtraMesh(kind, b, look.skirt); })
                                : 0u;

    // Adds one part to the output. Parts called without a shadow mesh, the torso and the extra,
    // leave shadowMesh at 0.
    auto item = [&](std::uint32_t mesh, const glm::mat4& m, std::uint32_t colour, std::uint32_t shadow = 0) {
        DrawItem d;
        d.mesh = mesh;
        d.shadowMesh = shadow;
        d.model = m;
        d.color = Colour(colour, in.tint);
        d.objectId = in.objectId;
        out.push_back(d);
    };
    const glm::mat4 root = glm::translate(in.world, {0.0f, p.lift - p.sink, 0.0f});
    // The turn is about the hip, and a positive lean tips the head back towards -z.
    const glm::mat4 hip = glm::rotate(glm::translate(root, {0.0f, b.hipY, 0.0f}), -p.lean, {1, 0, 0});
    // Breathing stretches only the height, measured from the hip. Everything hung on this matrix
    // follows, so arms, head and hair stay attached to the torso; 1 is the resting value.
    const glm::mat4 body = glm::scale(hip, {1.0f, p.breath, 1.0f});
    // Legs turn at the hip: forward is a negative turn about x (the foot goes to +z).
    for (float side : {-1.0f, 1.0f}) {
        // The swing has opposite signs for the two legs, so they stride in turn, while legsForward
        // moves both together. With 0 and 0.4 the legs are at -0.4 and +0.4 radians.
        const float swing = p.legsForward + side * p.legSwing;
        // In the ordinary case the leg hangs from the root and not from the leaning, breathing
        // body, so the feet stay put when the torso moves.
        glm::mat4 m = glm::translate(root, {side * b.hipHalf, b.hipY, 0.0f});
        if (p.lean > 1.0f)
            m = glm::rotate(glm::translate(hip, {side * b.hipHalf, 0.0f, 0.0f}),
                            -0.5f * glm::pi<float>() + 0.1f, {1, 0, 0});
        else
            m = glm::rotate(m, -swing, {1, 0, 0});
        item(leg, m, kind == Kind::Mother ? look.skin : look.bottom, legShadow);
    }
    item(torso, body, look.top);
    // A dress takes the top's colour and a child's skirt the bottom's. The player's and the
    // father's extras have their colours in the vertices, so their item is white.
    if (extra) item(extra, body, kind == Kind::Mother ? look.top : (look.skirt ? look.bottom : 0xFFFFFF));
    for (float side : {-1.0f, 1.0f}) {
        // The arms swing against each other like the legs; rightArmExtra goes to the arm on the +x
        // side alone.
        float raise = p.armRaise + side * p.armSwing + (side > 0.0f ? p.rightArmExtra : 0.0f);
        glm::mat4 m = glm::translate(body, {side * b.shoulderHalf, b.shoulderY - b.hipY, 0.0f});
        // Holds each arm about 7 degrees away from the body. It is applied outside the raise, so
        // the arm first swings forward and is then tilted outwards.
        m = glm::rotate(m, side * 0.12f, {0, 0, 1});
        m = glm::rotate(m, -raise, {1, 0, 0});
        item(arm, m, look.top, armShadow);
    }
    // Head and hair meshes are both built around the middle of the head, so one matrix serves
    // both.
    const glm::mat4 headAt = glm::translate(body, {0.0f, b.headY - b.hipY, 0.0f});
    item(head, headAt, look.skin, headShadow);
    item(hair, headAt, look.hair, hairShadow);
}

// Tries the names in turn and returns at the first match; an unknown name adds nothing to out.
// Existing items in out are kept.
void ModelLibrary::Emit(const ModelInput& in, std::vector<DrawItem>& out) {
    if (IsCharacter(in.name)) {
        EmitCharacter(in, out);
        return;
    }
    // The item's colour is just the tint, because these meshes have their colours in the vertices.
    auto push = [&](std::uint32_t mesh, const glm::mat4& m) {
        DrawItem d;
        d.mesh = mesh;
        d.model = m;
        d.color = in.tint;
        d.objectId = in.objectId;
        out.push_back(d);
    };
    const std::string name(in.name);
    // Sizes are rounded to centimetres in the key, so 2.001 and 2.004 share the mesh built for
    // whichever came first. That keeps tiny float differences from filling the library.
    auto sized = [&](const char* what) {
        return fmt::format("{}:{:.2f}:{:.2f}:{:.2f}", what, in.size.x, in.size.y, in.size.z);
    };
    if (name == "Bath") return push(Cached(name, BathMesh), in.world);
    if (name == "Foam") return push(Cached(name, FoamMesh), in.world);
    if (name == "Slide") return push(Cached(name, SlideMesh), in.world);
    if (name == "Bed") return push(Cached(name, BedMesh), in.world);
    if (name == "Table") return push(Cached(name, TableMesh), in.world);
    if (name == "Stool") return push(Cached(name, StoolMesh), in.world);
    if (name == "Plate") return push(Cached(name, PlateMesh), in.world);
    if (name == "FoodPoint") return push(Cached(name, FoodPointMesh), in.world);
    if (name == "Bin") return push(Cached(name, BinMesh), in.world);
    if (name == "Coin") return push(Cached(name, CoinMesh), in.world);
    if (name == "Pointer") return push(Cached(name, PointerMesh), in.world);
    if (name == "Burger") return push(Cached(name, BurgerMesh), in.world);
    if (name == "Chicken") return push(Cached(name, ChickenMesh), in.world);
    if (name == "CashBox")
        return push(Cached(sized("CashBox"), [&] { return CashBoxMesh(in.size); }), in.world);
    if (name == "DoorFrame")
        return push(Cached(sized("DoorFrame"), [&] { return DoorFrameMesh(in.size); }), in.world);
    if (name == "Gate") return push(Cached(sized("Gate"), [&] { return GateMesh(in.size); }), in.world);
    if (name == "Pavement")
        return push(Cached(sized("Pavement"), [&] { return PavementMesh(in.size); }), in.world);
    if (name == "Floor") {
        // The floor's colour is baked into its vertices in several shades, so unlike a character's
        // clothes it has to be part of the key, as does the pattern taken from variant.
        const std::uint32_t colour = Pick(in, 0, pal::HALL_FLOOR);
        return push(Cached(sized("Floor") + fmt::format(":{:06x}:{}", colour, in.variant),
                           [&] { return FloorMesh(in.size, colour, in.variant); }),
                    in.world);
    }
    if (name == "Trampoline") {
        push(Cached(name, TrampolineFrameMesh), in.world);
        // The mat gives under the jumping child: lowest when the child lands.
        float dip = 0.0f;
        if (in.pose.activity == Activity::Jump) {
            // The slot's own animator plays the same jump as the child's (Poses.cpp): lift 0.7 m at the top.
            const float bounce = std::clamp(in.pose.lift / 0.7f, 0.0f, 1.0f);
            // On landing (lift 0) the mat is 0.1 m down, at 0.26 m; at a lift of 0.35 m it is at
            // 0.31 m, and from 0.7 m up it is flat at 0.36 m. Without a jump the dip stays 0.
            dip = 0.1f * (1.0f - bounce);
        }
        return push(Cached("TrampolineMat", TrampolineMatMesh),
                    glm::translate(in.world, {0.0f, 0.36f - dip, 0.0f}));
    }
    if (name == "PayZone") {
        // An empty track, the paid share over it in gold, and a coin sign in the middle.
        const float diameter = in.size.x > 0.0f ? in.size.x : 2.0f;
        const float outer = 0.5f * diameter, inner = outer * 0.78f;
        // The paid share is rounded to 48ths, so at most 48 fill meshes are made per diameter
        // however smoothly the amount grows. Half paid gives step 24; below 1/96 it gives 0 and no
        // fill is drawn.
        const int step = int(std::round(std::clamp(in.amount, 0.0f, 1.0f) * 48.0f));
        // outer and inner both follow from the diameter, so that is all the key needs. The layers
        // rise from 0.015 m for the backing to 0.045 m for the coin's top, and the fill is laid at
        // 0.025 m, just above the track.
        push(Cached(fmt::format("PayZoneTrack:{:.2f}", diameter),
                    [&] {
                        MeshBuilder m;
                        m.Annulus(Place({0, 0.02f, 0}), outer, inner, 0.0f, 1.0f, pal::PAY_RING_EMPTY);
                        m.Annulus(Place({0, 0.021f, 0}), inner, inner * 0.94f, 0.0f, 1.0f, 0xFFFFFF);
                        m.Quad(Place({0, 0.015f, 0}), {inner * 1.35f, inner * 1.35f}, 0xFFF4D6);
                        m.Cylinder(Place({0, 0.03f, 0}), inner * 0.9f, 0.02f, pal::COIN_RIM, 16);
                        m.Cylinder(Place({0, 0.035f, 0}), inner * 0.72f, 0.02f, pal::COIN, 16);
                        return m.Take();
                    }),
             in.world);
        if (step > 0)
            push(Cached(fmt::format("PayZoneFill:{:.2f}:{}", diameter, step),
                        [&] { return RingMesh(outer, inner, float(step) / 48.0f, pal::PAY_RING); }),
                 glm::translate(in.world, {0.0f, 0.025f, 0.0f}));
        return;
    }
}

}  // namespace frontend
