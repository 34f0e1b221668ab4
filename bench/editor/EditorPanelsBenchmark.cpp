// The editor's panels on scenes of N entities, on the editor core without a renderer and on Qt's
// offscreen platform. EditorPanelsOpenScene/N writes a scene of N entities, then opens it while
// the hierarchy panel shows it, until the panel's list has laid out its rows. Reported per N:
// open_s, select_ms (a selection made in the scene view, which the hierarchy follows to the
// entity's row), rename_ms (a rename and its undo through the hierarchy's model), scroll_ms (one
// wheel notch in the hierarchy's list, drawn) and per_entity_ratio, the open's time per entity
// against that of the first (smallest) case of the run (goal: about 1, an open that grows linearly).
#include "SceneHierarchyWindow.h"
#include "SceneUndoStack.h"

#include <ZelvarEditor/EngineApplication.h>
#include <ZelvarEditor/GuidGenerator.h>

#include <QApplication>
#include <QListView>
#include <QTemporaryDir>
#include <QWheelEvent>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace
{
double Seconds(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A project folder with an editor core over it, made once per run.
struct EditorCore
{
    EditorCore()
    {
        std::filesystem::create_directories(ProjectPath() / "Assets");
        ZelvarEditor::Core::ApplicationConfig config;
        // No renderer beside an empty folder: the core runs without one.
        config.applicationDirectory = programFolder.path().toStdString();
        engine = ZelvarEditor::Core::CreateEngineApplication(config, ProjectPath().string());
        if (engine == nullptr)
        {
            throw std::runtime_error("the editor core did not start");
        }
        engine->LoadScene(std::string());
    }

    std::filesystem::path ProjectPath() const { return project.path().toStdString(); }

    // Writes "Assets/Scale_<count>.zscene" with `count` entities and opens the default scene again.
    std::string WriteScene(int count)
    {
        const std::string name = "Scale_" + std::to_string(count);
        const std::string path = "Assets/" + name + ".zscene";
        const auto scenes = engine->GetSceneManager();
        if (!std::filesystem::exists(ProjectPath() / path))
        {
            if (!scenes->CreateScene(name, path, true))
            {
                throw std::runtime_error("cannot create " + path);
            }
            auto& entities = scenes->GetCurrentScene()->entities;
            for (int i = 0; i < count; ++i)
            {
                entities.push_back(std::make_shared<ZelvarEngine::GameEntity>("Entity " + std::to_string(i)));
            }
            if (!scenes->SaveCurrentScene())
            {
                throw std::runtime_error("cannot save " + path);
            }
        }
        scenes->LoadScene(std::string());
        return path;
    }

    QTemporaryDir project;
    QTemporaryDir programFolder;
    ZelvarEditor::Core::EngineApplication* engine = nullptr;
};

EditorCore& Core()
{
    static EditorCore core;
    return core;
}

void EditorPanelsOpenScene(benchmark::State& state)
{
    static double firstSecondsPerEntity = 0.0;
    const auto count = static_cast<int>(state.range(0));
    EditorCore& core = Core();
    const std::string path = core.WriteScene(count);
    ZelvarEditor::GUI::QT::SceneUndoStack undoStack;
    ZelvarEditor::GUI::QT::SceneHierarchyWindow panel(undoStack);
    panel.resize(300, 800);
    panel.show();
    auto* list = panel.findChild<QListView*>(QStringLiteral("gameEntityList"));
    const auto scenes = core.engine->GetSceneManager();
    double openSeconds = 0.0;
    double selectSeconds = 0.0;
    double renameSeconds = 0.0;
    double scrollSeconds = 0.0;
    for (auto _ : state)
    {
        openSeconds += Seconds(
            [&]
            {
                scenes->LoadScene(path);
                list->doItemsLayout();
                QApplication::processEvents();
            });
        const auto entries = scenes->GetEntityList();
        const auto& middle = entries[entries.size() / 2];
        selectSeconds += Seconds(
            [&]
            {
                core.engine->GetSelectionManager()->SetSelectedObject(
                    "GameEntity:" + ZelvarEditor::Core::GuidGenerator::GUIDToString(middle.uuid));
                QApplication::processEvents();
            });
        QAbstractItemModel* model = list->model();
        renameSeconds += Seconds(
            [&]
            {
                model->setData(list->currentIndex(), QStringLiteral("Renamed"), Qt::EditRole);
                undoStack.undo();
                QApplication::processEvents();
            });
        scrollSeconds += Seconds(
            [&]
            {
                // One notch down the list, drawn.
                QWheelEvent wheel(QPointF(20, 20), list->viewport()->mapToGlobal(QPointF(20, 20)), QPoint(),
                                  QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
                QApplication::sendEvent(list->viewport(), &wheel);
                list->viewport()->repaint();
            });
        state.PauseTiming();
        scenes->LoadScene(std::string());
        undoStack.clear();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    const auto iterations = static_cast<double>(state.iterations());
    const double secondsPerEntity = openSeconds / iterations / count;
    if (firstSecondsPerEntity == 0.0)
    {
        firstSecondsPerEntity = secondsPerEntity;
    }
    state.counters["open_s"] = openSeconds / iterations;
    state.counters["select_ms"] = selectSeconds / iterations * 1000.0;
    state.counters["rename_ms"] = renameSeconds / iterations * 1000.0;
    state.counters["scroll_ms"] = scrollSeconds / iterations * 1000.0;
    state.counters["per_entity_ratio"] = secondsPerEntity / firstSecondsPerEntity;
}
BENCHMARK(EditorPanelsOpenScene)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kSecond)->Iterations(2);
}  // namespace

int main(int argc, char** argv)
{
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
    {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    }
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Core().engine->ShutDownApplication();
    return 0;
}
