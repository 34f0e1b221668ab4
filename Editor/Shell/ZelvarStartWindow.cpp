/*
 * Lets the user pick a graphics API in a combo box and paints a splash picture behind the form.
 * Index changes in the box go to SelectApiAtIndex, which stores the choice that SelectedApi
 * returns after the dialog is accepted.
 */
#include "ZelvarStartWindow.h"

#include "ui_ZelvarStartWindow.h"

#include "EditorLook.h"

#include <ZelvarEditor/GraphicsApi.h>

#include <QPainter>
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

    connect(m_ui->apiBox, &QComboBox::currentIndexChanged, this, &ZelvarStartWindow::SelectApiAtIndex);
    connect(m_ui->openButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_ui->closeButton, &QPushButton::clicked, this, &QDialog::reject);

    if (!Core::IsDirectX12Available())
    {
        DisableItem(*m_ui->apiBox, Core::DirectX12);
        // The connection above must already exist, so that this change of index also reaches
        // m_selectedApi.
        m_ui->apiBox->setCurrentIndex(Core::Vulkan);
    }
}

void ZelvarStartWindow::SelectApiAtIndex(int index)
{
    // Any index other than Vulkan's, including -1 for no selection, gives DirectX 12.
    m_selectedApi = index == Core::Vulkan ? Core::Vulkan : Core::DirectX12;
}

void ZelvarStartWindow::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    DrawCoveringPicture(painter, QRect(QPoint(0, 0), m_ui->image->size()), m_splash);
    QDialog::paintEvent(event);
}
// Defined here, where the generated Ui class is complete, as unique_ptr needs in order to delete
// it.
ZelvarStartWindow::~ZelvarStartWindow() = default;
}  // namespace ZelvarEditor::GUI::QT
