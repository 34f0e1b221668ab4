// zelvar-render: renders a project's scene offscreen as the editor's scene view or the game
// window's hybrid mode shows it.
#include "EditorSceneRender.h"
#include "RenderOptions.h"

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
        std::cerr << "zelvar-render: " << parsed.error << '\n' << ZelvarRender::kUsage << '\n';
        return 2;
    }
    return ZelvarRender::RenderEditorScene(*parsed.options,
                                           ZelvarEngine::Platform::Application::GetExecutablePath());
}
