#include "engine/ObjectTemplate.h"

namespace engine {
namespace detail {
struct TemplateAsset {
    std::string name;
};
}  // namespace detail

const std::string& ObjectTemplate::Name() const {
    static const std::string none;
    return _asset ? _asset->name : none;
}
}  // namespace engine
