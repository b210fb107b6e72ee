#pragma once
// An event's own parameters as a table: each row names a parameter and says
// where its value comes from (a field of the event, or a small function of
// it) and when it is sent. BuildParams appends the rows, in table order, to
// the parameters the event already has (its base ones).
//
//   using E = PelvoLogUseBooster;
//   static const EventParams<E> params{
//       {ParameterEnum::name, &E::name},                         // a text field, sent as it is
//       {ParameterEnum::item_id, &E::item_id, SendWhen::IfSet},  // only when it holds a text
//       {ParameterEnum::step, [](const E& e) -> ParamValue { return e.step + 1; }},
//       {"lose_cause", &E::lose_cause, [](const E& e) { return !e.success; }}};
//   return BuildParams(BaseLogs(), *this, params);
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/core/EnumNames.h"
#include "sdk/analytics/AnalyticsNames.h"
#include "sdk/analytics/PelvoAnalyticLog.h"

namespace sdk::Pelvo {

// A parameter value in one of the model's kinds: a text (possibly null), a
// whole number, a float or a boolean.
using ParamValue = std::variant<std::optional<std::string>, int, float, bool>;

enum class SendWhen {
  Always,
  // A text only when it holds a non-empty text; a whole number only when it
  // is not PelvoLogBasic::NotSet; a field with an optional number only when
  // it holds one (that holds for Always too).
  IfSet,
};

// A parameter's name: a ParameterEnum (sent as its text) or a text.
struct ParamKey {
  ParamKey(ParameterEnum p) : text(engine::EnumName(p)) {}
  ParamKey(const char* t) : text(t) {}
  const char* text;
};

template <typename E>
class EventParam {
 public:
  using Compute = ParamValue (*)(const E&);
  using Condition = bool (*)(const E&);

  // A field of the event or of one of its bases: texts, int, float and bool
  // as they are, an optional number when it holds one, an enum as the text
  // of its table.
  template <typename M, typename C>
    requires std::is_base_of_v<C, E>
  EventParam(ParamKey key, M C::*field, SendWhen when = SendWhen::Always)
      : m_Name(key.text), m_Value(FieldReader(field)), m_IfSet(when == SendWhen::IfSet) {}
  template <typename M, typename C>
    requires std::is_base_of_v<C, E>
  EventParam(ParamKey key, M C::*field, Condition sendIf)
      : m_Name(key.text), m_Value(FieldReader(field)), m_SendIf(sendIf) {}
  // A value computed from the event.
  EventParam(ParamKey key, Compute compute, SendWhen when = SendWhen::Always)
      : m_Name(key.text), m_Value(ComputeReader(compute)), m_IfSet(when == SendWhen::IfSet) {}
  EventParam(ParamKey key, Compute compute, Condition sendIf)
      : m_Name(key.text), m_Value(ComputeReader(compute)), m_SendIf(sendIf) {}

  // Appends this row's parameter for `e`, unless it is not sent.
  void AppendTo(ParamList& list, const E& e) const {
    if (m_SendIf && !m_SendIf(e)) return;
    std::optional<ParamValue> v = m_Value(e);
    if (!v || (m_IfSet && !IsSet(*v))) return;
    std::visit([&](const auto& x) { list.emplace_back(std::string(m_Name), x); }, *v);
  }

 private:
  using Reader = std::function<std::optional<ParamValue>(const E&)>;

  template <typename M, typename C>
  static Reader FieldReader(M C::*field) {
    return [field](const E& e) -> std::optional<ParamValue> {
      const M& v = e.*field;
      if constexpr (std::is_same_v<M, std::optional<std::string>>) {
        return ParamValue(std::in_place_type<std::optional<std::string>>, v);
      } else if constexpr (std::is_same_v<M, std::string>) {
        return ParamValue(std::in_place_type<std::optional<std::string>>, v);
      } else if constexpr (std::is_same_v<M, std::optional<int>>) {
        if (!v) return std::nullopt;
        return ParamValue(std::in_place_type<int>, *v);
      } else if constexpr (std::is_enum_v<M>) {
        return ParamValue(std::in_place_type<std::optional<std::string>>, engine::EnumName(v));
      } else {
        static_assert(std::is_same_v<M, int> || std::is_same_v<M, float> || std::is_same_v<M, bool>,
                      "a field kind the event model does not send");
        return ParamValue(std::in_place_type<M>, v);
      }
    };
  }
  static Reader ComputeReader(Compute compute) {
    return [compute](const E& e) -> std::optional<ParamValue> { return compute(e); };
  }
  static bool IsSet(const ParamValue& v) {
    if (auto* t = std::get_if<std::optional<std::string>>(&v)) return *t && !(*t)->empty();
    if (auto* i = std::get_if<int>(&v)) return *i != PelvoLogBasic::NotSet;
    return true;
  }

  const char* m_Name;
  Reader m_Value;
  bool m_IfSet = false;
  Condition m_SendIf = nullptr;
};

template <typename E>
using EventParams = std::vector<EventParam<E>>;

// `list` followed by the parameters of `table` for `e`, in table order.
template <typename E>
ParamList BuildParams(ParamList list, const E& e, const EventParams<E>& table) {
  for (const auto& row : table) row.AppendTo(list, e);
  return list;
}

}  // namespace sdk::Pelvo
