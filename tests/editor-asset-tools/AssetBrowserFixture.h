// An asset browser on a fresh temporary project, with helpers to write assets and find grid items.
#pragma once

#include "AssetBrowserWindow.h"
#include "EditorCoreFixture.h"

#include <QColor>
#include <QListView>
#include <QStringList>

#include <filesystem>
#include <memory>
#include <string>

class AssetBrowserFixture : public EditorCoreFixture
{
protected:
    using EditorCoreFixture::EditorCoreFixture;

    void TearDown() override;

    std::filesystem::path Assets() const { return ProjectPath() / "Assets"; }
    QString AssetsPath() const { return QString::fromStdString(Assets().string()); }

    // Writes a PNG of one colour at `relative` inside Assets.
    void WriteTexture(const std::string& relative, int width, int height,
                      const QColor& colour = QColor(200, 40, 40));
    void WriteFile(const std::string& relative, const std::string& text = "x");
    // The "uuid" of the asset's metadata; empty when there is none.
    std::string Uuid(const std::string& relative) const;

    // Loads the assets written so far (metadata included) and opens the browser on `folder`
    // (the Assets folder when empty).
    void OpenBrowser(const QString& folder = {},
                     ZelvarEditor::GUI::QT::AssetBrowserWindow::SceneReplaceCheck check = {});

    QListView* View() const;
    // The names the grid lists in its current folder, sorted.
    QStringList Listed() const;
    // Waits for the grid to list exactly `names`.
    void ExpectListed(const QStringList& names) const;
    // The grid item called `name`, invalid when there is none.
    QModelIndex Item(const QString& name) const;
    // The centre of the item once the grid has laid it out.
    QPoint Centre(const QString& name) const;

    std::unique_ptr<ZelvarEditor::GUI::QT::AssetBrowserWindow> m_browser;
};
