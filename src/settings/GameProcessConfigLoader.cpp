// Reader of the configuration asset: the document's two members, read through the records' Reflect
// tables (settings/*.h) by the engine's record reader, which checks types, ranges and the records' own
// rules and collects every error with its JSON pointer. The caller gets a whole configuration or every
// error found.
//
//   1. the document: parse, the two members, the shared movement table
//   2. the template check: each template carries the component its user needs
//   3. the debug-log writer
#include "settings/GameProcessConfigLoader.h"

#include <fmt/format.h>

#include <any>

#include "engine/JsonDocument.h"

namespace Services::Data::GameSettings {
namespace {

using json = nlohmann::json;
using engine::LoadError;

constexpr const char* MOVING_TABLE = "MovingSettings";
constexpr const char* CONFIG = "GameProcessConfig";

// Document keys the template check and the writer name.
namespace Key {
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

std::string Path(std::initializer_list<std::string_view> keys) {
    std::string path;
    for (auto k : keys) engine::AppendJsonPointer(path, k);
    return path;
}

// ------------------------------------------------------------------ 1. the document

engine::Result<GameProcessConfig> ReadDocument(const json& document, const std::string& file) {
    if (!document.is_object())
        return LoadError{file, "",
                         fmt::format("expected an object holding \"{}\", got {}", CONFIG, document.type_name())};
    engine::FieldReader r(file);
    r.allowReferences = false;
    for (const auto& item : document.items())
        if (item.key() != MOVING_TABLE && item.key() != CONFIG) {
            auto scope = r.Enter(item.key());
            r.Fail(fmt::format("unknown field: the document holds \"{}\" and \"{}\"", MOVING_TABLE, CONFIG));
        }

    MovingTable moving;
    if (auto table = document.find(MOVING_TABLE); table != document.end()) {
        auto scope = r.Enter(MOVING_TABLE);
        if (!table->is_object()) {
            r.Expected("named records (an object)", *table);
        } else {
            for (const auto& item : table->items()) {
                auto entry = r.Enter(item.key());
                MovingSettingsPtr record = MakeMovingSettings();
                engine::detail::ReadValue(item.value(), record, r);
                moving.emplace(item.key(), std::move(record));
            }
        }
    }

    GameProcessConfig config;
    auto record = document.find(CONFIG);
    if (record == document.end()) {
        r.FailAt(Path({CONFIG}), "missing: the document holds no configuration record");
    } else {
        auto scope = r.Enter(CONFIG);
        r.context = static_cast<const MovingTable*>(&moving);
        engine::ReadRecord(*record, config, r);
        r.context.reset();
    }
    if (r.Failed()) return r.Errors();
    return config;
}

// ------------------------------------------------------------------ 3. the debug-log writer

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

engine::Result<GameProcessConfig> ParseGameProcessConfig(std::string_view text, std::string_view sourceName,
                                                         const TemplateComponentCheck& check) {
    const std::string file(sourceName);
    engine::Result<json> document = engine::ParseJson(text, file);
    if (!document) return document.Errors();
    engine::Result<GameProcessConfig> config = ReadDocument(document.Value(), file);
    if (!config || !check) return config;
    std::vector<LoadError> misfits = ValidateTemplateComponents(config.Value(), sourceName, check);
    if (!misfits.empty()) return misfits;
    return config;
}

engine::Result<GameProcessConfig> LoadGameProcessConfig(const std::filesystem::path& file,
                                                        const TemplateComponentCheck& check) {
    const std::string name = file.string();
    engine::Result<std::string> text = engine::ReadTextFile(file, name);
    if (!text) return text.Errors();
    return ParseGameProcessConfig(text.Value(), name, check);
}

// ------------------------------------------------------------------ 2. the template check

std::vector<LoadError> ValidateTemplateComponents(const GameProcessConfig& config, std::string_view sourceName,
                                                  const TemplateComponentCheck& check) {
    std::vector<LoadError> errors;
    if (!check) return errors;
    auto verify = [&](const TemplateRef& ref, const std::string& path, std::string_view component) {
        if (ref.IsNone() || check(ref.Name, component)) return;
        errors.push_back(
            {std::string(sourceName), path,
             fmt::format("template \"{}\" does not exist or carries no {} component", ref.Name, component)});
    };
    auto each = [&](const std::vector<TemplateRef>& refs, const std::string& path, std::string_view component) {
        for (size_t i = 0; i < refs.size(); ++i) verify(refs[i], path + "/" + std::to_string(i), component);
    };
    const auto& characters = config.CharacterSettings();
    each(characters.ParentPrefabs(), Path({CONFIG, Key::CHARACTERS, Key::PARENT_PREFABS}), "ParentController");
    each(characters.ChildPrefabs(), Path({CONFIG, Key::CHARACTERS, Key::CHILD_PREFABS}), "ChildController");
    each(config.FoodDistributionSettings().FoodPrefabs(), Path({CONFIG, Key::FOOD, Key::FOOD_PREFABS}), "FoodItem");
    verify(config.GameItemSettings().MoneyItemPrefab(), Path({CONFIG, Key::ITEMS, Key::MONEY_PREFAB}), "MoneyItem");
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
    return {{CONFIG, std::move(record)}};
}

}  // namespace Services::Data::GameSettings
