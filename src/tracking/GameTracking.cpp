#include "tracking/GameTracking.h"

#include <fmt/format.h>

#include "foundation/application/ApplicationConfig.h"
#include "foundation/data/DBHelper.h"
#include "foundation/utils/SimpleLog.h"
#include "tracking/KravelTracking.h"

namespace tracking {

using game::SimpleLog;
using Text = KravelTracking::TextParams;

// Listed in enableAdjustEvent or not, no token is configured for the name.
std::string KravelTrackingCode::GetAdjustToken(const std::string&) { return {}; }

namespace {
// One parameter of a studio event: its name and its value as text (whole
// numbers in decimal digits).
struct Param {
  Param(const char* k, std::string v) : key(k), value(std::move(v)) {}
  Param(const char* k, int v) : key(k), value(std::to_string(v)) {}
  const char* key;
  std::string value;
};

// Sends the event with its parameters, in the order given.
void Send(const std::string& event, std::initializer_list<Param> params) {
  Text t;
  for (const auto& p : params) t.emplace_back(p.key, p.value);
  KravelTracking::LogEvent(event, &t);
}
void Send(GameTracking_Plumara_Event e, std::initializer_list<Param> params) { Send(engine::EnumName(e), params); }
}  // namespace

void GameTracking::Track_LevelStart(const std::string& level_placement) {
  Send(GameTracking_Plumara_Event::level_start, {{"level_placement", level_placement}});
}

void GameTracking::Track_LevelComplete(const std::string& level_placement, int continue_times, int time_spent_seconds,
                                       int star_level, int using_hint) {
  Send(GameTracking_Plumara_Event::level_complete,
       {{"level_placement", level_placement}, {"continue_times", continue_times},
        {"time_spent_seconds", time_spent_seconds}, {"star_level", star_level}, {"using_hint", using_hint}});
}

void GameTracking::Track_LevelFail(const std::string& level_placement, const std::string& step_name,
                                   const std::string& step_number, int continue_times, int time_spent_seconds,
                                   int using_hint) {
  Send(GameTracking_Plumara_Event::level_failure,
       {{"level_placement", level_placement}, {"step_name", step_name}, {"step_number", step_number},
        {"continue_times", continue_times}, {"time_spent_seconds", time_spent_seconds}, {"using_hint", using_hint}});
}

void GameTracking::Track_StepByStep(const std::string& level_placement, const std::string& step_name,
                                    const std::string& step_number, int session_count) {
  Send(GameTracking_Plumara_Event::step_by_step, {{"level_placement", level_placement}, {"step_name", step_name},
                                                  {"step_number", step_number}, {"session_count", session_count}});
}

void GameTracking::TrackGameStepBegin(int level, int step) {
  Send("step_begin", {{"level", level}, {"step_number", step}});
}

void GameTracking::TrackGameStepEnd(int level, int step) {
  Send("step_end", {{"level", level}, {"step_number", step}});
}

void GameTracking::TrackSkipLevel(int level, const std::string& placement) {
  Send("step_end", {{"level", level}, {"placement", placement}});
}

void GameTracking::Track_TutBegin(const std::string& tutorial_placement, int step_tutorial) {
  Send(GameTracking_Plumara_Event::tutorial_begin,
       {{"tutorial_placement", tutorial_placement}, {"step_tutorial", step_tutorial}});
}

void GameTracking::Track_TutComplete(const std::string& tutorial_placement) {
  Send(GameTracking_Plumara_Event::tutorial_complete, {{"tutorial_placement", tutorial_placement}});
}

void GameTracking::Track_LoadingStart() {
  KravelTracking::LogEvent(engine::EnumName(GameTracking_Plumara_Event::loading_start),
                           static_cast<const KravelTracking::TextParams*>(nullptr));
}

void GameTracking::Track_LoadingComplete(int time_loading) {
  Send(GameTracking_Plumara_Event::loading_complete, {{"time_loading", time_loading}});
}

void GameTracking::TrackSession(const std::shared_ptr<game::DBGameData>& gameData) {
  if (!gameData || !gameData->data) return;
  int count = ++gameData->data->session_count;
  SimpleLog::Log("Session count: ", count);
  KravelTracking::SetFirebaseUserProperty(UserProperty::SESSION_COUNT, std::to_string(count));
}

void GameTracking::TrackFirstJourneyStep(TrackingFirstJourney_Step) {}

void GameTracking::TrackBtnClick(const std::string& btn_name, const std::string& btn_placement) {
  auto g = game::DBHelper::GetGameData();
  Send(GameTracking_Plumara_Event::button_click,
       {{"btn_name", btn_name}, {"btn_placement", btn_placement}, {"user_level", g ? g->level : 1}});
}

void GameTracking::Track_BtnClick(int session_count, const std::string& btn_placement) {
  Send(GameTracking_Plumara_Event::button_click,
       {{"session_count", session_count}, {"btn_placement", btn_placement}});
}

namespace {
void SetKey(Text& t, const std::string& k, const std::string& v) {
  for (auto& e : t)
    if (e.first == k) {
      e.second = v;
      return;
    }
  t.emplace_back(k, v);
}

void Asset(const std::shared_ptr<game::DBGameData>& g, const std::string& assetType, const std::string& location,
           const char* changeType, const double* values, const std::map<std::string, std::string>& data) {
  if (!g) return;
  Text t(data.begin(), data.end());
  SetKey(t, "asset_type", assetType);
  SetKey(t, "location", location);
  SetKey(t, "change_type", changeType);
  if (values) {
    SetKey(t, "value_change", fmt::format("{}", values[0]));
    SetKey(t, "value_after", fmt::format("{}", values[1]));
    SetKey(t, "value_before", fmt::format("{}", values[2]));
  }
  KravelTracking::LogEvent(KravelTrackingCode::asset_change, &t);
}
}  // namespace

void GameTracking::TrackAssetIncrease(const std::shared_ptr<game::DBGameData>& g, const std::string& assetType,
                                      const std::string& location, std::map<std::string, std::string> data) {
  Asset(g, assetType, location, TYPE_INCREASE, nullptr, data);
}
void GameTracking::TrackAssetIncrease(const std::shared_ptr<game::DBGameData>& g, const std::string& assetType,
                                      TrackingLocation, std::map<std::string, std::string> data) {
  Asset(g, assetType, "shop", TYPE_INCREASE, nullptr, data);
}
void GameTracking::TrackAssetIncrease(const std::shared_ptr<game::DBGameData>& g, const std::string& assetType,
                                      const std::string& location, double change, double after, double before,
                                      std::map<std::string, std::string> data) {
  double v[3] = {change, after, before};
  Asset(g, assetType, location, TYPE_INCREASE, v, data);
}
void GameTracking::TrackAssetDecrease(const std::shared_ptr<game::DBGameData>& g, const std::string& assetType,
                                      const std::string& location, std::map<std::string, std::string> data) {
  Asset(g, assetType, location, TYPE_DECREASE, nullptr, data);
}
void GameTracking::TrackAssetDecrease(const std::shared_ptr<game::DBGameData>& g, const std::string& assetType,
                                      const std::string& location, double change, double after, double before,
                                      std::map<std::string, std::string> data) {
  double v[3] = {change, after, before};
  Asset(g, assetType, location, TYPE_DECREASE, v, data);
}

void GameTracking::TrackRewardAds(const std::string& location) {
  auto g = game::DBHelper::GetGameData();
  if (!g || !g->data) return;
  int count = ++g->data->ad_rewarded_video_watched;
  game::DBHelper::SaveGameData(g, false);
  if (game::ApplicationConfig::SHOW_LOG) SimpleLog::Log(fmt::format("Count ad watched: {0} - From: {1}", count, location));
  KravelTracking::SetFirebaseUserProperty(UserProperty::AD_WATCHED, std::to_string(count));
}

void GameTracking::TrackInterAds(const std::string& location) {
  auto g = game::DBHelper::GetGameData();
  if (!g || !g->data) return;
  int count = ++g->data->ad_inter_watched;
  game::DBHelper::SaveGameData(g, false);
  if (game::ApplicationConfig::SHOW_LOG)
    SimpleLog::Log(fmt::format("Count inter watched: {0} - From: {1}", count, location));
  KravelTracking::SetFirebaseUserProperty(UserProperty::INTER_WATCHED, std::to_string(count));
}

}  // namespace tracking
