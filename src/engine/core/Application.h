#pragma once
// The running application: its folders, identity, focus and pause state,
// memory events and the reachability setting. Focus, pause and quit reach
// every script's OnApplicationFocus / OnApplicationPause / OnApplicationQuit.
#include <string>
#include <vector>

#include "engine/core/Delegate.h"

namespace engine {

enum class RuntimePlatform { LinuxPlayer, Android, IPhonePlayer };
enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };
// The device's system language. Values are only ever added at the end.
enum class SystemLanguage { English, Vietnamese, Spanish, French, German, Portuguese, Russian, Japanese, Korean,
                            ChineseSimplified, Thai, Indonesian, Unknown, Afrikaans, Arabic, Basque, Belarusian,
                            Bulgarian, Catalan, Chinese, Czech, Danish, Dutch, Estonian, Faroese, Finnish, Greek,
                            Hebrew, Hungarian, Icelandic, Italian, Latvian, Lithuanian, Norwegian, Polish, Romanian,
                            SerboCroatian, Slovak, Slovenian, Swedish, Turkish, Ukrainian, ChineseTraditional };

class Application {
 public:
  // The data folder; nothing writes outside it. Created when set.
  static const std::string& persistentDataPath();
  static void SetPersistentDataPath(const std::string& path);
  // The packaged assets folder (resources by resource path).
  static const std::string& assetsPath();
  static void SetAssetsPath(const std::string& path);

  static inline std::string identifier = "com.kravel.bookoflevels";
  static inline std::string version = "1.0.0";
  static inline std::string productName = "Book of Levels";
  static inline std::string companyName = "Kravel";
  static inline RuntimePlatform platform = RuntimePlatform::Android;
  static inline bool isEditor = false;
  static inline int targetFrameRate = 60;
  static inline bool runInBackground = false;
  static inline SystemLanguage systemLanguage = SystemLanguage::English;

  static bool isFocused();
  static bool isPaused();
  static bool isQuitting();

  // Simulated device events: each notifies scripts and the delegates below.
  static void SetFocus(bool focused);
  static void SetPause(bool paused);
  static void Quit();
  static void SimulateLowMemory();
  // Reports a memory-usage change (bytes in use, and the device's limit).
  static void ReportMemoryUsage(long long usedBytes, long long limitBytes);

  static NetworkReachability internetReachability();
  static void SetInternetReachability(NetworkReachability r);

  // Opening a URL is recorded and logged; the list can be read back.
  static void OpenURL(const std::string& url);
  static const std::vector<std::string>& OpenedURLs();

  static inline Delegate<bool> focusChanged;
  static inline Delegate<bool> pauseChanged;
  static inline Delegate<> quitting;
  static inline Delegate<> lowMemory;
  static inline Delegate<long long, long long> memoryUsageChanged;

  // Back to the start-of-run state (tests).
  static void Reset();
};

}  // namespace engine
