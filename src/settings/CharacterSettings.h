// Parents, children and the children's task list: what the character spawner builds families from.
// Shared: owned by the configuration.
#pragma once

#include <utility>
#include <vector>

#include "engine/Time.h"
#include "settings/ChildValueTask.h"
#include "settings/ConfigFields.h"
#include "settings/MovingSettings.h"
#include "settings/TemplateRef.h"

namespace Services::Data::GameSettings {

class CharacterSettings {
  public:
    // Settings of every child (value record).
    class Children {
      public:
        Children() = default;
        // A null movement record stands for a fresh default one.
        Children(float emotionWaitTime, MovingSettingsPtr moving)
            : _emotionWaitTime(emotionWaitTime), _moving(moving ? std::move(moving) : MakeMovingSettings()) {}

        float EmotionWaitTime() const { return _emotionWaitTime; }
        const MovingSettings& Moving() const { return *_moving; }

        friend bool operator==(const Children& a, const Children& b) {
            return a._emotionWaitTime == b._emotionWaitTime && *a._moving == *b._moving;
        }

        static void Reflect(engine::RecordType<Children>& t) {
            t.Field("_emotionWaitTime", &Children::_emotionWaitTime)
                .Min(0.0f)
                .Max(engine::Time::MAX_DELAY_SECONDS)
                .Field("_moving", &Children::_moving, ReadMoving);
        }

      private:
        float _emotionWaitTime = 0.0f;                     // seconds before the bubble shows, 0..86400
        MovingSettingsPtr _moving = MakeMovingSettings();  // shared, never null
    };

    // Settings of every parent (value record); the same fields as a child's.
    class Parent {
      public:
        Parent() = default;
        Parent(float emotionWaitTime, MovingSettingsPtr moving)
            : _emotionWaitTime(emotionWaitTime), _moving(moving ? std::move(moving) : MakeMovingSettings()) {}

        float EmotionWaitTime() const { return _emotionWaitTime; }
        const MovingSettings& Moving() const { return *_moving; }

        friend bool operator==(const Parent& a, const Parent& b) {
            return a._emotionWaitTime == b._emotionWaitTime && *a._moving == *b._moving;
        }

        static void Reflect(engine::RecordType<Parent>& t) {
            t.Field("_emotionWaitTime", &Parent::_emotionWaitTime)
                .Min(0.0f)
                .Max(engine::Time::MAX_DELAY_SECONDS)
                .Field("_moving", &Parent::_moving, ReadMoving);
        }

      private:
        float _emotionWaitTime = 0.0f;  // seconds before the angry bubble shows, 0..86400
        MovingSettingsPtr _moving = MakeMovingSettings();
    };

    CharacterSettings() = default;
    CharacterSettings(Parent parentSettings, std::vector<TemplateRef> parentPrefabs,
                      std::vector<TemplateRef> childPrefabs, Children childrenSettings,
                      std::vector<ChildValueTask> childValueTasks)
        : _parentSettings(std::move(parentSettings)),
          _parentPrefabs(std::move(parentPrefabs)),
          _childPrefabs(std::move(childPrefabs)),
          _childrenSettings(std::move(childrenSettings)),
          _childValueTasks(std::move(childValueTasks)) {}

    const Parent& ParentSettings() const { return _parentSettings; }
    const std::vector<TemplateRef>& ParentPrefabs() const { return _parentPrefabs; }
    const Children& ChildrenSettings() const { return _childrenSettings; }
    const std::vector<TemplateRef>& ChildPrefabs() const { return _childPrefabs; }
    const std::vector<ChildValueTask>& ChildrenTasks() const { return _childValueTasks; }

    friend bool operator==(const CharacterSettings&, const CharacterSettings&) = default;

    static void Reflect(engine::RecordType<CharacterSettings>& t) {
        t.Field("_parentSettings", &CharacterSettings::_parentSettings)
            .Field("_parentPrefabs", &CharacterSettings::_parentPrefabs)
            .Check(AtLeastOne("parent template"))
            .Field("_childPrefabs", &CharacterSettings::_childPrefabs)
            .Check(AtLeastOne("child template"))
            .Field("_childrenSettings", &CharacterSettings::_childrenSettings)
            .Field("_childValueTasks", &CharacterSettings::_childValueTasks)
            .Check(CheckTaskList);
    }

  private:
    Parent _parentSettings;
    std::vector<TemplateRef> _parentPrefabs;  // templates carrying a ParentController; at least one
    std::vector<TemplateRef> _childPrefabs;   // templates carrying a ChildController; at least one
    Children _childrenSettings;
    std::vector<ChildValueTask> _childValueTasks;  // visiting order; each room once; ends with EXIT
};

}  // namespace Services::Data::GameSettings
