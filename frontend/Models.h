// The models a scene names (ModelRenderer::model), built in code from the palette: characters posed
// every frame from their animator, furniture, floors, coins and food as meshes built once and cached.
//
//   characters  ChildBoy, ChildGirl, Mother, Father, Player: head, hair, body, arms and legs as parts
//               (each a cached mesh, tinted), posed by a Pose; a child's skin, hair and clothes come
//               from the palette by its variant, so a crowd is varied
//   furniture   Bath, Foam, Slide, Trampoline (its mat bounces while it plays), Bed, Table, Stool, Plate,
//               CashBox, FoodPoint, Bin, DoorFrame, Gate, Pavement
//   floors      Floor: size x by z; colours[0] its colour; variant 0 tiles, 1 planks, 2 carpet, 3 mats
//   things      Coin, Burger, Chicken
//   PayZone     a ring on the floor that fills with `amount` (the share paid), size x its diameter
// An unknown name draws nothing and is reported by Knows, so the adapter can warn once.
#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "DrawList.h"
#include "Poses.h"

namespace frontend {

// A character's colours (sRGB hex) and shapes.
struct CharacterLook {
    std::uint32_t skin = 0, hair = 0, top = 0, bottom = 0;
    int hairStyle = 0;  // 0 short, 1 pigtails, 2 long, 3 bun, 4 cap
    bool skirt = false;
};
// A child's look: girls and boys from the palette, the variant picking the combination.
CharacterLook ChildLook(bool girl, int variant);

struct ModelInput {
    std::string_view name;
    glm::mat4 world{1.0f};  // the object's transform, moved by the component's offset
    glm::vec3 size{1.0f};
    const std::vector<glm::vec4>* colors = nullptr;  // designer colours replacing the model's, in order
    glm::vec4 tint{1.0f};                            // multiplied into every part (alpha < 1: a ghost)
    int variant = 0;                                 // >= 0
    float amount = 1.0f;                             // 0..1, what a model fills with
    Pose pose;                                       // characters, and slots that play (a trampoline)
    float time = 0.0f;                               // game seconds
    int objectId = 0;
};

class ModelLibrary {
  public:
    static bool Knows(std::string_view name);
    static bool IsCharacter(std::string_view name);
    // Height of a model's top above its origin, metres (where a character's ring and bubble go).
    static float TopOf(std::string_view name);

    // Appends the model's items (nothing for an unknown name).
    void Emit(const ModelInput& input, std::vector<DrawItem>& out);

    std::size_t CachedMeshes() const { return _cache.size(); }

  private:
    template <class Build>
    std::uint32_t Cached(const std::string& key, Build&& build);
    void EmitCharacter(const ModelInput& input, std::vector<DrawItem>& out);

    std::unordered_map<std::string, std::uint32_t> _cache;  // mesh key -> SharedMeshes() id
};

}  // namespace frontend
