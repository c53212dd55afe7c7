// Errors of content loading as values: which file, where in it (a JSON pointer), and what is wrong.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Services::Data::GameSettings {

struct ConfigError {
    std::string File;      // the asset file, or the source name given to a parse
    std::string JsonPath;  // JSON pointer (RFC 6901) of the offending value; empty: the whole document
    std::string Reason;

    // "file: /json/path: reason" (the path reads "(document)" when empty).
    std::string ToString() const {
        return File + ": " + (JsonPath.empty() ? std::string("(document)") : JsonPath) + ": " + Reason;
    }
    friend bool operator==(const ConfigError&, const ConfigError&) = default;
};

// A loaded record, or the errors that kept it from loading (at least one). Nothing partial is returned.
template <class T>
class ConfigResult {
  public:
    ConfigResult(T value) : _value(std::move(value)) {}
    ConfigResult(std::vector<ConfigError> errors) : _errors(std::move(errors)) {}

    bool Ok() const { return _value.has_value(); }
    explicit operator bool() const { return Ok(); }
    // Throws std::bad_optional_access when loading failed.
    const T& Value() const { return _value.value(); }
    T& Value() { return _value.value(); }
    const std::vector<ConfigError>& Errors() const { return _errors; }
    // Every error on a line of its own.
    std::string ErrorText() const {
        std::string text;
        for (const auto& e : _errors) text += e.ToString() + "\n";
        return text;
    }

  private:
    std::optional<T> _value;
    std::vector<ConfigError> _errors;
};

}  // namespace Services::Data::GameSettings
