// The launcher dialog: its form, accepting and rejecting it, and the graphics API and project
// folder it reports.
#include "ModalWindows.h"
#include "ZelvarStartWindow.h"

#include <ZelvarEditor/GraphicsApi.h>

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using ZelvarEditor::Core::DirectX12;
using ZelvarEditor::Core::Vulkan;
using ZelvarEditor::GUI::QT::ZelvarStartWindow;

namespace
{
// The box is looked up by object name, so the tests depend on the name "apiBox" and not on the
// dialog's layout. The result is null when no combo box carries that name, which
// FormMatchesTheLaunchDialog asserts.
QComboBox* ApiBox(ZelvarStartWindow& window)
{
    return window.findChild<QComboBox*>(QStringLiteral("apiBox"));
}

// Runs the dialog modally and lets `action` act on it once the modal loop runs.
int ExecWith(ZelvarStartWindow& window, const std::function<void()>& action)
{
    // The action is queued before exec() because exec() blocks until the dialog closes. With
    // `window` as context, the timer is dropped if the window is destroyed first. The action has
    // to end the dialog itself, or exec() keeps waiting.
    QTimer::singleShot(0, &window, action);
    return window.exec();
}
}  // namespace

TEST(Launcher, FormMatchesTheLaunchDialog)
{
    ZelvarStartWindow window;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Config"));
    // Equal minimum and maximum sizes make the dialog a fixed 450 by 320, so the user cannot
    // resize it.
    EXPECT_EQ(window.minimumSize(), QSize(450, 320));
    EXPECT_EQ(window.maximumSize(), QSize(450, 320));
    EXPECT_FALSE(window.windowIcon().isNull());

    QComboBox* apiBox = ApiBox(window);
    ASSERT_NE(apiBox, nullptr);
    // The order matters as well as the count: the other tests use the API constants as item
    // positions, with DirectX 12 at 0 and Vulkan at 1.
    ASSERT_EQ(apiBox->count(), 2);
    EXPECT_EQ(apiBox->itemText(0), QStringLiteral("DirectX 12"));
    EXPECT_EQ(apiBox->itemText(1), QStringLiteral("Vulkan"));
    EXPECT_EQ(window.findChild<QPushButton*>(QStringLiteral("openButton"))->text(), QStringLiteral("open"));
    EXPECT_EQ(window.findChild<QPushButton*>(QStringLiteral("closeButton"))->text(), QStringLiteral("close"));
}

TEST(Launcher, OffersOnlyTheApisOfThisPlatform)
{
    ZelvarStartWindow window;
    QComboBox* apiBox = ApiBox(window);
    // A combo box has no call to ask whether a single item is enabled, so the test goes to the
    // model behind it. The cast gives null if the box uses another kind of model.
    auto* model = qobject_cast<QStandardItemModel*>(apiBox->model());
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->item(DirectX12)->isEnabled(), ZelvarEditor::Core::IsDirectX12Available());
    EXPECT_TRUE(model->item(Vulkan)->isEnabled());
    // Where DirectX 12 is unavailable, its item stays in the list but is disabled, so the dialog
    // must start on Vulkan and not on the first item.
    if (!ZelvarEditor::Core::IsDirectX12Available())
    {
        EXPECT_EQ(apiBox->currentIndex(), Vulkan);
        EXPECT_EQ(window.SelectedApi(), Vulkan);
    }
}

TEST(Launcher, SelectedApiFollowsTheCurrentItem)
{
    struct Case
    {
        int index;
        int32_t api;
    };
    // Each case gets a fresh window. Item 0 is tried even where it is disabled, since
    // setCurrentIndex selects disabled items too.
    for (const Case& c : {Case{1, Vulkan}, Case{0, DirectX12}, Case{1, Vulkan}})
    {
        ZelvarStartWindow window;
        // The other item is chosen first, so the next call is a real change: for index 1 the box
        // goes to 0 and then to 1. Setting the index that is already current would emit no change
        // signal.
        ApiBox(window)->setCurrentIndex(1 - c.index);
        ApiBox(window)->setCurrentIndex(c.index);
        EXPECT_EQ(window.SelectedApi(), c.api) << "item " << c.index;
    }
}

TEST(Launcher, OpenAcceptsWithTheChosenApi)
{
    ZelvarStartWindow window;
    const int result = ExecWith(
        window,
        [&]
        {
            ApiBox(window)->setCurrentIndex(Vulkan);
            QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("openButton")), Qt::LeftButton);
        });
    EXPECT_EQ(result, QDialog::Accepted);
    // The choice is read after exec() has returned, as a caller would: closing the dialog must not
    // lose it.
    EXPECT_EQ(window.SelectedApi(), Vulkan);
}

TEST(Launcher, CloseButtonAndWindowFrameReject)
{
    // Three separate ways out of the dialog must all give the same result code, so that a caller
    // has one outcome to handle.
    const std::vector<std::pair<const char*, std::function<void(ZelvarStartWindow&)>>> dismissals{
        {"close button",
         [](ZelvarStartWindow& window) {
             QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("closeButton")), Qt::LeftButton);
         }},
        {"window frame", [](ZelvarStartWindow& window) { window.close(); }},
        {"escape key", [](ZelvarStartWindow& window) { QTest::keyClick(&window, Qt::Key_Escape); }},
    };
    for (const auto& [name, dismiss] : dismissals)
    {
        ZelvarStartWindow window;
        // The init-capture is there because `dismiss` is a structured binding, which lambdas
        // cannot capture directly before C++20.
        EXPECT_EQ(ExecWith(window, [&window, &dismiss = dismiss] { dismiss(window); }), QDialog::Rejected)
            << name;
    }
}

TEST(Launcher, TheProjectFieldStartsEmptyAndOffersTheRecentProjects)
{
    QSettings settings;
    const QString key = QString::fromLatin1(ZelvarStartWindow::kRecentProjectsKey);
    // The recent projects live in persistent settings, so the stored value is set aside here and
    // put back at the end of the test.
    const QVariant kept = settings.value(key);
    settings.remove(key);
    // Remembering A, B and A again must give the list A, B: the repeated project moves to the
    // front and is not listed twice.
    ZelvarStartWindow::RememberProject(QStringLiteral("/projects/A"));
    ZelvarStartWindow::RememberProject(QStringLiteral("/projects/B"));
    ZelvarStartWindow::RememberProject(QStringLiteral("/projects/A"));

    // The window is created after the projects are remembered, so its list comes from the stored
    // settings.
    ZelvarStartWindow window;
    auto* projectBox = window.findChild<QComboBox*>(QStringLiteral("projectBox"));
    ASSERT_NE(projectBox, nullptr);
    EXPECT_EQ(window.SelectedProject(), QString()) << "empty keeps the project-location rules";
    ASSERT_EQ(projectBox->count(), 2);
    EXPECT_EQ(projectBox->itemText(0), QStringLiteral("/projects/A"));
    EXPECT_EQ(projectBox->itemText(1), QStringLiteral("/projects/B"));
    projectBox->setCurrentIndex(1);
    EXPECT_EQ(window.SelectedProject(), QStringLiteral("/projects/B"));
    settings.setValue(key, kept);
}

TEST(Launcher, BrowseFillsTheProjectFieldAndAMissingFolderIsRefused)
{
    QTemporaryDir project;
    ZelvarStartWindow window;
    // The handler is set up before the click, because the click does not return until the modal
    // file dialog has closed.
    WhenModal<QFileDialog>(
        [&project](QFileDialog* dialog)
        {
            dialog->setDirectory(project.path());
            // accept() is protected in QFileDialog but public in QDialog. The cast makes the call
            // compile, and virtual dispatch still runs the file dialog's own version.
            static_cast<QDialog*>(dialog)->accept();
        });
    window.findChild<QPushButton*>(QStringLiteral("browseProjectButton"))->click();
    EXPECT_EQ(window.SelectedProject(), project.path());

    // The text is typed, not picked, and names a subfolder that was never created, so the check
    // has to happen when "open" is clicked.
    window.findChild<QComboBox*>(QStringLiteral("projectBox"))
        ->setEditText(project.path() + QStringLiteral("/gone"));
    QString refusal;
    const int result = ExecWith(window,
                                [&]
                                {
                                    // Two modal loops are nested here: the launcher's and, inside
                                    // it, the message box's. The handler closes the box first and
                                    // then rejects the launcher so that ExecWith can return.
                                    WhenModal<QMessageBox>(
                                        [&refusal, &window](QMessageBox* box)
                                        {
                                            refusal = box->text();
                                            box->accept();
                                            window.reject();
                                        });
                                    window.findChild<QPushButton*>(QStringLiteral("openButton"))->click();
                                });
    // Had the click accepted the missing folder, exec() would have returned Accepted.
    EXPECT_EQ(result, QDialog::Rejected) << "the launcher stayed open after the refusal";
    EXPECT_TRUE(refusal.contains(QStringLiteral("does not exist"))) << refusal.toStdString();
}
