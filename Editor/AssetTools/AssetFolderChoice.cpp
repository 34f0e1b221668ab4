/*
 * Couples a Browse button, a message label and a stored folder. A click runs the modal folder
 * dialog, its answer goes through Choose, and a folder that FolderRefusal accepts replaces the
 * stored one and emits FolderChanged. The button and label are held by reference, not owned, so
 * both must stay alive while clicks or Choose calls can arrive.
 */
#include "AssetFolderChoice.h"

#include "AssetFolderDialog.h"
#include "AssetNames.h"

#include <QLabel>
#include <QPushButton>

namespace ZelvarEditor::GUI::QT
{
AssetFolderChoice::AssetFolderChoice(QPushButton& browse, QLabel& message, std::filesystem::path assets,
                                     const std::filesystem::path& start, QString kind, QObject* parent)
    : QObject(parent),
      m_browse(browse),
      m_message(message),
      m_assets(std::move(assets)),
      m_folder(StartFolder(start, m_assets)),
      m_kind(std::move(kind))
{
    m_message.setWordWrap(true);
    m_message.setStyleSheet(QStringLiteral("color: #e05050;"));
    m_message.hide();
    m_browse.setToolTip(
        QStringLiteral("Choose the folder inside Assets that the new %1 goes into").arg(m_kind));
    connect(&m_browse, &QPushButton::clicked, this,
            [this]
            {
                // Cancelling yields no value, so the stored folder and any message already shown
                // stay untouched.
                if (const auto folder = AskForFolder(m_browse.window(), m_assets, m_folder))
                {
                    Choose(*folder);
                }
            });
}

void AssetFolderChoice::Choose(const std::filesystem::path& folder)
{
    const QString refusal = FolderRefusal(folder, m_assets, m_kind);
    m_message.setText(refusal);
    m_message.setVisible(!refusal.isEmpty());
    m_browse.setStyleSheet(refusal.isEmpty() ? QString() : QStringLiteral("border: 1px solid red;"));
    if (refusal.isEmpty())
    {
        m_folder = folder;
        emit FolderChanged();
    }
}
}  // namespace ZelvarEditor::GUI::QT
