// Adding a light record to one of the open scene's light arrays or removing one as one undoable
// step ("Add Point Light"); the undo does the opposite at the same place with the same values.
#pragma once

#include "SceneEdit.h"
#include "SceneUndoStack.h"

#include <ZelvarEngine/Scene/Scene.h>

#include <memory>
#include <vector>

namespace ZelvarEditor::GUI::QT
{
template <class Record>
class LightListCommand : public SceneCommand
{
public:
    using Records = std::vector<Record> ZelvarEngine::Scene::*;
    enum class Kind
    {
        Add,
        Remove
    };

    // `index` is the record's place in the scene's array: where `record` goes or where it is.
    LightListCommand(SceneUndoStack& stack, Kind kind, const QString& lightName,
                     std::shared_ptr<ZelvarEngine::Scene> scene, Records records, size_t index, Record record)
        : SceneCommand(
              stack,
              (kind == Kind::Add ? QStringLiteral("Add %1") : QStringLiteral("Remove %1")).arg(lightName)),
          m_kind(kind),
          m_scene(std::move(scene)),
          m_records(records),
          m_index(index),
          m_record(std::move(record))
    {
    }

protected:
    void Apply() override { m_kind == Kind::Add ? Insert() : Take(); }
    void Revert() override { m_kind == Kind::Add ? Take() : Insert(); }

private:
    void Insert()
    {
        auto& records = (*m_scene).*m_records;
        records.insert(records.begin() + static_cast<std::ptrdiff_t>(m_index), m_record);
        ShowSceneEdit();
    }

    void Take()
    {
        auto& records = (*m_scene).*m_records;
        records.erase(records.begin() + static_cast<std::ptrdiff_t>(m_index));
        ShowSceneEdit();
    }

    Kind m_kind;
    std::shared_ptr<ZelvarEngine::Scene> m_scene;
    Records m_records;
    size_t m_index;
    Record m_record;
};
}  // namespace ZelvarEditor::GUI::QT
