// The reflection tables: the designer-set fields of a type, how each field type reads from JSON and
// writes back, and ReadRecord / WriteRecord / CheckRecord for plain records (configuration assets, saved
// documents). The component registry (engine/ComponentRegistry.h) names component types on top of these
// tables; the reader's state (path, errors, references) is engine/FieldReader.h.
//
//   class Mover : public engine::Component {
//   public:
//       static void Reflect(engine::ComponentType<Mover>& t) {
//           t.Field("_speed", &Mover::_speed).Field("_target", &Mover::_target);
//       }
//   private:
//       float _speed = 2.5f;          // world units per second; the default is the member initialiser
//       Transform* _target = nullptr;
//   };
//   registry.Register<Mover>("Mover");   // the game's one registration call (engine/ComponentRegistry.h)
//
// Reflect is a static member so it can name private fields; a file sets only what differs from the
// initialisers. A derived component lists its base's fields with t.Base<BaseType>(). Plain structs
// ("designer records") take part the same way with `static void Reflect(engine::RecordType<R>&)`.
//
// Field types and their JSON:
//   bool                          true / false
//   integers, float, double       numbers (integers must be whole and in range; floats take any number)
//   std::string                   "text"
//   enums                         their integer, or a name if the enum has a name table:
//                                 ENGINE_ENUM_NAMES(RoomKind, {"BATH", RoomKind::BATH}, ...) next to the
//                                 enum, in its namespace (integers must then be one of the listed values)
//   glm::vec2 / vec3 / vec4       [x, y] / [x, y, z] / [x, y, z, w]
//   glm::quat                     Euler angles in degrees, [x, y, z]
//   std::vector<T> of any of these, records with Reflect       [ ... ] / { "field": value, ... }
//   GameObject*, Transform*, C*   the id of an object or component of the same file, or null; an object
//                                 id given to a component field takes that object's first component of
//                                 the field's type (C is any class derived from Component)
//   std::vector<C*>               [ id, id, ... ]
//   ObjectTemplate                the name of a template asset ("Coin": assets/templates/Coin.json) or null
//   std::shared_ptr<const R>      a record read into a fresh shared copy
//   your own types                a function `bool EngineReadValue(const nlohmann::json&, T&, FieldReader&)`
//                                 in T's namespace (found by argument-dependent lookup)
// Unknown field names and values of the wrong JSON type are load errors naming the JSON path. Numbers
// must fit their field (1e39 is an error for a float, never infinity).
//
// A field may carry checks, run on the value read and also on the default when the file leaves the field
// out (the message then ends "(field missing)"); a record may carry checks of the whole record, run once
// its fields read cleanly:
//   t.Field("_maxHandCapacity", &Stats::_maxHandCapacity).Min(1)        // "must be at least 1, got 0"
//    .Field("_paymentDelay", &Stats::_paymentDelay).Min(0)              // "must not be negative, got -1"
//    .Field("_nextRequestTime", &R::_nextRequestTime).Above(0)          // "must be greater than 0, got 0"
//    .Field("_roomType", &Task::_roomType, ReadRoomType)                // a reader of its own
//    .Field("Price", &Slot::Price).Required()                           // "the field is missing"
//    .Field("_prefabs", &R::_prefabs).Check([](const auto& v, FieldReader& r, bool given) { ... });
//   t.Check([](const R& record, FieldReader& r, const nlohmann::json* fields) { ... });
// Every error is collected (a reader goes on with the next field), each with its JSON path.
//
// Sections of this file:
//   1. detail: field tables, bounds, ReadValue (one branch per field type), CheckAbsent
//   2. FieldOptions, RecordType    the Reflect side: Field(...).Min(...).Check(...), record checks
//   3. ReadRecord, WriteRecord, CheckRecord
//   the enum-name macro: engine/EnumNames.h
#pragma once

#include <glm/glm.hpp>

#include <bit>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include <concepts>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/Component.h"
#include "engine/EnumNames.h"
#include "engine/FieldReader.h"
#include "engine/GameObject.h"
#include "engine/LoadError.h"
#include "engine/MathUtil.h"
#include "engine/ObjectTemplate.h"
#include "engine/Transform.h"

namespace engine {

template <class T>
class RecordType;
// The field list of a component type (the same thing as a record's).
template <class T>
using ComponentType = RecordType<T>;

// ------------------------------------------------------------------ 1. field tables and value readers

namespace detail {

// A field: reads its JSON value into the member of an object of the owning type.
struct FieldInfo {
    std::string name;
    std::function<bool(void* object, const nlohmann::json& value, FieldReader& reader)> read;
    // The field's checks (may be empty); `given` is false when the file left the field out.
    std::function<bool(const void* object, FieldReader& reader, bool given)> check;
    // For a field left out: the checks inside its value, when that is a record.
    std::function<bool(const void* object, FieldReader& reader)> checkAbsent;
    // The field's value as the file would give it.
    std::function<nlohmann::ordered_json(const void* object)> write;
};
using RecordCheck =
    std::function<bool(const void* object, FieldReader& reader, const nlohmann::json* fields)>;
struct FieldTable {
    std::vector<FieldInfo> fields;
    std::vector<RecordCheck> checks;  // of the whole record, once its fields read cleanly
};

// Reads every key of `fields` (a JSON object) into `object` through `table`; unknown keys are errors.
// Then checks the fields left out and the record. False when anything failed.
bool ReadFields(const FieldTable& table, std::string_view typeName, void* object,
                const nlohmann::json& fields, FieldReader& reader);
// The checks of a record the file left out entirely (its fields hold their defaults), or, with `given`,
// of a record made in code.
bool CheckAbsentRecord(const FieldTable& table, const void* object, FieldReader& reader, bool given = false);

// A bound of a number field, and its message ("must not be negative, got -1", "must be at least 1, got 0",
// "must be greater than 0", "must be at most 10", "must be less than 90"; "(field missing)" when the file
// left the field out). OutOfBound records it and returns false.
enum class Limit { AtLeast, Above, AtMost, Below };
template <class N>
bool Within(N value, N bound, Limit limit) {
    switch (limit) {
        case Limit::AtLeast:
            return value >= bound;
        case Limit::Above:
            return value > bound;
        case Limit::AtMost:
            return value <= bound;
        case Limit::Below:
            return value < bound;
    }
    return false;
}
bool OutOfBound(FieldReader& r, long long value, long long bound, Limit limit, bool given);
bool OutOfBound(FieldReader& r, double value, double bound, Limit limit, bool given);
bool OutOfBound(FieldReader& r, float value, float bound, Limit limit, bool given);

template <class T>
concept Reflected = requires(RecordType<T>& t) {
    T::Reflect(t);
};

template <class T>
concept HasEnumNames = std::is_enum_v<T> && requires(T e) {
    { EngineEnumNames(e) } -> std::convertible_to<std::span<const EnumName>>;
};

template <class T>
concept ReferenceTarget = std::is_same_v<T, GameObject> || std::is_same_v<T, Transform> ||
    std::is_base_of_v<Component, T> ||(std::is_polymorphic_v<T> && !Reflected<T>);

template <class T>
struct IsVector : std::false_type {};
template <class U, class A>
struct IsVector<std::vector<U, A>> : std::true_type {};
template <class T>
struct IsSharedRecord : std::false_type {};
template <class U>
struct IsSharedRecord<std::shared_ptr<const U>> : std::bool_constant<Reflected<U>> {};

template <class T>
concept HasReadHook = requires(const nlohmann::json& j, T& v, FieldReader& r) {
    { EngineReadValue(j, v, r) } -> std::convertible_to<bool>;
};
template <class T>
concept HasWriteHook = requires(const T& v) {
    { EngineWriteValue(v) } -> std::convertible_to<nlohmann::ordered_json>;
};

template <class T>
const FieldTable& TableOf();

// The registered name of a component type, else its C++ name.
std::string TypeNameOf(std::type_index type);

bool ReadInteger(const nlohmann::json& j, long long min, unsigned long long max, long long& out,
                 FieldReader& r);
// A number that fits `max` in magnitude (the largest float or double).
bool ReadNumber(const nlohmann::json& j, double max, double& out, FieldReader& r);
bool ReadFloats(const nlohmann::json& j, float* out, int count, FieldReader& r);
bool ReadEnum(const nlohmann::json& j, std::span<const EnumName> names, long long min, unsigned long long max,
              long long& out, FieldReader& r);
bool ReadTemplate(const nlohmann::json& j, ObjectTemplate& out, FieldReader& r);

template <class T>
bool ResolveReference(void* slot, GameObject* object, Component* component, std::string& error) {
    T*& out = *static_cast<T**>(slot);
    GameObject& owner = object ? *object : component->GetGameObject();
    if constexpr (std::is_same_v<T, GameObject>) {
        out = &owner;
    } else if constexpr (std::is_same_v<T, Transform>) {
        out = &owner.GetTransform();
    } else {
        out = component ? dynamic_cast<T*>(component) : owner.template GetComponent<T>();
        if (!out)
            error = component ? "the component with this id is not a " + TypeNameOf(typeid(T))
                              : "object '" + owner.Name() + "' has no " + TypeNameOf(typeid(T));
    }
    return out != nullptr;
}

template <class T>
bool ReadValue(const nlohmann::json& j, T& out, FieldReader& r) {
    if constexpr (HasReadHook<T>) {
        return EngineReadValue(j, out, r);
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean()) return r.Expected("true or false", j);
        out = j.get<bool>();
        return true;
    } else if constexpr (std::is_enum_v<T>) {
        using U = std::underlying_type_t<T>;
        std::span<const EnumName> names;
        if constexpr (HasEnumNames<T>) names = EngineEnumNames(T{});
        long long v = 0;
        if (!ReadEnum(j, names, static_cast<long long>(std::numeric_limits<U>::min()),
                      static_cast<unsigned long long>(std::numeric_limits<U>::max()), v, r))
            return false;
        out = static_cast<T>(v);
        return true;
    } else if constexpr (std::is_integral_v<T>) {
        long long v = 0;
        if (!ReadInteger(j, static_cast<long long>(std::numeric_limits<T>::min()),
                         static_cast<unsigned long long>(std::numeric_limits<T>::max()), v, r))
            return false;
        out = static_cast<T>(v);
        return true;
    } else if constexpr (std::is_floating_point_v<T>) {
        double v = 0.0;
        if (!ReadNumber(j, static_cast<double>(std::numeric_limits<T>::max()), v, r)) return false;
        out = static_cast<T>(v);
        return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!j.is_string()) return r.Expected("a string", j);
        out = j.get<std::string>();
        return true;
    } else if constexpr (std::is_same_v<T, glm::vec2> || std::is_same_v<T, glm::vec3> ||
                         std::is_same_v<T, glm::vec4>) {
        return ReadFloats(j, &out[0], T::length(), r);
    } else if constexpr (std::is_same_v<T, glm::quat>) {
        glm::vec3 degrees{0.0f};
        if (!ReadFloats(j, &degrees[0], 3, r)) return false;
        out = math::FromEuler(degrees);
        return true;
    } else if constexpr (std::is_same_v<T, ObjectTemplate>) {
        return ReadTemplate(j, out, r);
    } else if constexpr (std::is_pointer_v<T> && ReferenceTarget<std::remove_pointer_t<T>>) {
        out = nullptr;
        if (j.is_null()) return true;
        return r.AddReference(&out, j, &ResolveReference<std::remove_pointer_t<T>>);
    } else if constexpr (IsVector<T>::value) {
        if (!j.is_array()) return r.Expected("an array", j);
        // Sized once before any element is read: references point into the elements.
        out.clear();
        out.resize(j.size());
        bool ok = true;
        for (size_t i = 0; i < j.size(); ++i) {
            auto scope = r.Enter(i);
            ok = ReadValue(j[i], out[i], r) && ok;
        }
        return ok;
    } else if constexpr (Reflected<T>) {
        if (!j.is_object()) return r.Expected("a record (an object)", j);
        return ReadFields(TableOf<T>(), TypeNameOf(typeid(T)), &out, j, r);
    } else if constexpr (IsSharedRecord<T>::value) {
        using R = typename T::element_type;
        std::remove_const_t<R> record = out ? *out : std::remove_const_t<R>{};
        if (!ReadValue(j, record, r)) return false;
        out = std::make_shared<R>(std::move(record));
        return true;
    } else {
        static_assert(sizeof(T) == 0, "this field type cannot be read from a scene file");
        return false;
    }
}

// The shortest decimal that reads back as the same float ("0.2", not 0.20000000298023224).
nlohmann::ordered_json WriteNumber(float value);
// A name of the table, else the integer.
nlohmann::ordered_json WriteEnum(long long value, std::span<const EnumName> names);
nlohmann::ordered_json WriteFields(const FieldTable& table, const void* object);

// A value as a file gives it: the inverse of ReadValue. References are written as null (the ids of a
// file are not kept).
template <class T>
nlohmann::ordered_json WriteValue(const T& v) {
    using J = nlohmann::ordered_json;
    if constexpr (HasWriteHook<T>) {
        return EngineWriteValue(v);
    } else if constexpr (std::is_same_v<T, bool> || std::is_integral_v<T> || std::is_same_v<T, std::string> ||
                         std::is_same_v<T, double>) {
        return J(v);
    } else if constexpr (std::is_same_v<T, float>) {
        return WriteNumber(v);
    } else if constexpr (std::is_enum_v<T>) {
        std::span<const EnumName> names;
        if constexpr (HasEnumNames<T>) names = EngineEnumNames(T{});
        return WriteEnum(static_cast<long long>(v), names);
    } else if constexpr (std::is_same_v<T, glm::vec2> || std::is_same_v<T, glm::vec3> ||
                         std::is_same_v<T, glm::vec4>) {
        J out = J::array();
        for (int i = 0; i < T::length(); ++i) out.push_back(WriteNumber(v[i]));
        return out;
    } else if constexpr (std::is_same_v<T, glm::quat>) {
        return WriteValue(math::ToEuler(v));
    } else if constexpr (std::is_same_v<T, ObjectTemplate>) {
        return v.IsValid() ? J(v.Name()) : J();
    } else if constexpr (IsVector<T>::value) {
        J out = J::array();
        for (const auto& e : v) out.push_back(WriteValue(e));
        return out;
    } else if constexpr (Reflected<T>) {
        return WriteFields(TableOf<T>(), &v);
    } else if constexpr (IsSharedRecord<T>::value) {
        return v ? WriteValue(*v) : J();
    } else {
        return J();  // references
    }
}

// The checks inside a value the file left out: a record's field and record checks.
template <class T>
bool CheckAbsent(const T& value, FieldReader& r) {
    if constexpr (Reflected<T>) {
        return CheckAbsentRecord(TableOf<T>(), &value, r);
    } else if constexpr (IsSharedRecord<T>::value) {
        return !value || CheckAbsent(*value, r);
    } else {
        return true;
    }
}

}  // namespace detail

// ------------------------------------------------------------------ 2. the Reflect side

template <class T>
class RecordType;

// What RecordType::Field returns: options of the field just added, and the next Field.
template <class T, class M>
class FieldOptions {
  public:
    // The value must be at least `min` ("must not be negative" for 0).
    FieldOptions& Min(M min) { return Bound(min, detail::Limit::AtLeast); }
    // The value must be greater than `bound` (numbers with fractions).
    FieldOptions& Above(M bound) { return Bound(bound, detail::Limit::Above); }
    // The value must be at most `max`.
    FieldOptions& Max(M max) { return Bound(max, detail::Limit::AtMost); }
    // The value must be less than `bound` (numbers with fractions).
    FieldOptions& Below(M bound) { return Bound(bound, detail::Limit::Below); }
    // The file must give the field ("the field is missing" otherwise): saved documents, whose writer
    // always writes every field, so a field left out means a document cut or edited by hand.
    FieldOptions& Required() {
        return Check(
            [](const M&, FieldReader& r, bool given) { return given || r.Fail("the field is missing"); });
    }
    // A check of its own: records errors on `r` (at the field's path) and returns false on any.
    FieldOptions& Check(std::function<bool(const M& value, FieldReader& r, bool given)> check) {
        detail::FieldInfo& f = _type._fields.fields[_index];
        f.check = [previous = std::move(f.check), get = _get, check = std::move(check)](
                      const void* o, FieldReader& r, bool given) {
            const bool ok = !previous || previous(o, r, given);
            return check(get(o), r, given) && ok;
        };
        return *this;
    }

    // The next field (see RecordType).
    template <class N, class C, class... Reader>
    auto Field(std::string name, N C::*member, Reader... read) {
        return _type.Field(std::move(name), member, read...);
    }

  private:
    friend class RecordType<T>;
    FieldOptions& Bound(M bound, detail::Limit limit) {
        static_assert(std::is_arithmetic_v<M>, "bounds are for numbers");
        using N = std::conditional_t<std::is_integral_v<M>, long long, M>;
        return Check([bound, limit](const M& v, FieldReader& r, bool given) {
            return detail::Within(v, bound, limit) ||
                   detail::OutOfBound(r, static_cast<N>(v), static_cast<N>(bound), limit, given);
        });
    }
    FieldOptions(RecordType<T>& type, size_t index, std::function<const M&(const void*)> get)
        : _type(type), _index(index), _get(std::move(get)) {}
    RecordType<T>& _type;
    size_t _index;
    std::function<const M&(const void*)> _get;
};

template <class T>
class RecordType {
  public:
    template <class M>
    using Reader = bool (*)(const nlohmann::json& value, M& out, FieldReader& r);

    // A designer-set field; `member` may belong to a base of T. `read` replaces the reader of the type.
    template <class M, class C>
    FieldOptions<T, M> Field(std::string name, M C::*member,
                             std::type_identity_t<Reader<M>> read = &detail::ReadValue<M>) {
        static_assert(std::is_base_of_v<C, T>, "the field must be a member of the type or of a base");
        detail::FieldInfo f;
        f.name = std::move(name);
        f.read = [member, read](void* o, const nlohmann::json& j, FieldReader& r) {
            return read(j, static_cast<T*>(o)->*member, r);
        };
        auto get = [member](const void* o) -> const M& { return static_cast<const T*>(o)->*member; };
        f.checkAbsent = [get](const void* o, FieldReader& r) { return detail::CheckAbsent(get(o), r); };
        f.write = [get](const void* o) { return detail::WriteValue(get(o)); };
        _fields.fields.push_back(std::move(f));
        return FieldOptions<T, M>(*this, _fields.fields.size() - 1, get);
    }
    // A check of the whole record, run once its fields read cleanly; `fields` is null when the file left
    // the record out.
    RecordType& Check(
        std::function<bool(const T& record, FieldReader& r, const nlohmann::json* fields)> check) {
        _fields.checks.push_back(
            [check = std::move(check)](const void* o, FieldReader& r, const nlohmann::json* j) {
                return check(*static_cast<const T*>(o), r, j);
            });
        return *this;
    }
    // Every field and check of a base type that has its own Reflect.
    template <class B>
    RecordType& Base() {
        static_assert(std::is_base_of_v<B, T> && detail::Reflected<B>);
        const detail::FieldTable& base = detail::TableOf<B>();
        auto up = [](const void* o) -> const void* {
            return static_cast<const B*>(static_cast<const T*>(o));
        };
        for (const detail::FieldInfo& f : base.fields) {
            detail::FieldInfo g;
            g.name = f.name;
            g.read = [read = f.read](void* o, const nlohmann::json& j, FieldReader& r) {
                return read(static_cast<B*>(static_cast<T*>(o)), j, r);
            };
            if (f.check)
                g.check = [check = f.check, up](const void* o, FieldReader& r, bool given) {
                    return check(up(o), r, given);
                };
            if (f.checkAbsent)
                g.checkAbsent = [check = f.checkAbsent, up](const void* o, FieldReader& r) {
                    return check(up(o), r);
                };
            g.write = [write = f.write, up](const void* o) { return write(up(o)); };
            _fields.fields.push_back(std::move(g));
        }
        for (const detail::RecordCheck& c : base.checks)
            _fields.checks.push_back(
                [c, up](const void* o, FieldReader& r, const nlohmann::json* j) { return c(up(o), r, j); });
        return *this;
    }
    detail::FieldTable Take() { return std::move(_fields); }

  private:
    template <class, class>
    friend class FieldOptions;
    detail::FieldTable _fields;
};

template <class T>
const detail::FieldTable& detail::TableOf() {
    static const FieldTable table = [] {
        RecordType<T> t;
        if constexpr (Reflected<T>) T::Reflect(t);
        return t.Take();
    }();
    return table;
}

// ------------------------------------------------------------------ 3. records

// Reads a designer record from JSON (configuration assets and the like): every key must be a field of T;
// template names resolve through the running engine; references to objects are errors (there are none).
// Returns the first error; `reader` (when given) collects every one, at paths below its current one.
template <class T>
std::optional<LoadError> ReadRecord(const nlohmann::json& fields, T& out, std::string file = {}) {
    FieldReader reader(std::move(file));
    reader.allowReferences = false;
    detail::ReadValue(fields, out, reader);
    if (reader.Failed()) return reader.Error();
    return std::nullopt;
}
template <class T>
bool ReadRecord(const nlohmann::json& fields, T& out, FieldReader& reader) {
    reader.allowReferences = false;
    return detail::ReadValue(fields, out, reader);
}

// A record as a file gives it, every field of its table in table order (the inverse of ReadRecord).
template <class T>
nlohmann::ordered_json WriteRecord(const T& record) {
    return detail::WriteValue(record);
}

// Runs the checks of a record's table (ranges and record checks) on a record made in code.
template <class T>
std::vector<LoadError> CheckRecord(const T& record, std::string file = {}) {
    FieldReader reader(std::move(file));
    detail::CheckAbsentRecord(detail::TableOf<T>(), &record, reader, true);
    return reader.Errors();
}

}  // namespace engine
