// The Zelvar editor program. Its command-line arguments go to Qt.
#include "EditorMainSequence.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    return ZelvarEditor::GUI::QT::RunEditor(application);
}
