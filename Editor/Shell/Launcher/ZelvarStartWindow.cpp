/*
 * Runs the dialog in which the graphics API and a project folder are chosen. The combo box signal
 * keeps m_selectedApi up to date, while the folder is read from the field when asked for.
 * OpenProject accepts the dialog only if the field is empty or names an existing folder, and the
 * caller reads the choices afterwards. The recent folders offered come from the settings store,
 * which RememberProject updates.
 */
#include "ZelvarStartWindow.h"

#include "ui_ZelvarStartWindow.h"

#include "EditorLook.h"
#include "EditorPreferences.h"

#include <ZelvarEditor/GraphicsApi.h>

#include <ZelvarEngine/Logging/Logger.h>

#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QSettings>
#include <QStandardItemModel>

namespace ZelvarEditor::GUI::QT
{
namespace
{
// Greys out the DirectX 12 item where the platform has no DirectX 12.
void DisableItem(QComboBox& box, int index)
{
    if (auto* model = qobject_cast<QStandardItemModel*>(box.model()))
    {
        model->item(index)->setEnabled(false);
    }
}
}  // namespace

ZelvarStartWindow::ZelvarStartWindow(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::ZelvarStartWindowClass>())
{
    InitializeEditorResources();
    m_ui->setupUi(this);
    m_splash = QPixmap(QStringLiteral(":/ZelvarEditorWindow/splash.png"));

    // Connected before the fallback below changes the index, so that m_selectedApi follows it.
    connect(m_ui->apiBox, &QComboBox::currentIndexChanged, this, &ZelvarStartWindow::SelectApiAtIndex);
    connect(m_ui->openButton, &QPushButton::clicked, this, &ZelvarStartWindow::OpenProject);
    connect(m_ui->browseProjectButton, &QPushButton::clicked, this, &ZelvarStartWindow::BrowseForProject);
    m_ui->projectBox->addItems(QSettings().value(QString::fromLatin1(kRecentProjectsKey)).toStringList());
    // Filling an empty box makes its first item current; -1 empties the field again, so that the
    // placeholder shows and no recent project is opened unasked.
    m_ui->projectBox->setCurrentIndex(-1);
    m_ui->projectBox->lineEdit()->setPlaceholderText(QStringLiteral("default project location"));
    connect(m_ui->closeButton, &QPushButton::clicked, this, &QDialog::reject);

    if (!Core::IsDirectX12Available())
    {
        // The API code serves as the item index, so the order of the items in the form must match
        // the codes.
        DisableItem(*m_ui->apiBox, Core::DirectX12);
        m_ui->apiBox->setCurrentIndex(Core::Vulkan);
    }
}

void ZelvarStartWindow::SelectApiAtIndex(int index)
{
    // An index other than Vulkan's, -1 included, counts as DirectX 12.
    m_selectedApi = index == Core::Vulkan ? Core::Vulkan : Core::DirectX12;
}

QString ZelvarStartWindow::SelectedProject() const
{
    return m_ui->projectBox->currentText().trimmed();
}

void ZelvarStartWindow::RememberProject(const QString& projectPath)
{
    QSettings settings;
    const QString key = QString::fromLatin1(kRecentProjectsKey);
    settings.setValue(key,
                      MostRecentFirst(settings.value(key).toStringList(), projectPath, kRecentProjectCount));
}

void ZelvarStartWindow::BrowseForProject()
{
    const QString folder =
        QFileDialog::getExistingDirectory(this, QStringLiteral("Project Folder"), SelectedProject(),
                                          QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    // An empty result means the dialog was cancelled, and the typed path stays.
    if (!folder.isEmpty())
    {
        m_ui->projectBox->setEditText(folder);
    }
}

void ZelvarStartWindow::OpenProject()
{
    const QString project = SelectedProject();
    if (!project.isEmpty() && !QFileInfo(project).isDir())
    {
        const QString message = QStringLiteral("The project folder %1 does not exist.").arg(project);
        ZelvarEngine::Logger::LogError(message.toStdString());
        QMessageBox::warning(this, windowTitle(), message);
        return;
    }
    accept();
}

void ZelvarStartWindow::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    DrawCoveringPicture(painter, QRect(QPoint(0, 0), m_ui->image->size()), m_splash);
    QDialog::paintEvent(event);
}
ZelvarStartWindow::~ZelvarStartWindow() = default;
}  // namespace ZelvarEditor::GUI::QT
