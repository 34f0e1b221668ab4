// Runs an editor test program's GoogleTest cases inside a QApplication with the editor's look.
#include "EditorLook.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Without an X server the widgets still work on Qt's offscreen platform.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // Layouts and preferences the tests store never reach the user's own settings.
    QTemporaryDir settingsHome;
    qputenv("XDG_CONFIG_HOME", settingsHome.path().toLocal8Bit());
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("ZelvarEngineTests"));
    QApplication::setApplicationName(QStringLiteral("ZelvarEditorShellTests"));
    ZelvarEditor::GUI::QT::InitializeEditorResources();
    ZelvarEditor::GUI::QT::ApplyEditorLook(application);
    return RUN_ALL_TESTS();
}
