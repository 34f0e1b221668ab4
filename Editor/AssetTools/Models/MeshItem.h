// One mesh of a model in the model inspector: its name in the model file and the name it is
// imported under, which the user edits. It keeps the entry being edited and the entry last
// applied by a re-import, which Revert returns to. View opens the mesh in the mesh viewer.
#pragma once

#include <ZelvarEngine/Serialization/SerializationStream.h>

#include <QWidget>

#include <memory>

namespace Ui
{
class MeshItemClass;
}

namespace ZelvarEditor::GUI::QT
{
class MeshItem : public QWidget
{
    Q_OBJECT

public:
    // `entry` is one element of the model metadata's "meshes" array.
    MeshItem(QWidget* parent, const ZelvarEngine::SerializationStream& entry);
    ~MeshItem() override;

    // The entry with the name being edited.
    const ZelvarEngine::SerializationStream& WorkingEntry() const { return m_working; }
    // The working entry was re-imported: it becomes what Revert returns to.
    void Apply() { m_applied = m_working; }
    // Shows the applied import name again.
    void Revert();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void OnNameChanged();
    // Opens the mesh viewer modally; it is deleted when closed.
    void View();

    std::unique_ptr<Ui::MeshItemClass> m_ui;
    ZelvarEngine::SerializationStream m_working;
    ZelvarEngine::SerializationStream m_applied;
};
}  // namespace ZelvarEditor::GUI::QT
