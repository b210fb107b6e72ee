#pragma once
// Enum values as text and back, read from the enum's ENGINE_ENUM table, the
// same table templates read enum fields by. Light enough for headers:
// declare the table next to the enum, in the enum's namespace, and every
// file that sees the enum can name its values.
//
//   enum class Mood { Calm, Busy };
//   ENGINE_ENUM(Mood, {Mood::Calm, "calm"}, {Mood::Busy, "busy"})
//
//   engine::EnumName(Mood::Busy)                // "busy"
//   Mood m;
//   engine::EnumFromName("calm", m)             // true, m == Mood::Calm
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

// The table macro, defined exactly as in Serialize.h (an identical
// definition may be repeated), so a header can declare a table without
// pulling in the JSON header.
#ifndef ENGINE_ENUM
#define ENGINE_ENUM(E, ...)                                                   \
  inline const std::vector<std::pair<E, const char*>>& EngineEnumNames(E*) { \
    static const std::vector<std::pair<E, const char*>> names{__VA_ARGS__};  \
    return names;                                                             \
  }
#endif

namespace engine {

template <typename E>
concept NamedEnum = std::is_enum_v<E> && requires(E* p) { EngineEnumNames(p); };

// Every value with its text, in table order.
template <NamedEnum E>
const std::vector<std::pair<E, const char*>>& EnumNames() {
  return EngineEnumNames(static_cast<E*>(nullptr));
}

// The text of `value`; `unknown` for a value the table does not hold (a
// number cast to the enum).
template <NamedEnum E>
const char* EnumName(E value, const char* unknown = "") {
  for (const auto& [v, name] : EnumNames<E>())
    if (v == value) return name;
  return unknown;
}

// The value whose text is exactly `name`, into `out`. False, with `out`
// unchanged, when no value has that text.
template <NamedEnum E>
bool EnumFromName(std::string_view name, E& out) {
  for (const auto& [v, text] : EnumNames<E>())
    if (name == text) {
      out = v;
      return true;
    }
  return false;
}

}  // namespace engine
