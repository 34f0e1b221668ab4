// Measures how long a texture saved by another program takes to show in the scene view and in a
// running game window (Hybrid) on the sample project: the time from the write to the first frame
// on screen whose pixels changed. Run under an X server (xvfb-run); prints one line per write and
// the medians.
#include "AssetWatcher.h"
#include "FrameShares.h"
#include "GameWindow.h"
#include "RenderSurfaceWidget.h"
#include "SceneEditorWindow.h"
#include "SceneUndoStack.h"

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
#include <optional>
#include <vector>

namespace
{
using ZelvarEditor::GUI::QT::RenderSurfaceWidget;

constexpr int kWrites = 6;
constexpr int kTimeoutMs = 10000;

QImage Shown(const QWidget& surface)
{
    return surface.screen()->grabWindow(surface.winId()).toImage();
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
    auto* game = new ZelvarEditor::GUI::QT::GameWindow(nullptr, engine->GetSceneManager()->GetCurrentScene(),
                                                       ZelvarEditor::GUI::QT::GameRenderModeHybrid);
    game->setAttribute(Qt::WA_DeleteOnClose);
    game->show();
    // Both views settle: lavapipe draws the first frames slowly.
    QTest::qWait(3000);
    const QWidget& viewSurface = *view.findChild<RenderSurfaceWidget*>();
    const QWidget& gameSurface = *game->findChild<RenderSurfaceWidget*>();

    const std::filesystem::path texture = root / "Assets" / "Textures" / "Checker.png";
    const QImage original(QString::fromStdString(texture.string()));
    std::vector<double> viewTimes;
    std::vector<double> gameTimes;
    for (int write = 0; write < kWrites; ++write)
    {
        const QImage viewBefore = Shown(viewSurface);
        const QImage gameBefore = Shown(gameSurface);
        QImage replacement(original.size(), QImage::Format_RGBA8888);
        replacement.fill(write % 2 == 0 ? QColor(230, 20, 20) : QColor(20, 20, 230));
        QElapsedTimer clock;
        clock.start();
        replacement.save(QString::fromStdString(texture.string()));
        std::optional<double> viewMs;
        std::optional<double> gameMs;
        while ((!viewMs || !gameMs) && clock.elapsed() < kTimeoutMs)
        {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
            if (!viewMs && ShareOfChangedPixels(viewBefore, Shown(viewSurface)) > 0.01)
            {
                viewMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
            }
            if (!gameMs && ShareOfChangedPixels(gameBefore, Shown(gameSurface)) > 0.01)
            {
                gameMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
            }
        }
        std::printf("write %d: scene view %.0f ms, game window %.0f ms\n", write + 1, viewMs.value_or(-1.0),
                    gameMs.value_or(-1.0));
        viewTimes.push_back(viewMs.value_or(kTimeoutMs));
        gameTimes.push_back(gameMs.value_or(kTimeoutMs));
        QTest::qWait(500);
    }
    std::printf("median from the write to changed pixels: scene view %.0f ms, game window %.0f ms\n",
                Median(viewTimes), Median(gameTimes));
    game->close();
    QCoreApplication::processEvents();
    engine->ShutDownApplication();
    return EXIT_SUCCESS;
}
