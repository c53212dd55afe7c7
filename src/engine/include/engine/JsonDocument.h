// Reading JSON documents the one way every loader does: never throws, never recurses without bound.
//
// ParseJson checks the text in one streaming pass before any tree is built: syntax, numbers that do not
// fit a double ("1e400"), keys given twice in one object, and nesting deeper than MAX_JSON_DEPTH. Each
// problem is a LoadError naming the file, the JSON pointer where it was found (empty for a syntax error,
// which names line and column instead) and what is wrong. Only a document that passes is built, so a
// hostile file costs time linear in its size and a bounded stack.
#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/LoadError.h"

namespace engine {

// Arrays and objects nested deeper than this are refused: no content of ours comes close, and copying or
// walking a deeper tree would run out of stack.
constexpr int MAX_JSON_DEPTH = 128;

// One JSON-pointer token (RFC 6901): "~" -> "~0", "/" -> "~1".
std::string EscapeJsonPointer(std::string_view key);
// Appends "/token" to a JSON pointer.
void AppendJsonPointer(std::string& pointer, std::string_view key);

// Every problem found in `text`; empty when it is a well-formed document within the limits.
std::vector<LoadError> CheckJson(std::string_view text, const std::string& file);

// The document, or every problem CheckJson finds.
template <class Json = nlohmann::json>
Result<Json> ParseJson(std::string_view text, const std::string& file);

// Reads `path` (a regular file) and parses it; errors name the file as `file`.
template <class Json = nlohmann::json>
Result<Json> ReadJsonFile(const std::filesystem::path& path, const std::string& file);

// The text of a file, or "file not found" / "not a regular file" / "cannot open the file".
Result<std::string> ReadTextFile(const std::filesystem::path& path, const std::string& file);

extern template Result<nlohmann::json> ParseJson(std::string_view, const std::string&);
extern template Result<nlohmann::ordered_json> ParseJson(std::string_view, const std::string&);
extern template Result<nlohmann::json> ReadJsonFile(const std::filesystem::path&, const std::string&);
extern template Result<nlohmann::ordered_json> ReadJsonFile(const std::filesystem::path&, const std::string&);

}  // namespace engine
