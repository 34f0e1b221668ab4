// Binds a property field to a value of the open scene: the field shows the value without
// announcing it (so showing never rewrites or rounds the value), and every edit is written
// through `write` as a step "Edit <field label> of <owner>" on the panel's undo stack; the changes
// of one typed value or label drag merge into one step. The steps keep `write`, so it
// must hold the scene object it writes into (see WriteMember), never the panel.
#pragma once

#include "QColorField.h"
#include "QFloatField.h"
#include "QMaterialField.h"
#include "QMeshField.h"
#include "QTransformField.h"
#include "QVector3Field.h"
#include "SceneEdit.h"
#include "SceneUndoStack.h"
#include "ValueEditCommand.h"

#include <functional>
#include <memory>

// Where the field edits of one panel go (never null: see StackForPanel) and the name of the
// object they edit.
struct FieldEdits
{
    ZelvarEditor::GUI::QT::SceneUndoStack* undoStack = nullptr;
    QString owner;
};

// Writes one edit of a field as the step `text`, the changes with the same `edit` merging into
// one step (see ValueEditCommand::NewEdit).
template <class Value>
void WriteFieldEdit(const FieldEdits& edits, const QString& text, Value before, Value after,
                    const std::function<void(const Value&)>& write, int edit)
{
    edits.undoStack->PushShownEdit(ZelvarEditor::GUI::QT::ValueEditCommand::Create<Value>(
        *edits.undoStack, text, std::move(before), std::move(after), write, edit));
}

// The name of an edit of the field labelled `label`: "Edit <label> of <owner>".
QString FieldEditText(const FieldEdits& edits, const QString& label);

void BindFloatField(const FieldEdits& edits, QFloatField& field, float value,
                    std::function<void(float)> write);
void BindVectorField(const FieldEdits& edits, QVector3Field& field, const ZelvarEngine::Vector3& value,
                     std::function<void(const ZelvarEngine::Vector3&)> write);
void BindColorField(const FieldEdits& edits, QColorField& field, const ZelvarEngine::Color& value,
                    std::function<void(const ZelvarEngine::Color&)> write);
void BindMaterialField(const FieldEdits& edits, QMaterialField& field,
                       std::shared_ptr<ZelvarEngine::Rendering::Material> value,
                       std::function<void(const std::shared_ptr<ZelvarEngine::Rendering::Material>&)> write);
void BindMeshField(const FieldEdits& edits, QMeshField& field, std::shared_ptr<ZelvarEngine::Mesh> value,
                   std::function<void(const std::shared_ptr<ZelvarEngine::Mesh>&)> write);
// The entity whose transform a behaviour drives; the field shows its initial entity itself.
void BindTransformField(const FieldEdits& edits, QTransformField& field,
                        std::shared_ptr<ZelvarEngine::Transform> value,
                        std::function<void(const std::shared_ptr<ZelvarEngine::Transform>&)> write);

// A write into `member` of `owner` (declared by the owner's class or a base of it), holding the owner.
template <class Owner, class Holder, class Value>
std::function<void(const Value&)> WriteMember(std::shared_ptr<Owner> owner, Value Holder::*member)
{
    return [owner = std::move(owner), member](const Value& value) { (*owner).*member = value; };
}
