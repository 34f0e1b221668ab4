// One editor per behaviour type of the editor core, each editing its behaviour in place or, with an
// undo stack, through undoable steps.
#pragma once

#include "BehaviourEditor.h"

#include <ZelvarEditor/Behaviours/BasicCameraNavigator.h>
#include <ZelvarEditor/Behaviours/EntityMover.h>
#include <ZelvarEditor/Behaviours/EntityPositionController.h>
#include <ZelvarEditor/Behaviours/EntityRotator.h>
#include <ZelvarEditor/Behaviours/MaterialValueModifier.h>

#include <memory>

// A declaration is enough, since the header only holds a pointer to it.
class QTextField;

class BasicCameraNavigatorWidget : public BehaviourEditor
{
    Q_OBJECT

public:
    BasicCameraNavigatorWidget(QWidget* parent,
                               std::shared_ptr<ZelvarEditor::Core::BasicCameraNavigator> behaviour,
                               FieldEdits edits);

private:
    // Held by its concrete type, so the constructor can name that class's own getters and setters;
    // the shared pointer keeps the behaviour alive while the editor exists.
    std::shared_ptr<ZelvarEditor::Core::BasicCameraNavigator> m_behaviour;
};

class EntityMoverWidget : public BehaviourEditor
{
    Q_OBJECT

public:
    EntityMoverWidget(QWidget* parent, std::shared_ptr<ZelvarEditor::Core::EntityMover> behaviour,
                      FieldEdits edits);

private:
    std::shared_ptr<ZelvarEditor::Core::EntityMover> m_behaviour;
};

class EntityPositionControllerWidget : public BehaviourEditor
{
    Q_OBJECT

public:
    EntityPositionControllerWidget(QWidget* parent,
                                   std::shared_ptr<ZelvarEditor::Core::EntityPositionController> behaviour,
                                   FieldEdits edits);

private:
    std::shared_ptr<ZelvarEditor::Core::EntityPositionController> m_behaviour;
};

class EntityRotatorWidget : public BehaviourEditor
{
    Q_OBJECT

public:
    EntityRotatorWidget(QWidget* parent, std::shared_ptr<ZelvarEditor::Core::EntityRotator> behaviour,
                        FieldEdits edits);

private:
    std::shared_ptr<ZelvarEditor::Core::EntityRotator> m_behaviour;
};

// The one editor here with a row that depends on another: the field name is checked against the
// behaviour's material.
class MaterialValueModifierWidget : public BehaviourEditor
{
    Q_OBJECT

public:
    MaterialValueModifierWidget(QWidget* parent,
                                std::shared_ptr<ZelvarEditor::Core::MaterialValueModifier> behaviour,
                                FieldEdits edits);

private:
    // Creates the name row and sets m_fieldName; the constructor calls it once, before connecting
    // the material field to that row.
    void AddFieldName();

    // The name's validator asks this object for its material at each check, so a newly stored
    // material counts at once.
    std::shared_ptr<ZelvarEditor::Core::MaterialValueModifier> m_behaviour;
    // Null until AddFieldName runs. This widget is its Qt parent and deletes it.
    QTextField* m_fieldName = nullptr;
};
