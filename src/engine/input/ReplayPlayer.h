#pragma once
// Plays a replay file: timed pointer and key events fed to the input
// injector when their time comes, and scene anchors that hold playback until
// a scene is active and restart the clock there. Format: docs/replay-format.md.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/KeyCode.h"

namespace engine {

struct ReplayEvent {
  // WaitScene holds the lines after it until `scene` is the active scene;
  // their times then count from the first frame of that scene.
  // Seed reseeds the shared random generator with `seed` when it plays, so
  // that a level drawing at random plays the same way on every run.
  enum class Action { Press, Move, Release, KeyDown, KeyUp, WaitScene, Seed } action = Action::Press;
  bool atFrame = false;  // `time` is a frame number, else seconds
  double time = 0;
  bool world = false;    // position in world units (through the main camera)
  bool hasPosition = false;
  Vector2 position;
  int finger = 0;
  KeyCode key = KeyCode::None;
  std::string scene;  // WaitScene: the scene's name
  uint32_t seed = 0;  // Seed: the generator's new seed
  int line = 0;
};

class ReplayPlayer {
 public:
  // Reads a replay file. Each bad line is logged with the file name and
  // line number and skipped; false when the file cannot be read or had a
  // bad line.
  bool Load(const std::string& path);
  // The same from text; `name` names it in errors.
  bool Parse(const std::string& text, const std::string& name);

  // Injects every event that is due: at `seconds` of real time since start,
  // or at frame `frame`, both counted from the last scene anchor passed (from
  // the start of the run before the first). Events play in file order; one
  // waits for those before it. Call once before each frame; the events then
  // apply in that frame. A scene anchor passes once its own time is due and
  // the world's active scene has its name; the frame about to run (`frame`,
  // begun at real time Time::unscaledTime) is then the new time origin.
  void Feed(double seconds, int64_t frame);
  // Feed for the frame about to run: after `dt` more seconds of real time.
  void Feed(float dt = 0);

  // Every event has been fed.
  bool finished() const { return m_Next >= m_Events.size(); }
  // The number of events fed so far.
  size_t played() const { return m_Next; }
  // The loaded events, in file order.
  const std::vector<ReplayEvent>& events() const { return m_Events; }
  // Feeds from the first event again; times count from the start of the run.
  void Rewind() {
    m_Next = 0;
    m_BaseSeconds = 0;
    m_BaseFrame = 0;
  }
  // Skips every line up to and including the first anchor waiting for
  // `scene`, so that playback starts with that scene's own lines, timed from
  // the origin of the next Feed calls (a test that builds the scene itself).
  // False, and nothing skipped, when the file has no such anchor.
  bool SkipPastAnchor(const std::string& scene);
  // The name of the scene anchor that is the next line to play (empty when
  // the next line is not one, or every line has played).
  std::string waitingForScene() const;

 private:
  std::vector<ReplayEvent> m_Events;
  size_t m_Next = 0;
  // The time origin set by the last scene anchor passed.
  double m_BaseSeconds = 0;
  int64_t m_BaseFrame = 0;
};

}  // namespace engine
