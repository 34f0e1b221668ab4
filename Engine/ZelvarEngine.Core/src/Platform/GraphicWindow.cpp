/*
 * Holds a window's native handle, display connection, title and size; SetSize only records the new
 * numbers and makes no call to the window system.
 */
#include <ZelvarEngine/Platform/GraphicWindow.h>

namespace ZelvarEngine::Platform
{
GraphicWindow::GraphicWindow(const WindowProperties& properties, NativeWindowHandle handle,
                             void* displayConnection)
    : m_handle(handle),
      m_width(properties.width),
      m_height(properties.height),
      m_title(properties.title),
      m_displayConnection(displayConnection)
{
}

void GraphicWindow::SetSize(uint16_t width, uint16_t height)
{
    m_width = width;
    m_height = height;
}
}  // namespace ZelvarEngine::Platform
