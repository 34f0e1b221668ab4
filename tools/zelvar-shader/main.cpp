// zelvar-shader FILE: compiles a shader file with its ".json" metadata the way the renderer does
// and prints what the engine will bind (bindings, samplers, push constants, material properties,
// shader-record fields) as JSON. Errors go to stderr with exit code 1.
#include "ProgramJson.h"

#include "Core/CreateVulkanApplication.h"
#include "Core/Shaders/VulkanShaderRegistery.h"
#include "Core/VulkanDeviceManager.h"

#include <ZelvarEngine/Platform/Application.h>
#include <ZelvarEngine/Serialization/PrettyJson.h>

#include <exception>
#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "Usage: zelvar-shader FILE\n"
                     "Compiles FILE with its metadata FILE.json and prints the program as JSON.\n";
        return 1;
    }

    // The renderer's own device and registry, so the file compiles exactly as in the editor. The
    // entry point reports on stderr why it failed; a successful manager lives until the process ends.
    const auto* manager =
        static_cast<ZelvarEngine::Rendering::Vulkan::VulkanDeviceManager*>(CreateVulkanApplication());
    if (!manager)
        return 1;

    try
    {
        std::string error;
        const auto program = std::dynamic_pointer_cast<ZelvarEngine::Rendering::Vulkan::SPIRVShaderProgram>(
            manager->GetVulkanShaderRegistery()->CompileProgram(ZelvarEngine::Platform::CharToString(argv[1]),
                                                                error));
        if (!program)
        {
            std::cerr << error << "\n";
            return 1;
        }
        ZelvarEngine::WritePrettyJson(std::cout, ZelvarTools::ProgramToJson(*program));
        std::cout << "\n";
    }
    catch (const std::exception& exception)
    {
        std::cerr << "Invalid shader metadata for " << argv[1] << ": " << exception.what() << "\n";
        return 1;
    }
    return 0;
}
