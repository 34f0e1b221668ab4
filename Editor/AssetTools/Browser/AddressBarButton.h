// One segment of the asset browser's breadcrumb address bar: the folder it stands for, a hover
// highlight, and a drop target for moving entries into that folder.
#pragma once

#include <QDropEvent>
#include <QPalette>
#include <QString>
#include <QToolButton>

namespace ZelvarEditor::GUI::QT
{
class AssetDrops;

class AddressBarButton : public QToolButton
{
    Q_OBJECT

public:
    AddressBarButton(const QString& path, const AssetDrops* drops, QWidget* parent);

    const QString& Path() const { return m_path; }

protected:
    bool event(QEvent* event) override;

private:
    void Highlight(const QColor& colour);
    void RestorePalette();

    // Whether the drag may end on this folder.
    bool Accepts(const QDropEvent& event) const;

    QString m_path;
    const AssetDrops* m_drops;
    QPalette m_savedPalette;
    bool m_paletteSaved = false;
};
}  // namespace ZelvarEditor::GUI::QT
