#pragma once
// The SDL2 window the game runs in: shows the rendered frame at its real
// size, or scaled to fit the window with bars (letterbox); feeds the mouse
// as touch 0 and Escape as the back key to the input layer; closing the
// window quits the application.
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class GameWindow {
 public:
  GameWindow() = default;
  ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  // Opens a window for a frame of frameWidth x frameHeight pixels; the
  // window starts at that size, shrunk to fit the display. False after an
  // error line when there is no display or SDL fails.
  bool Open(int frameWidth, int frameHeight, const std::string& title);
  // Closes the window (nothing when none is open).
  void Close();
  // A window is open.
  bool isOpen() const { return m_Window != nullptr; }

  // Handles pending window events: mouse to touch 0, keys, close.
  void PumpEvents();
  // Shows the frame, scaled to fit, centred.
  void Present(const Texture2D& frame);
  // What the window shows inside the frame's area, scaled back to the
  // frame's size (smoke tests compare it).
  bool ReadFrame(Texture2D& out);

  // A window pixel (origin top-left) as a frame/screen pixel (origin
  // bottom-left); false outside the frame's area.
  bool WindowToScreen(int wx, int wy, Vector2& out) const;

 private:
  struct Box {
    int x = 0, y = 0, w = 0, h = 0;
  };
  Box FrameBox() const;
  SDL_Window* m_Window = nullptr;
  SDL_Renderer* m_Renderer = nullptr;
  SDL_Texture* m_Texture = nullptr;
  int m_FrameW = 0, m_FrameH = 0;
  bool m_MouseDown = false;
};

}  // namespace engine
