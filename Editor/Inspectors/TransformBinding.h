// Binds a transform widget to a transform of the open scene: without an undo stack each edit
// marks the scene changed and asks for a render; with one, the changes of one typed value or
// label drag become one step "Move <owner>" that undo and redo replay on the same transform.
#pragma once

#include "SceneFieldBinding.h"
#include "TransformWidget.h"

#include <ZelvarEngine/Math/Transform.h>

#include <QObject>

#include <memory>

class TransformBinding : public QObject
{
public:
    // `widget` must outlive the binding (its parent owns both).
    explicit TransformBinding(TransformWidget& widget);

    // Shows `transform` (none: edits do nothing) and starts a new edit; call it again after an
    // undo or redo changed the transform. `edits` name the owner in the steps.
    void Show(const FieldEdits& edits, std::shared_ptr<ZelvarEngine::Transform> transform);

private:
    void OnChanged();

    TransformWidget& m_widget;
    FieldEdits m_edits;
    std::shared_ptr<ZelvarEngine::Transform> m_transform;
    // The transform as the fields last showed it: where the next change starts from.
    ZelvarEngine::Transform m_shown;
    int m_edit = 0;
};
