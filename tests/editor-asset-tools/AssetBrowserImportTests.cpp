// Imports started from the asset browser: while one long import runs the window keeps handling
// events, and no other import or file operation can start.
#include "AssetBrowserFixture.h"
#include "BusyWork.h"
#include "ImportQueue.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <fstream>

using ZelvarEditor::GUI::QT::BusyWork;
using ZelvarEditor::GUI::QT::ImportQueue;

namespace
{
// A flat grid of `side` x `side` vertices in two triangles per cell: large enough that importing
// it takes a noticeable time.
void WriteGridModel(const std::string& path, int side)
{
    // Vertices are written row by row, with the column as x, the row as z and a height of 0. The
    // face indices below rely on that order.
    std::ofstream out(path);
    for (int row = 0; row < side; ++row)
    {
        for (int column = 0; column < side; ++column)
        {
            out << "v " << column << " 0 " << row << '\n';
        }
    }
    // Cells lie between neighbouring vertices, so there are side - 1 of them each way, and a side
    // below 2 gives no faces.
    for (int row = 0; row + 1 < side; ++row)
    {
        for (int column = 0; column + 1 < side; ++column)
        {
            // OBJ counts vertices from 1. With a side of 500 the first cell has corner 1, and its
            // triangles are 1 501 2 and 2 501 502.
            const int corner = row * side + column + 1;
            out << "f " << corner << ' ' << corner + side << ' ' << corner + 1 << '\n';
            out << "f " << corner + 1 << ' ' << corner + side << ' ' << corner + side + 1 << '\n';
        }
    }
}

using AssetBrowserImportTest = AssetBrowserFixture;

TEST_F(AssetBrowserImportTest, ALongImportKeepsTheWindowHandlingEventsAndHoldsOtherFileOperations)
{
    QTemporaryDir outside;
    const QString model = outside.path() + "/Terrain.obj";
    // The model is written outside the project, so OpenBrowser does not load it and the import is
    // what brings it in.
    WriteGridModel(model.toStdString(), 500);
    OpenBrowser();
    const auto registry = m_engine->GetAssetManager();
    const auto importButton = m_browser->findChild<QPushButton*>(QStringLiteral("importButton"));
    ASSERT_NE(importButton, nullptr);

    // The flags start true and are only ever and-ed, so one bad tick is remembered to the end.
    // They would also stay true if no tick came, which is why the tick count is checked as well.
    int ticksWhileImporting = 0;
    bool browserHeld = true;
    bool operationsRefused = true;
    bool announced = true;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout,
                     [&]
                     {
                         // Ticks before the import starts or after it ends say nothing about the
                         // held state and are skipped.
                         if (!registry->IsImporting())
                         {
                             return;
                         }
                         ++ticksWhileImporting;
                         announced =
                             announced && BusyWork::Announcer().Running() == "Importing Terrain.obj...";
                         browserHeld = browserHeld && !View()->isEnabled() && !importButton->isEnabled();
                         // Both operations are really attempted on each tick. Once one is let
                         // through the flag is false, and the short circuit stops further
                         // attempts.
                         operationsRefused = operationsRefused && !registry->CreateFolder(".") &&
                                             !registry->ImportExternalFile(model.toStdString(), ".");
                     });
    timer.start();
    // The spy is connected before the import is queued so that the signal cannot be missed.
    QSignalSpy finished(m_browser->Imports(), &ImportQueue::Finished);
    m_browser->Imports()->Add({model}, AssetsPath());
    // Waiting runs the event loop, which is what lets the timer tick during the import.
    ASSERT_TRUE(finished.wait(120000));

    EXPECT_GT(ticksWhileImporting, 0) << "the window handled no events while the model imported";
    EXPECT_TRUE(browserHeld);
    EXPECT_TRUE(operationsRefused);
    EXPECT_TRUE(announced) << "the status bar learns which file imports";
    EXPECT_TRUE(BusyWork::Announcer().Running().isEmpty());
    EXPECT_TRUE(View()->isEnabled());
    EXPECT_TRUE(importButton->isEnabled());
    // These are the names that a folder creation or a second import of the model would have left
    // behind.
    EXPECT_FALSE(std::filesystem::exists(Assets() / "New Folder"));
    EXPECT_FALSE(std::filesystem::exists(Assets() / "Terrain_1.obj"));
    ASSERT_EQ(registry->GetAllMeshEntries().size(), 1U);
    // 499 x 499 cells of two triangles make 6 indices per cell, 1,494,006 in all.
    EXPECT_EQ(registry->GetAllMeshEntries().front().object->GetIndexCount(), 6U * 499U * 499U);
}
}  // namespace
