#include "SceneHierarchyWindow.h"

#include "ui_SceneHierarchyWindow.h"

#include "ButtonShortcut.h"
#include "EntityCommands.h"
#include "GameEntityItemDelegate.h"
#include "GameEntityModel.h"
#include "OpenSceneSaving.h"

#include <ZelvarEditor/EngineApplication.h>
#include <ZelvarEditor/GuidGenerator.h>

#include <QKeyEvent>
#include <QMessageBox>

namespace ZelvarEditor::GUI::QT
{
namespace
{
void Publish(const std::string& selection)
{
    Core::GetSelectionManager()->SetSelectedObject(selection);
}
}  // namespace

SceneHierarchyWindow::SceneHierarchyWindow(SceneUndoStack& undoStack, QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::SceneHierarchyWindowClass>()), m_undoStack(undoStack)
{
    m_ui->setupUi(this);
    m_ui->otherComponents->setStyleSheet(QStringLiteral(
        "\n\t\t\tQListWidget::item:selected {\n\t\t\t\tbackground-color: #2a82da;\n\t\t\t}\n\t\t"));
    m_ui->otherComponents->setFocusPolicy(Qt::NoFocus);
    AddSettingsEntries();
    UpdateSceneLabel();

    const auto sceneManager = Core::GetSceneManager();
    m_model = new GameEntityModel(sceneManager.get(), m_undoStack, this);
    QListView* entityList = m_ui->gameEntityList;
    entityList->setModel(m_model);
    entityList->setItemDelegate(new GameEntityItemDelegate(this));
    entityList->setEditTriggers(QAbstractItemView::EditKeyPressed);
    // The delegate fills the row under the mouse; the view tracks it only from hover events.
    entityList->viewport()->setAttribute(Qt::WA_Hover);
    entityList->installEventFilter(this);

    connect(entityList->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { OnEntityChosen(current); });
    connect(m_ui->otherComponents, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem* current) { OnSettingsEntryChosen(current); });
    connect(m_ui->addEntityButton, &QPushButton::clicked, this, &SceneHierarchyWindow::OnAddEntityRequested);
    AddButtonShortcut(*m_ui->addEntityButton, *this, QStringLiteral("Add an entity to the scene"),
                      QKeySequence(QStringLiteral("Ctrl+Shift+N")))
        ->setText(QStringLiteral("Add Entity"));

    m_sceneLoadedSubscription = {
        sceneManager,
        sceneManager->RegisterSceneLoadedCallback([this](const auto& /*scene*/) { OnSceneLoaded(); }),
        &Core::EngineSceneManager::UnregisterSceneLoadedCallback};
    const auto selection = Core::GetSelectionManager();
    m_selectionSubscription = {selection,
                               selection->RegisterSelectionChangedCallback([this](const std::string& selected)
                                                                           { FollowSelection(selected); }),
                               &Core::SelectionManager::UnregisterSelectionChangedCallback};
    // The label follows the scene's file also when a save gives it one or the file moves.
    m_sceneStatusSubscription = {
        sceneManager, sceneManager->RegisterSceneStatusChangedCallback([this] { UpdateSceneLabel(); }),
        &Core::EngineSceneManager::UnregisterSceneStatusChangedCallback};
}

SceneHierarchyWindow::~SceneHierarchyWindow() = default;

void SceneHierarchyWindow::AddSettingsEntries()
{
    const std::array<std::pair<const char*, std::string_view>, 4> entries{{
        {"Lights", Core::Selection::kLights},
        {"Camera", Core::Selection::kCamera},
        {"Render Settings", Core::Selection::kRenderSettings},
        {"Behaviours", Core::Selection::kBehaviours},
    }};
    for (size_t i = 0; i < entries.size(); ++i)
    {
        auto* item = new QListWidgetItem(QString::fromLatin1(entries[i].first), m_ui->otherComponents);
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        m_settingsEntries[i] = {item, entries[i].second};
    }
}

void SceneHierarchyWindow::UpdateSceneLabel()
{
    m_ui->scaneLabel->setText(OpenSceneName());
}

void SceneHierarchyWindow::OnSceneLoaded()
{
    UpdateSceneLabel();
    // Whatever was chosen belonged to the scene that is gone; the inspector must let go of it too.
    m_ui->otherComponents->setCurrentItem(nullptr);
    m_ui->otherComponents->clearSelection();
    m_ui->gameEntityList->setCurrentIndex(QModelIndex());
    m_ui->gameEntityList->clearSelection();
    if (Core::Selection::IsSceneObject(Core::GetSelectionManager()->GetSelectedObject()))
    {
        Publish(std::string());
    }
}

void SceneHierarchyWindow::FollowSelection(const std::string& selected)
{
    // An entity chosen elsewhere (the scene view) becomes the list's current row; the list lets
    // go of its row when the selection is cleared or names an entity it does not hold.
    QListView* entityList = m_ui->gameEntityList;
    const std::string_view prefix = Core::Selection::kEntityPrefix;
    QModelIndex row;
    if (selected.starts_with(prefix))
    {
        row = m_model->IndexOf(Core::GuidGenerator::GenerateGUIDFromString(selected.substr(prefix.size())));
    }
    if (row == entityList->currentIndex())
    {
        return;
    }
    m_following = true;
    if (row.isValid())
    {
        m_ui->otherComponents->setCurrentItem(nullptr);
        m_ui->otherComponents->clearSelection();
        entityList->setCurrentIndex(row);
    }
    else if (selected.empty() || selected.starts_with(prefix))
    {
        entityList->setCurrentIndex(QModelIndex());
        entityList->clearSelection();
    }
    m_following = false;
}

void SceneHierarchyWindow::OnEntityChosen(const QModelIndex& current)
{
    if (!current.isValid() || m_following)
    {
        return;
    }
    // One choice at a time: the settings entry loses its mark so it can be chosen again.
    m_ui->otherComponents->setCurrentItem(nullptr);
    m_ui->otherComponents->clearSelection();
    Publish(std::string(Core::Selection::kEntityPrefix) +
            current.data(GameEntityModel::UuidRole).toString().toStdString());
}

void SceneHierarchyWindow::OnSettingsEntryChosen(QListWidgetItem* current)
{
    for (const auto& [item, selection] : m_settingsEntries)
    {
        if (item == current)
        {
            m_ui->gameEntityList->setCurrentIndex(QModelIndex());
            m_ui->gameEntityList->clearSelection();
            Publish(std::string(selection));
            return;
        }
    }
}

void SceneHierarchyWindow::OnAddEntityRequested()
{
    // The list shows the new entity through the entity-list-changed callback; it is not selected.
    m_undoStack.push(
        new AddEntityCommand(m_undoStack, std::make_shared<ZelvarEngine::GameEntity>("new entity")));
}

bool SceneHierarchyWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_ui->gameEntityList && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete &&
        m_ui->gameEntityList->currentIndex().isValid())
    {
        DeleteCurrentEntity();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void SceneHierarchyWindow::DeleteCurrentEntity()
{
    const QModelIndex current = m_ui->gameEntityList->currentIndex();
    const QString name = current.data(Qt::DisplayRole).toString();
    const QString uuid = current.data(GameEntityModel::UuidRole).toString();
    const auto answer = QMessageBox::question(this, tr("Delete Entity"),
                                              tr("Are you sure you want to delete entity \"%1\"?").arg(name),
                                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes)
    {
        return;
    }
    m_undoStack.push(new DeleteEntityCommand(
        m_undoStack, Core::GuidGenerator::GenerateGUIDFromString(uuid.toStdString())));
    m_ui->gameEntityList->clearSelection();
    Publish(std::string());
}
}  // namespace ZelvarEditor::GUI::QT
