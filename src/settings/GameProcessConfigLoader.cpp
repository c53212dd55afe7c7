// Reader of the configuration asset. One pass over the document in the records' declaration order:
// every field is type-checked and range-checked where it is read, so each error carries the JSON
// pointer of its value (or of the place where a missing value belongs). Errors are collected, not
// thrown; the caller gets either a whole configuration or every error found.
#include "settings/GameProcessConfigLoader.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <type_traits>

#include <fmt/format.h>

#include "engine/JsonDocument.h"

namespace Services::Data::GameSettings {
namespace {

using json = nlohmann::json;
using LevelEnvironment::Room::VisitRoomType;

// Document keys: the records' field names.
namespace Key {
constexpr const char* MOVING_TABLE = "MovingSettings";
constexpr const char* CONFIG = "GameProcessConfig";

constexpr const char* CONTROL_TIME_SCALE = "_controlTimeScale";
constexpr const char* VFX = "_vfxSettings";
constexpr const char* WIN_VFX = "_winVfxPrefab";
constexpr const char* PLAYER = "playerSettings";
constexpr const char* STATS = "_statsSettings";
constexpr const char* PAYMENT_DELAY = "_paymentDelay";
constexpr const char* MAX_HAND = "_maxHandCapacity";
constexpr const char* MAX_CHILDREN = "_maxChildrenCapacity";
constexpr const char* START_MONEY = "startMoneyBalance";
constexpr const char* ITEM_JUMP_HEIGHT = "_itemJumpHeight";
constexpr const char* ITEM_MOVE_DURATION = "_itemMoveDuration";
constexpr const char* PLAYER_MOVING = "_movingSettings";
constexpr const char* FOLLOW = "_followSettings";
constexpr const char* BACK_OFFSET = "_backOffsetDistance";
constexpr const char* GROUP_RADIUS = "_groupRadiusMultiplier";
constexpr const char* SPEED = "_speed";
constexpr const char* ROTATION_SPEED = "_rotationSpeed";
constexpr const char* CHARACTERS = "characterSettings";
constexpr const char* PARENT_SETTINGS = "_parentSettings";
constexpr const char* PARENT_PREFABS = "_parentPrefabs";
constexpr const char* CHILD_PREFABS = "_childPrefabs";
constexpr const char* CHILDREN_SETTINGS = "_childrenSettings";
constexpr const char* TASKS = "_childValueTasks";
constexpr const char* EMOTION_WAIT = "_emotionWaitTime";
constexpr const char* MOVING = "_moving";
constexpr const char* ROOM_TYPE = "_roomType";
constexpr const char* MAX_PROGRESS = "_maxProgress";
constexpr const char* RECEPTION = "_receptionSettings";
constexpr const char* MAX_CHILDREN_COUNT = "_maxChildrenCount";
constexpr const char* PER_REQUEST = "_maxCountChildrenPerRequest";
constexpr const char* NEXT_REQUEST = "_nextRequestTime";
constexpr const char* FOOD = "_foodDistributionSettings";
constexpr const char* SPAWN_DELAY = "_spawnDelay";
constexpr const char* FOOD_PREFABS = "_foodPrefabs";
constexpr const char* ITEMS = "_gameItemSettings";
constexpr const char* MONEY_PREFAB = "_moneyItenPrefab";
constexpr const char* PRICES = "_slotPriceSettings";
constexpr const char* MIN_PRICE = "_minSlotPrice";
constexpr const char* PRICE_MULTIPLIER = "_slotPriceMultiplier";
constexpr const char* SHOW_TUTORIAL = "_isShowTutorial";
constexpr const char* SHOW_DEBUG_UI = "_isShowDebugUI";
}  // namespace Key

// Highest slot index of a room's default records (six slots): its price must fit 32 bits.
constexpr std::int64_t LAST_DEFAULT_SLOT = 5;

std::string Escape(std::string_view key) {
    std::string out;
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
std::string Join(const std::string& path, std::string_view key) {
    std::string joined = path;
    joined += '/';
    joined += Escape(key);
    return joined;
}
std::string Join(const std::string& path, size_t index) {
    return Join(path, std::to_string(index));
}

std::string Path(std::initializer_list<std::string_view> keys) {
    std::string path;
    for (auto k : keys) path = Join(path, k);
    return path;
}

// Marks every key given twice in one object, with its JSON pointer. nlohmann keeps the last value
// silently; a designer who pastes a field twice should hear about it.
class DuplicateKeyFinder {
  public:
    bool operator()(int /*depth*/, json::parse_event_t event, json& parsed) {
        switch (event) {
            case json::parse_event_t::object_start:
                BeginElement();
                _levels.emplace_back(false);
                break;
            case json::parse_event_t::array_start:
                BeginElement();
                _levels.emplace_back(true);
                break;
            case json::parse_event_t::object_end:
            case json::parse_event_t::array_end:
                if (!_levels.empty()) _levels.pop_back();
                break;
            case json::parse_event_t::key: {
                std::string key = parsed.get<std::string>();
                Level& level = _levels.back();
                if (!level.keys.insert(key).second) _duplicates.push_back(Join(ContainerPath(), key));
                level.key = std::move(key);
                break;
            }
            case json::parse_event_t::value:
                BeginElement();
                break;
        }
        return true;
    }
    const std::vector<std::string>& Duplicates() const { return _duplicates; }

  private:
    struct Level {
        explicit Level(bool array) : isArray(array) {}
        bool isArray;
        size_t next = 0;  // arrays: index of the next element
        std::string key;  // objects: the key being read
        std::set<std::string> keys;
    };
    void BeginElement() {
        if (!_levels.empty() && _levels.back().isArray) ++_levels.back().next;
    }
    std::string ContainerPath() const {
        std::string path;
        for (size_t i = 0; i + 1 < _levels.size(); ++i) {
            const Level& parent = _levels[i];
            path += '/';
            path += parent.isArray ? std::to_string(parent.next - 1) : Escape(parent.key);
        }
        return path;
    }
    std::vector<Level> _levels;
    std::vector<std::string> _duplicates;
};

enum class Limit { Any, NonNegative, Positive };

class Reader {
  public:
    explicit Reader(std::string_view file) : _file(file) {}

    std::vector<ConfigError>& Errors() { return _errors; }
    void Fail(std::string path, std::string reason) {
        _errors.push_back({_file, std::move(path), std::move(reason)});
    }

    // Parses the text; false (with errors) when it is not JSON, repeats a key or nests too deep.
    bool ParseDocument(std::string_view text, json& document) {
        engine::Result<json> parsed = engine::ParseJson(text, _file);
        if (!parsed) {
            for (const engine::LoadError& e : parsed.Errors()) Fail(e.path, e.message);
            return false;
        }
        document = std::move(parsed.Value());
        return true;
    }

    GameProcessConfig ReadDocument(const json& document) {
        if (!document.is_object()) {
            Fail("", std::string("expected an object holding \"") + Key::CONFIG + "\", got " +
                         document.type_name());
            return {};
        }
        CheckFields(document, "", {Key::MOVING_TABLE, Key::CONFIG});
        if (const json* table = Member(document, Key::MOVING_TABLE))
            ReadMovingTable(*table, Path({Key::MOVING_TABLE}));
        const json* config = Member(document, Key::CONFIG);
        if (config == nullptr) {
            Fail(Path({Key::CONFIG}), "missing: the document holds no configuration record");
            return {};
        }
        return ReadConfig(*config, Path({Key::CONFIG}));
    }

  private:
    static const json* Member(const json& object, std::string_view key) {
        if (!object.is_object()) return nullptr;
        auto it = object.find(std::string(key));
        return it == object.end() ? nullptr : &*it;
    }

    // A record's object: `value` missing reads as an empty record. Reports fields the record lacks.
    const json& Record(const json* value, const std::string& path,
                       std::initializer_list<std::string_view> fields) {
        static const json EMPTY = json::object();
        if (value == nullptr) return EMPTY;
        if (!value->is_object()) {
            Fail(path, std::string("expected a record (object), got ") + value->type_name());
            return EMPTY;
        }
        CheckFields(*value, path, fields);
        return *value;
    }
    const json& Record(const json& parent, const std::string& parentPath, std::string_view key,
                       std::initializer_list<std::string_view> fields) {
        return Record(Member(parent, key), Join(parentPath, key), fields);
    }

    void CheckFields(const json& object, const std::string& path,
                     std::initializer_list<std::string_view> fields) {
        for (const auto& item : object.items()) {
            bool known = false;
            for (auto f : fields) known = known || item.key() == f;
            if (!known) Fail(Join(path, item.key()), "unknown field");
        }
    }

    template <class N>
    void CheckLimit(N value, bool given, const std::string& path, Limit limit) {
        const char* missing = given ? "" : " (field missing)";
        if (limit == Limit::NonNegative && value < 0) {
            Fail(path, fmt::format("must not be negative, got {}{}", value, missing));
        } else if (limit == Limit::Positive && !(value > 0)) {
            if constexpr (std::is_integral_v<N>) {
                Fail(path, fmt::format("must be at least 1, got {}{}", value, missing));
            } else {
                Fail(path, fmt::format("must be greater than 0, got {}{}", value, missing));
            }
        }
    }

    float Float(const json& object, const std::string& parentPath, std::string_view key, float value,
                Limit limit) {
        std::string path = Join(parentPath, key);
        const json* v = Member(object, key);
        if (v != nullptr) {
            if (!v->is_number()) {
                Fail(path, std::string("expected a number, got ") + v->type_name());
                return value;
            }
            auto read = static_cast<float>(v->get<double>());
            if (!std::isfinite(read)) {
                Fail(path, "number out of range");
                return value;
            }
            value = read;
        }
        CheckLimit(value, v != nullptr, path, limit);
        return value;
    }

    int Int(const json& object, const std::string& parentPath, std::string_view key, int value, Limit limit) {
        std::string path = Join(parentPath, key);
        const json* v = Member(object, key);
        if (v != nullptr) {
            if (v->is_number_float()) {
                Fail(path, fmt::format("expected a whole number, got {}", v->dump()));
                return value;
            }
            if (!v->is_number_integer()) {
                Fail(path, std::string("expected a whole number, got ") + v->type_name());
                return value;
            }
            bool fits = v->is_number_unsigned()
                            ? v->get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<int>::max())
                            : v->get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                  v->get<std::int64_t>() <= std::numeric_limits<int>::max();
            if (!fits) {
                Fail(path, fmt::format("{} does not fit a 32-bit integer", v->dump()));
                return value;
            }
            value = static_cast<int>(v->get<std::int64_t>());
        }
        CheckLimit(value, v != nullptr, path, limit);
        return value;
    }

    bool Bool(const json& object, const std::string& parentPath, std::string_view key, bool value) {
        const json* v = Member(object, key);
        if (v == nullptr) return value;
        if (!v->is_boolean()) {
            Fail(Join(parentPath, key), std::string("expected true or false, got ") + v->type_name());
            return value;
        }
        return v->get<bool>();
    }

    // A template name. Null, an empty name or a missing field mean none; `required` makes none an error.
    TemplateRef Template(const json& object, const std::string& parentPath, std::string_view key,
                         bool required, std::string_view what) {
        std::string path = Join(parentPath, key);
        const json* v = Member(object, key);
        TemplateRef ref;
        if (v != nullptr && !v->is_null()) {
            if (!v->is_string()) {
                Fail(path, std::string("expected a template name (string), got ") + v->type_name());
                return ref;
            }
            ref.Name = v->get<std::string>();
        }
        if (required && ref.IsNone()) Fail(path, fmt::format("{} is required", what));
        return ref;
    }

    // A list of template names, at least one.
    std::vector<TemplateRef> Templates(const json& object, const std::string& parentPath,
                                       std::string_view key, std::string_view what) {
        std::string path = Join(parentPath, key);
        const json* v = Member(object, key);
        std::vector<TemplateRef> refs;
        if (v != nullptr && !v->is_array()) {
            Fail(path, std::string("expected a list of template names, got ") + v->type_name());
            return refs;
        }
        if (v == nullptr || v->empty()) {
            Fail(path, fmt::format("needs at least one {}", what));
            return refs;
        }
        for (size_t i = 0; i < v->size(); ++i) {
            const json& item = (*v)[i];
            if (!item.is_string() || item.get<std::string>().empty()) {
                Fail(Join(path, i),
                     item.is_string()
                         ? std::string("template name is empty")
                         : std::string("expected a template name (string), got ") + item.type_name());
                continue;
            }
            refs.push_back({item.get<std::string>()});
        }
        return refs;
    }

    MovingSettings ReadMovingRecord(const json& value, const std::string& path) {
        const json& r = Record(&value, path, {Key::SPEED, Key::ROTATION_SPEED});
        MovingSettings defaults;
        float speed = Float(r, path, Key::SPEED, defaults.Speed(), Limit::Positive);
        float rotation = Float(r, path, Key::ROTATION_SPEED, defaults.RotationSpeed(), Limit::Positive);
        return {speed, rotation};
    }

    void ReadMovingTable(const json& table, const std::string& path) {
        if (!table.is_object()) {
            Fail(path, std::string("expected named records (object), got ") + table.type_name());
            return;
        }
        for (const auto& item : table.items()) {
            _sharedMoving[item.key()] = std::make_shared<const MovingSettings>(
                ReadMovingRecord(item.value(), Join(path, item.key())));
        }
    }

    // A movement field: the name of a shared record, or an inline record. Missing: a default record.
    MovingSettingsPtr Moving(const json& object, const std::string& parentPath, std::string_view key) {
        std::string path = Join(parentPath, key);
        const json* v = Member(object, key);
        if (v == nullptr) return MakeMovingSettings();
        if (v->is_string()) {
            auto it = _sharedMoving.find(v->get<std::string>());
            if (it != _sharedMoving.end()) return it->second;
            Fail(path,
                 fmt::format("no shared {} record named \"{}\"", Key::MOVING_TABLE, v->get<std::string>()));
            return MakeMovingSettings();
        }
        if (v->is_object()) return std::make_shared<const MovingSettings>(ReadMovingRecord(*v, path));
        Fail(path, std::string("expected the name of a shared MovingSettings record or a record, got ") +
                       v->type_name());
        return MakeMovingSettings();
    }

    PlayerSettings ReadPlayer(const json& parent, const std::string& parentPath) {
        std::string path = Join(parentPath, Key::PLAYER);
        const json& r =
            Record(parent, parentPath, Key::PLAYER, {Key::STATS, Key::PLAYER_MOVING, Key::FOLLOW});

        std::string statsPath = Join(path, Key::STATS);
        const json& s = Record(r, path, Key::STATS,
                               {Key::PAYMENT_DELAY, Key::MAX_HAND, Key::MAX_CHILDREN, Key::START_MONEY,
                                Key::ITEM_JUMP_HEIGHT, Key::ITEM_MOVE_DURATION});
        // Read one by one: errors come out in the document's field order.
        float paymentDelay = Float(s, statsPath, Key::PAYMENT_DELAY, 0.0f, Limit::NonNegative);
        int maxHand = Int(s, statsPath, Key::MAX_HAND, 0, Limit::Positive);
        int maxChildren = Int(s, statsPath, Key::MAX_CHILDREN, 0, Limit::Positive);
        int startMoney = Int(s, statsPath, Key::START_MONEY, 0, Limit::NonNegative);
        float jumpHeight = Float(s, statsPath, Key::ITEM_JUMP_HEIGHT, 0.0f, Limit::NonNegative);
        float moveDuration = Float(s, statsPath, Key::ITEM_MOVE_DURATION, 0.0f, Limit::NonNegative);
        PlayerSettings::Stats stats(paymentDelay, maxHand, maxChildren, startMoney, jumpHeight, moveDuration);

        MovingSettingsPtr moving = Moving(r, path, Key::PLAYER_MOVING);

        std::string followPath = Join(path, Key::FOLLOW);
        const json& f = Record(r, path, Key::FOLLOW, {Key::BACK_OFFSET, Key::GROUP_RADIUS});
        float backOffset = Float(f, followPath, Key::BACK_OFFSET, 0.0f, Limit::NonNegative);
        float groupRadius = Float(f, followPath, Key::GROUP_RADIUS, 0.0f, Limit::NonNegative);
        PlayerSettings::FollowGroupSettings follow(backOffset, groupRadius);
        return {stats, std::move(moving), follow};
    }

    template <class R>
    R ReadCharacterRecord(const json& parent, const std::string& parentPath, std::string_view key) {
        std::string path = Join(parentPath, key);
        const json& r = Record(parent, parentPath, key, {Key::EMOTION_WAIT, Key::MOVING});
        float wait = Float(r, path, Key::EMOTION_WAIT, 0.0f, Limit::NonNegative);
        return R(wait, Moving(r, path, Key::MOVING));
    }

    ChildValueTask ReadTask(const json& value, const std::string& path) {
        const json& r = Record(&value, path, {Key::ROOM_TYPE, Key::MAX_PROGRESS});
        VisitRoomType room = VisitRoomType::BATHROOM;
        if (const json* v = Member(r, Key::ROOM_TYPE)) {
            std::optional<VisitRoomType> parsed;
            if (v->is_string())
                parsed = LevelEnvironment::Room::VisitRoomTypeFromString(v->get<std::string>());
            if (v->is_number_integer() && v->get<std::int64_t>() >= 0 && v->get<std::int64_t>() <= 4) {
                parsed = static_cast<VisitRoomType>(v->get<std::int64_t>());
            }
            if (parsed) {
                room = *parsed;
            } else {
                Fail(Join(path, Key::ROOM_TYPE),
                     fmt::format(
                         "expected a room type (BATHROOM, PLAYGROUND, DINING_ROOM, BEDROOM, EXIT or 0 to "
                         "4), got {}",
                         v->dump()));
            }
        }
        // The EXIT task never completes: its progress is not used.
        int progress = Int(r, path, Key::MAX_PROGRESS, 0,
                           room == VisitRoomType::EXIT ? Limit::NonNegative : Limit::Positive);
        return {room, progress};
    }

    std::vector<ChildValueTask> ReadTasks(const json& parent, const std::string& parentPath) {
        std::string path = Join(parentPath, Key::TASKS);
        const json* v = Member(parent, Key::TASKS);
        std::vector<ChildValueTask> tasks;
        if (v != nullptr && !v->is_array()) {
            Fail(path, std::string("expected a list of tasks, got ") + v->type_name());
            return tasks;
        }
        if (v == nullptr || v->empty()) {
            Fail(path, "the task list is empty; it must end with EXIT");
            return tasks;
        }
        std::map<VisitRoomType, size_t> firstUse;
        for (size_t i = 0; i < v->size(); ++i) {
            std::string taskPath = Join(path, i);
            ChildValueTask task = ReadTask((*v)[i], taskPath);
            bool last = i + 1 == v->size();
            auto [it, fresh] = firstUse.emplace(task.RoomType(), i);
            if (!fresh) {
                Fail(Join(taskPath, Key::ROOM_TYPE),
                     fmt::format("{} is already task {}; a child visits each room once",
                                 LevelEnvironment::Room::ToString(task.RoomType()), it->second));
            } else if (task.RoomType() == VisitRoomType::EXIT && !last) {
                Fail(Join(taskPath, Key::ROOM_TYPE), "EXIT must be the last task");
            }
            if (last && task.RoomType() != VisitRoomType::EXIT) {
                Fail(Join(taskPath, Key::ROOM_TYPE),
                     fmt::format("the last task must be EXIT, got {}",
                                 LevelEnvironment::Room::ToString(task.RoomType())));
            }
            tasks.push_back(task);
        }
        return tasks;
    }

    std::shared_ptr<const CharacterSettings> ReadCharacters(const json& parent,
                                                            const std::string& parentPath) {
        std::string path = Join(parentPath, Key::CHARACTERS);
        const json& r = Record(parent, parentPath, Key::CHARACTERS,
                               {Key::PARENT_SETTINGS, Key::PARENT_PREFABS, Key::CHILD_PREFABS,
                                Key::CHILDREN_SETTINGS, Key::TASKS});
        auto parentSettings = ReadCharacterRecord<CharacterSettings::Parent>(r, path, Key::PARENT_SETTINGS);
        auto parentPrefabs = Templates(r, path, Key::PARENT_PREFABS, "parent template");
        auto childPrefabs = Templates(r, path, Key::CHILD_PREFABS, "child template");
        auto childrenSettings =
            ReadCharacterRecord<CharacterSettings::Children>(r, path, Key::CHILDREN_SETTINGS);
        auto tasks = ReadTasks(r, path);
        return std::make_shared<const CharacterSettings>(std::move(parentSettings), std::move(parentPrefabs),
                                                         std::move(childPrefabs), std::move(childrenSettings),
                                                         std::move(tasks));
    }

    std::shared_ptr<const ReceptionAreaSettings> ReadReception(const json& parent,
                                                               const std::string& parentPath) {
        std::string path = Join(parentPath, Key::RECEPTION);
        const json& r = Record(parent, parentPath, Key::RECEPTION,
                               {Key::MAX_CHILDREN_COUNT, Key::PER_REQUEST, Key::NEXT_REQUEST});
        ReceptionAreaSettings defaults;
        int maxCount = Int(r, path, Key::MAX_CHILDREN_COUNT, defaults.MaxChildrenCount(), Limit::Positive);
        int perRequest =
            Int(r, path, Key::PER_REQUEST, defaults.MaxCountChildrenPerRequest(), Limit::Positive);
        float period = Float(r, path, Key::NEXT_REQUEST, defaults.NextRequestTime(), Limit::Positive);
        return std::make_shared<const ReceptionAreaSettings>(maxCount, perRequest, period);
    }

    SlotPriceSettings ReadPrices(const json& parent, const std::string& parentPath) {
        std::string path = Join(parentPath, Key::PRICES);
        const json& r = Record(parent, parentPath, Key::PRICES, {Key::MIN_PRICE, Key::PRICE_MULTIPLIER});
        int minPrice = Int(r, path, Key::MIN_PRICE, 0, Limit::NonNegative);
        int multiplier = Int(r, path, Key::PRICE_MULTIPLIER, 0, Limit::NonNegative);
        SlotPriceSettings prices(minPrice, multiplier);
        std::int64_t highest = LAST_DEFAULT_SLOT * std::int64_t(prices.MinSlotPrice()) *
                               std::int64_t(prices.SlotPriceMultiplier());
        if (highest > std::numeric_limits<int>::max()) {
            Fail(path, fmt::format("the price rule overflows: slot {} would cost {} coins", LAST_DEFAULT_SLOT,
                                   highest));
        }
        return prices;
    }

    GameProcessConfig ReadConfig(const json& value, const std::string& path) {
        const json& r =
            Record(&value, path,
                   {Key::CONTROL_TIME_SCALE, Key::VFX, Key::PLAYER, Key::CHARACTERS, Key::RECEPTION,
                    Key::FOOD, Key::ITEMS, Key::PRICES, Key::SHOW_TUTORIAL, Key::SHOW_DEBUG_UI});
        float timeScale = Float(r, path, Key::CONTROL_TIME_SCALE, GameProcessConfig().ControlTimeScale(),
                                Limit::NonNegative);

        const json& vfxRecord = Record(r, path, Key::VFX, {Key::WIN_VFX});
        auto vfx = std::make_shared<const VfxSettings>(
            Template(vfxRecord, Join(path, Key::VFX), Key::WIN_VFX, false, "an effect template"));

        PlayerSettings player = ReadPlayer(r, path);
        auto characters = ReadCharacters(r, path);
        auto reception = ReadReception(r, path);

        std::string foodPath = Join(path, Key::FOOD);
        const json& foodRecord = Record(r, path, Key::FOOD, {Key::SPAWN_DELAY, Key::FOOD_PREFABS});
        float spawnDelay = Float(foodRecord, foodPath, Key::SPAWN_DELAY, 0.0f, Limit::NonNegative);
        FoodDistributionSettings food(spawnDelay,
                                      Templates(foodRecord, foodPath, Key::FOOD_PREFABS, "food template"));

        const json& itemsRecord = Record(r, path, Key::ITEMS, {Key::MONEY_PREFAB});
        GameItemSettings items(
            Template(itemsRecord, Join(path, Key::ITEMS), Key::MONEY_PREFAB, true, "a money template"));

        SlotPriceSettings prices = ReadPrices(r, path);
        bool showTutorial = Bool(r, path, Key::SHOW_TUTORIAL, false);
        bool showDebugUI = Bool(r, path, Key::SHOW_DEBUG_UI, false);
        return {timeScale,
                std::move(vfx),
                std::move(player),
                std::move(characters),
                std::move(reception),
                std::move(food),
                std::move(items),
                prices,
                showTutorial,
                showDebugUI};
    }

    std::string _file;
    std::vector<ConfigError> _errors;
    std::map<std::string, MovingSettingsPtr> _sharedMoving;
};

std::string ReadFile(const std::filesystem::path& file, Reader& reader) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        reader.Fail("", std::filesystem::exists(file, ec) ? "not a regular file" : "file not found");
        return {};
    }
    std::ifstream in(file, std::ios::binary);
    if (!in.is_open()) {
        reader.Fail("", "cannot open the file");
        return {};
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

using ordered_json = nlohmann::ordered_json;

// The shortest decimal that reads back as the same float ("0.2", not 0.20000000298023224).
double Num(float value) {
    return std::stod(fmt::format("{}", value));
}

ordered_json TemplateJson(const TemplateRef& ref) {
    return ref.IsNone() ? ordered_json() : ordered_json(ref.Name);
}

ordered_json TemplatesJson(const std::vector<TemplateRef>& refs) {
    ordered_json list = ordered_json::array();
    for (const auto& ref : refs) list.push_back(ref.Name);
    return list;
}

ordered_json MovingJson(const MovingSettings& moving) {
    return {{Key::SPEED, Num(moving.Speed())}, {Key::ROTATION_SPEED, Num(moving.RotationSpeed())}};
}

template <class R>
ordered_json CharacterJson(const R& record) {
    return {{Key::EMOTION_WAIT, Num(record.EmotionWaitTime())}, {Key::MOVING, MovingJson(record.Moving())}};
}

}  // namespace

ConfigResult<GameProcessConfig> ParseGameProcessConfig(std::string_view text, std::string_view sourceName,
                                                       const TemplateComponentCheck& check) {
    Reader reader(sourceName);
    json document;
    if (!reader.ParseDocument(text, document)) return std::move(reader.Errors());
    GameProcessConfig config = reader.ReadDocument(document);
    if (check) {
        for (auto& e : ValidateTemplateComponents(config, sourceName, check))
            reader.Errors().push_back(std::move(e));
    }
    if (!reader.Errors().empty()) return std::move(reader.Errors());
    return config;
}

ConfigResult<GameProcessConfig> LoadGameProcessConfig(const std::filesystem::path& file,
                                                      const TemplateComponentCheck& check) {
    std::string name = file.string();
    Reader reader(name);
    std::string text = ReadFile(file, reader);
    if (!reader.Errors().empty()) return std::move(reader.Errors());
    return ParseGameProcessConfig(text, name, check);
}

std::vector<ConfigError> ValidateTemplateComponents(const GameProcessConfig& config,
                                                    std::string_view sourceName,
                                                    const TemplateComponentCheck& check) {
    std::vector<ConfigError> errors;
    if (!check) return errors;
    auto verify = [&](const TemplateRef& ref, const std::string& path, std::string_view component) {
        if (ref.IsNone() || check(ref.Name, component)) return;
        errors.push_back(
            {std::string(sourceName), path,
             fmt::format("template \"{}\" does not exist or carries no {} component", ref.Name, component)});
    };
    const auto& characters = config.CharacterSettings();
    for (size_t i = 0; i < characters.ParentPrefabs().size(); ++i) {
        verify(characters.ParentPrefabs()[i],
               Join(Path({Key::CONFIG, Key::CHARACTERS, Key::PARENT_PREFABS}), i), "ParentController");
    }
    for (size_t i = 0; i < characters.ChildPrefabs().size(); ++i) {
        verify(characters.ChildPrefabs()[i],
               Join(Path({Key::CONFIG, Key::CHARACTERS, Key::CHILD_PREFABS}), i), "ChildController");
    }
    const auto& food = config.FoodDistributionSettings().FoodPrefabs();
    for (size_t i = 0; i < food.size(); ++i) {
        verify(food[i], Join(Path({Key::CONFIG, Key::FOOD, Key::FOOD_PREFABS}), i), "FoodItem");
    }
    verify(config.GameItemSettings().MoneyItemPrefab(), Path({Key::CONFIG, Key::ITEMS, Key::MONEY_PREFAB}),
           "MoneyItem");
    return errors;
}

nlohmann::ordered_json ToJson(const GameProcessConfig& config) {
    const auto& player = config.PlayerSettings();
    const auto& stats = player.StatsSettings();
    const auto& characters = config.CharacterSettings();
    const auto& reception = config.ReceptionSettings();

    ordered_json tasks = ordered_json::array();
    for (const auto& task : characters.ChildrenTasks()) {
        tasks.push_back({{Key::ROOM_TYPE, LevelEnvironment::Room::ToString(task.RoomType())},
                         {Key::MAX_PROGRESS, task.MaxProgress()}});
    }

    ordered_json record = {
        {Key::CONTROL_TIME_SCALE, Num(config.ControlTimeScale())},
        {Key::VFX, {{Key::WIN_VFX, TemplateJson(config.VfxSettings().WinVfxPrefab())}}},
        {Key::PLAYER,
         {{Key::STATS,
           {{Key::PAYMENT_DELAY, Num(stats.PaymentDelay())},
            {Key::MAX_HAND, stats.MaxHandCapacity()},
            {Key::MAX_CHILDREN, stats.MaxChildrenCapacity()},
            {Key::START_MONEY, stats.StartMoneyBalance()},
            {Key::ITEM_JUMP_HEIGHT, Num(stats.ItemJumpHeight())},
            {Key::ITEM_MOVE_DURATION, Num(stats.ItemMoveDuration())}}},
          {Key::PLAYER_MOVING, MovingJson(player.MovingSettings())},
          {Key::FOLLOW,
           {{Key::BACK_OFFSET, Num(player.FollowSettings().BackOffsetDistance())},
            {Key::GROUP_RADIUS, Num(player.FollowSettings().GroupRadiusMultiplier())}}}}},
        {Key::CHARACTERS,
         {{Key::PARENT_SETTINGS, CharacterJson(characters.ParentSettings())},
          {Key::PARENT_PREFABS, TemplatesJson(characters.ParentPrefabs())},
          {Key::CHILD_PREFABS, TemplatesJson(characters.ChildPrefabs())},
          {Key::CHILDREN_SETTINGS, CharacterJson(characters.ChildrenSettings())},
          {Key::TASKS, tasks}}},
        {Key::RECEPTION,
         {{Key::MAX_CHILDREN_COUNT, reception.MaxChildrenCount()},
          {Key::PER_REQUEST, reception.MaxCountChildrenPerRequest()},
          {Key::NEXT_REQUEST, Num(reception.NextRequestTime())}}},
        {Key::FOOD,
         {{Key::SPAWN_DELAY, Num(config.FoodDistributionSettings().SpawnDelay())},
          {Key::FOOD_PREFABS, TemplatesJson(config.FoodDistributionSettings().FoodPrefabs())}}},
        {Key::ITEMS, {{Key::MONEY_PREFAB, TemplateJson(config.GameItemSettings().MoneyItemPrefab())}}},
        {Key::PRICES,
         {{Key::MIN_PRICE, config.SlotPriceSettings().MinSlotPrice()},
          {Key::PRICE_MULTIPLIER, config.SlotPriceSettings().SlotPriceMultiplier()}}},
        {Key::SHOW_TUTORIAL, config.IsShowTutorial()},
        {Key::SHOW_DEBUG_UI, config.IsShowDebugUI()},
    };
    return {{Key::CONFIG, std::move(record)}};
}

}  // namespace Services::Data::GameSettings
