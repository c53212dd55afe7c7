// The look's logic: which activity and pose a character's animator selects, how a character model turns
// a pose into parts, the children's variety, the models' cost in triangles and their cache, the rooms'
// pictures in the bubbles, and the pay zone's ring filling with the paid share.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "MeshBuilder.h"
#include "Meshes.h"
#include "Models.h"
#include "Poses.h"
#include "Sprites.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/ModelRenderer.h"
#include "rooms/SlotPayZone.h"
#include "support/ItemWorld.h"
#include "ui/CharacterEmotionView.h"

namespace {

using namespace frontend;

// Trigger slots of PoseInput::fired.
enum Trigger { MOVE, BATHE, SLIDE, JUMP, EAT, SLEEP, THROW, SLOT_IDLE };

// One look at the animator. The test adds dt to its clock before it calls Update, so dt is the
// time since the previous look. The triggers in fire are counted just before that look, and
// expected is what Update must then return.
struct Step {
    std::vector<Trigger> fire;  // fired since the previous step
    float speed = 0.0f;
    bool carried = false;
    float dt = 1.0f / 60.0f;
    Activity expected = Activity::Idle;
};

// Each case plays its steps in order on one PoseTracker, so a step's answer depends on what the
// earlier steps left behind. A new tracker and a zeroed PoseInput per case keep the cases apart.
TEST(Poses, TheAnimatorsTriggersAndSpeedPickTheActivity) {
    struct Case {
        const char* what;
        std::vector<Trigger> before;  // fired before the character is first seen
        std::vector<Step> steps;
    };
    // The dt values place the limits. In the throw case the trigger is seen at 10.02 s, Throw must
    // still show at 10.32 s and be gone by 10.82 s, so its hold may end anywhere from 0.3 to 0.8 s
    // after the trigger. In the riding case the BATHE that fired during the ride must not come
    // back afterwards: the step after the ride expects Idle.
    const Case cases[] = {
        {"what fired before the first look is history",
         {BATHE, SLEEP},
         {{{}, 0.0f, false, 0.5f, Activity::Idle}}},
        {"walking and stopping follow the speed",
         {},
         {{{MOVE}, 0.8f, false, 0.02f, Activity::Walk}, {{}, 0.0f, false, 0.02f, Activity::Idle}}},
        {"a bath holds while a stale speed lingers, until MOVE",
         {},
         {{{BATHE}, 0.5f, false, 0.02f, Activity::Bathe},
          {{}, 0.5f, false, 0.5f, Activity::Bathe},
          {{MOVE}, 0.7f, false, 0.02f, Activity::Walk}}},
        {"each room's trigger its own activity",
         {},
         {{{SLIDE}, 0.0f, false, 0.02f, Activity::Slide},
          {{JUMP}, 0.0f, false, 0.02f, Activity::Jump},
          {{EAT}, 0.0f, false, 0.02f, Activity::Eat},
          {{SLEEP}, 0.0f, false, 0.02f, Activity::Sleep}}},
        {"a slot's own animator: its idle trigger ends the play",
         {},
         {{{JUMP}, 0.0f, false, 0.02f, Activity::Jump}, {{SLOT_IDLE}, 0.0f, false, 0.02f, Activity::Idle}}},
        {"riding on the stack wins, and ends with the ride",
         {},
         {{{BATHE}, 0.0f, true, 0.02f, Activity::Carried},
          {{}, 0.9f, true, 0.02f, Activity::Carried},
          {{}, 0.0f, false, 0.02f, Activity::Idle}}},
        {"a parent's throw shows for a moment",
         {},
         {{{THROW}, 0.0f, false, 0.02f, Activity::Throw},
          {{}, 0.0f, false, 0.3f, Activity::Throw},
          {{}, 0.0f, false, 0.5f, Activity::Idle}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PoseTracker tracker;
        PoseInput in;
        // A trigger slot is a running count, not a flag. Nothing here sets it back to zero, so the
        // tracker can only notice a trigger as a rise since its last Update.
        for (Trigger t : c.before) ++in.fired[t];
        float time = 10.0f;
        // This Update gives the tracker its baseline counts. Without it the first step's triggers
        // would themselves be taken as history and the step would stay Idle.
        EXPECT_EQ(tracker.Update(in, time).activity, Activity::Idle) << "the first look";
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& s = c.steps[i];
            for (Trigger t : s.fire) ++in.fired[t];
            // Speed and carried are states, overwritten at each step, while the trigger counts
            // above add up over the whole case.
            in.moveSpeed = s.speed;
            in.carried = s.carried;
            time += s.dt;
            // Comparing names makes a failure print readable activities. The std::string on one
            // side forces a comparison of the text, where two C strings would be compared by
            // address.
            EXPECT_EQ(ToString(tracker.Update(in, time).activity), std::string(ToString(s.expected)))
                << "step " << i;
        }
    }
}

TEST(Poses, ProgressRingOnlyWhileATaskRunsAndIdleBreathesTwoPercent) {
    PoseInput in;
    in.progress[1] = 0.4f;  // BATHE_PROGRESS
    const Pose bathing = ShapePose(Activity::Bathe, in, 3.0f, 2.0f);
    EXPECT_TRUE(bathing.showProgress);
    EXPECT_FLOAT_EQ(bathing.progress, 0.4f);
    // The upper end is exclusive: at exactly 1.0 the task counts as finished, though the activity
    // is still Bathe.
    in.progress[1] = 1.0f;
    EXPECT_FALSE(ShapePose(Activity::Bathe, in, 3.0f, 2.0f).showProgress) << "a finished task shows no ring";
    EXPECT_FALSE(ShapePose(Activity::Walk, in, 3.0f, 2.0f).showProgress);

    // The start values lie outside the expected range on the wrong side, so the first sample
    // replaces both.
    float lo = 2.0f, hi = 0.0f;
    // 600 frames at 60 a second sample about ten seconds of idling. The stretch has to contain
    // both the fullest and the emptiest point of a breath, or lo and hi would stop short of 0.98
    // and 1.02.
    for (int frame = 0; frame < 600; ++frame) {
        const float b = ShapePose(Activity::Idle, in, float(frame) / 60.0f, 0.0f).breath;
        lo = std::min(lo, b);
        hi = std::max(hi, b);
    }
    EXPECT_NEAR(lo, 0.98f, 0.002f);
    EXPECT_NEAR(hi, 1.02f, 0.002f);
}

// The model matrix of each part a character model emits, for one pose.
std::vector<DrawItem> Character(ModelLibrary& library, const char* name, Activity activity,
                                float lift = -1.0f) {
    // The time handed to ShapePose is fixed, so two calls with the same activity differ only by
    // the lift the caller gives.
    ModelInput in;
    in.name = name;
    in.pose = ShapePose(activity, PoseInput{}, 1.0f, 0.0f);
    // A negative lift means "keep the pose's own". Zero is a real override, which the jump test
    // uses to hold a character on the ground in the Jump pose.
    if (lift >= 0.0f) in.pose.lift = lift;
    std::vector<DrawItem> out;
    library.Emit(in, out);
    return out;
}

// Finds the highest point in world space by putting every vertex through its part's matrix, so
// rotated and scaled parts are measured as they are drawn. Every item's mesh must be registered in
// SharedMeshes(), because the result of Find is dereferenced at once. An empty list returns -1e9.
float Top(const std::vector<DrawItem>& items) {
    float top = -1e9f;
    for (const DrawItem& d : items)
        for (const MeshVertex& v : SharedMeshes().Find(d.mesh)->vertices)
            top = std::max(top, glm::vec3(d.model * glm::vec4(v.position, 1.0f)).y);
    return top;
}

TEST(Models, CharactersStandTheirHeightsAndPosesMoveTheirParts) {
    ModelLibrary library;
    // Children 0.9 m, the player 1.5 m, parents 1.7 m (ART direction), within a few centimetres.
    for (auto [name, height] : {std::pair{"ChildBoy", 0.9f},
                                {"ChildGirl", 0.9f},
                                {"Player", 1.5f},
                                {"Mother", 1.7f},
                                {"Father", 1.7f}}) {
        const auto items = Character(library, name, Activity::Walk);
        EXPECT_NEAR(Top(items), height, 0.06f) << name;
        // TopOf is given only the name, with no pose, so it is held to the same height as the top
        // measured from the vertices.
        EXPECT_NEAR(ModelLibrary::TopOf(name), height, 0.06f) << name;
        for (const DrawItem& d : items) EXPECT_NE(SharedMeshes().Find(d.mesh), nullptr) << name;
    }
    // Asleep, a child lies down (its top near the bed) with its eyes closed (another head mesh).
    const auto awake = Character(library, "ChildGirl", Activity::Idle);
    const auto asleep = Character(library, "ChildGirl", Activity::Sleep);
    EXPECT_LT(Top(asleep), 0.5f * Top(awake));
    // Only mesh ids are collected, not matrices. Lying down moves the same meshes and would leave
    // the two sets equal, so a difference proves that another mesh was chosen.
    std::set<std::uint32_t> awakeMeshes, asleepMeshes;
    for (const DrawItem& d : awake) awakeMeshes.insert(d.mesh);
    for (const DrawItem& d : asleep) asleepMeshes.insert(d.mesh);
    EXPECT_NE(awakeMeshes, asleepMeshes);
    // A jump lifts every part by the jump's height.
    const auto ground = Character(library, "ChildBoy", Activity::Jump, 0.0f);
    const auto air = Character(library, "ChildBoy", Activity::Jump, 0.6f);
    // The loop below pairs the parts by index, so it needs lists of equal length. It then compares
    // the translation column of each matrix, model[3], whose y is the part's height.
    ASSERT_EQ(ground.size(), air.size());
    for (size_t i = 0; i < ground.size(); ++i)
        EXPECT_NEAR(air[i].model[3].y - ground[i].model[3].y, 0.6f, 1e-4f);
    // Walking swings the legs one way and the other.
    ModelInput step;
    step.name = "ChildBoy";
    std::vector<float> legTilt;
    // Three moments within about a quarter of a second, so that the leg is caught at clearly
    // different points of its swing.
    for (float t : {0.0f, 0.13f, 0.26f}) {
        PoseInput in;
        in.moveSpeed = 1.0f;
        step.pose = ShapePose(Activity::Walk, in, t, 0.0f);
        std::vector<DrawItem> out;
        library.Emit(step, out);
        // An upright leg has a z of 0 in its up axis, and a leg tilted by an angle has the sine of
        // it, if the axis is unscaled. A spread of 0.3 then means roughly 17 degrees between the
        // extremes, for instance from -8.6 to +8.6. This relies on the order in which Emit lists
        // the parts.
        legTilt.push_back(out[0].model[1].z);  // the first part is the left leg: its up axis's z
    }
    EXPECT_GT(
        *std::max_element(legTilt.begin(), legTilt.end()) - *std::min_element(legTilt.begin(), legTilt.end()),
        0.3f);
}

TEST(Models, ChildrenAreVariedAndGirlsAndBoysDiffer) {
    // A look counts as distinct by skin, hair colour and top only. The set drops repeats, so the
    // minimum of 14 out of 2 x 8 entries tolerates two duplicates.
    std::set<std::tuple<std::uint32_t, std::uint32_t, std::uint32_t>> looks;
    for (int v = 0; v < 8; ++v) {
        const CharacterLook boy = ChildLook(false, v), girl = ChildLook(true, v);
        looks.insert({boy.skin, boy.hair, boy.top});
        looks.insert({girl.skin, girl.hair, girl.top});
        EXPECT_FALSE(boy.skirt) << v;
        EXPECT_TRUE(boy.hairStyle == 0 || boy.hairStyle == 4) << "boys: short hair or a cap, " << v;
        EXPECT_GE(girl.hairStyle, 1) << "girls: pigtails, long hair or a bun, " << v;
        EXPECT_LE(girl.hairStyle, 3) << v;
        EXPECT_NE(girl.top, girl.bottom) << v;
        // At v = 7 this asks for variant 8, so ChildLook also has to accept a number past the
        // eight collected here.
        EXPECT_NE(ChildLook(false, v).top, ChildLook(false, v + 1).top) << "neighbours differ, " << v;
    }
    EXPECT_GE(looks.size(), 14u) << "sixteen children, (nearly) all different";
}

// Characters go into the sun's map as coarse outlines (a character's shadow is a few texels across):
// the arms, the legs, the head and the hair, in far fewer triangles than the character drawn.
TEST(Models, CharactersCastShadowsWithCoarseOutlines) {
    ModelLibrary library;
    for (const char* name : {"ChildBoy", "ChildGirl", "Player", "Mother", "Father"}) {
        std::size_t drawn = 0, outlined = 0, outlines = 0;
        for (const DrawItem& d : Character(library, name, Activity::Walk)) {
            // A shadowMesh of 0 means that the part has no outline of its own. It then casts its
            // shadow with the drawn mesh, and the outlined sum below counts that mesh's triangles.
            outlines += d.shadowMesh ? 1 : 0;
            drawn += SharedMeshes().Find(d.mesh)->indices.size() / 3;
            outlined += SharedMeshes().Find(d.shadowMesh ? d.shadowMesh : d.mesh)->indices.size() / 3;
        }
        EXPECT_EQ(outlines, 6u) << name << ": two arms, two legs, the head and the hair";
        // Says "under two thirds" without a division that would round: with 900 triangles drawn,
        // 599 outlined pass (1797 < 1800) and 600 do not.
        EXPECT_LT(outlined * 3, drawn * 2) << name << ": " << outlined << " of " << drawn << " triangles";
    }
}

TEST(Models, LowPolyAndBuiltOnce) {
    ModelLibrary library;
    // Three indices make one triangle. A mesh used by several parts is counted once for each part,
    // since each is drawn.
    auto triangles = [](const std::vector<DrawItem>& items) {
        std::size_t n = 0;
        for (const DrawItem& d : items) n += SharedMeshes().Find(d.mesh)->indices.size() / 3;
        return n;
    };
    // Software GL pays per triangle: a character and a piece of furniture stay within a budget, so a
    // busy level of 40 characters and 40 pieces stays well under 100k triangles.
    for (const char* name : {"ChildBoy", "ChildGirl", "Player", "Mother", "Father"})
        EXPECT_LT(triangles(Character(library, name, Activity::Idle)), 1300u) << name;
    for (const char* name :
         {"Bath", "Foam", "Slide", "Trampoline", "Bed", "Table", "Stool", "Plate", "CashBox", "FoodPoint",
          "Bin", "DoorFrame", "Gate", "Coin", "Burger", "Chicken", "PayZone"}) {
        ModelInput in;
        in.name = name;
        in.size = {2.0f, 2.5f, 2.0f};
        // A half-filled amount makes the PayZone emit its filled ring as well as the empty track,
        // so both count towards the budget.
        in.amount = 0.5f;
        std::vector<DrawItem> out;
        library.Emit(in, out);
        // An empty list has zero triangles and would pass the budget below, so a model that draws
        // nothing is caught here first.
        ASSERT_FALSE(out.empty()) << name;
        EXPECT_LT(triangles(out), 1500u) << name;
        EXPECT_TRUE(ModelLibrary::Knows(name)) << name;
    }
    EXPECT_FALSE(ModelLibrary::Knows("Spaceship"));
    // Drawing everything again builds nothing new: the meshes are cached.
    const std::size_t cached = library.CachedMeshes(), shared = SharedMeshes().Count();
    for (int frame = 0; frame < 3; ++frame) {
        // The result is dropped, as only the effect on the caches matters. ChildGirl was drawn in
        // Idle before and walks here, so a change of pose must move the existing parts and not
        // build new ones.
        Character(library, "ChildGirl", Activity::Walk);
        ModelInput in;
        in.name = "Bath";
        std::vector<DrawItem> out;
        library.Emit(in, out);
    }
    EXPECT_EQ(library.CachedMeshes(), cached);
    EXPECT_EQ(SharedMeshes().Count(), shared);
}

TEST(Models, PayZoneRingFillsInSteps) {
    ModelLibrary library;
    // Emits a PayZone of fixed size, so that the amount is the only thing that varies between
    // calls.
    auto fill = [&](float amount) {
        ModelInput in;
        in.name = "PayZone";
        in.size = {2.0f, 0.0f, 2.0f};
        in.amount = amount;
        std::vector<DrawItem> out;
        library.Emit(in, out);
        return out;
    };
    EXPECT_EQ(fill(0.0f).size(), 1u) << "nothing paid: the empty track only";
    const auto half = fill(0.5f), full = fill(1.0f);
    // Item 0 is the track and item 1 the filled part. The sizes are asserted because half[1] and
    // full[1] are read next.
    ASSERT_EQ(half.size(), 2u);
    ASSERT_EQ(full.size(), 2u);
    // The fill grows by geometry: a larger share gives a mesh with more indices, not the same mesh
    // scaled.
    EXPECT_LT(SharedMeshes().Find(half[1].mesh)->indices.size(),
              SharedMeshes().Find(full[1].mesh)->indices.size());
}

TEST(MeshBuilder, RoundedPartsAreClosedAndFaceOutwards) {
    // Each part alone, centred at the origin: every triangle faces away from the centre.
    const std::uint32_t c = 0x808080;
    const glm::mat4 I(1.0f);
    struct Case {
        const char* what;
        MeshData mesh;
    };
    std::vector<Case> cases;
    cases.push_back({"rounded box", MeshBuilder().RoundedBox(I, {2.0f, 1.0f, 0.6f}, 0.2f, c).Take()});
    cases.push_back({"sharp box", MeshBuilder().RoundedBox(I, {1.0f, 1.0f, 1.0f}, 0.0f, c).Take()});
    cases.push_back({"cylinder", MeshBuilder().Cylinder(I, 1.0f, 2.0f, c).Take()});
    cases.push_back({"frustum", MeshBuilder().Frustum(I, 1.0f, 0.5f, 1.0f, c).Take()});
    cases.push_back({"sphere", MeshBuilder().Sphere(I, {1.0f, 0.6f, 0.8f}, c).Take()});
    cases.push_back({"capsule", MeshBuilder().Capsule(I, {0, -0.5f, 0}, {0, 0.5f, 0}, 0.2f, c).Take()});
    // The cross product gives the normal of a counter-clockwise triangle, and the centroid is the
    // direction outwards from the origin. For (1,0,0), (0,1,0), (0,0,1) the normal is (1,1,1) and
    // the dot product is 1; with two corners swapped it is -1. A triangle without area gives 0 and
    // fails too. The check holds for convex shapes around the origin, so a new case must be one.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        ASSERT_FALSE(k.mesh.indices.empty());
        for (size_t t = 0; t < k.mesh.indices.size(); t += 3) {
            const glm::vec3 a = k.mesh.vertices[k.mesh.indices[t]].position;
            const glm::vec3 b = k.mesh.vertices[k.mesh.indices[t + 1]].position;
            const glm::vec3 d = k.mesh.vertices[k.mesh.indices[t + 2]].position;
            EXPECT_GT(glm::dot(glm::cross(b - a, d - a), (a + b + d) / 3.0f), 0.0f) << "triangle " << t / 3;
        }
    }
    // A bevelled box keeps its outer size.
    glm::vec3 lo(1e9f), hi(-1e9f);
    // cases[0] has to stay the rounded box of 2 x 1 x 0.6. The size given to RoundedBox is the
    // full extent, not the half, and the bevel of 0.2 is cut out of it, not added.
    for (const MeshVertex& v : cases[0].mesh.vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    EXPECT_NEAR(hi.x - lo.x, 2.0f, 1e-4f);
    EXPECT_NEAR(hi.y - lo.y, 1.0f, 1e-4f);
    EXPECT_NEAR(hi.z - lo.z, 0.6f, 1e-4f);
}

// Every model and sprite the shipped scenes and templates name (a ModelRenderer's model, an Image's
// sprite, a glyph a screen sets) is one the front-end draws: a misspelt name would draw nothing.
TEST(ShippedAssets, NameOnlyModelsAndSpritesTheFrontEndDraws) {
    std::set<std::string> models, sprites;
    // A std::function, captured by reference, because the lambda has to call itself by name.
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& j) {
        if (j.is_object()) {
            // The default "" covers objects without a type; a type that is present but not a
            // string throws and fails the test. A ModelRenderer with no model field puts an empty
            // name into the set, which is then checked like the others.
            if (j.value("type", "") == "ModelRenderer" && j.contains("fields"))
                models.insert(j["fields"].value("model", ""));
            for (const auto& [key, value] : j.items()) {
                // A "_glyph" field is either a picture's name or a reference to the image showing it.
                if (value.is_string() && !value.get<std::string>().empty() &&
                    (key == "sprite" ||
                     (key == "_glyph" && value.get<std::string>().rfind("glyph:", 0) == 0)))
                    sprites.insert(value.get<std::string>());
                // Descends into every value, including those just collected, so components nested
                // at any depth are found. Plain strings and numbers match neither branch and end
                // the recursion.
                walk(value);
            }
        } else if (j.is_array()) {
            for (const auto& v : j) walk(v);
        }
    };
    // KG_ASSET_DIR has to be supplied by the build as a path. A JSON file that does not parse
    // throws here, so the test also fails on malformed assets.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(KG_ASSET_DIR))
        if (entry.path().extension() == ".json") walk(nlohmann::json::parse(std::ifstream(entry.path())));
    // Lower limits keep the loops below from passing on nothing, for example if a field were
    // renamed and the walk no longer collected any names.
    EXPECT_GT(models.size(), 15u);
    EXPECT_GT(sprites.size(), 10u);
    for (const std::string& m : models) EXPECT_TRUE(ModelLibrary::Knows(m)) << "model " << m;
    for (const std::string& s : sprites) EXPECT_TRUE(IsKnownSprite(s)) << "sprite " << s;
    // The glyphs the progress strip sets in code.
    for (const char* glyph : {"glyph:bath", "glyph:slide", "glyph:plate", "glyph:bed", "glyph:home"})
        EXPECT_TRUE(IsKnownSprite(glyph)) << glyph;
}

// ---- the shipped templates

class ShippedLook : public testing_support::ItemWorld {};

// Builds a new character from its template for each case and sets the emotion directly on the
// view, with no gameplay in between.
TEST_F(ShippedLook, EveryBubbleShowsItsNeedsPictureOnACloud) {
    using Gameplay::Characters::UI::CharacterEmotionView;
    using Gameplay::Characters::UI::EmotionType;
    const std::tuple<const char*, EmotionType, const char*> cases[] = {
        {"ChildBoy", EmotionType::BATH, "tub"},        {"ChildBoy", EmotionType::PLAY, "slide"},
        {"ChildBoy", EmotionType::EAT, "plate"},       {"ChildGirl", EmotionType::SLEEP, "bed"},
        {"ChildGirl", EmotionType::HOME, "house"},     {"ChildGirl", EmotionType::ANGRY, "angry"},
        {"ParentMother", EmotionType::ANGRY, "angry"}, {"ParentFather", EmotionType::ANGRY, "angry"},
    };
    for (const auto& [name, emotion, sprite] : cases) {
        SCOPED_TRACE(name);
        engine::GameObject* o = engine::Instantiate(Template(name));
        ASSERT_NE(o, nullptr);
        auto* view = o->GetComponentInChildren<CharacterEmotionView>(true);
        ASSERT_NE(view, nullptr);
        view->SetEmotion(emotion);
        // Holds the names of the enabled images only. The comparison with exactly two names also
        // fails if a picture from another emotion stays enabled, as that would add a third.
        std::set<std::string> shown;
        for (engine::Image* image : view->GetGameObject().GetComponentsInChildren<engine::Image>(true))
            if (image->Enabled()) {
                EXPECT_TRUE(IsKnownSprite(image->Sprite())) << image->Sprite();
                shown.insert(image->Sprite());
            }
        EXPECT_EQ(shown, (std::set<std::string>{"cloud", sprite}));
        // The character itself is drawn by a model the library knows.
        const auto* model = o->GetComponent<engine::ModelRenderer>();
        ASSERT_NE(model, nullptr);
        EXPECT_TRUE(ModelLibrary::IsCharacter(model->Model())) << model->Model();
    }
}

// The ring and the zone sit on the same object. The zone's own share and the amount handed to the
// renderer are checked separately, so a share that is right but not passed on still fails.
TEST_F(ShippedLook, PayZoneRingIsThePaidShareOfThePrice) {
    engine::GameObject* o = engine::Instantiate(Template("PayZone"));
    ASSERT_NE(o, nullptr);
    auto* zone = o->GetComponent<LevelEnvironment::Room::SlotPayZone>();
    auto* ring = o->GetComponent<engine::ModelRenderer>();
    ASSERT_NE(zone, nullptr);
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->Model(), "PayZone");
    // The share is the money paid over the price, capped at 1: price 4 with payments 1 and 2 gives
    // 3 / 4 = 0.75, while 3 and 5 make 8 and still give 1.0. A price of zero or less has no share
    // to divide and must read 0, even after a payment.
    struct Case {
        int price;
        std::vector<int> payments;
        float share;
    } cases[] = {
        {4, {}, 0.0f}, {4, {1}, 0.25f}, {4, {1, 2}, 0.75f}, {4, {3, 5}, 1.0f}, {0, {1}, 0.0f}, {-3, {}, 0.0f},
    };
    for (const Case& c : cases) {
        // The same zone serves all the cases, so Init also has to clear what was paid before: the
        // case with price 0 follows one that ended at 1.0.
        zone->Init(c.price);
        for (int pay : c.payments) zone->TryAddMoney(pay);
        EXPECT_FLOAT_EQ(zone->PaidShare(), c.share) << "price " << c.price;
        // No frame is run between the payment and this check, so Init and TryAddMoney must have
        // updated the ring by the time they return.
        EXPECT_FLOAT_EQ(ring->Amount(), c.share) << "price " << c.price;
    }
}

}  // namespace
