// The folder a creation dialog writes its new asset into: starts at a given folder inside the
// project's Assets folder, changes through the dialog's Browse button (a tree of Assets), and shows
// why a folder is refused in a label beside it, keeping the previous one.
#pragma once

#include <QObject>
#include <QString>

#include <filesystem>

class QLabel;
class QPushButton;

namespace ZelvarEditor::GUI::QT
{
class AssetFolderChoice : public QObject
{
    Q_OBJECT

public:
    // `kind` names the new asset in refusals ("scene", "material", "shader").
    AssetFolderChoice(QPushButton& browse, QLabel& message, std::filesystem::path assets,
                      const std::filesystem::path& start, QString kind, QObject* parent);

    const std::filesystem::path& Folder() const { return m_folder; }
    const std::filesystem::path& Assets() const { return m_assets; }
    // Makes `folder` the destination when it lies inside the Assets folder; otherwise shows why
    // beside the Browse button and keeps the previous one.
    void Choose(const std::filesystem::path& folder);

signals:
    void FolderChanged();

private:
    QPushButton& m_browse;
    QLabel& m_message;
    std::filesystem::path m_assets;
    std::filesystem::path m_folder;
    QString m_kind;
};
}  // namespace ZelvarEditor::GUI::QT
