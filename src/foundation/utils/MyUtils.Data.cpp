// MyUtils: time frames, colours, the image cache and text files in the data
// folder.
#include <filesystem>
#include <fstream>
#include <sstream>

#include <stb_image.h>

#include "engine/core/FileIO.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/render/Texture.h"
#include "foundation/utils/CacheFiles.h"
#include "foundation/utils/MyUtils.h"
#include "foundation/utils/SimpleLog.h"

namespace game {

namespace fs = std::filesystem;
using namespace std::chrono;

// ---- time -------------------------------------------------------------------

std::tm MyUtils::UnixTimeStampToDateTime(double milliseconds) {
  // Floor, not truncation, keeps times before 1970 in order: -1500 ms becomes second -2, where a
  // plain cast would give -1.
  auto secs = static_cast<std::time_t>(std::floor(milliseconds / 1000.0));
  std::tm out{};
  // The result is in the device's local time zone, unlike the time frames below, which are cut in
  // UTC. As in any std::tm, the year counts from 1900 and the month from 0.
  localtime_r(&secs, &out);
  return out;
}

namespace {
// The parts are not zero-padded: slot 2 of 7 March 2024 gives "2024_3_7_2". Such keys can be
// compared for equality, but sorting them as text does not give time order.
std::string DayKey(const year_month_day& ymd, int64_t index) {
  return std::to_string(static_cast<int>(ymd.year())) + "_" + std::to_string(static_cast<unsigned>(ymd.month())) +
         "_" + std::to_string(static_cast<unsigned>(ymd.day())) + "_" + std::to_string(index);
}
}  // namespace

// Splits the UTC day into slots of hourInterval hours, counted from midnight. With 6 hours, 13:30
// falls in slot 2, from 12:00 to 18:00.
TimeFrame MyUtils::GetTimeFrame(int hourInterval, sys_seconds time) {
  sys_days day = floor<days>(time);
  year_month_day ymd{day};
  sys_seconds dayStart{day};
  sys_seconds dayEnd = dayStart + hours{23} + minutes{59} + seconds{59};
  if (hourInterval <= 0) {
    engine::Debug::LogError("GetTimeFrame: the hour interval must be above 0, not " + std::to_string(hourInterval));
  } else {
    int slots = 24 / hourInterval;
    for (int i = 0; i < slots; ++i) {
      sys_seconds start = dayStart + hours{i * hourInterval};
      // The last slot is cut at 23:59:59, so with 6 hours slot 3 runs from 18:00 to 23:59:59 and
      // not to midnight.
      sys_seconds end = std::min(start + hours{hourInterval}, dayEnd);
      if (time >= start && time < end) return {start, end, i, DayKey(ymd, i)};
    }
  }
  // An interval of 0 or less, or one above 24 that leaves no slots, gives the whole day as frame
  // 0.
  return {dayStart, dayEnd, 0, DayKey(ymd, 0)};
}

std::string MyUtils::GetTimeFrameStr(int hourInterval, sys_seconds time) { return GetTimeFrame(hourInterval, time).key; }

std::string MyUtils::GetTimeFrameNow(int hourInterval) {
  return GetTimeFrameStr(hourInterval, floor<seconds>(engine::Time::Now()));
}

// Counts whole days from 1 January, starting at 0. With 7 days, 10 January is day 9, so the index
// is 1 and the frame runs from 8 January up to 15 January. The count restarts each year, so the
// last frame of a year may end in the next one.
TimeFrame MyUtils::GetTimeFrameOfYear(int daysInterval, sys_seconds time) {
  sys_days day = floor<days>(time);
  year y = year_month_day{day}.year();
  sys_days jan1{y / January / 1};
  if (daysInterval <= 0) {
    engine::Debug::LogError("GetTimeFrameOfYear: the day interval must be above 0, not " + std::to_string(daysInterval));
    // Replaces a bad interval by one day, since the division below would fail on zero.
    daysInterval = 1;
  }
  int64_t index = (day - jan1).count() / daysInterval;
  SimpleLog::Log("Day of Year:", index * daysInterval, (index + 1) * daysInterval, index);
  sys_seconds start{jan1 + days{index * daysInterval}};
  return {start, start + days{daysInterval}, index, std::to_string(static_cast<int>(y)) + "_" + std::to_string(index)};
}

// The index runs on from the start of 2000 in UTC and never restarts at a day or year, so frames
// keep an equal length even when the interval does not divide 24.
TimeFrame MyUtils::GetTimeFrameHoursSince2000(int hoursInterval, sys_seconds time) {
  sys_seconds epoch{sys_days{year{2000} / January / 1}};
  if (hoursInterval <= 0) {
    engine::Debug::LogError("GetTimeFrameHoursSince2000: the hour interval must be above 0, not " +
                            std::to_string(hoursInterval));
    hoursInterval = 1;
  }
  auto elapsed = floor<hours>(time - epoch).count();
  // Integer division rounds towards zero, so hours before 2000 are shifted first to round down.
  // With 6 hours, elapsed -1 gives (-1 - 6 + 1) / 6 = -1, where plain division would put it in
  // frame 0.
  int64_t index = elapsed >= 0 ? elapsed / hoursInterval : (elapsed - hoursInterval + 1) / hoursInterval;
  sys_seconds start = epoch + hours{index * hoursInterval};
  return {start, start + hours{hoursInterval}, index, "h_" + std::to_string(index)};
}

// ---- colours and formats ----------------------------------------------------

engine::Color MyUtils::ParseColor(const std::string& text) {
  // The hash is optional for the caller: "ff0000" and "#ff0000" parse alike. Text that does not
  // parse becomes black without a log entry.
  std::string t = !text.empty() && text[0] == '#' ? text : "#" + text;
  engine::Color c;
  if (engine::Color::TryParseHtml(t, c)) return c;
  return engine::Color::black();
}

std::string MyUtils::GetStatValueFormat(const std::string&, float) { return ""; }

// ---- files in the data folder -----------------------------------------------

namespace {
// A caller's name must stay inside the folder it is joined to.
bool SafeName(const std::string& what, const std::string& name) {
  fs::path p(name);
  // A root name is tested apart from is_absolute because a Windows name such as "C:x" has a drive
  // and is still not absolute.
  bool ok = !p.is_absolute() && !p.has_root_name() && !p.has_root_directory();
  // Whole path parts are compared, so "a..b" passes, while "a/../b" is refused even though it
  // would end inside the folder.
  for (auto& part : p)
    if (part == "..") ok = false;
  if (!ok) engine::Debug::LogError(what + ": refused \"" + name + "\": names may not leave the data folder");
  return ok;
}

// The image functions use this text for messages and returned paths; their reading and writing
// goes through the folder that ImageFolder gets from CacheFiles.
std::string CacheFolder() { return engine::Application::persistentDataPath() + "/CachedImages/"; }
std::string DataFolder() { return engine::Application::persistentDataPath() + "/Data/"; }
}  // namespace

namespace {
// The cache folder of a file name that may hold sub-folders, and the name's
// last part.
std::optional<fs::path> ImageFolder(const std::string& filename, std::string& leaf, std::string& error) {
  // "icons/a.png" gives the folder "CachedImages/icons" and the leaf "a.png".
  fs::path p(filename);
  leaf = p.filename().string();
  std::string sub = "CachedImages";
  if (p.has_parent_path()) sub += "/" + p.parent_path().string();
  return CacheFiles::Folder(sub, &error);
}
}  // namespace

bool MyUtils::DecodeImage(const std::string& bytes, engine::Texture2D& texture, std::string* error) {
  int w = 0, h = 0, n = 0;
  // Only the header is read here, so the size is known before the full decode takes memory for the
  // pixels.
  if (!stbi_info_from_memory(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()), &w,
                             &h, &n)) {
    if (error) *error = stbi_failure_reason() ? stbi_failure_reason() : "unknown image format";
    return false;
  }
  // The product is formed in 64 bits: 100000 x 100000 would overflow an int and could slip under
  // the limit.
  if (w <= 0 || h <= 0 || static_cast<int64_t>(w) * h > kMaxImagePixels) {
    if (error)
      *error = std::to_string(w) + " x " + std::to_string(h) + " pixels is more than the " +
               std::to_string(kMaxImagePixels) + " allowed";
    return false;
  }
  return texture.LoadImage(bytes, error);
}

// An empty result means the name was refused. A failed write is logged and the path is still
// returned, so the path does not prove that the file exists.
std::string MyUtils::SaveTextureToFile(const engine::Texture2D& texture, const std::string& filename) {
  if (!SafeName("SaveTextureToFile", filename)) return "";
  std::string path = CacheFolder() + filename;
  std::string leaf, error;
  auto folder = ImageFolder(filename, leaf, error);
  if (!folder || !CacheFiles::Write(*folder, leaf, texture.EncodeToPNG(), &error))
    engine::Debug::LogError("SaveTextureToFile: " + path + ": " + error);
  return path;
}

std::shared_ptr<engine::Texture2D> MyUtils::GetTextureFromFile(const std::string& filename) {
  if (!SafeName("GetTextureFromFile", filename)) return nullptr;
  std::string path = CacheFolder() + filename;
  std::string leaf, error;
  auto folder = ImageFolder(filename, leaf, error);
  if (!folder) {
    engine::Debug::LogError("GetTextureFromFile: " + path + ": " + error);
    return nullptr;
  }
  auto bytes = CacheFiles::Read(*folder, leaf, kMaxImageFileBytes, &error);
  if (!bytes) {
    // A read that fails without an error text is passed over in silence; the caller just gets
    // null.
    if (!error.empty()) engine::Debug::LogError("GetTextureFromFile: " + error);
    return nullptr;
  }
  // The 1 x 1 size is only a start; DecodeImage loads the real picture into this texture.
  auto tex = std::make_shared<engine::Texture2D>(1, 1);
  if (!DecodeImage(*bytes, *tex, &error)) {
    engine::Debug::LogError("GetTextureFromFile: " + path + " is not an image: " + error);
    return nullptr;
  }
  return tex;
}

void MyUtils::CacheImage(const engine::Texture2D& texture, const std::string& url) {
  // The file name is derived from the URL exactly as in LoadImageCache. Both must change together,
  // or cached pictures are no longer found.
  SaveTextureToFile(texture, Md5Sum(url));
}

std::shared_ptr<engine::Texture2D> MyUtils::LoadImageCache(const std::string& url) {
  engine::Debug::Log("Load image cache: " + url + " from file: " + CacheFolder() + Md5Sum(url));
  return GetTextureFromFile(Md5Sum(url));
}

bool MyUtils::IsFileExist(const std::string& filename) {
  if (!SafeName("IsFileExist", filename)) return false;
  std::error_code ec;
  bool found = fs::is_directory(DataFolder() + filename, ec);
  if (ec && ec != std::errc::no_such_file_or_directory && ec != std::errc::not_a_directory)
    engine::Debug::LogError("IsFileExist: " + DataFolder() + filename + ": " + ec.message());
  return found;
}

std::string MyUtils::GetFilePath(const std::string&) { return DataFolder(); }

void MyUtils::SaveStringToFile(const std::string& data, const std::string& filename) {
  if (!SafeName("SaveStringToFile", filename)) return;
  std::string path = DataFolder() + filename;
  engine::Debug::Log("Save string from file: " + path);
  engine::Debug::Log("Data: " + data);
  std::error_code ec;
  fs::create_directories(DataFolder(), ec);
  // When the folder cannot be made, the write below is skipped, so its message is kept here for
  // the log.
  std::string error = ec ? ec.message() : "";
  if (ec || !engine::WriteFileAtomic(path, data, &error))
    engine::Debug::LogError("SaveStringToFile: " + path + ": " + error);
}

bool MyUtils::SaveStringToFile(const std::string& data, const std::string& folder, const std::string& filename) {
  // Both names are checked because both are joined into the path. The folder lies directly under
  // the persistent data path, not under "Data". Unlike the two-argument form, this one tells the
  // caller about failure.
  if (!SafeName("SaveStringToFile", folder) || !SafeName("SaveStringToFile", filename)) return false;
  std::string dir = engine::Application::persistentDataPath() + "/" + folder;
  std::string path = dir + "/" + filename;
  engine::Debug::Log("Save string from file: " + path);
  engine::Debug::Log("Data: " + data);
  std::error_code ec;
  fs::create_directories(dir, ec);
  std::string error = ec ? ec.message() : "";
  if (ec || !engine::WriteFileAtomic(path, data, &error)) {
    engine::Debug::LogWarning("Save string fail: " + error);
    return false;
  }
  return true;
}

namespace {
// A missing file reads as none; any other failure is also reported.
std::optional<std::string> ReadLogged(const std::string& path) {
  engine::Debug::Log("Read string from file: " + path);
  std::string text, error;
  bool read = engine::ReadFile(path, text, &error);
  engine::Debug::Log("Data: " + (read ? text : std::string()));
  // The comparison relies on ReadFile's exact wording for a missing file; if that text changed,
  // every absent file would be logged as an error.
  if (!read && error != "not found") engine::Debug::LogError("ReadStringFromFile: " + path + ": " + error);
  // An existing but empty file gives an empty string, so callers can tell it from a file that
  // could not be read.
  if (!read) return std::nullopt;
  return text;
}
}  // namespace

std::optional<std::string> MyUtils::ReadStringFromFile(const std::string& filename) {
  if (!SafeName("ReadStringFromFile", filename)) return std::nullopt;
  return ReadLogged(DataFolder() + filename);
}

std::optional<std::string> MyUtils::ReadStringFromFile(const std::string& folder, const std::string& filename) {
  if (!SafeName("ReadStringFromFile", folder) || !SafeName("ReadStringFromFile", filename)) return std::nullopt;
  // With "Data" as the folder this reaches the same files as the one-argument form.
  return ReadLogged(engine::Application::persistentDataPath() + "/" + folder + "/" + filename);
}

}  // namespace game
