// The whole editor on a copy of the sample project, from accepting the launcher to the scene view's
// first frame (the view's own, drawn as soon as it has its prepared context). A program to run
// under an X server, one case per process so that the process's peak resident size (VmHWM)
// belongs to that case alone:
//   xvfb-run -a bin/ZelvarEditorStartup entities <N>   a scene of N copies of the sample's blue
//       sphere, all in the editor camera's view, reopened as the last opened scene
//   xvfb-run -a bin/ZelvarEditorStartup textures <N>   the sample scene with N extra textures of
//       1024 x 1024 in the project
// It prints the seconds to the main window and to the first frame, the mean time of a few more
// scene-view frames, the decoded texture pixels the process still holds, and the peak resident size.
#include "EditorMainSequence.h"
#include "EditorPreferences.h"
#include "ModalWindows.h"
#include "PeakMemory.h"
#include "RenderViewport.h"
#include "SceneEditorWindow.h"
#include "ZelvarEditorWindow.h"
#include "ZelvarStartWindow.h"

#include <ZelvarEditor/EngineApplication.h>
#include <ZelvarEditor/GuidGenerator.h>
#include <ZelvarEngine/Serialization/SerializationStream.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
using ZelvarEngine::SerializationStream;

constexpr float kSpacing = 1.2f;
constexpr int kTimedFrames = 3;
constexpr int kTimeoutMs = 15 * 60 * 1000;

// Writes "Assets/Scenes/Scale_<count>.zscene": the sample scene's settings and camera with `count`
// copies of its blue sphere in a square wall across the editor camera's view (it starts at about
// (-5, 2, -1) looking along +X), far enough that the whole wall is seen. Returns its path.
std::string WriteSphereWall(const std::filesystem::path& root, int count)
{
    SerializationStream scene;
    if (!scene.LoadFromFile(root / "Assets/Scenes/Main.zscene"))
    {
        throw std::runtime_error("cannot read the sample scene");
    }
    std::optional<SerializationStream> sphere;
    for (const SerializationStream& entity : scene.Array("entities"))
    {
        std::string name;
        if (entity.GetString("name", name) && name == "Blue Sphere")
        {
            sphere = entity;
        }
    }
    if (!sphere)
    {
        throw std::runtime_error("the sample scene has no \"Blue Sphere\"");
    }
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    // A field of view of 45 degrees sees about 0.8 x the distance across; keep a margin.
    const float distance = std::max(10.0f, 2.0f * static_cast<float>(side) * kSpacing);
    const auto offset = [side](int place)
    { return (static_cast<float>(place) - (side - 1) / 2.0f) * kSpacing; };
    std::vector<SerializationStream> copies;
    copies.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
    {
        SerializationStream copy = *sphere;
        copy.SetGuid("uuid", ZelvarEditor::Core::GuidGenerator::GenerateGUID());
        copy.SetString("name", "Sphere " + std::to_string(i));
        SerializationStream transform = copy.Object("transform");
        transform.SetVector3("position",
                             {-5.2f + distance, 1.9f + offset(i / side), -1.1f + offset(i % side)});
        copy.SetObject("transform", transform);
        copies.push_back(std::move(copy));
    }
    scene.SetArray("entities", copies);
    const std::string path = "Assets/Scenes/Scale_" + std::to_string(count) + ".zscene";
    if (!scene.SaveToFile(root / path))
    {
        throw std::runtime_error("cannot write " + path);
    }
    return path;
}

// Writes `count` pictures of 1024 x 1024 into "Assets/Textures/Bench", each a colour with a few
// lines: small as files, 4 MiB each once decoded.
void WriteTextures(const std::filesystem::path& root, int count)
{
    const std::filesystem::path folder = root / "Assets/Textures/Bench";
    std::filesystem::create_directories(folder);
    for (int i = 0; i < count; ++i)
    {
        QImage picture(1024, 1024, QImage::Format_RGBA8888);
        picture.fill(QColor::fromHsv((i * 37) % 360, 200, 220));
        QPainter painter(&picture);
        painter.setPen(Qt::black);
        for (int line = 0; line < 1024; line += 64 + i % 16)
        {
            painter.drawLine(0, line, 1023, 1023 - line);
        }
        painter.end();
        const auto file = folder / ("Texture_" + std::to_string(i) + ".png");
        if (!picture.save(QString::fromStdString(file.string())))
        {
            throw std::runtime_error("cannot write " + file.string());
        }
    }
}

// Decoded pixels that the loaded textures still hold on the processor.
double TexturePixelMegabytes()
{
    double bytes = 0.0;
    for (const auto& entry : ZelvarEditor::Core::GetAssetManager()->GetAllTextureEntries())
    {
        bytes += static_cast<double>(entry.object->GetPixels().size());
    }
    return bytes / (1024.0 * 1024.0);
}

struct Measures
{
    double mainWindowSeconds = -1.0;
    double firstFrameSeconds = -1.0;
    double frameMs = -1.0;
};

// Watches the editor from the launcher on: the main window's showing, then the scene view's first
// frame (the view's own, drawn once it has its prepared context); then times a few more frames and
// closes the editor. The watch starts before the windows show, so no first frame is missed.
class StartupWatch : public QObject
{
public:
    StartupWatch(const QElapsedTimer& clock, Measures& measures) : m_clock(clock), m_measures(measures)
    {
        qApp->installEventFilter(this);
        // A case that has not drawn by then is reported as such.
        QTimer::singleShot(kTimeoutMs, this, [this] { CloseEditor(); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show)
        {
            return false;
        }
        if (auto* window = qobject_cast<ZelvarEditor::GUI::QT::ZelvarEditorWindow*>(watched);
            window != nullptr && m_measures.mainWindowSeconds < 0.0)
        {
            m_measures.mainWindowSeconds = Seconds();
            m_window = window;
        }
        auto* viewport = qobject_cast<ZelvarEditor::GUI::QT::RenderViewport*>(watched);
        if (viewport != nullptr && !m_viewportWatched && InSceneView(*viewport))
        {
            m_viewportWatched = true;
            connect(
                viewport, &ZelvarEditor::GUI::QT::RenderViewport::FrameDrawn, this,
                [this, viewport] { OnFirstFrame(*viewport); }, Qt::SingleShotConnection);
        }
        if (m_viewportWatched && m_window != nullptr)
        {
            qApp->removeEventFilter(this);
        }
        return false;
    }

private:
    static bool InSceneView(const QWidget& widget)
    {
        for (const QWidget* ancestor = widget.parentWidget(); ancestor != nullptr;
             ancestor = ancestor->parentWidget())
        {
            if (qobject_cast<const ZelvarEditor::GUI::QT::SceneEditorWindow*>(ancestor) != nullptr)
            {
                return true;
            }
        }
        return false;
    }

    double Seconds() const { return static_cast<double>(m_clock.nsecsElapsed()) / 1e9; }

    void OnFirstFrame(ZelvarEditor::GUI::QT::RenderViewport& viewport)
    {
        m_measures.firstFrameSeconds = Seconds();
        // Out of the viewport's own drawing before closing what holds it.
        QMetaObject::invokeMethod(
            this,
            [this, &viewport]
            {
                QElapsedTimer frames;
                frames.start();
                for (int i = 0; i < kTimedFrames; ++i)
                {
                    viewport.GetGraphicContext()->Render();
                }
                m_measures.frameMs = static_cast<double>(frames.nsecsElapsed()) / 1e6 / kTimedFrames;
                CloseEditor();
            },
            Qt::QueuedConnection);
    }

    void CloseEditor()
    {
        if (m_window != nullptr)
        {
            m_window->findChild<QAction*>(QStringLiteral("closeMenuItem"))->trigger();
        }
        else
        {
            QCoreApplication::quit();
        }
    }

    const QElapsedTimer& m_clock;
    Measures& m_measures;
    QPointer<ZelvarEditor::GUI::QT::ZelvarEditorWindow> m_window;
    bool m_viewportWatched = false;
};
}  // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    const int count = argc > 2 ? std::atoi(argv[2]) : 0;
    if ((mode != "entities" && mode != "textures") || count <= 0)
    {
        std::fprintf(stderr, "usage: %s entities|textures <count>\n", argv[0]);
        return EXIT_FAILURE;
    }
    QApplication application(argc, argv);
    QTemporaryDir project;
    const std::filesystem::path root = project.path().toStdString();
    std::filesystem::copy((QCoreApplication::applicationDirPath() + "/SampleProject").toStdString(), root,
                          std::filesystem::copy_options::recursive);
    const std::string scene = mode == "entities" ? WriteSphereWall(root, count) : "Assets/Scenes/Main.zscene";
    if (mode == "textures")
    {
        WriteTextures(root, count);
    }
    ZelvarEditor::GUI::QT::EditorPreferences::WriteLastOpenedScene(root.string(), scene);
    qputenv("ZELVAR_PROJECT", project.path().toLocal8Bit());

    QElapsedTimer clock;
    Measures measures;
    double pixelMegabytes = -1.0;
    WhenShown<ZelvarEditor::GUI::QT::ZelvarStartWindow>(
        [&clock](ZelvarEditor::GUI::QT::ZelvarStartWindow& launcher)
        {
            clock.start();
            launcher.findChild<QPushButton*>(QStringLiteral("openButton"))->click();
        });
    WhenShown<ZelvarEditor::GUI::QT::ZelvarEditorWindow>(
        [&](ZelvarEditor::GUI::QT::ZelvarEditorWindow& /*window*/)
        { pixelMegabytes = TexturePixelMegabytes(); });
    StartupWatch watch(clock, measures);
    const int exitCode = ZelvarEditor::GUI::QT::RunEditor(application);
    std::printf(
        "%s %d: main window %.2f s, first frame %.2f s, frame %.1f ms; decoded texture pixels held "
        "%.0f MB; peak resident %.0f MB\n",
        mode.c_str(), count, measures.mainWindowSeconds, measures.firstFrameSeconds, measures.frameMs,
        pixelMegabytes, RendererBenchmarks::PeakResidentMegabytes());
    return measures.firstFrameSeconds < 0.0 ? EXIT_FAILURE : exitCode;
}
