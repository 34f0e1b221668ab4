// Picks an entity of the open scene and stands for its transform.
#pragma once

#include <ZelvarEngine/Math/Transform.h>

#include <QWidget>

#include <memory>

namespace Ui
{
class QTransformFieldClass;
}

class QTransformField : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString label READ label WRITE setLabel STORED true DESIGNABLE true)

public:
    // Lists the open scene's entities and selects the one whose transform is `initial` (none
    // when no listed entity owns it); construction announces nothing.
    QTransformField(QWidget* parent, const QString& label, std::shared_ptr<ZelvarEngine::Transform> initial);
    ~QTransformField() override;

    QString label() const;
    void setLabel(const QString& text);
    const std::shared_ptr<ZelvarEngine::Transform>& GetValue() const { return m_transform; }

signals:
    void ValueChanged(std::shared_ptr<ZelvarEngine::Transform> newTransform);

private:
    void OnIndexChanged(int index);

    std::unique_ptr<Ui::QTransformFieldClass> m_ui;
    std::shared_ptr<ZelvarEngine::Transform> m_transform;
};
