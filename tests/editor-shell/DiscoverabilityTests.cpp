// What tells a user what the editor can do: tooltips naming the controls' shortcuts, the Help
// menu's shortcut list and About box, and the status bar's last result.
#include "AboutText.h"
#include "BusyWork.h"
#include "ClippedParts.h"
#include "EditorCoreFixture.h"
#include "KeyboardShortcutsDialog.h"
#include "ModalWindows.h"
#include "ZelvarEditorWindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPalette>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>
#include <memory>

using ZelvarEditor::GUI::QT::AboutText;
using ZelvarEditor::GUI::QT::BusyWork;
using ZelvarEditor::GUI::QT::CollectShortcuts;
using ZelvarEditor::GUI::QT::KeyboardShortcutsDialog;
using ZelvarEditor::GUI::QT::ShortcutEntry;
using ZelvarEditor::GUI::QT::ZelvarEditorWindow;

namespace
{
// Both the Run button and the render mode box show this text while neither kind of support is
// enabled.
const QString kRunHint = QStringLiteral("Enable Ray Tracing Support or Hybrid Support in Render Settings");

// Except for the tooltip colour and About tests, the tests open the real editor window on the
// fixture's engine and look up its widgets, actions and shortcuts by name. Render support is set,
// or a scene loaded, before Open where the window's first state matters. Child is called only
// after Open, because it searches m_window. Shortcuts are read with CollectShortcuts and, where
// that opens no further window, pressed as real keys.
class DiscoverabilityTest : public EditorCoreFixture
{
protected:
    // The window goes before the base fixture is torn down, so that it never outlives the engine
    // it works on.
    void TearDown() override
    {
        m_window.reset();
        EditorCoreFixture::TearDown();
    }

    // Key presses reach the window's shortcuts only while it is active, hence the activation and
    // the short wait for it to take effect. The exposure check is an EXPECT because googletest's
    // ASSERT macros need a function returning void. Calling it again replaces the window.
    ZelvarEditorWindow& Open()
    {
        m_window = std::make_unique<ZelvarEditorWindow>();
        m_window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
        QApplication::setActiveWindow(m_window.get());
        QTest::qWait(50);
        return *m_window;
    }

    // Null when no child has both this name and this type. m_window must be set, so Open comes
    // first.
    template <class T>
    T* Child(const char* name)
    {
        return m_window->findChild<T*>(QString::fromLatin1(name));
    }

    // Returns the first entry of that name, as a pointer into the given vector, so the vector must
    // outlive its use. A name listed under several panels needs its own search.
    const ShortcutEntry* Listed(const std::vector<ShortcutEntry>& entries, const QString& name)
    {
        const auto found = std::find_if(entries.begin(), entries.end(),
                                        [&](const ShortcutEntry& entry) { return entry.name == name; });
        return found == entries.end() ? nullptr : &*found;
    }

    std::unique_ptr<ZelvarEditorWindow> m_window;
};

TEST_F(DiscoverabilityTest, TooltipsAreReadable)
{
    const QPalette palette = QApplication::palette();
    const int base = palette.color(QPalette::ToolTipBase).lightness();
    const int text = palette.color(QPalette::ToolTipText).lightness();
    // Lightness runs from 0 to 255, so more than half the range must lie between the two: 255 on 0
    // passes, while 200 on 90 differs by 110 and fails.
    EXPECT_GT(std::abs(base - text), 128) << "tooltip text " << text << " on " << base;
}

TEST_F(DiscoverabilityTest, ToolButtonsNameTheirShortcutsAndTheShortcutsClickThem)
{
    const auto sceneManager = m_engine->GetSceneManager();
    // Without ray tracing or hybrid support Run would be disabled and show kRunHint instead of its
    // shortcut.
    sceneManager->SetHybridSupportEnabled(true);
    Open();
    struct Case
    {
        const char* button;
        QString name;  // as the shortcut list shows it
        QString toolTip;
        bool pressKeys;  // Run and Import open windows of their own
    };
    const Case cases[]{
        {"runButton", "Run", "Run the scene in a game window (Ctrl+P)", false},
        {"addEntityButton", "Add Entity", "Add an entity to the scene (Ctrl+Shift+N)", true},
        {"newFolderButton", "New Folder", "Create a folder in the shown folder (Ctrl+Alt+N)", true},
        {"importButton", "Import", "Copy a file from outside into the shown folder (Ctrl+I)", false},
    };
    const std::vector<ShortcutEntry> listed = CollectShortcuts(*m_window);
    for (const Case& c : cases)
    {
        auto* button = Child<QAbstractButton>(c.button);
        ASSERT_NE(button, nullptr) << c.button;
        EXPECT_EQ(button->toolTip(), c.toolTip) << c.button;
        const ShortcutEntry* entry = Listed(listed, c.name);
        ASSERT_NE(entry, nullptr) << c.button;
        // Ties the tooltip to the listed keys: for Run the keys are Ctrl+P, so the tooltip has to
        // end in (Ctrl+P).
        EXPECT_TRUE(c.toolTip.endsWith(QStringLiteral("(%1)").arg(entry->keys))) << c.button;
        if (c.pressKeys)
        {
            QSignalSpy clicked(button, &QAbstractButton::clicked);
            // The listed text is parsed back into keys, so the list must show a sequence that
            // really works. One click and no more is expected.
            QTest::keySequence(m_window.get(), QKeySequence(entry->keys));
            EXPECT_EQ(clicked.count(), 1) << c.button;
            // A new entity opens its name for editing; leave it as named.
            if (QWidget* editing = QApplication::focusWidget(); editing && editing->inherits("QLineEdit"))
            {
                // Closes the name editor, so that the next shortcut goes to the window and not
                // into a text field.
                QTest::keyClick(editing, Qt::Key_Escape);
            }
        }
    }
    auto* modes = Child<QComboBox>("renderModeBox");
    EXPECT_EQ(modes->toolTip(),
              QStringLiteral("How the game window that Run opens renders the scene (Ctrl+Shift+P)"));
}

TEST_F(DiscoverabilityTest, TheNextRenderModeShortcutCyclesTheModes)
{
    const auto sceneManager = m_engine->GetSceneManager();
    sceneManager->SetHybridSupportEnabled(true);
    // With both kinds enabled the box has two modes, so the second press must wrap from Ray
    // Tracing back to Hybrid.
    sceneManager->SetRayTracingSupportEnabled(true);
    Open();
    auto* modes = Child<QComboBox>("renderModeBox");
    ASSERT_EQ(modes->currentText(), QStringLiteral("Hybrid"));
    QTest::keySequence(m_window.get(), QKeySequence(QStringLiteral("Ctrl+Shift+P")));
    EXPECT_EQ(modes->currentText(), QStringLiteral("Ray Tracing"));
    QTest::keySequence(m_window.get(), QKeySequence(QStringLiteral("Ctrl+Shift+P")));
    EXPECT_EQ(modes->currentText(), QStringLiteral("Hybrid"));
}

TEST_F(DiscoverabilityTest, ADisabledRunSaysWhatEnablesIt)
{
    const auto sceneManager = m_engine->GetSceneManager();
    sceneManager->SetHybridSupportEnabled(false);
    sceneManager->SetRayTracingSupportEnabled(false);
    Open();
    auto* run = Child<QAbstractButton>("runButton");
    EXPECT_FALSE(run->isEnabled());
    EXPECT_EQ(run->toolTip(), kRunHint);
    EXPECT_EQ(Child<QComboBox>("renderModeBox")->toolTip(), kRunHint);

    // Changed while the window is open: the button and its tooltip must follow without the window
    // being reopened.
    sceneManager->SetRayTracingSupportEnabled(true);
    EXPECT_TRUE(run->isEnabled());
    EXPECT_EQ(run->toolTip(), QStringLiteral("Run the scene in a game window (Ctrl+P)"));
}

TEST_F(DiscoverabilityTest, KeyboardShortcutsListsTheActionsAndItsSearchNarrowsThem)
{
    Open();
    QStringList shown;
    QStringList searched;
    QStringList clipped;
    // The handler only collects, and the checks run after the trigger below has returned. The
    // captured lists outlive it because the dialog is rejected before that.
    WhenModal<KeyboardShortcutsDialog>(
        [&](KeyboardShortcutsDialog* dialog)
        {
            auto* list = dialog->findChild<QTreeWidget*>(QStringLiteral("shortcutList"));
            // Filtered rows are hidden rather than removed, so hidden ones are skipped. A row
            // becomes text such as Save=Ctrl+S.
            const auto visibleRows = [list]
            {
                QStringList rows;
                for (int row = 0; row < list->topLevelItemCount(); ++row)
                {
                    if (!list->topLevelItem(row)->isHidden())
                    {
                        rows << list->topLevelItem(row)->text(0) + QLatin1Char('=') +
                                    list->topLevelItem(row)->text(1);
                    }
                }
                return rows;
            };
            shown = visibleRows();
            clipped = ClippedParts(*dialog);
            // Every column but the last (which takes the rest) is as wide as its longest text.
            for (int column = 0; column + 1 < list->columnCount(); ++column)
            {
                // The cast is needed because sizeHintForColumn is public in QAbstractItemView but
                // protected in QTreeView.
                if (list->header()->sectionSize(column) <
                    static_cast<const QAbstractItemView*>(list)->sizeHintForColumn(column))
                {
                    clipped << list->headerItem()->text(column) + QStringLiteral(" column");
                }
            }
            // Typed in lower case to show that the search ignores case and looks at the keys:
            // Ctrl+Shift+S matches, Ctrl+S does not.
            dialog->findChild<QLineEdit*>(QStringLiteral("shortcutSearchField"))
                ->setText(QStringLiteral("ctrl+shift"));
            searched = visibleRows();
            dialog->reject();
        });
    // The menu item opens it, as F1 does.
    Child<QAction>("keyboardShortcutsMenuItem")->trigger();

    for (const QString& row : {QStringLiteral("Save=Ctrl+S"), QStringLiteral("Save As…=Ctrl+Shift+S"),
                               QStringLiteral("Keyboard Shortcuts=F1"), QStringLiteral("Run=Ctrl+P"),
                               QStringLiteral("Redo=Ctrl+Shift+Z, Ctrl+Y")})
    {
        EXPECT_TRUE(shown.contains(row)) << row.toStdString() << " in " << shown.join(' ').toStdString();
    }
    EXPECT_TRUE(searched.contains(QStringLiteral("Save As…=Ctrl+Shift+S")));
    EXPECT_FALSE(searched.contains(QStringLiteral("Save=Ctrl+S")));
    EXPECT_LT(searched.size(), shown.size());
    EXPECT_TRUE(clipped.isEmpty()) << clipped.join(QLatin1Char('\n')).toStdString();
}

TEST_F(DiscoverabilityTest, TheShortcutListNamesThePanelOfEachKeyAlsoOfKeysThatAreNoActions)
{
    Open();
    struct Case
    {
        const char* panel;
        const char* name;
        const char* keys;
        bool described = true;  // a menu item's text says it all
    };
    const Case cases[]{
        {"Editor", "Save", "Ctrl+S", false},
        {"Browser", "Rename", "F2"},
        {"Browser", "Delete", "Del"},
        {"Hierarchy", "Rename", "F2"},
        {"Hierarchy", "Filter Entities", "Ctrl+F"},
        {"Scene", "Fly", "W, A, S, D"},
        {"Scene", "Cancel Drag", "Esc"},
        {"Scene", "Snap", "Ctrl"},
        {"Mesh Viewer", "Fly", "W, A, S, D"},
        {"Game", "Game Input", "W, A, S, D, Q, E, arrow keys, +, -"},
    };
    const std::vector<ShortcutEntry> listed = CollectShortcuts(*m_window);
    for (const Case& c : cases)
    {
        // Matches panel and name together, since Rename occurs under both Browser and Hierarchy
        // and a search by name would stop at the first.
        const auto found = std::find_if(
            listed.begin(), listed.end(),
            [&](const ShortcutEntry& entry)
            { return entry.panel == QLatin1String(c.panel) && entry.name == QLatin1String(c.name); });
        ASSERT_NE(found, listed.end()) << c.panel << " " << c.name;
        EXPECT_EQ(found->keys, QLatin1String(c.keys)) << c.panel << " " << c.name;
        EXPECT_EQ(!found->description.isEmpty(), c.described) << c.panel << " " << c.name;
    }
    // An edit that the hierarchy and the scene view share is listed once, under both.
    const auto duplicate =
        std::count_if(listed.begin(), listed.end(),
                      [](const ShortcutEntry& entry) { return entry.name == QLatin1String("Duplicate"); });
    EXPECT_EQ(duplicate, 1);
    const ShortcutEntry* shared = Listed(listed, QStringLiteral("Duplicate"));
    ASSERT_NE(shared, nullptr);
    // The panel text of a shared entry names both panels, so it is searched for each instead of
    // compared whole.
    EXPECT_TRUE(shared->panel.contains(QLatin1String("Hierarchy")) &&
                shared->panel.contains(QLatin1String("Scene")))
        << shared->panel.toStdString();
}

TEST_F(DiscoverabilityTest, AboutNamesTheVersionTheRendererAndQt)
{
    const QString text = AboutText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Zelvar 0."))) << text.toStdString();
    // qVersion gives the Qt version loaded at run time, not the one compiled against.
    EXPECT_TRUE(text.contains(QStringLiteral("Qt %1").arg(QString::fromLatin1(qVersion()))))
        << text.toStdString();
    // This fixture runs without the renderer.
    EXPECT_TRUE(text.contains(QStringLiteral("Renderer: none"))) << text.toStdString();
}

TEST_F(DiscoverabilityTest, TheStatusBarShowsTheLastSave)
{
    ASSERT_TRUE(m_engine->GetSceneManager()->LoadScene(CreateSceneFile("Level1")));
    Open();
    Child<QAction>("saveMenuItem")->trigger();
    // Lets pending events run before the message is read. The message names the scene without its
    // folder or extension.
    QTest::qWait(0);
    EXPECT_EQ(m_window->statusBar()->currentMessage(), QStringLiteral("Saved Level1"));
}

TEST_F(DiscoverabilityTest, TheStatusBarNamesWorkThatRunsLongerThanHalfASecond)
{
    Open();
    auto* work = m_window->statusBar()->findChild<QWidget*>(QStringLiteral("busyWork"));
    ASSERT_NE(work, nullptr);
    struct Case
    {
        const char* label;
        int milliseconds;
        bool shown;
    };
    // Both durations stay well clear of the 500 ms limit, 150 below and 900 above, so timing
    // jitter does not decide the outcome.
    for (const Case& c :
         {Case{"Compiling lit.hlsl...", 150, false}, Case{"Importing Terrain.obj...", 900, true}})
    {
        bool seen = false;
        {
            // The scope ends with the inner block, so the checks after it see the state once the
            // work is over.
            const BusyWork::Scope busy(QString::fromLatin1(c.label));
            // The work handles events while it runs, as imports and compiles do.
            QElapsedTimer running;
            running.start();
            while (running.elapsed() < c.milliseconds)
            {
                QTest::qWait(20);
                // Stays true once set, so one sighting during the 20 ms polls is enough.
                seen = seen || work->isVisible();
            }
            if (c.shown)
            {
                EXPECT_TRUE(work->findChild<QLabel*>()->text() == QString::fromLatin1(c.label)) << c.label;
            }
        }
        EXPECT_EQ(seen, c.shown) << c.label;
        QTest::qWait(0);
        EXPECT_FALSE(work->isVisible()) << c.label << ": gone once the work ended";
    }
}
}  // namespace
