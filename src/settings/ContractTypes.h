// Forward declarations shared by the gameplay contracts: engine types the contracts refer to but do not
// need complete, and the game classes that appear in their signatures.
#pragma once

namespace engine {
class Transform;
class GameObject;
// Per-object multicast callback; subscribe and unsubscribe by (object, handler) pair.
template <class... A>
class Event;
}  // namespace engine

namespace LevelEnvironment {
class GatheringPoint;
}  // namespace LevelEnvironment

namespace LevelEnvironment::Room {
class IRoom;
class IChildrenInteractableSlot;
}  // namespace LevelEnvironment::Room

namespace LevelEnvironment::Room::Lobby {
class ChildrenReceptionArea;
class ChildrenReturnArea;
}  // namespace LevelEnvironment::Room::Lobby

namespace Gameplay::Characters {
class ILeader;
class ICharacterEmotion;
}  // namespace Gameplay::Characters

namespace Gameplay::Characters::Children {
class IChild;
class IParent;
}  // namespace Gameplay::Characters::Children
