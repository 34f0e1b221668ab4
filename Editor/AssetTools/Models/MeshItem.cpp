/*
 * Draws one row for a mesh and turns edits of its import name into changes of a metadata entry.
 * Edits go from the text field through OnNameChanged into the working entry, while the applied
 * entry supplies the text that Revert puts back.
 */
#include "MeshItem.h"

#include "MeshViewWindow.h"
#include "ui_MeshItem.h"

#include <QPainter>
#include <QStyleOption>

namespace ZelvarEditor::GUI::QT
{
namespace
{
const char* const NameKey = "name";
const char* const ImportedNameKey = "imported_name";

// The name a mesh entry is imported under: its "imported_name", else its name in the model.
QString ImportName(const ZelvarEngine::SerializationStream& entry)
{
    std::string name;
    if (!entry.GetString(ImportedNameKey, name))
    {
        entry.GetString(NameKey, name);
    }
    return QString::fromStdString(name);
}
}  // namespace

MeshItem::MeshItem(QWidget* parent, const ZelvarEngine::SerializationStream& entry)
    : QWidget(parent), m_ui(std::make_unique<Ui::MeshItemClass>()), m_working(entry), m_applied(entry)
{
    m_ui->setupUi(this);
    setProperty("tag", QStringLiteral("MeshItemClass"));
    setStyleSheet(
        styleSheet() +
        QStringLiteral("QWidget[tag='MeshItemClass'] { background-color: #1e1e5e; border-radius: 6px; }"));
    std::string name;
    entry.GetString(NameKey, name);
    m_ui->meshName->setText(QString::fromStdString(name));
    // Filled before the signal is connected, so showing the initial name does not write an
    // "imported_name" into an entry that had none.
    m_ui->importNameField->SetText(ImportName(entry));
    connect(m_ui->importNameField, &QTextField::ValueChanged, this, &MeshItem::OnNameChanged);
    connect(m_ui->viewButton, &QPushButton::clicked, this, &MeshItem::View);
}

MeshItem::~MeshItem() = default;

void MeshItem::Revert()
{
    m_ui->importNameField->SetText(ImportName(m_applied));
}

void MeshItem::OnNameChanged()
{
    // An emptied field imports the mesh under its name in the model again.
    const char* text = m_ui->importNameField->GetValue();
    // For a mesh called "Body", an emptied field stores "Body" here, not an empty string.
    m_working.SetString(ImportedNameKey,
                        text != nullptr ? std::string(text) : m_ui->meshName->text().toStdString());
}

void MeshItem::View()
{
    auto* viewer = new MeshViewWindow(this, m_working);
    viewer->setAttribute(Qt::WA_DeleteOnClose);
    viewer->setWindowTitle(QStringLiteral("Mesh Viewer - ") + m_ui->meshName->text());
    // exec() returns only after the dialog has closed, and by then the viewer is due for deletion,
    // so don't use the pointer below this call.
    viewer->exec();
}

void MeshItem::paintEvent(QPaintEvent* event)
{
    // A plain QWidget subclass does not paint its style sheet background by itself; without this
    // the rounded panel would not appear.
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    QWidget::paintEvent(event);
}
}  // namespace ZelvarEditor::GUI::QT
