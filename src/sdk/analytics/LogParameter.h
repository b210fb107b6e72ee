#pragma once
// An analytics parameter: a key and a typed value, with the vendor parameter
// built at construction. Two forms: sdk::LogParameter (the kernel, ad manager
// and analytics wrapper; booleans sent as "True"/"False") and
// sdk::Pelvo::LogParameter (the event model; booleans sent as "true"/"false",
// plus text renderings).
#include <optional>
#include <string>

#include "engine/core/EnumNames.h"
#include "platform/Firebase.h"
#include "sdk/analytics/AnalyticsNames.h"

namespace sdk {

namespace detail {
// The kind of a parameter's value; its text starts the parameter's log line.
enum class LogParamType { BooleanType = 0, StringType = 1, IntType = 2, FloatType = 3 };
ENGINE_ENUM(LogParamType, {LogParamType::BooleanType, "BooleanType"}, {LogParamType::StringType, "StringType"},
            {LogParamType::IntType, "IntType"}, {LogParamType::FloatType, "FloatType"})

template <bool LowerCaseBool>
class LogParameterBase {
 public:
  using ParamType = LogParamType;

  LogParameterBase(ParameterEnum name, std::string value, int order = 0)
      : LogParameterBase(engine::EnumName(name), std::optional<std::string>(std::move(value)), order) {}
  LogParameterBase(ParameterEnum name, const char* value, int order = 0)
      : LogParameterBase(engine::EnumName(name), Opt(value), order) {}
  LogParameterBase(ParameterEnum name, bool value, int order = 0)
      : LogParameterBase(engine::EnumName(name), value, order) {}
  LogParameterBase(ParameterEnum name, int value, int order = 0)
      : LogParameterBase(engine::EnumName(name), value, order) {}
  LogParameterBase(ParameterEnum name, float value, int order = 0)
      : LogParameterBase(engine::EnumName(name), value, order) {}
  LogParameterBase(std::string name, std::optional<std::string> value, int order = 0)
      : m_order(order), m_stringValue(std::move(value)), m_stringKey(std::move(name)), type(ParamType::StringType),
        Param(Build()) {}
  LogParameterBase(std::string name, const char* value, int order = 0)
      : LogParameterBase(std::move(name), Opt(value), order) {}
  LogParameterBase(std::string name, int value, int order = 0)
      : m_order(order), m_intValue(value), m_stringKey(std::move(name)), type(ParamType::IntType), Param(Build()) {}
  LogParameterBase(std::string name, bool value, int order = 0)
      : m_order(order), m_boolValue(value), m_stringKey(std::move(name)), type(ParamType::BooleanType), Param(Build()) {}
  LogParameterBase(std::string name, float value, int order = 0)
      : m_order(order), m_floatValue(value), m_stringKey(std::move(name)), type(ParamType::FloatType), Param(Build()) {}

  int order() const { return m_order; }
  // nullopt stands for a null text.
  const std::optional<std::string>& stringValue() const { return m_stringValue; }
  bool boolValue() const { return m_boolValue; }
  int intValue() const { return m_intValue; }
  float floatValue() const { return m_floatValue; }
  const std::string& stringKey() const { return m_stringKey; }

 protected:
  // Copy of every field (the event model's copying constructor).
  LogParameterBase(std::string name, bool b, int i, float f, std::optional<std::string> s, ParamType t)
      : m_stringValue(std::move(s)), m_boolValue(b), m_intValue(i), m_floatValue(f), m_stringKey(std::move(name)),
        type(t), Param(Build()) {}

  static std::optional<std::string> Opt(const char* v) {
    return v ? std::optional<std::string>(v) : std::nullopt;
  }

 private:
  int m_order = 0;
  std::optional<std::string> m_stringValue;
  bool m_boolValue = false;
  int m_intValue = 0;
  float m_floatValue = 0;
  std::string m_stringKey;

 public:
  ParamType type;
  platform::Parameter Param;

 private:
  platform::Parameter Build() const {
    switch (type) {
      case ParamType::BooleanType:
        return platform::Parameter(m_stringKey, LowerCaseBool ? (m_boolValue ? "true" : "false")
                                                              : (m_boolValue ? "True" : "False"));
      case ParamType::StringType:
        // A null text goes to the vendor as an empty text.
        return platform::Parameter(m_stringKey, m_stringValue.value_or(std::string()));
      case ParamType::IntType:
        return platform::Parameter(m_stringKey, static_cast<int64_t>(m_intValue));
      case ParamType::FloatType:
        return platform::Parameter(m_stringKey, static_cast<double>(m_floatValue));
    }
    return platform::Parameter(m_stringKey, std::string());
  }
};
}  // namespace detail

class LogParameter : public detail::LogParameterBase<false> {
 public:
  using LogParameterBase::LogParameterBase;
};

namespace Pelvo {

class LogParameter : public detail::LogParameterBase<true> {
 public:
  using LogParameterBase::LogParameterBase;
  // Field-by-field copy: every value field and the kind; order 0.
  LogParameter(std::string name, bool value, int value2, float value3, std::optional<std::string> value4, ParamType t)
      : LogParameterBase(std::move(name), value, value2, value3, std::move(value4), t) {}

  // "true"/"false", the text, decimal digits, or the float with a "." point.
  std::optional<std::string> GetValueAsString() const;
  // "key:Boolean:True", "key:String:v", "key:Int:5", "key:Float:1.5".
  std::string GetDisplay() const;
  // "key:value".
  std::string GetDisplayMinify() const;
  // "<ParamType>:<value>".
  std::string GetLog() const;

 private:
  std::string DisplayValue() const;
};

}  // namespace Pelvo

// Shortest round-trip decimal text of a float, with a "." point.
std::string FloatText(float f);

}  // namespace sdk
