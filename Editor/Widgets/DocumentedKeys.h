// Keys the editor handles without an action (keys that act while a mouse button is held or during
// a drag, keys read by a running game), described beside the code that handles them so that
// Help > Keyboard Shortcuts lists them with the actions' shortcuts.
#pragma once

#include <QString>

#include <vector>

namespace ZelvarEditor::GUI::QT
{
struct DocumentedKey
{
    QString panel;        // where the keys act: "Scene", "Mesh Viewer"
    QString name;         // what they do, as an action would be named: "Fly"
    QString keys;         // "W, A, S, D"
    QString description;  // when they act and how
};

// Declared at namespace scope in the file that handles the keys:
// const DocumentKey kFlyKeys{"Scene", "Fly", "W, A, S, D", "..."};
class DocumentKey
{
public:
    DocumentKey(const char* panel, const char* name, const char* keys, const char* description);
};

// Every key documented so far, in the order the program declared them.
const std::vector<DocumentedKey>& DocumentedKeys();
}  // namespace ZelvarEditor::GUI::QT
