// The readable C++ name of a type ("Services::Pooling::Pool<Coin>"), for messages and object names.
#pragma once

#include <string>
#include <typeinfo>

namespace engine {

// The demangled name, or the compiler's own when it cannot be demangled.
std::string DemangledName(const char* mangled);
inline std::string DemangledName(const std::type_info& type) {
    return DemangledName(type.name());
}

}  // namespace engine
