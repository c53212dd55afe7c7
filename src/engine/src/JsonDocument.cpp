/*
 * Reads and checks JSON text, reporting errors with the file and, where known, the JSON pointer of
 * the value. ReadJsonFile loads the text through ReadTextFile and hands it to ParseJson, which
 * runs CheckJson first and builds the document only if that found nothing. CheckJson drives
 * Checker over the text as parser events, so repeated keys and deep nesting are found without
 * building a tree.
 */
#include "engine/JsonDocument.h"

#include <fmt/format.h>

#include <fstream>
#include <sstream>
#include <unordered_set>

namespace engine {
namespace {

using nlohmann::json;

// "[json.exception.parse_error.101] parse error at ..." -> "parse error at ..."
std::string WithoutPrefix(const std::string& what) {
    const auto close = what.find("] ");
    return close == std::string::npos ? what : what.substr(close + 2);
}

// Walks the text as a stream of events, keeping only the open containers: where it is (for messages),
// how deep, and the keys of each open object.
class Checker final : public nlohmann::json_sax<json> {
  public:
    // Only a reference to the name is kept, so the string must outlive the checker.
    explicit Checker(const std::string& file) : _file(file) {}
    std::vector<LoadError> errors;

    bool null() override { return Element(); }
    bool boolean(bool) override { return Element(); }
    bool number_integer(number_integer_t) override { return Element(); }
    bool number_unsigned(number_unsigned_t) override { return Element(); }
    bool number_float(number_float_t, const string_t&) override { return Element(); }
    bool string(string_t&) override { return Element(); }
    bool binary(binary_t&) override { return Element(); }
    bool start_object(std::size_t) override { return Open(false); }
    bool start_array(std::size_t) override { return Open(true); }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }
    bool key(string_t& key) override {
        // The key is stored before the duplicate test so that CurrentPath names the repeated key
        // itself. A duplicate does not stop the walk, so one pass can report several.
        Level& level = _levels.back();
        level.key = key;
        if (!level.keys.insert(key).second) errors.push_back({_file, CurrentPath(), "key given twice"});
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) override {
        if (ex.id == 406) {  // a number beyond a double: say which value
            // The failed number raised no value event, so it is counted here; in an array the path
            // would otherwise name the element before it.
            Element();
            errors.push_back({_file, CurrentPath(), "invalid JSON: " + WithoutPrefix(ex.what())});
        } else {
            errors.push_back({_file, "", "invalid JSON: " + WithoutPrefix(ex.what())});
        }
        return false;
    }

  private:
    struct Level {
        bool array;
        size_t next = 0;  // arrays: index of the next element
        std::string key;  // objects: the key being read
        std::unordered_set<std::string> keys;
    };
    // Advances the index of the enclosing array, so next is one past the element being read. In an
    // object the key already marks the place.
    bool Element() {
        if (!_levels.empty() && _levels.back().array) ++_levels.back().next;
        return true;
    }
    bool Open(bool array) {
        // The container is itself an element of its parent, so it is counted there before its own
        // level is pushed.
        Element();
        if (_levels.size() >= static_cast<size_t>(MAX_JSON_DEPTH)) {
            errors.push_back({_file, CurrentPath(),
                              fmt::format("arrays and objects nest deeper than {} levels", MAX_JSON_DEPTH)});
            return false;  // stops the walk
        }
        _levels.push_back(Level{.array = array, .next = 0, .key = {}, .keys = {}});
        return true;
    }
    bool Close() {
        _levels.pop_back();
        return true;
    }
    // The pointer of the element being read.
    std::string CurrentPath() const {
        std::string path;
        // In {"a":[5,{"b":1,"b":2}]} the second "b" gives "/a/1/b": the array's next is 2 by then,
        // hence index 1. The test for 0 keeps the unsigned subtraction from wrapping.
        for (const Level& l : _levels) {
            if (l.array)
                AppendJsonPointer(path, std::to_string(l.next == 0 ? 0 : l.next - 1));
            else
                AppendJsonPointer(path, l.key);
        }
        return path;
    }

    const std::string& _file;
    std::vector<Level> _levels;
};

}  // namespace

std::string LoadError::ToString() const {
    std::string out = file.empty() ? std::string("<data>") : file;
    if (!path.empty()) out += " " + path;
    return out + ": " + message;
}

std::string ToString(const std::vector<LoadError>& errors) {
    std::string text;
    for (const LoadError& e : errors) text += e.ToString() + "\n";
    return text;
}

std::string EscapeJsonPointer(std::string_view key) {
    std::string out;
    out.reserve(key.size());
    // One pass over the characters, so the '~' written for a '/' is not escaped again: "a/b~c"
    // becomes "a~1b~0c".
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

void AppendJsonPointer(std::string& pointer, std::string_view key) {
    pointer += '/';
    pointer += EscapeJsonPointer(key);
}

std::vector<LoadError> CheckJson(std::string_view text, const std::string& file) {
    Checker checker(file);
    // Catches what the parser throws instead of reporting through parse_error, so callers get a
    // list of errors either way.
    try {
        json::sax_parse(text.begin(), text.end(), &checker);
    } catch (const json::exception& e) {
        checker.errors.push_back({file, "", "invalid JSON: " + WithoutPrefix(e.what())});
    }
    // A member of a local is not moved implicitly; without the move the list would be copied.
    return std::move(checker.errors);
}

template <class Json>
Result<Json> ParseJson(std::string_view text, const std::string& file) {
    // The check must come first, because parse alone accepts repeated keys without complaint. The
    // price is that valid text is walked twice.
    std::vector<LoadError> errors = CheckJson(text, file);
    if (!errors.empty()) return errors;
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const json::exception& e) {
        return LoadError{file, "", "invalid JSON: " + WithoutPrefix(e.what())};
    }
}

Result<std::string> ReadTextFile(const std::filesystem::path& path, const std::string& file) {
    // The error_code overloads turn file system failures into a false result instead of an
    // exception.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return LoadError{file, "",
                         std::filesystem::exists(path, ec) ? "not a regular file" : "file not found"};
    std::ifstream in(path, std::ios::binary);
    if (!in) return LoadError{file, "", "cannot open the file"};
    // For an empty file the insertion sets failbit on text, but str() still returns an empty
    // string, so reading it succeeds.
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

template <class Json>
Result<Json> ReadJsonFile(const std::filesystem::path& path, const std::string& file) {
    Result<std::string> text = ReadTextFile(path, file);
    if (!text) return text.Errors();
    return ParseJson<Json>(text.Value(), file);
}

// The templates are defined in this source file, so the Json types that other sources can link
// against must be instantiated here.
template Result<nlohmann::json> ParseJson(std::string_view, const std::string&);
template Result<nlohmann::ordered_json> ParseJson(std::string_view, const std::string&);
template Result<nlohmann::json> ReadJsonFile(const std::filesystem::path&, const std::string&);
template Result<nlohmann::ordered_json> ReadJsonFile(const std::filesystem::path&, const std::string&);

}  // namespace engine
