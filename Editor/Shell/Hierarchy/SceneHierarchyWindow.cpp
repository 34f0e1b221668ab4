#include "SceneHierarchyWindow.h"

#include "ui_SceneHierarchyWindow.h"

#include "ButtonShortcut.h"
#include "EntityClipboard.h"
#include "EntityCommands.h"
#include "GameEntityItemDelegate.h"
#include "GameEntityModel.h"
#include "OpenSceneSaving.h"
#include "PasteEntitiesCommand.h"

#include <ZelvarEditor/EngineApplication.h>
#include <ZelvarEditor/GuidGenerator.h>

#include <ZelvarEngine/Logging/Logger.h>

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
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
    AddEntityActions();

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

SceneHierarchyWindow::~SceneHierarchyWindow()
{
    DropRename();
}

void SceneHierarchyWindow::DropRename()
{
    QListView* entityList = m_ui->gameEntityList;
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
    QModelIndex row;
    if (const auto uuid = Core::Selection::EntityOf(selected))
    {
        row = m_model->IndexOf(*uuid);
    }
    if (row.isValid() && row == entityList->currentIndex())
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
    else
    {
        // Whatever else is chosen (a settings entry, an asset, nothing) takes the entity's mark off,
        // and what is not in the scene the settings entry's too.
        entityList->setCurrentIndex(QModelIndex());
        entityList->clearSelection();
        if (!Core::Selection::IsSceneObject(selected))
        {
            m_ui->otherComponents->setCurrentItem(nullptr);
            m_ui->otherComponents->clearSelection();
        }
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
    // The new entity is chosen with its name open for typing, as the user names it next.
    auto* command =
        new AddEntityCommand(m_undoStack, std::make_shared<ZelvarEngine::GameEntity>("new entity"));
    m_undoStack.push(command);
    Choose(command->GetUuid());
    m_ui->gameEntityList->setFocus();
    m_ui->gameEntityList->edit(m_ui->gameEntityList->currentIndex());
}

void SceneHierarchyWindow::AddEntityActions()
{
    const struct
    {
        const char* objectName;
        QString text;
        QKeySequence keys;
        void (SceneHierarchyWindow::*run)();
    } actions[] = {
        {"duplicateEntityAction", tr("Duplicate"), QKeySequence(Qt::CTRL | Qt::Key_D),
         &SceneHierarchyWindow::DuplicateChosenEntity},
        {"copyEntityAction", tr("Copy"), QKeySequence::Copy, &SceneHierarchyWindow::CopyChosenEntity},
        {"cutEntityAction", tr("Cut"), QKeySequence::Cut, &SceneHierarchyWindow::CutChosenEntity},
        {"pasteEntityAction", tr("Paste"), QKeySequence::Paste, &SceneHierarchyWindow::PasteEntities},
    };
    for (const auto& entry : actions)
    {
        auto* action = new QAction(entry.text, this);
        action->setObjectName(QString::fromLatin1(entry.objectName));
        action->setShortcut(entry.keys);
        // Only while the panel has the focus: in a text field the keys edit the text.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        connect(action, &QAction::triggered, this, entry.run);
        addAction(action);
        m_entityActions.push_back(action);
    }
    m_ui->gameEntityList->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_ui->gameEntityList, &QWidget::customContextMenuRequested, this,
            &SceneHierarchyWindow::ShowEntityMenu);
}

void SceneHierarchyWindow::ShowEntityMenu(const QPoint& position)
{
    QListView* entityList = m_ui->gameEntityList;
    const QModelIndex row = entityList->indexAt(position);
    if (row.isValid())
    {
        entityList->setCurrentIndex(row);
    }
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("entityMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const bool chosen = row.isValid();
    menu->addAction(tr("Rename"), this, [entityList, row] { entityList->edit(row); })->setEnabled(chosen);
    for (QAction* action : m_entityActions)
    {
        const bool paste = action == m_entityActions.back();
        action->setEnabled(paste ? EntityClipboard::HoldsEntities() : chosen);
        menu->addAction(action);
    }
    menu->addSeparator();
    QAction* remove = menu->addAction(tr("Delete"), this, &SceneHierarchyWindow::DeleteCurrentEntity);
    remove->setShortcut(QKeySequence::Delete);
    remove->setEnabled(chosen);
    // The panel's keys work whatever the menu showed.
    connect(menu, &QMenu::aboutToHide, this,
            [this]
            {
                for (QAction* action : m_entityActions)
                {
                    action->setEnabled(true);
                }
            });
    menu->popup(entityList->viewport()->mapToGlobal(position));
}

std::optional<ZelvarEngine::Guid> SceneHierarchyWindow::ChosenEntity() const
{
    const QModelIndex current = m_ui->gameEntityList->currentIndex();
    if (!current.isValid())
    {
        return std::nullopt;
    }
    return Core::GuidGenerator::GenerateGUIDFromString(
        current.data(GameEntityModel::UuidRole).toString().toStdString());
}

void SceneHierarchyWindow::DuplicateChosenEntity()
{
    const auto uuid = ChosenEntity();
    if (!uuid)
    {
        return;
    }
    const auto scenes = Core::GetSceneManager();
    Core::EntityCopies copies;
    std::string error;
    if (!scenes->ReadEntityCopies(scenes->CopyEntities({*uuid}), copies, error))
    {
        ZelvarEngine::Logger::LogError("Cannot duplicate the entity: " + error);
        return;
    }
    const QString text = tr("Duplicate %1").arg(m_ui->gameEntityList->currentIndex().data().toString());
    PushPaste(new PasteEntitiesCommand(m_undoStack, text, std::move(copies)));
}

void SceneHierarchyWindow::CopyChosenEntity()
{
    if (const auto uuid = ChosenEntity())
    {
        EntityClipboard::Copy({*uuid});
    }
}

void SceneHierarchyWindow::CutChosenEntity()
{
    if (const auto uuid = ChosenEntity())
    {
        EntityClipboard::Copy({*uuid});
        RemoveEntity(*uuid, tr("Cut"));
    }
}

void SceneHierarchyWindow::RemoveEntity(const ZelvarEngine::Guid& uuid, const QString& verb)
{
    m_undoStack.push(new DeleteEntityCommand(m_undoStack, uuid, verb));
    m_ui->gameEntityList->clearSelection();
    Publish(std::string());
}

void SceneHierarchyWindow::PasteEntities()
{
    if (auto copies = EntityClipboard::Read())
    {
        const QString text = tr("Paste %1").arg(PasteEntitiesCommand::Names(*copies));
        PushPaste(new PasteEntitiesCommand(m_undoStack, text, std::move(*copies)));
    }
}

void SceneHierarchyWindow::PushPaste(PasteEntitiesCommand* command)
{
    m_undoStack.push(command);
    Choose(command->GetUuids().front());
}

void SceneHierarchyWindow::Choose(const ZelvarEngine::Guid& uuid)
{
    // The list follows the published selection to the entity's row.
    Publish(Core::Selection::OfEntity(uuid));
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
    const auto uuid = ChosenEntity();
    if (!uuid)
    {
        return;
    }
    const QString name = m_ui->gameEntityList->currentIndex().data(Qt::DisplayRole).toString();
    const auto answer = QMessageBox::question(this, tr("Delete Entity"),
                                              tr("Are you sure you want to delete entity \"%1\"?").arg(name),
                                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer == QMessageBox::Yes)
    {
        RemoveEntity(*uuid, tr("Delete"));
    }
}
}  // namespace ZelvarEditor::GUI::QT
