#include "GameEntityInspecterWidget.h"

#include "SceneEdit.h"
#include "TransformWidget.h"

#include <QLabel>
#include <QVBoxLayout>

namespace ZelvarEditor::GUI::QT
{
namespace
{
constexpr int SectionTitlePointSize = 14;

QLabel* SectionTitle(const QString& text, QWidget* parent)
{
    auto* title = new QLabel(text, parent);
    title->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    QFont font = title->font();
    font.setPointSize(SectionTitlePointSize);
    title->setFont(font);
    title->setAlignment(Qt::AlignCenter);
    return title;
}
}  // namespace

GameEntityInspecterWidget::GameEntityInspecterWidget(QWidget* parent,
                                                     std::shared_ptr<ZelvarEngine::GameEntity> entity)
    : QWidget(parent), m_entity(std::move(entity))
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(CreateTransformPanel());
    layout->addStretch(1);
}

QWidget* GameEntityInspecterWidget::CreateTransformPanel()
{
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("transformPanel"));
    panel->setStyleSheet(
        QStringLiteral("#transformPanel { border: 1px solid #ffffff; border-radius: 5px; padding: 5px; }"));
    auto* layout = new QVBoxLayout(panel);
    layout->addWidget(SectionTitle(QStringLiteral("Transform"), panel), 0, Qt::AlignTop);
    auto* transform = new TransformWidget(panel);
    transform->SetTransform(m_entity->transform);
    layout->addWidget(transform, 0, Qt::AlignTop);
    connect(transform, &TransformWidget::ValueChanged, this, [] { ShowSceneEdit(); });
    return panel;
}
}  // namespace ZelvarEditor::GUI::QT
