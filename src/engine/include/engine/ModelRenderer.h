// The look of a visible object as a named model that the front-end builds in code (a character, a
// piece of furniture, a coin), drawn at the object's transform moved by `offset`. Headless it is data.
// Shown while the component is enabled and its object active.
//
// The engine knows no model: `model` is a name the front-end's model library answers to (an unknown
// name draws a plain box of `size`, so a missing model shows and is warned about once). `size` is the
// model's extent where it takes one (a floor's width and depth, a wall's length); `colors` replace the
// model's palette colours in order (none: the model's own); `variant` picks among a model's looks (hair,
// clothes), -1 letting the front-end choose one per object so a crowd is varied. `tint` colours the
// whole model (a translucent ghost of furniture for sale); `amount` is how full a model that fills is,
// set by gameplay (a pay zone's ring).
#pragma once

#include <glm/glm.hpp>

#include <string>
#include <vector>

#include "engine/Component.h"

namespace engine {

template <class T>
class RecordType;

class ModelRenderer : public Component {
  public:
    static void Reflect(RecordType<ModelRenderer>& t);

    const std::string& Model() const { return _model; }
    void SetModel(std::string name) { _model = std::move(name); }
    const glm::vec3& Size() const { return _size; }
    void SetSize(const glm::vec3& size) { _size = size; }
    const std::vector<glm::vec4>& Colors() const { return _colors; }
    void SetColors(std::vector<glm::vec4> colors) { _colors = std::move(colors); }
    const glm::vec3& Offset() const { return _offset; }
    void SetOffset(const glm::vec3& offset) { _offset = offset; }
    int Variant() const { return _variant; }
    void SetVariant(int variant) { _variant = variant; }
    const glm::vec4& Tint() const { return _tint; }
    void SetTint(const glm::vec4& rgba) { _tint = rgba; }
    float Amount() const { return _amount; }
    void SetAmount(float amount) { _amount = amount < 0.0f ? 0.0f : (amount > 1.0f ? 1.0f : amount); }

  private:
    std::string _model;              // a name of the front-end's model library
    glm::vec3 _size{1.0f};           // local units, per model
    std::vector<glm::vec4> _colors;  // RGBA 0..1, replacing the model's own in order
    glm::vec3 _offset{0.0f};         // local units
    int _variant = -1;               // >= 0 a look of the model; -1 chosen per object
    glm::vec4 _tint{1.0f};           // RGBA 0..1 over the whole model; alpha < 1 shows it as a ghost
    float _amount = 1.0f;            // 0..1: how full a model that fills is (a pay zone's paid share)
};

}  // namespace engine
