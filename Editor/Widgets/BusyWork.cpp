/*
 * Keeps the running labels as a stack in one shared announcer; a Scope's end pops the last label,
 * so scopes must end in reverse order of creation.
 */
#include "BusyWork.h"

namespace ZelvarEditor::GUI::QT
{
BusyWork& BusyWork::Announcer()
{
    static BusyWork announcer;
    return announcer;
}

BusyWork::Scope::Scope(const QString& label)
{
    BusyWork& announcer = Announcer();
    announcer.m_running.append(label);
    emit announcer.Changed(label);
}

BusyWork::Scope::~Scope()
{
    BusyWork& announcer = Announcer();
    announcer.m_running.removeLast();
    emit announcer.Changed(announcer.Running());
}
}  // namespace ZelvarEditor::GUI::QT
