// One kind of light in the light inspector: a heading with a "+" button and a scroll area
// holding an item per light record of the scene's array. Items find their records by place, so
// the list shows the array anew whenever a record leaves it. With an undo stack, additions,
// removals and field edits are steps on it and the items follow the array after each undo or redo.
#pragma once

#include "LightItems.h"
#include "LightListCommand.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <memory>
#include <vector>

template <class Item, class Record>
class LightList
{
public:
    using Command = ZelvarEditor::GUI::QT::LightListCommand<Record>;

    // Adds the heading and the items of the scene's `records` to `layout`; `owner` keeps the
    // connections; `lightName` names the steps.
    LightList(const std::shared_ptr<ZelvarEngine::Scene>& scene, typename Command::Records records,
              const QString& heading, const QString& lightName,
              ZelvarEditor::GUI::QT::SceneUndoStack* undoStack, QWidget* owner, QVBoxLayout* layout)
        : m_scene(scene),
          m_recordsSlot(records),
          m_records((*scene).*records),
          m_lightName(lightName),
          m_undoStack(undoStack),
          m_owner(owner)
    {
        auto* header = new QHBoxLayout();
        header->addWidget(new QLabel(heading, owner));
        header->addStretch(1);
        auto* addButton = new QPushButton(QStringLiteral("+"), owner);
        header->addWidget(addButton);
        layout->addLayout(header);

        auto* scrollArea = new QScrollArea(owner);
        scrollArea->setWidgetResizable(true);
        m_content = new QWidget(scrollArea);
        m_itemLayout = new QVBoxLayout(m_content);
        m_itemLayout->setContentsMargins(2, 2, 2, 2);
        m_itemLayout->setSpacing(4);
        m_itemLayout->addStretch(1);
        scrollArea->setWidget(m_content);
        layout->addWidget(scrollArea);

        for (size_t i = 0; i < m_records.size(); ++i)
        {
            Insert(i);
        }
        QObject::connect(addButton, &QPushButton::clicked, owner, [this] { Add(); });
        QObject::connect(m_undoStack, &QUndoStack::indexChanged, owner,
                         [this]
                         {
                             if (!m_undoStack->IsPushingShownEdit())
                             {
                                 ShowRecords();
                             }
                         });
    }

    LightList(const LightList&) = delete;
    LightList& operator=(const LightList&) = delete;

private:
    void Add()
    {
        m_undoStack->push(new Command(*m_undoStack, Command::Kind::Add, m_lightName, m_scene, m_recordsSlot,
                                      m_records.size(), Record{}));
    }

    void Remove(size_t index)
    {
        m_undoStack->push(new Command(*m_undoStack, Command::Kind::Remove, m_lightName, m_scene,
                                      m_recordsSlot, index, m_records[index]));
    }

    void Insert(size_t index)
    {
        auto* item = new Item(LightRecord<Record>{m_scene, m_recordsSlot, index}, m_undoStack, m_content);
        m_itemLayout->insertWidget(m_itemLayout->count() - 1, item);
        QObject::connect(item, &Item::RemoveRequested, m_owner, [this, index] { Remove(index); });
        m_items.push_back(item);
    }

    // Shows the array again; the change may come from an item's own button.
    void ShowRecords()
    {
        for (Item* item : m_items)
        {
            item->hide();
            item->deleteLater();
        }
        m_items.clear();
        for (size_t i = 0; i < m_records.size(); ++i)
        {
            Insert(i);
        }
    }

    std::shared_ptr<ZelvarEngine::Scene> m_scene;
    typename Command::Records m_recordsSlot;
    std::vector<Record>& m_records;
    QString m_lightName;
    ZelvarEditor::GUI::QT::SceneUndoStack* m_undoStack;
    QWidget* m_owner;
    QWidget* m_content = nullptr;
    QVBoxLayout* m_itemLayout = nullptr;
    std::vector<Item*> m_items;
};
