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

// The value as the three renderings below show it: booleans as "True"/"False".
std::string LogParameter::DisplayValue() const {
  switch (type) {
    case ParamType::BooleanType: return boolValue() ? "True" : "False";
    case ParamType::StringType: return stringValue().value_or("");
    case ParamType::IntType: return std::to_string(intValue());
    case ParamType::FloatType: return FloatText(floatValue());
  }
  return "";
}

std::string LogParameter::GetDisplay() const {
  // The kind's text without its "Type" ending: "Boolean", "String", "Int", "Float".
  std::string kind = engine::EnumName(type);
  if (kind.size() > 4) kind.resize(kind.size() - 4);
  return stringKey() + ":" + kind + ":" + DisplayValue();
}

std::string LogParameter::GetDisplayMinify() const { return stringKey() + ":" + DisplayValue(); }

std::string LogParameter::GetLog() const { return std::string(engine::EnumName(type)) + ":" + DisplayValue(); }

}  // namespace Pelvo
}  // namespace sdk
