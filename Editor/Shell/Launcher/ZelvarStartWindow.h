// The launcher: picks the graphics API and, optionally, the project folder before the editor
// core starts. Recent projects are kept in the user's settings store.
#pragma once

#include <QDialog>
#include <QPixmap>

#include <cstdint>
#include <memory>

namespace Ui
{
class ZelvarStartWindowClass;
}

namespace ZelvarEditor::GUI::QT
{
class ZelvarStartWindow : public QDialog
{
    Q_OBJECT

public:
    explicit ZelvarStartWindow(QWidget* parent = nullptr);
    ~ZelvarStartWindow() override;

    // Core::GraphicApi code of the current "apiBox" item; read it after exec() accepted.
    int32_t SelectedApi() const { return m_selectedApi; }
    // The project folder typed or chosen in "projectBox"; empty leaves the choice to the editor
    // core's project-location rules.
    QString SelectedProject() const;
    // Puts `projectPath` first in the recent projects the launcher offers.
    static void RememberProject(const QString& projectPath);

    // Settings key of the recent projects in the application's default settings store.
    static constexpr const char* kRecentProjectsKey = "ZelvarEditor/RecentProjects";
    static constexpr int kRecentProjectCount = 10;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void SelectApiAtIndex(int index);
    void BrowseForProject();
    // Accepts unless the project field names a folder that does not exist.
    void OpenProject();

    std::unique_ptr<Ui::ZelvarStartWindowClass> m_ui;
    int32_t m_selectedApi = 0;
    QPixmap m_splash;
};
}  // namespace ZelvarEditor::GUI::QT
