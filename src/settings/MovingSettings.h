// Walking speed and turn rate of a character. Shared: several characters' settings may reference one
// record and then see the same values.
#pragma once

#include <memory>

#include "engine/ComponentRegistry.h"

namespace Services::Data::GameSettings {

class MovingSettings {
  public:
    MovingSettings() = default;
    MovingSettings(float speed, float rotationSpeed) : _speed(speed), _rotationSpeed(rotationSpeed) {}

    float Speed() const { return _speed; }
    float RotationSpeed() const { return _rotationSpeed; }

    friend bool operator==(const MovingSettings&, const MovingSettings&) = default;

    static void Reflect(engine::RecordType<MovingSettings>& t) {
        t.Field("_speed", &MovingSettings::_speed)
            .Above(0.0f)
            .Field("_rotationSpeed", &MovingSettings::_rotationSpeed)
            .Above(0.0f);
    }

  private:
    float _speed = 1.0f;            // world units per second, > 0
    float _rotationSpeed = 360.0f;  // degrees per second for walking agents; turn factor per second for
                                    // the player, > 0
};

// How records hold a shared movement record; never null inside a record.
using MovingSettingsPtr = std::shared_ptr<const MovingSettings>;

// A new record with the creation-time values (speed 1, turn rate 360).
inline MovingSettingsPtr MakeMovingSettings() {
    return std::make_shared<const MovingSettings>();
}

}  // namespace Services::Data::GameSettings
