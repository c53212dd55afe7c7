// Effect templates. Shared: owned by the configuration. Nothing in the game reads it yet.
#pragma once

#include <utility>

#include "engine/ComponentRegistry.h"
#include "settings/TemplateRef.h"

namespace Services::Data::GameSettings {

class VfxSettings {
  public:
    VfxSettings() = default;
    explicit VfxSettings(TemplateRef winVfxPrefab) : _winVfxPrefab(std::move(winVfxPrefab)) {}

    const TemplateRef& WinVfxPrefab() const { return _winVfxPrefab; }

    friend bool operator==(const VfxSettings&, const VfxSettings&) = default;

    static void Reflect(engine::RecordType<VfxSettings>& t) {
        t.Field("_winVfxPrefab", &VfxSettings::_winVfxPrefab);
    }

  private:
    TemplateRef _winVfxPrefab;  // particle-effect template; may be none
};

}  // namespace Services::Data::GameSettings
