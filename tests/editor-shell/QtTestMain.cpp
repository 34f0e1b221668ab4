// Runs the editor shell's GoogleTest cases inside a QApplication with the editor's look.
#include "EditorLook.h"

#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Without an X server the widgets still work on Qt's offscreen platform.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("ZelvarEngineTests"));
    QApplication::setApplicationName(QStringLiteral("ZelvarEditorShellTests"));
    ZelvarEditor::GUI::QT::InitializeEditorResources();
    ZelvarEditor::GUI::QT::ApplyEditorLook(application);
    return RUN_ALL_TESTS();
}
