// Keeps the recovery copy of the user's unsaved work while the editor runs: every few seconds,
// when the open scene or an edited material has unsaved changes that the copy does not hold yet,
// the copy is written anew; once nothing is unsaved it is removed, and so it is when the editor
// ends normally. A crash or a kill leaves it for the next start to offer back.
#pragma once

#include <QObject>
#include <QTimer>

#include <string>

namespace ZelvarEditor::GUI::QT
{
class RecoveryCopyKeeper : public QObject
{
    Q_OBJECT

public:
    static constexpr int kIntervalMs = 3000;

    explicit RecoveryCopyKeeper(QObject* parent = nullptr);
    // The editor ends normally: whatever was unsaved was saved or discarded by the user.
    ~RecoveryCopyKeeper() override;

    // Brings the copy in step with the unsaved work now.
    void Update();

private:
    QTimer m_timer;
    // What the copy on disk holds (its time aside); empty when there is none of ours.
    std::string m_written;
    // The last failure to write, logged once until it changes.
    std::string m_failure;
};
}  // namespace ZelvarEditor::GUI::QT
