// What went wrong while loading content (scene, template or record files): the file, the JSON pointer of
// the offending value and what was expected there. Loaders return it as a value and load nothing.
#pragma once

#include <string>
#include <utility>
#include <variant>

namespace engine {

struct LoadError {
    std::string file;     // relative to the asset root, e.g. "scenes/Level1.json"; may be empty
    std::string path;     // JSON pointer, e.g. "/objects/3/components/1/fields/_speed"; empty: the whole file
    std::string message;  // e.g. "expected a number, got a string"

    // "scenes/Level1.json /objects/3/components/1/fields/_speed: expected a number, got a string"
    std::string ToString() const;
};

// A value or the LoadError that kept it from being made.
template <class T>
class Result {
  public:
    Result(T value) : _v(std::move(value)) {}
    Result(LoadError error) : _v(std::move(error)) {}

    bool Ok() const { return _v.index() == 0; }
    explicit operator bool() const { return Ok(); }
    T& Value() { return std::get<0>(_v); }
    const T& Value() const { return std::get<0>(_v); }
    const LoadError& Error() const { return std::get<1>(_v); }

  private:
    std::variant<T, LoadError> _v;
};

}  // namespace engine
