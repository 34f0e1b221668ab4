// Work the editor does while its window keeps handling events (an import, a re-import, the
// compile of shaders): announced while it runs, so that the main window's status bar can show it.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

namespace ZelvarEditor::GUI::QT
{
class BusyWork : public QObject
{
    Q_OBJECT

public:
    // The one announcer of the application's GUI thread.
    static BusyWork& Announcer();

    // Marks the work `label` names ("Importing rock.fbx...") as running while the scope lives.
    class Scope
    {
    public:
        explicit Scope(const QString& label);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    };

    // The innermost work running now; empty when none.
    QString Running() const { return m_running.isEmpty() ? QString() : m_running.last(); }

signals:
    // The running work changed: `label` names the innermost one, empty when all ended.
    void Changed(const QString& label);

private:
    QStringList m_running;
};
}  // namespace ZelvarEditor::GUI::QT
