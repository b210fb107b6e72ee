#include "platform/Notifications.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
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
  int nextId = 1;
};
std::optional<Store> g;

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

void Save() {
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
  if (!engine::WriteFileAtomic(g->path, j.dump(2), &why)) engine::Debug::LogError("Notifications: " + why);
}

Store& S() {
  std::string path = AndroidNotificationCenter::Path();
  if (g && g->path == path) return *g;
  g = Store{};
  g->path = path;
  std::string text;
  if (!engine::ReadFile(path, text)) return *g;
  try {
    auto j = nlohmann::json::parse(text);
    Store s;
    s.path = path;
    s.nextId = j.at("nextId").get<int>();
    for (auto& c : j.at("channels"))
      s.channels.push_back({c.at("id").get<std::string>(), c.at("name").get<std::string>(),
                            c.at("description").get<std::string>(), c.at("importance").get<int>()});
    for (auto& n : j.at("notifications")) {
      ScheduledNotification sn;
      sn.id = n.at("id").get<int>();
      sn.channelId = n.at("channel").get<std::string>();
      sn.notification.Title = n.at("title").get<std::string>();
      sn.notification.Text = n.at("text").get<std::string>();
      sn.notification.FireTime = Clock::time_point(std::chrono::seconds(n.at("fireTime").get<int64_t>()));
      s.notifications.push_back(sn);
    }
    *g = std::move(s);
  } catch (const std::exception& e) {
    // Set the damaged file aside rather than losing it, and start empty.
    std::error_code ec;
    std::filesystem::rename(path, path + ".damaged", ec);
    Debug::LogError("Notifications file " + path + " is damaged (" + e.what() + "); kept as " + path + ".damaged");
  }
  return *g;
}

bool HasChannel(const std::string& id) {
  auto& c = S().channels;
  return std::any_of(c.begin(), c.end(), [&](auto& ch) { return ch.Id == id; });
}

bool Put(int id, const AndroidNotification& n, const std::string& channelId) {
  if (!HasChannel(channelId)) {
    Debug::LogError("Notifications: no channel '" + channelId + "' registered; notification " + std::to_string(id) +
                    " not scheduled");
    return false;
  }
  auto& list = S().notifications;
  list.erase(std::remove_if(list.begin(), list.end(), [&](auto& e) { return e.id == id; }), list.end());
  list.push_back({id, channelId, n});
  S().nextId = std::max(S().nextId, id + 1);
  Save();
  Debug::Log("Notifications: " + std::to_string(id) + " \"" + n.Title + "\" at " + IsoTime(n.FireTime));
  return true;
}

}  // namespace

const char* ToString(NotificationStatus s) {
  switch (s) {
    case NotificationStatus::Unavailable: return "Unavailable";
    case NotificationStatus::Unknown: return "Unknown";
    case NotificationStatus::Scheduled: return "Scheduled";
    case NotificationStatus::Delivered: return "Delivered";
  }
  return "Unknown";
}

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
  int id = S().nextId;
  return Put(id, n, channelId) ? id : -1;
}

bool AndroidNotificationCenter::SendNotificationWithExplicitID(const AndroidNotification& n,
                                                               const std::string& channelId, int id) {
  return Put(id, n, channelId);
}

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

void AndroidNotificationCenter::CancelAllNotifications() {
  S().notifications.clear();
  Save();
}

NotificationStatus AndroidNotificationCenter::CheckScheduledNotificationStatus(int id) {
  for (auto& n : S().notifications)
    if (n.id == id)
      return n.notification.FireTime > engine::Time::Now() ? NotificationStatus::Scheduled
                                                           : NotificationStatus::Delivered;
  return NotificationStatus::Unknown;
}

std::vector<ScheduledNotification> AndroidNotificationCenter::Notifications() {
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
           ToString(CheckScheduledNotificationStatus(n.id)) + "  [" + n.channelId + "] " + n.notification.Title +
           " - " + n.notification.Text + "\n";
  return out;
}

void AndroidNotificationCenter::Reset() { g.reset(); }

}  // namespace platform
