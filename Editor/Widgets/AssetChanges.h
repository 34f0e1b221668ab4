// Applying the edits saved to disk (the editor core's ProcessAssetChanges) from the GUI without
// freezing it: a model is read on the importer's worker thread while the event loop runs, and a
// busy progress dialog says so when that takes a while.
#pragma once

#include <QString>

#include <chrono>

class QWidget;

namespace ZelvarEditor::GUI::QT
{
// Applies the saved edits with `dialogParent`'s window kept responsive; `label` is the progress
// dialog's text. Returns true when changes wait for a later call: files written less than
// `settle` ago, or everything while an import or another application of changes runs.
bool ApplyAssetChanges(QWidget* dialogParent,
                       const QString& label = QStringLiteral("Applying asset changes..."),
                       std::chrono::milliseconds settle = {});
}  // namespace ZelvarEditor::GUI::QT
