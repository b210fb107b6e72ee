/*
 * Starts scene loads as coroutines on the loader object and covers them with what the interface
 * layer has hooked in. Two coroutines do the work: IELoadScene only waits for the end,
 * IELoadSceneProgress also reports a progress value on the way. Both wait on a shared flag that
 * the engine's completion event sets. Where the hook for a transition, an interstitial or a
 * loading screen is empty, the load goes ahead without it.
 */
#include "foundation/application/MySceneManager.h"

#include <fmt/format.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Serialize.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "foundation/application/ApplicationConfig.h"
#include "foundation/application/InterfaceHooks.h"
#include "foundation/data/DBHelper.h"
#include "foundation/utils/SimpleLog.h"

namespace game {

namespace {

void LogIfShown(const std::string& line) {
  if (ApplicationConfig::SHOW_LOG) engine::Debug::Log(line);
}

std::string Cyan(const std::string& line) { return StringLoggingExtensions::Colored(line, Colors::cyan); }

// Starts the asynchronous single-scene load; `done` turns true once the
// engine reports it finished (loaded, or refused with its own error line).
engine::AsyncOperation* StartLoad(const std::string& sceneName, const std::shared_ptr<bool>& done) {
  engine::AsyncOperation* op = engine::World::Current().LoadSceneAsync(sceneName, engine::LoadSceneMode::Single);
  // The handler holds its own share of the flag, so setting it stays valid even if the waiting
  // coroutine has been stopped and its frame destroyed.
  op->completed.Add([done](engine::AsyncOperation*) { *done = true; });
  return op;
}

void RequestInterstitial(const std::string& placement, std::function<void()> action) {
  if (MySceneManager::s_ShowInterstitial) {
    MySceneManager::s_ShowInterstitial(placement, std::move(action), false);
    return;
  }
  SimpleLog::Log("MySceneManager: no interstitial front in this program; placement \"" + placement + "\" skipped");
  // The action carries the scene load, so it must run here too; otherwise a program without ads
  // would stay behind the transition.
  action();
}

}  // namespace

void MySceneManager::LoadScene(const std::string& sceneName, bool showLoading, bool showInter,
                               const std::string& interName) {
  // A scene left while paused would otherwise hand its stopped clock to the next one.
  engine::Time::timeScale = 1;
  MySceneManager* loader = getInstance();
  if (showLoading) {
    // The transition and the ads front each call back once; the guard keeps
    // a second call from loading the scene twice.
    auto started = std::make_shared<bool>(false);
    auto load = [sceneName, started] {
      if (*started) return;
      *started = true;
      OnTransitionDone(sceneName);
    };
    // The order is transition, then interstitial, then load: the old scene is already covered when
    // the ad opens, and the load waits until the ad front calls back.
    std::function<void()> onAppearFinish = [load, showInter, interName] {
      if (showInter) RequestInterstitial(interName, load);
      else load();
    };
    auto& hooks = InterfaceHooks::Get();
    if (hooks.ShowScreenTransition) {
      hooks.ShowScreenTransition(1, std::move(onAppearFinish), nullptr, false);
    } else {
      engine::Debug::LogWarning("MySceneManager: no screen transition in this program; \"" + sceneName +
                                "\" loads without it");
      onAppearFinish();
    }
    // The game-data row is not written on this path yet; OnTransitionDone does it once the load
    // has been started.
    return;
  }
  loader->StartCoroutine(loader->IELoadScene(sceneName, [] {
    // The hook is looked up when the load ends, not when it starts, so a hook replaced in the
    // meantime is the one that runs.
    if (auto& hide = InterfaceHooks::Get().HideLoading) hide();
  }));
  DBHelper::PersitGameData();
}

void MySceneManager::OnTransitionDone(const std::string& sceneName) {
  MySceneManager* loader = getInstance();
  loader->StartCoroutine(loader->IELoadScene(sceneName, [] {
    if (auto& hide = InterfaceHooks::Get().HideScreenTransition) hide(0.5f);
  }));
  DBHelper::PersitGameData();
}

void MySceneManager::LoadSceneAsync(const std::string& sceneName, std::function<void(float)> progressCallback,
                                    std::function<void()> finishCallback) {
  StartCoroutine(IELoadSceneProgress(sceneName, std::move(progressCallback), std::move(finishCallback)));
  DBHelper::PersitGameData();
}

void MySceneManager::LoadSceneAsyncSimple(const std::string& sceneName, std::function<void()> finishCallback) {
  // Unlike LoadSceneAsync, this path does not write the game-data row.
  StartCoroutine(IELoadScene(sceneName, std::move(finishCallback)));
}

void MySceneManager::LoadSceneWithLoadingScreen(const std::string& sceneName, bool autoHideLoading, bool disableAds) {
  if (auto& screen = InterfaceHooks::Get().LoadSceneWithLoadingScreen) {
    screen(sceneName, autoHideLoading, disableAds);
  } else {
    engine::Debug::LogWarning("MySceneManager: no loading screen in this program; \"" + sceneName +
                              "\" loads without it");
    // Both callbacks may be null; the progress coroutine tests each before calling it.
    getInstance()->LoadSceneAsync(sceneName, nullptr, nullptr);
  }
  DBHelper::PersitGameData();
}

std::string MySceneManager::GetCurScene() { return engine::World::Current().ActiveScene().name(); }

// The arguments are taken by value because the coroutine outlives the call that started it;
// references would dangle after the first wait.
engine::Routine MySceneManager::IELoadScene(std::string sceneName, std::function<void()> finishCallback) {
  auto done = std::make_shared<bool>(false);
  StartLoad(sceneName, done);
  while (!*done) co_await engine::NextFrame{};
  LogIfShown("load done");
  if (finishCallback) finishCallback();
}

engine::Routine MySceneManager::IELoadSceneProgress(std::string sceneName, std::function<void(float)> progressCallback,
                                                    std::function<void()> finishCallback) {
  LogIfShown("Do Load Scene " + sceneName);
  // A short fake phase first, so the bar moves at once. It counts real time:
  // a paused game (time scale 0) must not hold the load up.
  constexpr double kFakeDuration = 0.1;
  // Waits of 0.1 / 5 = 0.02 s allow about five steps of 10, so the fake phase ends near 50. Slow
  // frames give fewer steps and a lower end value.
  constexpr float kFakeStep = 10;
  constexpr int kFrequency = 5;
  float progress = 0;
  float reported = 0;
  auto report = [&](float value) {
    reported = value;
    if (progressCallback) progressCallback(value);
  };
  report(0);
  const double start = engine::Time::realtimeSinceStartup;
  while (engine::Time::realtimeSinceStartup < start + kFakeDuration) {
    progress += kFakeStep;
    LogIfShown(Cyan(fmt::format("Loading Scene: progress {}", progress)));
    report(progress / 100);
    co_await engine::RealSeconds{kFakeDuration / kFrequency};
  }

  // The engine's progress gets whatever the fake phase left over. After a fake 50 the share is 50,
  // and an engine progress of 0.5 gives 50 + 0.5 * 50 = 75, reported as 0.75.
  const float realShare = 100 - progress;
  auto done = std::make_shared<bool>(false);
  engine::AsyncOperation* op = StartLoad(sceneName, done);
  while (!*done) {
    float engineProgress = op->progress();  // the operation lives until it is done
    progress = (100 - realShare) + engineProgress * realShare;
    // From 0.9 upward the bar is shown as full: 92.5 is reported as 1, not 0.925.
    report(progress / 100 >= 0.9f ? 1.f : progress / 100);
    LogIfShown(Cyan(fmt::format("Loading Scene 2: real {} fake: {}", engineProgress * 100, engineProgress * realShare)));
    LogIfShown(Cyan(fmt::format("Loading Scene 2: progress {}", progress)));
    co_await engine::NextFrame{};
  }
  // The engine finishes within the frame it reaches 0.9, so the last report
  // would otherwise stay below the end of the bar.
  if (reported < 1) report(1);
  LogIfShown("load done");
  // Cleared before the finish callback, so a request set by that callback survives.
  m_ContinueRequestExist = false;
  if (finishCallback) finishCallback();
}

void MySceneManager::Reflect(engine::TypeBuilder<MySceneManager>& t) {
  t.Field("m_ContinueRequestExist", &MySceneManager::m_ContinueRequestExist);
}

ENGINE_REGISTER(MySceneManager)

}  // namespace game
