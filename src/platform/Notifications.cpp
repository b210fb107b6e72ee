/*
 * Keeps notification channels and scheduled notifications in memory and mirrors them to a JSON
 * file in the data folder. Nothing here raises a notification at its time: an entry is kept data,
 * and its status comes from comparing its fire time with the engine's clock. Public methods reach
 * the shared store through S(), which reads the file on first use and again when the path changes.
 * The scheduling methods meet in Put(), which needs the channel to be registered beforehand. A
 * change rewrites the whole file through Save(), so memory is the working copy and the file
 * follows it.
 */
#include "platform/Notifications.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/FileIO.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "platform/Files.h"

namespace platform {
namespace {

using engine::Debug;
using Clock = std::chrono::system_clock;

struct Store {
  std::string path;
  std::vector<AndroidNotificationChannel> channels;
  std::vector<ScheduledNotification> notifications;
  int nextId = 1;  // where the search for a free id starts
  // The file could be neither read nor moved aside: it is never replaced.
  bool keepFile = false;
};
std::optional<Store> g;

constexpr int kMaxId = std::numeric_limits<int>::max();
// Fire times are kept as whole seconds since 1970 that the clock can hold.
const int64_t kMaxFireSeconds = std::chrono::duration_cast<std::chrono::seconds>(Clock::duration::max()).count();

// Drops the fraction of a second, so a time saved at 12.9 s comes back after a reload as 12 s.
int64_t ToSeconds(Clock::time_point t) {
  return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
}

std::string IsoTime(Clock::time_point t) {
  std::time_t s = Clock::to_time_t(t);
  std::tm tm{};
  gmtime_r(&s, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return buf;
}

// Writes the store in full. fireTime is the number Load() reads back; fireTimeUtc is the same
// moment as text and is ignored on loading. A failed write is logged and the change stays in
// memory, to go out with the next save that succeeds.
void Save() {
  // Set by SetAside() when the old file could not be moved; writing now would destroy the contents
  // that are still there.
  if (g->keepFile) return;
  nlohmann::ordered_json j;
  j["nextId"] = g->nextId;
  j["channels"] = nlohmann::ordered_json::array();
  for (auto& c : g->channels)
    j["channels"].push_back({{"id", c.Id}, {"name", c.Name}, {"description", c.Description}, {"importance", c.Importance}});
  j["notifications"] = nlohmann::ordered_json::array();
  for (auto& n : g->notifications)
    j["notifications"].push_back({{"id", n.id},
                                  {"channel", n.channelId},
                                  {"title", n.notification.Title},
                                  {"text", n.notification.Text},
                                  {"fireTime", ToSeconds(n.notification.FireTime)},
                                  {"fireTimeUtc", IsoTime(n.notification.FireTime)}});
  std::string why;
  if (!engine::WriteFileAtomic(g->path, engine::DumpJsonText(j, 2), &why))
    engine::Debug::LogError("Notifications: " + why);
}

// A file that cannot be used is moved aside under a name of its own and the
// centre starts empty; when it cannot be moved it is kept as it is.
void SetAside(Store& s, const std::string& problem) {
  std::string why;
  std::string aside = engine::SetAsideFile(s.path, "damaged", &why);
  if (!aside.empty()) {
    Debug::LogError("Notifications: " + problem + "; moved aside to " + aside + "; starting empty");
    return;
  }
  s.keepFile = true;
  Debug::LogError("Notifications: " + problem + " and could not be moved aside (" + why +
                  "); it is kept as it is and changes are not saved");
}

bool IsText(const nlohmann::json& e, const char* key) { return e.contains(key) && e[key].is_string(); }
bool IsInt(const nlohmann::json& e, const char* key, int64_t lo, int64_t hi) {
  if (!e.contains(key) || !e[key].is_number_integer()) return false;
  // nlohmann keeps parsed non-negative integers as unsigned. Compared as such,
  // 18446744073709551615 is over hi and refused, where a read as int64_t would turn it into -1. A
  // lo of 0 or below needs no test here and must not be cast, as -1 would become that same huge
  // number.
  if (e[key].is_number_unsigned()) {
    uint64_t u = e[key].get<uint64_t>();
    return u <= static_cast<uint64_t>(hi) && (lo <= 0 || u >= static_cast<uint64_t>(lo));
  }
  int64_t v = e[key].get<int64_t>();
  return v >= lo && v <= hi;
}

// What is wrong with one kept notification, "" when nothing.
std::string NotificationProblem(const nlohmann::json& n) {
  if (!n.is_object()) return "is not an object";
  if (!IsInt(n, "id", std::numeric_limits<int>::min(), kMaxId)) return "id must be a whole number that fits an int";
  for (const char* key : {"channel", "title", "text"})
    if (!IsText(n, key)) return std::string(key) + " must be a text";
  // The upper limit keeps the conversion to the clock's finer unit in Load() from overflowing: a
  // clock counting nanoseconds in 64 bits ends at second 9223372036.
  if (!IsInt(n, "fireTime", 0, kMaxFireSeconds))
    return "fireTime must be whole seconds from 0 to " + std::to_string(kMaxFireSeconds);
  return "";
}

std::string ChannelProblem(const nlohmann::json& c) {
  if (!c.is_object()) return "is not an object";
  for (const char* key : {"id", "name", "description"})
    if (!IsText(c, key)) return std::string(key) + " must be a text";
  if (!IsInt(c, "importance", std::numeric_limits<int>::min(), kMaxId))
    return "importance must be a whole number that fits an int";
  return "";
}

// Reads the kept channels and notifications. An entry that cannot be used is
// reported and dropped, the rest kept; a copy of the file as it was is kept
// aside first, so nothing saved is lost.
void Load(Store& s) {
  const std::string& path = s.path;
  std::string text, why;
  if (!engine::ReadFile(path, text, &why)) {
    // A missing file is the normal first start and leaves the store empty without an error in the
    // log.
    if (why != "not found") SetAside(s, path + " cannot be read (" + why + ")");
    return;
  }
  nlohmann::json j;
  if (!engine::ParseJsonText(text, path, j, why)) return SetAside(s, why);
  if (!j.is_object()) return SetAside(s, path + " is not a JSON object");
  if (!j.contains("channels") || !j["channels"].is_array() || !j.contains("notifications") ||
      !j["notifications"].is_array())
    return SetAside(s, path + " has no lists \"channels\" and \"notifications\"");

  std::vector<std::string> problems;
  // A missing or bad nextId leaves the search start at 1, which is harmless because FreeId() steps
  // over ids in use.
  if (IsInt(j, "nextId", 1, kMaxId)) s.nextId = j["nextId"].get<int>();
  else problems.push_back("nextId must be a whole number from 1 to " + std::to_string(kMaxId));
  const auto& channels = j["channels"];
  for (size_t i = 0; i < channels.size(); ++i) {
    const auto& c = channels[i];
    std::string problem = ChannelProblem(c);
    if (!problem.empty()) {
      problems.push_back("channels[" + std::to_string(i) + "]: " + problem + "; the channel is dropped");
      continue;
    }
    s.channels.push_back({c["id"].get<std::string>(), c["name"].get<std::string>(),
                          c["description"].get<std::string>(), c["importance"].get<int>()});
  }
  const auto& list = j["notifications"];
  for (size_t i = 0; i < list.size(); ++i) {
    const auto& n = list[i];
    std::string entry = "notifications[" + std::to_string(i) + "]";
    if (n.is_object() && IsInt(n, "id", std::numeric_limits<int>::min(), kMaxId))
      entry += " (id " + std::to_string(n["id"].get<int>()) + ")";
    std::string problem = NotificationProblem(n);
    // Here the first entry with an id wins, unlike Put(), where the later one replaces it. The id
    // is read after the full check has passed, so it fits an int.
    if (problem.empty() && std::any_of(s.notifications.begin(), s.notifications.end(),
                                       [&](auto& e) { return e.id == n["id"].get<int>(); }))
      problem = "the id is used by an earlier notification";
    if (!problem.empty()) {
      problems.push_back(entry + ": " + problem + "; the notification is dropped");
      continue;
    }
    ScheduledNotification sn;
    sn.id = n["id"].get<int>();
    sn.channelId = n["channel"].get<std::string>();
    sn.notification.Title = n["title"].get<std::string>();
    sn.notification.Text = n["text"].get<std::string>();
    sn.notification.FireTime = Clock::time_point(std::chrono::seconds(n["fireTime"].get<int64_t>()));
    s.notifications.push_back(std::move(sn));
  }
  if (problems.empty()) return;
  // One copy serves for the whole list of problems. It has to be taken before the next Save(),
  // which writes the store without the dropped entries.
  std::string copy = engine::CopyAsideFile(path, "damaged", &why);
  std::string kept =
      copy.empty() ? " (no copy could be kept: " + why + ")" : " (the file as it was is kept as " + copy + ")";
  for (auto& p : problems) Debug::LogError("Notifications file " + path + ": " + p + kept);
}

// Gives the store for the current path. The path is compared on each call, so a changed data
// folder drops the copy in memory and loads the other file.
Store& S() {
  std::string path = AndroidNotificationCenter::Path();
  if (g && g->path == path) return *g;
  g = Store{};
  g->path = path;
  Load(*g);
  return *g;
}

bool InUse(int id) {
  auto& list = S().notifications;
  return std::any_of(list.begin(), list.end(), [&](auto& e) { return e.id == id; });
}

// After(7) is 8; the largest int and anything below 1 give 1, so chosen ids stay positive and id +
// 1 cannot overflow.
int After(int id) { return id >= kMaxId || id < 1 ? 1 : id + 1; }

// The first id from nextId on (wrapping to 1 after the largest) that no
// kept notification uses; of any n + 1 ids one is free.
int FreeId() {
  int id = S().nextId >= 1 ? S().nextId : 1;
  while (InUse(id)) id = After(id);
  return id;
}

bool HasChannel(const std::string& id) {
  auto& c = S().channels;
  return std::any_of(c.begin(), c.end(), [&](auto& ch) { return ch.Id == id; });
}

// Schedules under `id`, replacing a notification with the same id. The search
// for a free id then starts after it when the centre chose it or it lies at
// or past the search start.
bool Put(int id, const AndroidNotification& n, const std::string& channelId, bool chosen = false) {
  // Checked before anything changes: a refused call leaves an existing notification with this id
  // in place and does not use up a chosen id.
  if (!HasChannel(channelId)) {
    Debug::LogError("Notifications: no channel '" + channelId + "' registered; notification " + std::to_string(id) +
                    " not scheduled");
    return false;
  }
  auto& list = S().notifications;
  list.erase(std::remove_if(list.begin(), list.end(), [&](auto& e) { return e.id == id; }), list.end());
  list.push_back({id, channelId, n});
  // With nextId 4, an explicit id 10 moves the start to 11 and an explicit id 2 leaves it at 4.
  // The chosen flag matters after wrapping: if the largest id is taken and 1 is chosen, 1 is below
  // nextId, yet the start still moves on to 2.
  if (chosen || id >= S().nextId) S().nextId = After(id);
  Save();
  Debug::Log("Notifications: " + std::to_string(id) + " \"" + n.Title + "\" at " + IsoTime(n.FireTime));
  return true;
}

}  // namespace

std::string AndroidNotificationCenter::Path() {
  return (std::filesystem::path(engine::Application::persistentDataPath()) / "notifications.json").string();
}

void AndroidNotificationCenter::RegisterNotificationChannel(const AndroidNotificationChannel& channel) {
  auto& c = S().channels;
  c.erase(std::remove_if(c.begin(), c.end(), [&](auto& e) { return e.Id == channel.Id; }), c.end());
  c.push_back(channel);
  Save();
}

std::vector<AndroidNotificationChannel> AndroidNotificationCenter::Channels() { return S().channels; }

int AndroidNotificationCenter::SendNotification(const AndroidNotification& n, const std::string& channelId) {
  int id = FreeId();
  return Put(id, n, channelId, true) ? id : -1;
}

bool AndroidNotificationCenter::SendNotificationWithExplicitID(const AndroidNotification& n,
                                                               const std::string& channelId, int id) {
  return Put(id, n, channelId);
}

// An id that is not kept is no error: Put() then schedules it as a new notification.
bool AndroidNotificationCenter::UpdateScheduledNotification(int id, const AndroidNotification& n,
                                                            const std::string& channelId) {
  return Put(id, n, channelId);
}

void AndroidNotificationCenter::CancelNotification(int id) { CancelScheduledNotification(id); }

void AndroidNotificationCenter::CancelScheduledNotification(int id) {
  auto& list = S().notifications;
  auto before = list.size();
  list.erase(std::remove_if(list.begin(), list.end(), [&](auto& e) { return e.id == id; }), list.end());
  if (list.size() != before) Save();
}

// Channels and the search start are kept, so the next chosen id goes on from where it was.
void AndroidNotificationCenter::CancelAllNotifications() {
  S().notifications.clear();
  Save();
}

// Worked out at each call, as nothing marks an entry when its time comes. A fire time equal to the
// clock already counts as Delivered, and the entry stays listed until it is cancelled or replaced.
NotificationStatus AndroidNotificationCenter::CheckScheduledNotificationStatus(int id) {
  for (auto& n : S().notifications)
    if (n.id == id)
      return n.notification.FireTime > engine::Time::Now() ? NotificationStatus::Scheduled
                                                           : NotificationStatus::Delivered;
  return NotificationStatus::Unknown;
}

std::vector<ScheduledNotification> AndroidNotificationCenter::Notifications() {
  // Sorts a copy, so the stored order stays as it was; entries with equal fire times keep that
  // order.
  auto list = S().notifications;
  std::stable_sort(list.begin(), list.end(), [](auto& a, auto& b) {
    return a.notification.FireTime < b.notification.FireTime;
  });
  return list;
}

std::string AndroidNotificationCenter::ListAsText() {
  std::string out;
  for (auto& c : Channels())
    out += "channel " + c.Id + " \"" + c.Name + "\" importance " + std::to_string(c.Importance) + "\n";
  auto list = Notifications();
  if (list.empty()) out += "no notifications scheduled\n";
  for (auto& n : list)
    out += std::to_string(n.id) + "  " + IsoTime(n.notification.FireTime) + "  " +
           engine::EnumName(CheckScheduledNotificationStatus(n.id), "Unknown") + "  [" + n.channelId + "] " +
           n.notification.Title + " - " + n.notification.Text + "\n";
  return out;
}

// Writes nothing first, as the changing methods save for themselves. It also ends a keepFile
// state, so the next use tries the file again.
void AndroidNotificationCenter::Reset() { g.reset(); }

}  // namespace platform
