// A native window that a renderer draws into. A window without a native handle is
// offscreen: the renderer then draws to a headless surface of the window's size.
#pragma once

#include <cstdint>
#include <string>

namespace ZelvarEngine::Platform
{
// X11 window id (or another platform's window handle); 0 means offscreen.
using NativeWindowHandle = uintptr_t;

struct WindowProperties
{
    uint16_t width = 0;
    uint16_t height = 0;
    std::wstring title;
};

class GraphicWindow
{
public:
    GraphicWindow(const WindowProperties& properties, NativeWindowHandle handle = 0,
                  void* displayConnection = nullptr);
    GraphicWindow(const GraphicWindow&) = default;
    GraphicWindow(GraphicWindow&&) noexcept = default;
    GraphicWindow& operator=(const GraphicWindow&) = default;
    GraphicWindow& operator=(GraphicWindow&&) noexcept = default;
    ~GraphicWindow() = default;

    NativeWindowHandle GetHandle() const { return m_handle; }
    // The display connection the handle belongs to (an xcb_connection_t* on X11).
    void* GetDisplayConnection() const { return m_displayConnection; }
    bool IsOffscreen() const { return m_handle == 0; }
    uint16_t GetWidth() const { return m_width; }
    uint16_t GetHeight() const { return m_height; }
    void SetSize(uint16_t width, uint16_t height);
    const std::wstring& GetTitle() const { return m_title; }
    bool ShouldClose() const { return m_closeFlag; }
    void SetCloseFlag(bool close) { m_closeFlag = close; }

private:
    NativeWindowHandle m_handle;
    uint16_t m_width;
    uint16_t m_height;
    std::wstring m_title;
    bool m_closeFlag = false;
    void* m_displayConnection;
};
}  // namespace ZelvarEngine::Platform
