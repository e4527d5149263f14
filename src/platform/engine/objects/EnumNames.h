#pragma once
// Names for the values of an enumeration, so that content and scripts can pass one by name
// ("TopCenter") to a bound operation:
//
//   template <> struct engine::EnumNames<AdPosition> {
//     static constexpr const char* kNames[] = {"TopLeft", "TopCenter", ...};  // value 0 first
//   };
#include <iterator>
#include <string>
#include <vector>

namespace engine {

template <class E>
struct EnumNames;

template <class E>
concept NamedEnum = requires { std::size(EnumNames<E>::kNames); };

template <NamedEnum E>
std::vector<std::string> EnumValueNames() {
  return {std::begin(EnumNames<E>::kNames), std::end(EnumNames<E>::kNames)};
}

}  // namespace engine
