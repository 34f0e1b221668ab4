#include "EditorMainSequence.h"

#include "EditorLook.h"
#include "EditorPreferences.h"
#include "SplashStartWidget.h"
#include "ZelvarEditorWindow.h"
#include "ZelvarStartWindow.h"

#include <ZelvarEditor/EngineApplication.h>
#include <ZelvarEditor/GraphicsApi.h>

#include <QApplication>
#include <QScreen>

namespace ZelvarEditor::GUI::QT
{
namespace
{
void SaveOpenScenePath()
{
    if (Core::EngineApplication::m_appInstance == nullptr)
    {
        return;
    }
    EditorPreferences::WriteLastOpenedScene(Core::GetProjectPath(),
                                            Core::GetSceneManager()->GetCurrentScenePath());
}
}  // namespace

int RunEditor(QApplication& application)
{
    QApplication::setOrganizationName(QStringLiteral("ZelvarEngine"));
    QApplication::setApplicationName(QStringLiteral("ZelvarEditor"));
    InitializeEditorResources();
    ApplyEditorLook(application);
    QObject::connect(&application, &QCoreApplication::aboutToQuit, &application, &SaveOpenScenePath);

    ZelvarStartWindow launcher;
    if (launcher.exec() != QDialog::Accepted)
    {
        return 0;
    }

    Core::ApplicationConfig config;
    config.applicationDirectory = QCoreApplication::applicationDirPath().toStdString();
    config.graphicApi = launcher.SelectedApi();
    Core::EngineApplication* engine = Core::CreateEngineApplication(config, std::string());

    SplashStartWidget splash;
    splash.show();
    splash.ShowStage(QStringLiteral("Compiling Shaders..."), 25);
    engine->CompileShaders();
    splash.ShowStage(QStringLiteral("Loading Assets..."), 50);
    engine->LoadAssets();
    splash.ShowStage(QStringLiteral("Loading Scene..."), 75);
    engine->LoadScene(EditorPreferences::ReadLastOpenedScene(Core::GetProjectPath()));
    splash.ShowStage(QStringLiteral("Starting Editor..."), 100);

    int exitCode = 0;
    {
        ZelvarEditorWindow mainWindow;
        // The core may have fallen back to another API than the one asked for; name the one in use.
        mainWindow.setWindowTitle(QStringLiteral("Zelvar Editor --- ") +
                                  QString::fromLatin1(Core::GraphicApiName(engine->GetConfig().graphicApi)));
        splash.close();
        // Without a window manager (a bare X server) nothing maximizes the window: fill the screen.
        mainWindow.setGeometry(mainWindow.screen()->availableGeometry());
        mainWindow.showMaximized();
        exitCode = QApplication::exec();
        // The panels hold renderer contexts and scene objects: they go before the core shuts down.
    }
    engine->ShutDownApplication();
    return exitCode;
}
}  // namespace ZelvarEditor::GUI::QT
