// Measures how long a file saved by another program takes to show in the scene view and in a
// running game window (Hybrid) on the sample project: the time from the write to the first frame
// on screen whose pixels changed. The writes alternate between the ground's texture (an image
// editor; the scene view draws every entity with the preview material, so only the game window
// shows it) and the sphere model scaled up or back (a modeller; both views show it). Run under an
// X server (xvfb-run); prints one line per write and the medians.
#include "AssetWatcher.h"
#include "FrameShares.h"
#include "GameWindow.h"
#include "RenderSurfaceWidget.h"
#include "SceneEditorWindow.h"
#include "SceneUndoStack.h"

#include <ZelvarEditor/AssetRegistry.h>
#include <ZelvarEditor/EngineApplication.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using ZelvarEditor::GUI::QT::RenderSurfaceWidget;

constexpr int kWrites = 8;
constexpr int kTimeoutMs = 10000;

QImage Shown(const QWidget& surface)
{
    return surface.screen()->grabWindow(surface.winId()).toImage();
}

// The OBJ text with every vertex position scaled by `factor`.
std::string ScaledObj(const std::string& text, float factor)
{
    std::istringstream lines(text);
    std::ostringstream scaled;
    for (std::string line; std::getline(lines, line);)
    {
        float x = 0.0f;
        float y = 0.0f;
        float z = 0.0f;
        if (line.rfind("v ", 0) == 0 && std::sscanf(line.c_str(), "v %f %f %f", &x, &y, &z) == 3)
        {
            scaled << "v " << x * factor << ' ' << y * factor << ' ' << z * factor << '\n';
        }
        else
        {
            scaled << line << '\n';
        }
    }
    return scaled.str();
}

// How far the loaded sphere's first vertex lies from its centre (a texture keeps no pixels on the
// processor once uploaded, so only a model's reload is seen this way).
float SphereRadius(const ZelvarEditor::Core::EngineApplication& engine)
{
    const auto meshes = engine.GetAssetManager()->GetAllMeshEntries();
    const auto sphere =
        std::find_if(meshes.begin(), meshes.end(), [](const auto& entry) { return entry.name == "Sphere"; });
    return sphere != meshes.end() && !sphere->object->GetVertices().empty()
               ? sphere->object->GetVertices()[0].position.Length()
               : 0.0f;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}
}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTemporaryDir project;
    const std::filesystem::path sample =
        (QCoreApplication::applicationDirPath() + "/SampleProject").toStdString();
    const std::filesystem::path root = project.path().toStdString();
    std::filesystem::copy(sample, root, std::filesystem::copy_options::recursive);
    ZelvarEditor::Core::ApplicationConfig config;
    config.applicationDirectory = QCoreApplication::applicationDirPath().toStdString();
    auto* engine = ZelvarEditor::Core::CreateEngineApplication(config, root.string());
    engine->CompileShaders();
    engine->LoadAssets();
    engine->LoadScene("Assets/Scenes/Main.zscene");
    if (ZelvarEditor::Core::GetGPUApplication() == nullptr)
    {
        std::fprintf(stderr, "The renderer did not start.\n");
        return EXIT_FAILURE;
    }

    ZelvarEditor::GUI::QT::SceneUndoStack undoStack;
    ZelvarEditor::GUI::QT::SceneEditorWindow view(undoStack);
    view.resize(320, 240);
    view.show();
    ZelvarEditor::GUI::QT::AssetWatcher watcher(QString::fromStdString((root / "Assets").string()), &view);
    // Without its behaviours the scene stands still: only the writes change what the views show.
    engine->GetSceneManager()->GetCurrentScene()->behaviours.clear();
    auto* game = new ZelvarEditor::GUI::QT::GameWindow(nullptr, engine->GetSceneManager()->GetCurrentScene(),
                                                       ZelvarEditor::GUI::QT::GameRenderModeHybrid);
    game->setAttribute(Qt::WA_DeleteOnClose);
    game->show();
    // Both views settle: lavapipe draws the first frames slowly.
    QTest::qWait(3000);
    const QWidget& viewSurface = *view.findChild<RenderSurfaceWidget*>();
    const QWidget& gameSurface = *game->findChild<RenderSurfaceWidget*>();

    const std::filesystem::path texture = root / "Assets" / "Textures" / "Checker.png";
    const std::filesystem::path model = root / "Assets" / "Models" / "Sphere.obj";
    const QImage original(QString::fromStdString(texture.string()));
    std::string sphereText;
    {
        std::ifstream file(model);
        sphereText.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    std::vector<double> textureGameTimes;
    std::vector<double> modelViewTimes;
    std::vector<double> modelGameTimes;
    for (int write = 0; write < kWrites; ++write)
    {
        const bool writesModel = write % 2 == 1;
        const QImage viewBefore = Shown(viewSurface);
        const QImage gameBefore = Shown(gameSurface);
        const float radius = SphereRadius(*engine);
        QElapsedTimer clock;
        clock.start();
        if (writesModel)
        {
            std::ofstream(model, std::ios::trunc) << ScaledObj(sphereText, write % 4 == 1 ? 1.3f : 1.0f);
        }
        else
        {
            QImage replacement(original.size(), QImage::Format_RGBA8888);
            replacement.fill(write % 4 == 0 ? QColor(230, 20, 20) : QColor(20, 20, 230));
            replacement.save(QString::fromStdString(texture.string()));
        }
        std::optional<double> appliedMs;
        std::optional<double> viewMs;
        std::optional<double> gameMs;
        while ((!gameMs || (writesModel && !viewMs)) && clock.elapsed() < kTimeoutMs)
        {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
            if (writesModel && !appliedMs && SphereRadius(*engine) != radius)
            {
                appliedMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
            }
            if (writesModel && !viewMs && ShareOfChangedPixels(viewBefore, Shown(viewSurface)) > 0.005)
            {
                viewMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
            }
            if (!gameMs && ShareOfChangedPixels(gameBefore, Shown(gameSurface)) > 0.005)
            {
                gameMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
            }
        }
        std::printf("write %d (%s): loaded again after %.0f ms; scene view %.0f ms, game window %.0f ms\n",
                    write + 1, writesModel ? "model" : "texture", appliedMs.value_or(-1.0),
                    viewMs.value_or(-1.0), gameMs.value_or(-1.0));
        (writesModel ? modelGameTimes : textureGameTimes).push_back(gameMs.value_or(kTimeoutMs));
        if (writesModel)
        {
            modelViewTimes.push_back(viewMs.value_or(kTimeoutMs));
        }
        QTest::qWait(1000);
    }
    std::printf(
        "median from the write to changed pixels: texture in the game window %.0f ms; model in the "
        "scene view %.0f ms, in the game window %.0f ms\n",
        Median(textureGameTimes), Median(modelViewTimes), Median(modelGameTimes));
    // The game window's title holds its frame rate: a frame's time bounds how soon it shows anything.
    std::printf("%s\n", game->windowTitle().toUtf8().constData());
    game->close();
    QCoreApplication::processEvents();
    engine->ShutDownApplication();
    return EXIT_SUCCESS;
}
