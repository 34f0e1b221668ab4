/*
 * Renders a scene through one graphic context and copies the frame into a QImage. The context is
 * made by the first Render, reused by later ones and replaced after an exception.
 */
#include "ThumbnailRenderer.h"

#include <exception>

namespace ZelvarEditor::GUI::QT
{
ThumbnailRenderer::ThumbnailRenderer(ZelvarEngine::Rendering::GPUDeviceManager& device, int side)
    : m_device(device),
      m_window(
          std::make_shared<ZelvarEngine::Platform::GraphicWindow>(ZelvarEngine::Platform::WindowProperties{
              static_cast<uint16_t>(side), static_cast<uint16_t>(side), L"thumbnails"}))
{
}

ThumbnailRenderer::~ThumbnailRenderer()
{
    // The context is released only once it has finished its work.
    if (m_context)
    {
        m_context->WaitIdle();
    }
}

QImage ThumbnailRenderer::Render(const std::shared_ptr<ZelvarEngine::Scene>& scene, std::string& error)
{
    try
    {
        if (!m_context)
        {
            m_context = m_device.CreateHybridContext(m_window);
        }
        ZelvarEngine::Rendering::FramePixels frame;
        // The steps depend on each other in this order, and the first that fails ends the attempt.
        // The context is kept for the next scene.
        if (!m_context || !m_context->PrepareScene(scene) || m_context->Render() != 0 ||
            !m_context->ReadLastFrame(frame))
        {
            error = "the renderer could not draw it";
            return {};
        }
        QImage image(static_cast<int>(frame.width), static_cast<int>(frame.height), QImage::Format_RGBA8888);
        for (int row = 0; row < image.height(); ++row)
        {
            // Source rows are packed without gaps: at width 128, row 2 starts at byte 2 * 128 * 4
            // = 1024.
            std::copy_n(frame.rgba.data() + static_cast<size_t>(row) * frame.width * 4, frame.width * 4,
                        image.scanLine(row));
        }
        return image;
    }
    catch (const std::exception& fault)
    {
        // A context that faulted is not drawn with again.
        m_context.reset();
        error = fault.what();
        return {};
    }
}
}  // namespace ZelvarEditor::GUI::QT
