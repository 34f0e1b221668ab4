#include "AssetFolderDialog.h"

#include "AssetNames.h"

#include <ZelvarEngine/Logging/Logger.h>

#include <QFileDialog>
#include <QMessageBox>

namespace ZelvarEditor::GUI::QT
{
std::optional<std::filesystem::path> AskForFolder(const std::filesystem::path& start)
{
    QFileDialog dialog;
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    dialog.setDirectory(QString::fromStdString(start.string()));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
    {
        return std::nullopt;
    }
    return dialog.selectedFiles().first().toStdString();
}

bool AcceptAssetFolder(QWidget* parent, const QString& title, const std::filesystem::path& folder,
                       const std::filesystem::path& assets, const QString& kind)
{
    const QString message = FolderRefusal(folder, assets, kind);
    if (message.isEmpty())
    {
        return true;
    }
    ZelvarEngine::Logger::LogError(message.toStdString());
    QMessageBox::warning(parent, title, message);
    return false;
}
}  // namespace ZelvarEditor::GUI::QT
