/*
 * Replay text is parsed into a list of timed events, which are then played through InputInjector
 * in file order. Load reads the file and passes it to Parse; Feed then moves m_Next forward over
 * the events that are due. Times are measured from m_BaseSeconds and m_BaseFrame, which a passed
 * scene anchor moves to the current frame. Feed has to run before the frame's events are latched
 * for them to count in that frame.
 */
#include "engine/input/ReplayPlayer.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/FileIO.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/InputInjector.h"

namespace engine {
namespace {

// Accepts only a whole word that is a finite number. stod stops at the first character it can't
// use, so "12x" parses as 12 with used at 2 of 3 and is refused; it throws when there is no number
// or it is out of range.
bool ParseNumber(const std::string& s, double& out) {
  if (s.empty()) return false;
  size_t used = 0;
  try {
    out = std::stod(s, &used);
  } catch (...) {
    return false;
  }
  return used == s.size() && std::isfinite(out);
}

// Takes whole numbers from 0 to 1000000, so "3.0" passes and "2.5" does not. The range is checked
// before the cast, which would be undefined for a value too large for int.
bool ParseInt(const std::string& s, int& out) {
  double d;
  if (!ParseNumber(s, d) || d != std::floor(d) || d < 0 || d > 1e6) return false;
  out = static_cast<int>(d);
  return true;
}

}  // namespace

bool ReplayPlayer::Load(const std::string& path) {
  std::string text;
  std::string why;
  if (!ReadFile(path, text, &why)) {
    Debug::LogError("Replay file '" + path + "': cannot be read (" + why + ")");
    return false;
  }
  return Parse(text, path);
}

bool ReplayPlayer::Parse(const std::string& text, const std::string& name) {
  // The old events go even if the new text is bad. Good lines are kept beside bad ones, so a false
  // result can still leave events to play.
  m_Events.clear();
  m_Next = 0;
  bool ok = true;
  std::istringstream lines(text);
  std::string raw;
  int lineNo = 0;
  while (std::getline(lines, raw)) {
    ++lineNo;
    // Everything from '#' on is a comment. Blank and comment lines still count in lineNo, so that
    // errors match the file.
    if (auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
    std::istringstream words(raw);
    std::vector<std::string> w;
    for (std::string t; words >> t;) w.push_back(t);
    if (w.empty()) continue;
    // Only logs and marks the result; the caller must still leave the line, by continue or through
    // bad.
    auto fail = [&](const std::string& why) {
      Debug::LogError("Replay file '" + name + "' line " + std::to_string(lineNo) + ": " + why);
      ok = false;
    };
    ReplayEvent ev;
    ev.line = lineNo;
    // When: "1.5s" (seconds) or "90f" (frame).
    const std::string& when = w[0];
    char unit = when.empty() ? 0 : when.back();
    double t;
    // "1.5s" splits into the unit 's' and the number 1.5. A lone "s" leaves an empty number, which
    // ParseNumber refuses.
    if ((unit != 's' && unit != 'f') || !ParseNumber(when.substr(0, when.size() - 1), t) || t < 0) {
      fail("expected a time such as 1.5s or a frame such as 90f, got '" + when + "'");
      continue;
    }
    ev.atFrame = unit == 'f';
    if (ev.atFrame && t != std::floor(t)) {
      fail("frame number '" + when + "' is not a whole number");
      continue;
    }
    ev.time = t;
    if (w.size() < 2) {
      fail("missing action after the time (press, move, release, key, wait, seed)");
      continue;
    }
    const std::string& verb = w[1];
    size_t i = 2;
    if (verb == "wait") {
      if (w.size() != 4 || w[2] != "scene") {
        fail("expected 'wait scene NAME'");
        continue;
      }
      ev.action = ReplayEvent::Action::WaitScene;
      ev.scene = w[3];
      m_Events.push_back(ev);
      continue;
    }
    if (verb == "seed") {
      double n;
      // The limit is the largest uint32_t. A double holds every whole number up to there exactly,
      // so the cast loses nothing.
      if (w.size() != 3 || !ParseNumber(w[2], n) || n < 0 || n > 4294967295.0 || n != std::floor(n)) {
        fail("expected 'seed N' with N a whole number from 0 to 4294967295");
        continue;
      }
      ev.action = ReplayEvent::Action::Seed;
      ev.seed = static_cast<uint32_t>(n);
      m_Events.push_back(ev);
      continue;
    }
    if (verb == "key") {
      if (w.size() != 4 || (w[2] != "down" && w[2] != "up")) {
        fail("expected 'key down NAME' or 'key up NAME'");
        continue;
      }
      ev.action = w[2] == "down" ? ReplayEvent::Action::KeyDown : ReplayEvent::Action::KeyUp;
      ev.key = KeyCodeFromName(w[3]);
      if (ev.key == KeyCode::None) {
        fail("unknown key '" + w[3] + "'");
        continue;
      }
      m_Events.push_back(ev);
      continue;
    }
    if (verb == "press") ev.action = ReplayEvent::Action::Press;
    else if (verb == "move") ev.action = ReplayEvent::Action::Move;
    else if (verb == "release") ev.action = ReplayEvent::Action::Release;
    else {
      fail("unknown action '" + verb + "' (one of: press, move, release, key, wait, seed)");
      continue;
    }
    // The optional parts must come in the order world, X Y, finger. For "2s press world 1.5 3
    // finger 1", i goes from 2 to 3, 5 and 7, the word count; any word left over is an error.
    if (i < w.size() && w[i] == "world") {
      ev.world = true;
      ++i;
    }
    bool bad = false;
    if (i < w.size() && w[i] != "finger") {
      double x, y;
      if (i + 1 >= w.size() || !ParseNumber(w[i], x) || !ParseNumber(w[i + 1], y)) {
        fail("expected two numbers X Y after '" + verb + "'");
        continue;
      }
      ev.position = {static_cast<float>(x), static_cast<float>(y)};
      ev.hasPosition = true;
      i += 2;
    }
    if (i < w.size() && w[i] == "finger") {
      if (i + 1 >= w.size() || !ParseInt(w[i + 1], ev.finger)) {
        fail("expected a finger number after 'finger'");
        continue;
      }
      i += 2;
    }
    if (i < w.size()) {
      fail("unexpected '" + w[i] + "'");
      bad = true;
    }
    // Only a release may leave out the position.
    if (!bad && !ev.hasPosition && ev.action != ReplayEvent::Action::Release) {
      fail("'" + verb + "' needs a position X Y");
      bad = true;
    }
    if (!bad && ev.world && !ev.hasPosition) {
      fail("'world' needs a position X Y");
      bad = true;
    }
    if (!bad) m_Events.push_back(ev);
  }
  return ok;
}

// Stops at the first event that is not due, even if later lines have earlier times. After an
// anchor passed at frame 100, a "90f" line plays from frame 190 on.
void ReplayPlayer::Feed(double seconds, int64_t frame) {
  while (m_Next < m_Events.size()) {
    const ReplayEvent& e = m_Events[m_Next];
    // The small margin absorbs rounding in summed frame times: ten steps of 0.1 add up to slightly
    // less than 1, yet a "1s" event should play then.
    bool due = e.atFrame ? static_cast<double>(frame - m_BaseFrame) >= e.time
                         : seconds - m_BaseSeconds + 1e-9 >= e.time;
    if (!due) return;
    if (e.action == ReplayEvent::Action::WaitScene) {
      World* world = World::CurrentOrNull();
      // The anchor stays next in line and is tried again on the following Feed, holding back
      // everything after it.
      if (!world || world->ActiveScene().name() != e.scene) return;
      // The scene was made active at the end of the last frame: the frame
      // about to run is its first, and it begins now.
      m_BaseSeconds = Time::unscaledTime;
      m_BaseFrame = frame;
      ++m_Next;
      // The loop goes on with the new origin, so a "0s" or "0f" line after the anchor plays in
      // this same call.
      continue;
    }
    ++m_Next;
    Vector3 wp{e.position.x, e.position.y, 0};
    switch (e.action) {
      case ReplayEvent::Action::Press:
        e.world ? InputInjector::PressWorld(wp, e.finger) : InputInjector::Press(e.position, e.finger);
        break;
      case ReplayEvent::Action::Move:
        e.world ? InputInjector::MoveWorld(wp, e.finger) : InputInjector::Move(e.position, e.finger);
        break;
      case ReplayEvent::Action::Release:
        if (!e.hasPosition) InputInjector::Release(e.finger);
        else if (e.world) InputInjector::ReleaseWorld(wp, e.finger);
        else InputInjector::Release(e.position, e.finger);
        break;
      case ReplayEvent::Action::KeyDown: InputInjector::KeyDown(e.key); break;
      case ReplayEvent::Action::KeyUp: InputInjector::KeyUp(e.key); break;
      case ReplayEvent::Action::Seed: Random::InitState(e.seed); break;
      // Anchors are dealt with above and don't reach the switch; the case just completes the enum.
      case ReplayEvent::Action::WaitScene: break;
    }
  }
}

bool ReplayPlayer::SkipPastAnchor(const std::string& scene) {
  // The search starts at m_Next, so anchors already passed are not found again. The anchor's own
  // time is ignored, and the clock origin goes back to zero.
  for (size_t i = m_Next; i < m_Events.size(); ++i) {
    if (m_Events[i].action == ReplayEvent::Action::WaitScene && m_Events[i].scene == scene) {
      m_Next = i + 1;
      m_BaseSeconds = 0;
      m_BaseFrame = 0;
      return true;
    }
  }
  return false;
}

std::string ReplayPlayer::waitingForScene() const {
  if (m_Next < m_Events.size() && m_Events[m_Next].action == ReplayEvent::Action::WaitScene)
    return m_Events[m_Next].scene;
  return {};
}

// Only the time is moved ahead by dt; the frame number is passed as it stands.
void ReplayPlayer::Feed(float dt) { Feed(Time::unscaledTime + dt, Time::frameCount); }

}  // namespace engine
