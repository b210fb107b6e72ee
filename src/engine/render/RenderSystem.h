#pragma once
// Draws the world of the main camera into the frame, once a frame (Render
// phase) while a surface is attached: clear to the camera's background,
// visible renderers back to front (sorting group, sorting layer, sorting
// order, distance from the camera, creation), sprite masks through the
// stencil, then the overlays (interface canvases) by priority.
// ScreenCapture reads or writes the frame.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/RenderContext.h"
#include "engine/render/Texture.h"

namespace engine {

class Camera;
class Renderer;

class RenderSystem : public WorldSystem {
 public:
  using Overlay = std::function<void(RenderContext&)>;

  // Renders every frame into an owned frame of Screen::width x height.
  void AttachSurface();
  // Stops rendering frames; the last frame stays readable.
  void DetachSurface();
  // True while frames are rendered.
  bool hasSurface() const { return m_Attached; }
  // The frame last rendered (empty before the first).
  const Texture2D& lastFrame() const { return m_Frame; }
  // Frame count (Time::frameCount) of lastFrame(); -1 before the first.
  int64_t lastFrameNumber() const { return m_LastFrame; }

  // Overlays draw after the world, lower priority first; the handle removes it.
  int AddOverlay(int priority, Overlay draw);
  // Removes the overlay AddOverlay answered `handle` for.
  void RemoveOverlay(int handle);

  // Draws the world as `camera` sees it into `target` (its own size); with
  // `overlays`, the overlays too. A null camera clears to black and logs.
  void RenderCamera(Camera* camera, Texture2D& target, bool overlays = false);

  // The visible renderers in drawing order for a camera and target size
  // (tests and picking use it).
  std::vector<Renderer*> CollectSorted(Camera* camera, int width, int height);

  // Screen captures asked for this frame, written at its end.
  void RequestCapture(const std::string& file) { m_PendingFiles.push_back(file); }

  // Renders the main camera's frame with overlays, when a surface is attached.
  void Render() override;
  // Writes the captures asked for this frame.
  void EndOfFrame() override;
  // Late within each phase: after the systems of lower order.
  int Order() const override { return 100; }

 private:
  void EnsureFrameThisFrame();
  bool m_Attached = false;
  Texture2D m_Frame;
  int64_t m_LastFrame = -1;
  struct OverlayEntry {
    int priority, handle;
    Overlay draw;
  };
  std::vector<OverlayEntry> m_Overlays;
  int m_NextHandle = 1;
  std::vector<std::string> m_PendingFiles;
  friend class ScreenCapture;
};

class ScreenCapture {
 public:
  // A copy of this frame as rendered (rendered on demand when no surface is
  // attached). Null, after an error line, when there is no world.
  static std::shared_ptr<Texture2D> CaptureScreenshotAsTexture();
  // Writes the frame as PNG at the end of this frame. A relative path is
  // inside the data folder.
  static void CaptureScreenshot(const std::string& path);
  // The main camera (or `camera`) rendered into a new texture of the given
  // size (the screen's when 0), overlays excluded.
  static std::shared_ptr<RenderTexture> RenderCameraToTexture(Camera* camera = nullptr, int width = 0,
                                                              int height = 0);
};

}  // namespace engine
