// zelvar-render: renders a project's scene offscreen through one of the renderer's contexts.
#include "RenderOptions.h"
#include "SceneRender.h"

#include <ZelvarEngine/Platform/Application.h>

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const ZelvarRender::ParsedOptions parsed = ZelvarRender::ParseRenderOptions(arguments);
    if (!parsed.options)
    {
        std::cerr << "zelvar-render: " << parsed.error << '\n' << ZelvarRender::Usage() << '\n';
        return 2;
    }
    return ZelvarRender::RenderScene(*parsed.options,
                                     ZelvarEngine::Platform::Application::GetExecutablePath());
}
