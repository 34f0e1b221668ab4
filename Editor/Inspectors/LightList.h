// One kind of light in the light inspector: a heading with a "+" button and a scroll area
// holding an item per light record of the scene's array, kept pointing at its record when the
// array grows (and may move) or loses a record.
#pragma once

#include "SceneEdit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

template <class Item, class Record>
class LightList
{
public:
    // Adds the heading and the items to `layout`; `owner` keeps the connections.
    LightList(std::vector<Record>& records, const QString& heading, QWidget* owner, QVBoxLayout* layout)
        : m_records(records), m_owner(owner)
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
    }

    LightList(const LightList&) = delete;
    LightList& operator=(const LightList&) = delete;

private:
    void Add()
    {
        m_records.emplace_back();
        Repoint();
        Insert(m_records.size() - 1);
        ZelvarEditor::GUI::QT::ShowSceneEdit();
    }

    // A record no longer in the array changes nothing.
    void Remove(Record* record)
    {
        const auto found = std::find_if(m_records.begin(), m_records.end(),
                                        [record](const Record& candidate) { return &candidate == record; });
        if (found == m_records.end())
        {
            return;
        }
        const auto index = static_cast<size_t>(found - m_records.begin());
        Item* item = m_items[index];
        m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(index));
        item->hide();
        item->deleteLater();
        m_records.erase(found);
        Repoint();
        ZelvarEditor::GUI::QT::ShowSceneEdit();
    }

    void Insert(size_t index)
    {
        auto* item = new Item(&m_records[index], static_cast<int>(index), m_content);
        m_itemLayout->insertWidget(m_itemLayout->count() - 1, item);
        QObject::connect(item, &Item::RemoveRequested, m_owner, [this](Record* record) { Remove(record); });
        m_items.push_back(item);
    }

    void Repoint()
    {
        for (size_t i = 0; i < m_items.size(); ++i)
        {
            m_items[i]->SetLight(&m_records[i], static_cast<int>(i));
        }
    }

    std::vector<Record>& m_records;
    QWidget* m_owner;
    QWidget* m_content = nullptr;
    QVBoxLayout* m_itemLayout = nullptr;
    std::vector<Item*> m_items;
};
