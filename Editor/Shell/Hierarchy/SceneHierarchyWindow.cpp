/*
 * Keeps the entity list, the settings list and the application-wide selection in step. A choice in
 * either list goes out through the selection manager, whose callback leads back into
 * FollowSelection, which marks the rows the selection names. m_following is set around list
 * changes made here, so that PublishChosenEntities does not send them out again. A new entity is
 * pushed onto the undo stack before its UUID is published, since only a row already in the model
 * can be marked. Loading a scene drops a selection that belonged to the old one.
 */
#include "SceneHierarchyWindow.h"

#include "ui_SceneHierarchyWindow.h"

#include "ButtonShortcut.h"
#include "EntityActions.h"
#include "EntityCommands.h"
#include "EntityListDropTarget.h"
#include "EntityListFilter.h"
#include "GameEntityItemDelegate.h"
#include "GameEntityModel.h"
#include "OpenSceneSaving.h"

#include <ZelvarEditor/EngineApplication.h>

#include <QAction>
#include <QMenu>

#include <algorithm>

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
    entityList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The delegate fills the row under the mouse; the view tracks it only from hover events.
    entityList->viewport()->setAttribute(Qt::WA_Hover);

    // setModel above gave the view its selection model, so this connection has to follow it;
    // another setModel would leave it on the old selection model.
    connect(entityList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &SceneHierarchyWindow::PublishChosenEntities);
    // Rows the list brings back (an undone delete, a list read anew) take their mark again.
    const auto followAgain = [this] { FollowSelection(Core::GetSelectionManager()->GetSelectedObject()); };
    connect(m_model, &QAbstractItemModel::modelReset, this, followAgain);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, followAgain);
    connect(m_ui->otherComponents, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem* current) { OnSettingsEntryChosen(current); });
    connect(m_ui->addEntityButton, &QPushButton::clicked, this, &SceneHierarchyWindow::OnAddEntityRequested);
    AddButtonShortcut(*m_ui->addEntityButton, *this, QStringLiteral("Add an entity to the scene"),
                      QKeySequence(QStringLiteral("Ctrl+Shift+N")))
        ->setText(QStringLiteral("Add Entity"));
    new EntityListFilter(*m_ui->entityFilterField, *entityList);
    new EntityListDropTarget(*entityList, m_undoStack, m_newEntityPlace);
    auto* findAction = new QAction(tr("Filter Entities"), this);
    findAction->setToolTip(tr("Type a name to show only the entities whose name holds it"));
    findAction->setShortcut(QKeySequence::Find);
    // The key works only while this panel or a child of it has the focus, and for that the action
    // must also be added to the panel, as addAction does below.
    findAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(findAction, &QAction::triggered, m_ui->entityFilterField, qOverload<>(&QWidget::setFocus));
    addAction(findAction);
    m_renameAction = new QAction(tr("Rename"), this);
    m_renameAction->setObjectName(QStringLiteral("renameEntityAction"));
    m_renameAction->setToolTip(tr("Rename the chosen entity in place"));
    m_renameAction->setShortcut(QKeySequence(Qt::Key_F2));
    m_renameAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(m_renameAction, &QAction::triggered, this,
            [entityList] { entityList->edit(entityList->currentIndex()); });
    addAction(m_renameAction);
    m_entityActions = new EntityActions(m_undoStack, *this);
    m_entityActions->AddKeysTo(*this);
    entityList->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(entityList, &QWidget::customContextMenuRequested, this, &SceneHierarchyWindow::ShowEntityMenu);

    // The callbacks capture this window, so they must not stay registered after it is gone; the
    // member keeps the manager, the registration and the function that ends it.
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

// Closes an open name editor while the form and the list still exist: members go after this body,
// child widgets later in the base class.
SceneHierarchyWindow::~SceneHierarchyWindow()
{
    DropRename();
}

void SceneHierarchyWindow::DropRename()
{
    QListView* entityList = m_ui->gameEntityList;
    // While a rename is open, indexWidget gives the editor of the current row, else null. Emitting
    // closeEditor without a commitData before it is what keeps the typed text out of the model.
    if (QWidget* editor = entityList->indexWidget(entityList->currentIndex()))
    {
        emit entityList->itemDelegate()->closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void SceneHierarchyWindow::AddSettingsEntries()
{
    const std::array<std::pair<const char*, std::string_view>, 4> entries{{
        {"Lights", Core::Selection::kLights},
        {"Camera", Core::Selection::kCamera},
        {"Render Settings", Core::Selection::kRenderSettings},
        {"Behaviours", Core::Selection::kBehaviours},
    }};
    // Both arrays hold four entries and are filled by the same index, so a fifth entry needs the
    // member to grow as well, or the write goes past its end.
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
    ClearSettingsEntry();
    // The current row and the selection are separate in Qt, so both are cleared. The flag keeps
    // this from being published; the check below decides whether the selection itself has to go.
    m_following = true;
    m_ui->gameEntityList->setCurrentIndex(QModelIndex());
    m_ui->gameEntityList->clearSelection();
    m_following = false;
    // A selection outside the scene, such as an asset, survives the load.
    if (Core::Selection::IsSceneObject(Core::GetSelectionManager()->GetSelectedObject()))
    {
        Publish(std::string());
    }
}

void SceneHierarchyWindow::FollowSelection(const std::string& selected)
{
    // Entities chosen elsewhere (the scene view) become the list's chosen rows, the primary one
    // its current row; the list lets go of its rows when the selection is cleared or names
    // anything else.
    QListView* entityList = m_ui->gameEntityList;
    QItemSelectionModel* rows = entityList->selectionModel();
    QModelIndex primary;
    if (const auto uuid = Core::Selection::EntityOf(selected))
    {
        primary = m_model->IndexOf(*uuid);
    }
    QItemSelection chosen;
    // If the primary entity has no row, chosen stays empty and the list drops its marks, even when
    // others of the selected entities have rows.
    if (primary.isValid())
    {
        for (const ZelvarEngine::Guid& uuid : Core::GetSelectionManager()->GetSelectedEntities())
        {
            const QModelIndex row = m_model->IndexOf(uuid);
            if (row.isValid())
            {
                chosen.select(row, row);
            }
        }
    }
    // Selected rows may come in the order they were chosen, so both sides are sorted before the
    // comparison: rows 3 and 1 shown match 1 and 3 wanted.
    QModelIndexList shown = rows->selectedIndexes();
    QModelIndexList wanted = chosen.indexes();
    std::sort(shown.begin(), shown.end());
    std::sort(wanted.begin(), wanted.end());
    // This is the usual end after the user's own click: the list already shows what
    // PublishChosenEntities sent out, and going on would only scroll it.
    if (primary.isValid() && primary == entityList->currentIndex() && shown == wanted)
    {
        return;
    }
    m_following = true;
    if (primary.isValid())
    {
        ClearSettingsEntry();
        rows->setCurrentIndex(primary, QItemSelectionModel::NoUpdate);
        rows->select(chosen, QItemSelectionModel::ClearAndSelect);
        entityList->scrollTo(primary);
    }
    else
    {
        // Whatever else is chosen (a settings entry, an asset, nothing) takes the entities' mark
        // off, and what is not in the scene the settings entry's too.
        rows->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        rows->clearSelection();
        if (!Core::Selection::IsSceneObject(selected))
        {
            ClearSettingsEntry();
        }
    }
    m_following = false;
}

void SceneHierarchyWindow::PublishChosenEntities()
{
    if (m_following)
    {
        return;
    }
    QListView* entityList = m_ui->gameEntityList;
    const QModelIndex current = entityList->currentIndex();
    const auto selectionOf = [](const QModelIndex& row)
    {
        return std::string(Core::Selection::kEntityPrefix) +
               row.data(GameEntityModel::UuidRole).toString().toStdString();
    };
    std::vector<std::string> chosen;
    for (const QModelIndex& row : entityList->selectionModel()->selectedIndexes())
    {
        // The current row is held back and added last, the place that makes it the primary one:
        // with rows 2, 5 and 7 chosen and 5 current, 5 goes out after 2 and 7.
        if (row != current)
        {
            chosen.push_back(selectionOf(row));
        }
    }
    // Ctrl+click on a chosen row takes its mark off but leaves it current, so being current alone
    // is not enough to be published.
    if (current.isValid() && entityList->selectionModel()->isSelected(current))
    {
        chosen.push_back(selectionOf(current));
    }
    const auto selection = Core::GetSelectionManager();
    // Rows letting go of their mark matter only while they held the selection.
    if (chosen.empty() && !Core::Selection::EntityOf(selection->GetSelectedObject()))
    {
        return;
    }
    // The settings entry loses its mark so it can be chosen again.
    ClearSettingsEntry();
    selection->SetSelectedObjects(chosen);
}

void SceneHierarchyWindow::ClearSettingsEntry()
{
    // Raises currentItemChanged with null, which OnSettingsEntryChosen matches to no entry, so
    // nothing is published.
    m_ui->otherComponents->setCurrentItem(nullptr);
    m_ui->otherComponents->clearSelection();
}

void SceneHierarchyWindow::OnSettingsEntryChosen(QListWidgetItem* current)
{
    for (const auto& [item, selection] : m_settingsEntries)
    {
        if (item == current)
        {
            // Without the flag, letting go of the rows could publish an empty selection just
            // before the entry's own.
            m_following = true;
            m_ui->gameEntityList->setCurrentIndex(QModelIndex());
            m_ui->gameEntityList->clearSelection();
            m_following = false;
            Publish(std::string(selection));
            return;
        }
    }
}

void SceneHierarchyWindow::SetNewEntityPlace(std::function<std::optional<ZelvarEngine::Vector3>()> place)
{
    m_newEntityPlace = std::move(place);
}

void SceneHierarchyWindow::OnAddEntityRequested()
{
    // The new entity goes where the scene view looks, chosen with its name open for typing, as
    // the user names it next.
    auto entity = std::make_shared<ZelvarEngine::GameEntity>("new entity");
    if (const auto place = m_newEntityPlace ? m_newEntityPlace() : std::nullopt)
    {
        entity->transform->SetPosition(*place);
    }
    auto* command = new AddEntityCommand(m_undoStack, std::move(entity));
    m_undoStack.push(command);
    // Publishing leads to FollowSelection, which makes the new row the current one; the edit below
    // opens on that row and so has to come after.
    Publish(Core::Selection::OfEntity(command->GetUuid()));
    m_ui->gameEntityList->setFocus();
    m_ui->gameEntityList->edit(m_ui->gameEntityList->currentIndex());
}

// The position is in the viewport's coordinates, as Qt reports it for scroll areas, which is why
// it goes to indexAt as it is and is mapped to the screen through the viewport.
void SceneHierarchyWindow::ShowEntityMenu(const QPoint& position)
{
    QListView* entityList = m_ui->gameEntityList;
    const QModelIndex row = entityList->indexAt(position);
    // A click on a row outside the chosen ones chooses that row alone.
    if (row.isValid() && !entityList->selectionModel()->isSelected(row))
    {
        entityList->setCurrentIndex(row);
    }
    // popup returns at once, so the menu lives on the heap and deletes itself when closed.
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("entityMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const bool oneChosen = row.isValid() && EntityActions::Chosen().size() == 1;
    m_renameAction->setEnabled(oneChosen);
    menu->addAction(m_renameAction);
    // The action is the one behind F2, so it is enabled again when the menu hides; left disabled,
    // it would take the key away as well.
    connect(menu, &QMenu::aboutToHide, m_renameAction, [this] { m_renameAction->setEnabled(true); });
    menu->addAction(tr("Frame"), this, &SceneHierarchyWindow::FrameRequested)->setEnabled(row.isValid());
    menu->addSeparator();
    m_entityActions->AddToMenu(*menu);
    menu->popup(entityList->viewport()->mapToGlobal(position));
}
}  // namespace ZelvarEditor::GUI::QT
