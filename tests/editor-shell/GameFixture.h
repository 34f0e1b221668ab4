// Game windows on the real renderer with the validation layer on: a scene the fully ray-traced
// context can draw (a small ray-generation library looking along +Z from the origin and a sphere
// with a coloured hit material in front of it), behaviours that record their calls, and the frame
// a game window shows.
#pragma once

#include "EditorCoreFixture.h"
#include "GameWindow.h"

#include <ZelvarEngine/Rendering/Material.h>
#include <ZelvarEngine/Scene/Behaviour.h>
#include <ZelvarEngine/Scene/Scene.h>

#include <QImage>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// Records every call a game window makes on it.
class RecordingBehaviour : public ZelvarEngine::Behaviour
{
public:
    void Start() override { ++starts; }
    void Update(float seconds) override { updates.push_back(seconds); }

    int starts = 0;
    std::vector<float> updates;
};

// Log entries from `first` on whose message contains `text`.
std::vector<std::string> LogEntriesWith(size_t first, const std::string& text);

// Accepts every message box that opens while it lives and remembers the last one.
class MessageBoxAnswerer
{
public:
    MessageBoxAnswerer();

    QString title;
    QString text;

private:
    QTimer m_poll;
};

class GameFixture : public EditorCoreFixture
{
protected:
    explicit GameFixture(std::filesystem::path projectTemplate = {})
        : EditorCoreFixture(true, std::move(projectTemplate))
    {
    }

    void SetUp() override;
    // Closes the game windows still open, then fails the test on any validation error it caused.
    void TearDown() override;

    // The open scene made traceable: the small global library, one orange sphere ahead of the
    // origin, and a recording behaviour (returned).
    std::shared_ptr<RecordingBehaviour> MakeTraceableScene();
    std::shared_ptr<ZelvarEngine::GameEntity> Sphere() const { return m_sphere; }

    // A game window on `scene`, shown; it is closed at the end of the test if still open.
    QPointer<ZelvarEditor::GUI::QT::GameWindow> Run(const std::shared_ptr<ZelvarEngine::Scene>& scene,
                                                    int renderMode);
    // Waits until the window drew at least `frames` more frames (counted by the recording
    // behaviour's updates); false on a timeout.
    static bool WaitForUpdates(const RecordingBehaviour& behaviour, size_t count);
    // The frame on screen once some of it differs clearly from its corner (the background), or
    // the last one grabbed after a timeout.
    static QImage ShownFrameOnceDrawn(const ZelvarEditor::GUI::QT::GameWindow& window);

private:
    std::shared_ptr<ZelvarEngine::Rendering::ShaderProgram> Compile(const std::string& name,
                                                                    const char* source,
                                                                    const std::string& uuid,
                                                                    const std::string& entryPoints);

    std::shared_ptr<ZelvarEngine::GameEntity> m_sphere;
    std::vector<QPointer<ZelvarEditor::GUI::QT::GameWindow>> m_windows;
    uint64_t m_validationErrorsAtStart = 0;
};
