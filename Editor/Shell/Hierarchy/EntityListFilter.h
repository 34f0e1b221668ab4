// Hides the entity list's rows whose name does not hold the filter field's text (any case), and
// keeps doing so as entities are added, renamed or the list is read anew.
#pragma once

#include <QObject>

class QLineEdit;
class QListView;

namespace ZelvarEditor::GUI::QT
{
class EntityListFilter : public QObject
{
public:
    EntityListFilter(QLineEdit& field, QListView& list);

private:
    void Apply();
    void ApplyToRows(int first, int last);

    QLineEdit& m_field;
    QListView& m_list;
};
}  // namespace ZelvarEditor::GUI::QT
