#include "QMeshField.h"

#include "ui_QMeshField.h"

QMeshField::QMeshField(QWidget* parent, const QString& label)
    : QWidget(parent), m_ui(SetUpPickerForm<Ui::QMeshFieldClass>(this)), m_picker(*m_ui->selectBox)
{
    m_ui->label->setText(label);
    m_picker.List();
    connect(m_ui->selectBox, &QComboBox::currentIndexChanged, this, &QMeshField::OnIndexChanged,
            Qt::QueuedConnection);
}

QMeshField::~QMeshField() = default;

QString QMeshField::label() const
{
    return m_ui->label->text();
}

void QMeshField::setLabel(const QString& text)
{
    m_ui->label->setText(text);
}

void QMeshField::OnIndexChanged(int index)
{
    if (auto mesh = m_picker.Chosen(index))
    {
        SetValue(std::move(mesh));
    }
}

void QMeshField::SetValue(std::shared_ptr<ZelvarEngine::Mesh> mesh)
{
    // A mesh without an entry is still the renderer's to draw, so it is announced too.
    if (m_picker.Store(std::move(mesh)) != AssetPicker<ZelvarEngine::Mesh>::Stored::Unchanged)
    {
        emit ValueChanged(m_picker.Value());
    }
}
