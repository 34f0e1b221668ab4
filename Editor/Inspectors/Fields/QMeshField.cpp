/*
 * Lets the user choose a mesh from a combo box or by dropping a model file, and passes both
 * through SetValue. The picker compares the new mesh with the stored one, so setting the same mesh
 * twice emits ValueChanged once.
 */
#include "QMeshField.h"

#include "ui_QMeshField.h"

#include "AssetFieldDrops.h"

#include <ZelvarEditor/EngineApplication.h>

QMeshField::QMeshField(QWidget* parent, const QString& label)
    : QWidget(parent), m_ui(SetUpPickerForm<Ui::QMeshFieldClass>(this)), m_picker(*m_ui->selectBox)
{
    m_ui->label->setText(label);
    m_picker.List();
    // The slot runs later, from the event loop; a selection made by SetValue then finds its mesh
    // already stored and emits no second signal.
    connect(m_ui->selectBox, &QComboBox::currentIndexChanged, this, &QMeshField::OnIndexChanged,
            Qt::QueuedConnection);
    // A model dropped here gives its first mesh.
    AcceptAssetDrops(*this,
                     [this](const std::string& path, bool drop)
                     {
                         const auto assets = ZelvarEditor::Core::GetAssetManager();
                         // Without an asset manager the list is empty, so the drag is refused.
                         const auto meshes = assets ? assets->GetMeshEntriesOfFile(path)
                                                    : std::vector<ZelvarEditor::Core::MeshEntry>();
                         // While the file is only being dragged over the field, `drop` is false
                         // and the value must not change.
                         if (drop && !meshes.empty())
                         {
                             SetValue(meshes.front().object);
                         }
                         return !meshes.empty();
                     });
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
        // Replacing a mesh with null counts as a change too, so receivers must expect a null
        // pointer.
        emit ValueChanged(m_picker.Value());
    }
}
