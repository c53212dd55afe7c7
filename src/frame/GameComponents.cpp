/*
 * Binds the text names used in scene data to the C++ component classes of the game, and adds the
 * game's sound service to the engine's systems. The two go different ways: components are entered
 * in the registry passed in, while the service is announced through a registrar object that takes
 * no registry. The long include list follows from this, since each class named in a Register call
 * must be declared here. A new component therefore needs both its header above and an entry below.
 */
#include "frame/GameComponents.h"

#include "audio/GameSounds.h"
#include "characters/animation/CharacterAnimationController.h"
#include "characters/animation/ChildAnimationController.h"
#include "characters/animation/ParentAnimationController.h"
#include "characters/animation/PlayerAnimationController.h"
#include "characters/children/ChildController.h"
#include "characters/helper/HelperController.h"
#include "characters/movement/NavMeshMoveEngine.h"
#include "characters/movement/PhysicsMoveEngine.h"
#include "characters/parents/CharacterSpawner.h"
#include "characters/parents/ParentController.h"
#include "characters/player/PlayerController.h"
#include "characters/player/PlayerResourcesController.h"
#include "data/CustomGameAnalyticsInitializer.h"
#include "engine/ComponentRegistry.h"
#include "engine/EngineSystem.h"
#include "frame/GameProcess.h"
#include "frame/StarterGame.h"
#include "input/OnScreenStickControl.h"
#include "input/VirtualGamepadInputManager.h"
#include "input/VirtualStick.h"
#include "items/FoodDistributionController.h"
#include "items/FoodFactory.h"
#include "items/FoodItem.h"
#include "items/MoneyItem.h"
#include "items/ResourceReleaseContainer.h"
#include "lobby/ChildrenReceptionArea.h"
#include "lobby/ChildrenReturnArea.h"
#include "lobby/GatheringPoint.h"
#include "lobby/HelperHire.h"
#include "rooms/Bath.h"
#include "rooms/BathroomZone.h"
#include "rooms/Bed.h"
#include "rooms/BedroomZone.h"
#include "rooms/CashBox.h"
#include "rooms/DiningRoomZone.h"
#include "rooms/HierarchicalInteractionSlot.h"
#include "rooms/InnerInteractionSlot.h"
#include "rooms/InteractionRoom.h"
#include "rooms/InteractionSlot.h"
#include "rooms/PlaygroundZone.h"
#include "rooms/Slide.h"
#include "rooms/SlotPayZone.h"
#include "rooms/Table.h"
#include "rooms/TablePlace.h"
#include "rooms/Trampoline.h"
#include "rooms/UpgradeStation.h"
#include "scenes/LoadGameOrTutorScene.h"
#include "scenes/NextSceneLoader.h"
#include "scenes/SceneDataManager.h"
#include "scenes/SimpleLoader.h"
#include "settings/GameSettings.h"
#include "tutorial/ArrowPointer.h"
#include "tutorial/GameProcessTutorial.h"
#include "tutorial/NavigationArrow.h"
#include "ui/CanvasRotatedToCamera.h"
#include "ui/CharacterEmotionView.h"
#include "ui/CoinView.h"
#include "ui/ComfortSettingsView.h"
#include "ui/DebugUI.h"
#include "ui/GamePause.h"
#include "ui/GameViewController.h"
#include "ui/LevelProgressView.h"
#include "ui/MoneyCounter.h"
#include "ui/MoneyEmiter.h"
#include "ui/MoneyView.h"
#include "ui/TutorialController.h"
#include "ui/TutorialStepHints.h"
#include "ui/TutorialView.h"
#include "ui/VibroFXController.h"
#include "ui/WelcomeBackView.h"
#include "ui/WinCelebration.h"

namespace Gameplay {

// Calling this again with another registry fills that one too, but the sound service is not
// announced twice: its registrar is a function-level static, built on the first call and kept
// until the process ends. That first call also fixes the moment from which the service is known,
// so an engine that should have sound must be created after it, not merely load its scene after
// it.
void RegisterGameComponents(engine::ComponentRegistry& registry) {
    // The game's own service: every engine made after this call hears the game's moments and plays them.
    static const engine::SystemRegistrar sounds(
        46, [](engine::Engine& e) -> std::unique_ptr<engine::EngineSystem> {
            // Each run of the lambda builds a separate GameSounds for the engine it is given, and
            // the returned pointer passes ownership to the caller. The lambda captures nothing, so
            // it can run long after this function has returned. Its return type is spelled out
            // because make_unique yields a pointer to GameSounds, which has to be converted to a
            // pointer to the base class.
            return std::make_unique<::Services::Audio::GameSounds>(e);
        });
    // In each entry the string is the class name without its namespaces. Two classes with the same
    // short name in different namespaces would thus claim the same string, so short names must
    // stay unique across the whole list. The string is also the part that data files depend on:
    // after renaming a class, change the type here, but keep the string unless the files that use
    // it change as well.
    registry.Register<::Gameplay::Level::UI::WinCelebration>("WinCelebration");
    // From here on the entries are sorted by their string, with capitals before small letters, so
    // NavMeshMoveEngine comes before NavigationArrow. Namespace and folder play no part in the
    // order. Keeping to it makes a missing or doubled entry easy to spot.
    registry.Register<::Gameplay::Tutorial::ArrowPointer>("ArrowPointer");
    registry.Register<::LevelEnvironment::Room::Bathroom::Bath>("Bath");
    registry.Register<::LevelEnvironment::Room::Bathroom::BathroomZone>("BathroomZone");
    registry.Register<::LevelEnvironment::Room::Bedroom::Bed>("Bed");
    registry.Register<::LevelEnvironment::Room::Bedroom::BedroomZone>("BedroomZone");
    registry.Register<::Gameplay::Level::UI::CanvasRotatedToCamera>("CanvasRotatedToCamera");
    registry.Register<::LevelEnvironment::Room::CashBox>("CashBox");
    // The leading colons matter here. This function is inside namespace Gameplay, which has a
    // Characters namespace of its own, as the entry for CharacterEmotionView shows. Without the
    // colons, the lookup of Characters would stop at Gameplay::Characters and not reach the global
    // one that holds the animation controllers.
    registry.Register<::Characters::Animations::CharacterAnimationController>("CharacterAnimationController");
    registry.Register<::Gameplay::Characters::UI::CharacterEmotionView>("CharacterEmotionView");
    registry.Register<::LevelEnvironment::CharacterFactory::CharacterSpawner>("CharacterSpawner");
    registry.Register<::Characters::Animations::ChildAnimationController>("ChildAnimationController");
    registry.Register<::Gameplay::Characters::Children::ChildController>("ChildController");
    registry.Register<::LevelEnvironment::Room::Lobby::ChildrenReceptionArea>("ChildrenReceptionArea");
    registry.Register<::LevelEnvironment::Room::Lobby::ChildrenReturnArea>("ChildrenReturnArea");
    registry.Register<::Gameplay::Level::UI::CoinView>("CoinView");
    registry.Register<::Gameplay::Level::UI::ComfortSettingsView>("ComfortSettingsView");
    registry.Register<::Services::Analytics::CustomGameAnalyticsInitializer>(
        "CustomGameAnalyticsInitializer");
    registry.Register<::Core::Helpers::DebugUI>("DebugUI");
    registry.Register<::LevelEnvironment::Room::DiningRoom::DiningRoomZone>("DiningRoomZone");
    registry.Register<::LevelEnvironment::GameItems::Food::FoodDistributionController>(
        "FoodDistributionController");
    registry.Register<::LevelEnvironment::GameItems::Food::FoodFactory>("FoodFactory");
    registry.Register<::LevelEnvironment::GameItems::Food::FoodItem>("FoodItem");
    registry.Register<::Gameplay::Level::UI::GamePause>("GamePause");
    registry.Register<::Gameplay::GameProcess>("GameProcess");
    registry.Register<::Gameplay::GameProcessTutorial>("GameProcessTutorial");
    // The name appears twice because the class has the same name as the namespace around it; the
    // last part is the class.
    registry.Register<::Services::Data::GameSettings::GameSettings>("GameSettings");
    registry.Register<::Gameplay::Level::UI::GameViewController>("GameViewController");
    registry.Register<::LevelEnvironment::GatheringPoint>("GatheringPoint");
    registry.Register<::Gameplay::Characters::Helper::HelperController>("HelperController");
    registry.Register<::LevelEnvironment::Room::Lobby::HelperHire>("HelperHire");
    registry.Register<::LevelEnvironment::Room::HierarchicalInteractionSlot>("HierarchicalInteractionSlot");
    registry.Register<::LevelEnvironment::Room::InnerInteractionSlot>("InnerInteractionSlot");
    registry.Register<::LevelEnvironment::Room::InteractionRoom>("InteractionRoom");
    registry.Register<::LevelEnvironment::Room::InteractionSlot>("InteractionSlot");
    registry.Register<::Gameplay::Level::UI::LevelProgressView>("LevelProgressView");
    registry.Register<::Services::Scenes::LoadGameOrTutorScene>("LoadGameOrTutorScene");
    registry.Register<::Gameplay::Level::UI::MoneyCounter>("MoneyCounter");
    registry.Register<::Gameplay::Level::UI::MoneyEmiter>("MoneyEmiter");
    registry.Register<::LevelEnvironment::GameItems::Money::MoneyItem>("MoneyItem");
    registry.Register<::Gameplay::Level::UI::MoneyView>("MoneyView");
    registry.Register<::Gameplay::Characters::Movement::NavMeshMoveEngine>("NavMeshMoveEngine");
    registry.Register<::Gameplay::Tutorial::NavigationArrow>("NavigationArrow");
    registry.Register<::Services::Scenes::NextSceneLoader>("NextSceneLoader");
    registry.Register<::Core::Input::OnScreenStickControl>("OnScreenStickControl");
    registry.Register<::Characters::Animations::ParentAnimationController>("ParentAnimationController");
    // Shares the Children namespace with ChildController, although its header is under
    // characters/parents, so the folder does not tell the namespace.
    registry.Register<::Gameplay::Characters::Children::ParentController>("ParentController");
    registry.Register<::Gameplay::Characters::Movement::PhysicsMoveEngine>("PhysicsMoveEngine");
    registry.Register<::Characters::Animations::PlayerAnimationController>("PlayerAnimationController");
    registry.Register<::Gameplay::Characters::Player::PlayerController>("PlayerController");
    registry.Register<::Gameplay::Characters::Player::PlayerResourcesController>("PlayerResourcesController");
    registry.Register<::LevelEnvironment::Room::Playground::PlaygroundZone>("PlaygroundZone");
    registry.Register<::LevelEnvironment::GameItems::ResourceReleaseContainer>("ResourceReleaseContainer");
    // This class is declared in the global namespace, hence the bare colons.
    registry.Register<::SceneDataManager>("SceneDataManager");
    registry.Register<::Services::Scenes::SimpleLoader>("SimpleLoader");
    registry.Register<::LevelEnvironment::Room::Playground::Slide>("Slide");
    registry.Register<::LevelEnvironment::Room::SlotPayZone>("SlotPayZone");
    registry.Register<::Gameplay::StarterGame>("StarterGame");
    registry.Register<::LevelEnvironment::Room::DiningRoom::Table>("Table");
    registry.Register<::LevelEnvironment::Room::DiningRoom::TablePlace>("TablePlace");
    registry.Register<::LevelEnvironment::Room::Playground::Trampoline>("Trampoline");
    // The tutorial views are in Gameplay::UI::Tutorial, a different namespace from the
    // Gameplay::Tutorial of ArrowPointer and NavigationArrow.
    registry.Register<::Gameplay::UI::Tutorial::TutorialController>("TutorialController");
    registry.Register<::Gameplay::UI::Tutorial::TutorialStepHints>("TutorialStepHints");
    registry.Register<::Gameplay::UI::Tutorial::TutorialView>("TutorialView");
    registry.Register<::LevelEnvironment::Room::UpgradeStation>("UpgradeStation");
    registry.Register<::Gameplay::FX::VibroFXController>("VibroFXController");
    registry.Register<::Core::Input::VirtualGamepadInputManager>("VirtualGamepadInputManager");
    registry.Register<::Core::Input::VirtualStick>("VirtualStick");
    registry.Register<::Gameplay::Level::UI::WelcomeBackView>("WelcomeBackView");
}

}  // namespace Gameplay
