// The value readers and writers of the reflection tables: fields of a table, bounds, integers, numbers,
// vectors, enums, templates.
#include "engine/Reflection.h"

#include <fmt/format.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/JsonDocument.h"
#include "engine/SceneManager.h"
#include "engine/TypeName.h"

namespace engine {

namespace detail {

// Works in three passes: the fields present in the JSON, the fields it leaves out, then the checks
// on the whole record. Problems are collected in r instead of stopping at the first, and success
// means no error was added since the call began. After a false result the object may be partly
// filled.
bool ReadFields(const FieldTable& table, std::string_view typeName, void* object,
                const nlohmann::json& fields, FieldReader& r) {
    if (!fields.is_object()) return r.Expected("an object of fields", fields);
    const size_t before = r.Errors().size();
    std::vector<bool> given(table.fields.size(), false);
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        auto scope = r.Enter(it.key());
        auto f = std::find_if(table.fields.begin(), table.fields.end(),
                              [&](const FieldInfo& i) { return i.name == it.key(); });
        if (f == table.fields.end()) {
            // Lists the valid names for the message, for example: unknown field: Lamp has no field
            // 'colour' (fields: color, range).
            std::string known;
            for (const FieldInfo& i : table.fields) known += (known.empty() ? "" : ", ") + i.name;
            r.Fail(fmt::format("unknown field: {} has no field '{}' (fields: {})", typeName, it.key(),
                               known.empty() ? "none" : known));
            continue;
        }
        // Marked before the value is read, so a field with a bad value is reported once for that
        // value and not treated as missing too.
        given[static_cast<size_t>(f - table.fields.begin())] = true;
        // The check looks at the value stored in the object, so it runs only after a successful
        // read. Each table entry needs a read function, while check may be empty.
        if (f->read(object, it.value(), r) && f->check) f->check(object, r, true);
    }
    for (size_t i = 0; i < table.fields.size(); ++i) {
        if (given[i]) continue;
        const FieldInfo& f = table.fields[i];
        auto scope = r.Enter(f.name);
        // A missing field keeps what the object already holds, and that value is checked as well;
        // false tells the check that it did not come from the JSON.
        if (f.check) f.check(object, r, false);
        if (f.checkAbsent) f.checkAbsent(object, r);
    }
    // Record checks run only when this call added no error, so they can count on fields that
    // passed their own checks.
    if (r.Errors().size() == before)
        for (const RecordCheck& check : table.checks) check(object, r, &fields);
    return r.Errors().size() == before;
}

// The counterpart of ReadFields for a record without JSON: it runs the field and record checks on
// the values already in the object and changes nothing. The record checks get a null pointer in
// place of the fields, so each RecordCheck must cope with null.
bool CheckAbsentRecord(const FieldTable& table, const void* object, FieldReader& r, bool given) {
    const size_t before = r.Errors().size();
    for (const FieldInfo& f : table.fields) {
        auto scope = r.Enter(f.name);
        if (f.check) f.check(object, r, given);
        if (f.checkAbsent) f.checkAbsent(object, r);
    }
    if (r.Errors().size() == before)
        for (const RecordCheck& check : table.checks) check(object, r, nullptr);
    return r.Errors().size() == before;
}

namespace {
// Only words the error; the comparison has been made by the caller. For the value -3, the bound 0,
// AtLeast and a field not given, the text is "must not be negative, got -3 (field missing)".
template <class N>
bool OutOfBoundOf(FieldReader& r, N value, N bound, Limit limit, bool given) {
    const char* missing = given ? "" : " (field missing)";
    switch (limit) {
        case Limit::AtLeast:
            if (bound == 0) return r.Fail(fmt::format("must not be negative, got {}{}", value, missing));
            return r.Fail(fmt::format("must be at least {}, got {}{}", bound, value, missing));
        case Limit::Above:
            return r.Fail(fmt::format("must be greater than {}, got {}{}", bound, value, missing));
        case Limit::AtMost:
            return r.Fail(fmt::format("must be at most {}, got {}{}", bound, value, missing));
        case Limit::Below:
            return r.Fail(fmt::format("must be less than {}, got {}{}", bound, value, missing));
    }
    return false;
}
}  // namespace

bool OutOfBound(FieldReader& r, long long value, long long bound, Limit limit, bool given) {
    return OutOfBoundOf(r, value, bound, limit, given);
}
bool OutOfBound(FieldReader& r, double value, double bound, Limit limit, bool given) {
    return OutOfBoundOf(r, value, bound, limit, given);
}
// Floats have their own overload so that they print with float digits: 0.1f appears as 0.1, while
// widened to double it would appear as 0.10000000149011612.
bool OutOfBound(FieldReader& r, float value, float bound, Limit limit, bool given) {
    return OutOfBoundOf(r, value, bound, limit, given);
}

// The target type is described by min and max alone. An unsigned value above the range of long
// long is passed through out with the same 64 bits, so the caller has to cast it back to its
// unsigned type.
bool ReadInteger(const nlohmann::json& j, long long min, unsigned long long max, long long& out,
                 FieldReader& r) {
    // The JSON library keeps 3.0 and 1e3 as floating-point numbers, so they are refused although
    // their value is whole.
    if (j.is_number_float()) return r.Fail(fmt::format("expected a whole number, got {}", j.dump()));
    if (!j.is_number_integer()) return r.Expected("a whole number", j);
    // Recovers the width for the message: max 255 with min 0 gives 8 bits; max 127 gives 7, plus 1
    // for the sign when min is negative, again 8.
    const int bits = std::bit_width(max) + (min < 0 ? 1 : 0);
    auto outOfRange = [&](auto v) {
        return r.Fail(fmt::format("{} does not fit {} {}-bit integer (from {} to {})", v,
                                  bits == 8 ? "an" : "a", bits, min, max));
    };
    // Parsed numbers without a minus sign are held as unsigned. Comparing them as such keeps
    // values above the long long range correct.
    if (j.is_number_unsigned()) {
        const auto v = j.get<unsigned long long>();
        if (v > max) return outOfRange(v);
        out = static_cast<long long>(v);
        return true;
    }
    const auto v = j.get<long long>();
    // A signed JSON value can still be non-negative when it was built in code. The cast is made
    // only then, because -1 as unsigned would exceed any smaller max.
    if (v < min || (v >= 0 && static_cast<unsigned long long>(v) > max)) return outOfRange(v);
    out = v;
    return true;
}

bool ReadNumber(const nlohmann::json& j, double max, double& out, FieldReader& r) {
    if (!j.is_number()) return r.Expected("a number", j);
    const double v = j.get<double>();
    // The finite test is needed on its own, as a comparison with NaN is false and would let it
    // pass. With the float maximum as max, 1e39 is refused.
    if (!std::isfinite(v) || std::fabs(v) > max)
        return r.Fail(
            fmt::format("number out of range: {} does not fit a {}", j.dump(),
                        max == static_cast<double>(std::numeric_limits<float>::max()) ? "float" : "double"));
    out = v;
    return true;
}

// The length must match exactly, and out must have room for count floats. Reading goes on after a
// bad element so that each one is reported; the good ones are already stored by then.
bool ReadFloats(const nlohmann::json& j, float* out, int count, FieldReader& r) {
    const std::string what = fmt::format("an array of {} numbers", count);
    if (!j.is_array() || j.size() != static_cast<size_t>(count)) {
        if (j.is_array()) return r.Fail(fmt::format("expected {}, got {} elements", what, j.size()));
        return r.Expected(what, j);
    }
    bool ok = true;
    for (int i = 0; i < count; ++i) {
        auto scope = r.Enter(static_cast<size_t>(i));
        double v = 0.0;
        if (ReadNumber(j[static_cast<size_t>(i)], std::numeric_limits<float>::max(), v, r))
            out[i] = static_cast<float>(v);
        else
            ok = false;
    }
    return ok;
}

// Accepts a listed name or its number. With an empty names list, any integer between min and max
// passes and strings are refused.
bool ReadEnum(const nlohmann::json& j, std::span<const EnumName> names, long long min, unsigned long long max,
              long long& out, FieldReader& r) {
    auto list = [&] {
        std::string s;
        for (const EnumName& n : names) s += fmt::format("{}{} ({})", s.empty() ? "" : ", ", n.name, n.value);
        return s;
    };
    if (j.is_string() && !names.empty()) {
        for (const EnumName& n : names)
            if (j.get_ref<const std::string&>() == n.name) {
                out = n.value;
                return true;
            }
        return r.Fail(fmt::format("expected one of {}, got \"{}\"", list(), j.get_ref<const std::string&>()));
    }
    if (!j.is_number_integer())
        return r.Expected(names.empty() ? std::string("an integer") : "a name or an integer of " + list(), j);
    if (!ReadInteger(j, min, max, out, r)) return false;
    if (names.empty()) return true;
    for (const EnumName& n : names)
        if (n.value == out) return true;
    // The unlisted number is already in out at this point, so callers must go by the return value.
    return r.Fail(fmt::format("expected one of {}, got {}", list(), out));
}

bool ReadTemplate(const nlohmann::json& j, ObjectTemplate& out, FieldReader& r) {
    // Cleared first, so null and each failure leave an empty template instead of the previous one.
    // Null is a valid value here.
    out = ObjectTemplate();
    if (j.is_null()) return true;
    if (!j.is_string()) return r.Expected("the name of a template asset or null", j);
    Result<ObjectTemplate> t = r.templates(j.get_ref<const std::string&>());
    if (!t)
        return r.Fail(fmt::format("template '{}' cannot be used: {}", j.get_ref<const std::string&>(),
                                  t.Error().ToString()));
    out = t.Value();
    return true;
}

// Goes through the shortest text that identifies the float: 0.1f becomes "0.1" and then the double
// 0.1. A direct conversion would put 0.10000000149011612 into the JSON.
nlohmann::ordered_json WriteNumber(float value) {
    return std::stod(fmt::format("{}", value));
}

// If two names share a value, the first in the table is written. A value without a name is written
// as its number, which ReadEnum accepts only when the names list is empty.
nlohmann::ordered_json WriteEnum(long long value, std::span<const EnumName> names) {
    for (const EnumName& n : names)
        if (n.value == value) return n.name;
    return value;
}

// The ordered JSON type keeps the fields in table order. Fields without a write function are left
// out.
nlohmann::ordered_json WriteFields(const FieldTable& table, const void* object) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const FieldInfo& f : table.fields)
        if (f.write) out[f.name] = f.write(object);
    return out;
}

// Prefers the registry of the running engine and falls back to the shared instance when there is
// none. A type that is not registered gets its demangled C++ name.
std::string TypeNameOf(std::type_index type) {
    const Engine* engine = Engine::TryCurrent();
    const ComponentRegistry& registry = engine ? engine->Components() : ComponentRegistry::Instance();
    if (const ComponentTypeInfo* info = registry.Find(type)) return info->name;
    return DemangledName(type.name());
}

}  // namespace detail

}  // namespace engine
