// zelvar-shader FILE: compiles a shader file with its ".json" metadata the way the renderer does
// and prints what the engine will bind (bindings, samplers, push constants, material properties,
// shader-record fields) as JSON. Errors go to stderr with exit code 1.
#include "OffscreenDevice.h"
#include "PrettyJson.h"
#include "ProgramJson.h"

#include "Core/VulkanShaderRegistery.h"

#include <ZelvarEngine/Platform/Application.h>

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

    std::string error;
    const auto device = ZelvarTools::OffscreenDevice::Create(nullptr, error);
    if (!device)
    {
        std::cerr << error << "\n";
        return 1;
    }

    try
    {
        ZelvarEngine::Rendering::Vulkan::VulkanShaderRegistery registry(device->GetDevice());
        const auto program = std::dynamic_pointer_cast<ZelvarEngine::Rendering::Vulkan::SPIRVShaderProgram>(
            registry.CompileProgram(ZelvarEngine::Platform::CharToString(argv[1]), error));
        if (!program)
        {
            std::cerr << error << "\n";
            return 1;
        }
        ZelvarTools::WritePrettyJson(std::cout, ZelvarTools::ProgramToJson(*program));
        std::cout << "\n";
    }
    catch (const std::exception& exception)
    {
        std::cerr << "Invalid shader metadata for " << argv[1] << ": " << exception.what() << "\n";
        return 1;
    }
    return 0;
}
