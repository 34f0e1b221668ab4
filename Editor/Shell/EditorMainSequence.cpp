#include "EditorMainSequence.h"

#include "EditorLook.h"
#include "EditorPreferences.h"
#include "RecoveredWork.h"
#include "RecoveryCopyKeeper.h"
#include "SplashStartWidget.h"
#include "ZelvarEditorWindow.h"
#include "ZelvarStartWindow.h"

#include <ZelvarEditor/EngineApplication.h>
#include <ZelvarEditor/GraphicsApi.h>

#include <QApplication>
#include <QScreen>
#include <QStyle>
#include <QTimer>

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

// Where `size` lies centred in the available area of the widget's screen.
QRect CentredOnScreen(const QWidget& widget, const QSize& size)
{
    return QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, widget.screen()->availableGeometry());
}

// Maximizes the window over a normal size that fits the screen, so that un-maximizing brings
// back a window whose frame lies on the screen.
void ShowMaximizedOverNormalSize(QWidget& window)
{
    constexpr double kNormalShare = 0.8;
    const QSize available = window.screen()->availableGeometry().size();
    const QSize normal = (available * kNormalShare).expandedTo(window.minimumSize()).boundedTo(available);
    window.setGeometry(CentredOnScreen(window, normal));
    window.showMaximized();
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
    Core::EngineApplication* engine =
        Core::CreateEngineApplication(config, launcher.SelectedProject().toStdString());
    ZelvarStartWindow::RememberProject(QString::fromStdString(Core::GetProjectPath()));

    SplashStartWidget splash;
    // Centred by us, as a bare X server has no window manager to place it.
    splash.setGeometry(CentredOnScreen(splash, splash.size()));
    splash.show();
    splash.ShowStage(QStringLiteral("Compiling Shaders..."), 25);
    engine->CompileShaders();
    splash.ShowStage(QStringLiteral("Loading Assets..."), 50);
    engine->LoadAssets();
    splash.ShowStage(QStringLiteral("Loading Scene..."), 75);
    engine->LoadScene(EditorPreferences::ReadLastOpenedScene(Core::GetProjectPath()));
    // Work a crash or kill of the last session left unsaved replaces what was just loaded.
    OfferRecoveredWork(&splash);
    splash.ShowStage(QStringLiteral("Starting Editor..."), 100);

    int exitCode = 0;
    {
        ZelvarEditorWindow mainWindow;
        RecoveryCopyKeeper recoveryCopy;
        // The core may have fallen back to another API than the one asked for; name the one in use.
        mainWindow.SetEditorTitle(QStringLiteral("Zelvar Editor --- ") +
                                  QString::fromLatin1(Core::GraphicApiName(engine->GetConfig().graphicApi)));
        ShowMaximizedOverNormalSize(mainWindow);
        // The splash stays until the main window is up, so the screen never goes blank between them.
        QTimer::singleShot(0, &splash, &QWidget::close);
        exitCode = QApplication::exec();
        // The panels hold renderer contexts and scene objects: they go before the core shuts down.
    }
    engine->ShutDownApplication();
    return exitCode;
}
}  // namespace ZelvarEditor::GUI::QT
