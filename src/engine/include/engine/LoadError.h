// What went wrong while loading content (scene, template, configuration, saved documents, navigation
// settings, action maps): the file, the JSON pointer of the offending value and what was expected there.
// Every loader reports this one type, as a value, and loads nothing when there is one.
#pragma once

#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

struct LoadError {
    std::string file;     // relative to the asset root, e.g. "scenes/Level1.json"; may be empty
    std::string path;     // JSON pointer, e.g. "/objects/3/components/1/fields/_speed"; empty: the whole file
    std::string message;  // e.g. "expected a number, got a string"

    // "scenes/Level1.json /objects/3/components/1/fields/_speed: expected a number, got a string"
    std::string ToString() const;
    friend bool operator==(const LoadError&, const LoadError&) = default;
};

// Every error on a line of its own.
std::string ToString(const std::vector<LoadError>& errors);

// A value, or the errors that kept it from being made (at least one). Nothing partial is returned.
template <class T>
class Result {
  public:
    Result(T value) : _v(std::move(value)) {}
    Result(LoadError error) : _v(std::vector<LoadError>{std::move(error)}) {}
    // `errors` must not be empty.
    Result(std::vector<LoadError> errors) : _v(std::move(errors)) {}

    bool Ok() const { return _v.index() == 0; }
    explicit operator bool() const { return Ok(); }
    T& Value() { return std::get<0>(_v); }
    const T& Value() const { return std::get<0>(_v); }
    const LoadError& Error() const { return std::get<1>(_v).front(); }  // the first error
    const std::vector<LoadError>& Errors() const {
        static const std::vector<LoadError> none;
        return Ok() ? none : std::get<1>(_v);
    }
    std::string ErrorText() const { return ToString(Errors()); }

  private:
    std::variant<T, std::vector<LoadError>> _v;
};

}  // namespace engine
