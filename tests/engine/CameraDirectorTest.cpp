// The camera director: the live virtual camera by priority and activation, following, blending.
#include <gtest/gtest.h>

#include "TestEngine.h"
#include "engine/CameraDirector.h"
#include "engine/MainCamera.h"
#include "engine/VirtualCamera.h"

using engine::VirtualCamera;
using glm::vec3;

class CameraDirectorTest : public testutil::EngineTest {
  protected:
    engine::CameraDirector& Director() { return E().System<engine::CameraDirector>(); }
    VirtualCamera& MakeCamera(const char* name, int priority, vec3 position) {
        engine::GameObject& o = E().CreateObject(name);
        o.GetTransform().SetPosition(position);
        auto& c = o.AddComponent<VirtualCamera>();
        c.SetPriority(priority);
        return c;
    }
    vec3 View() { return Director().MainCameraTransform().Position(); }
};

TEST_F(CameraDirectorTest, HighestPriorityDrivesTheViewAndTiesGoToTheLatestActivated) {
    Director().SetBlendTime(0.0f);
    VirtualCamera& player = MakeCamera("player camera", 20, {0.0f, 10.0f, -8.0f});
    VirtualCamera& second = MakeCamera("second camera", 0, {30.0f, 12.0f, 0.0f});
    E().StepFrame();
    EXPECT_EQ(Director().LiveCamera(), &player);
    EXPECT_EQ(View(), vec3(0.0f, 10.0f, -8.0f));
    ASSERT_NE(E().FindObject("Main Camera"), nullptr);  // made on demand: the scene had none

    // The tutorial's swap: 20 and 0 trade places.
    player.SetPriority(0);
    second.SetPriority(20);
    E().StepFrame();
    EXPECT_EQ(View(), vec3(30.0f, 12.0f, 0.0f));

    // Equal priorities: whichever was enabled last.
    player.SetPriority(20);
    player.SetEnabled(false);
    player.SetEnabled(true);
    E().StepFrame();
    EXPECT_EQ(Director().LiveCamera(), &player);
    second.GetGameObject().SetActive(false);
    second.GetGameObject().SetActive(true);
    E().StepFrame();
    EXPECT_EQ(Director().LiveCamera(), &second);

    // The live one goes: the next best takes over.
    E().Destroy(second.GetGameObject());
    E().StepFrame();
    EXPECT_EQ(Director().LiveCamera(), &player);
    EXPECT_EQ(View(), vec3(0.0f, 10.0f, -8.0f));
}

TEST_F(CameraDirectorTest, FollowingCameraTracksItsTargetAndLooksAtIt) {
    Director().SetBlendTime(0.0f);
    engine::GameObject& hero = E().CreateObject("player");
    VirtualCamera& cam = MakeCamera("player camera", 10, {});
    cam.SetFollow(&hero.GetTransform());
    cam.SetFollowOffset({0.0f, 10.0f, -10.0f});
    cam.SetLookAt(&hero.GetTransform());

    hero.GetTransform().SetPosition({4.0f, 0.0f, 2.0f});
    E().StepFrame();
    EXPECT_EQ(View(), vec3(4.0f, 10.0f, -8.0f));
    const vec3 forward = Director().MainCameraTransform().Forward();
    EXPECT_NEAR(glm::distance(forward, glm::normalize(vec3(0.0f, -1.0f, 1.0f))), 0.0f, 1e-5f);

    E().Destroy(hero);  // a gone target: the camera stays where it was
    E().StepFrame();
    EXPECT_EQ(View(), vec3(4.0f, 10.0f, -8.0f));
}

TEST_F(CameraDirectorTest, ChangeOfLiveCameraBlendsOverTheBlendTimeButTheFirstCameraCuts) {
    Director().SetBlendTime(0.5f);
    VirtualCamera& a = MakeCamera("a", 10, {0.0f, 0.0f, 0.0f});
    VirtualCamera& b = MakeCamera("b", 5, {10.0f, 0.0f, 0.0f});
    E().StepFrame();
    EXPECT_EQ(View(), vec3(0.0f));
    EXPECT_FALSE(Director().IsBlending());

    b.SetPriority(50);
    E().StepFrame();  // the blend starts here
    EXPECT_TRUE(Director().IsBlending());
    E().StepSeconds(0.25);
    EXPECT_NEAR(View().x, 5.0f, 0.01f);  // half way in time, half way on the symmetric curve
    E().StepSeconds(0.25);
    EXPECT_EQ(View(), vec3(10.0f, 0.0f, 0.0f));
    EXPECT_FALSE(Director().IsBlending());
    (void)a;
}
