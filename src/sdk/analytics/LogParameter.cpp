#include "sdk/analytics/LogParameter.h"

#include <fmt/format.h>

namespace sdk {

std::string FloatText(float f) { return fmt::format("{}", f); }

namespace Pelvo {

std::optional<std::string> LogParameter::GetValueAsString() const {
  switch (type) {
    case ParamType::BooleanType: return std::string(boolValue() ? "true" : "false");
    case ParamType::StringType: return stringValue();
    case ParamType::IntType: return std::to_string(intValue());
    case ParamType::FloatType: return FloatText(floatValue());
  }
  return std::nullopt;
}

std::string LogParameter::GetDisplay() const {
  switch (type) {
    case ParamType::BooleanType: return stringKey() + ":Boolean:" + (boolValue() ? "True" : "False");
    case ParamType::StringType: return stringKey() + ":String:" + stringValue().value_or("");
    case ParamType::IntType: return stringKey() + ":Int:" + std::to_string(intValue());
    case ParamType::FloatType: return stringKey() + ":Float:" + FloatText(floatValue());
  }
  return stringKey();
}

std::string LogParameter::GetDisplayMinify() const {
  switch (type) {
    case ParamType::BooleanType: return stringKey() + ":" + (boolValue() ? "True" : "False");
    case ParamType::StringType: return stringKey() + ":" + stringValue().value_or("");
    case ParamType::IntType: return stringKey() + ":" + std::to_string(intValue());
    case ParamType::FloatType: return stringKey() + ":" + FloatText(floatValue());
  }
  return stringKey();
}

std::string LogParameter::GetLog() const {
  switch (type) {
    case ParamType::BooleanType: return std::string("BooleanType:") + (boolValue() ? "True" : "False");
    case ParamType::StringType: return "StringType:" + stringValue().value_or("");
    case ParamType::IntType: return "IntType:" + std::to_string(intValue());
    case ParamType::FloatType: return "FloatType:" + FloatText(floatValue());
  }
  return "";
}

}  // namespace Pelvo
}  // namespace sdk
