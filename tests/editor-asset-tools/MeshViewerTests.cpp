// The mesh viewer on a copy of the sample project: it counts the mesh (or the stand-in sphere),
// a left-button drag orbits its camera about the mesh, the wheel zooms toward it, a right-button
// drag turns the camera and W/S move it, and with a hybrid context it draws the mesh over the
// background.
#include "EditorCoreFixture.h"
#include "FrameShares.h"
#include "MeshViewWindow.h"
#include "QFloatField.h"
#include "QVector3Field.h"
#include "RenderSurfaceWidget.h"
#include "RenderViewport.h"

#include <ZelvarEditor/AssetRegistry.h>
#include <ZelvarEngine/Serialization/SerializationStream.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>

using ZelvarEditor::GUI::QT::MeshViewWindow;

namespace
{
// Opens the viewer on a mesh entry read from the project's metadata and drives it with synthetic
// input. Events go straight to the viewer window, so positions are in its coordinates, and results
// are read back from labels, the camera's transform or the frames shown.
class MeshViewerTest : public EditorCoreFixture
{
protected:
    MeshViewerTest() : EditorCoreFixture(true, SampleProjectTemplate()) {}

    // EXPECT is used because ASSERT returns without a value and so compiles only in a void
    // function. A failed load is therefore reported, and the call still goes on to the first mesh.
    ZelvarEngine::SerializationStream CrystalEntry() const
    {
        ZelvarEngine::SerializationStream metadata;
        EXPECT_TRUE(metadata.LoadFromFile(ProjectPath() / "Assets" / "Models" / "Crystal.gltf.json"));
        return metadata.Array("meshes").at(0);
    }

    // Follows Qt's convention: `button` is the one that caused the event, `held` the set down once
    // it has happened. sendEvent delivers before it returns, so the event can live on the stack.
    static void Send(QWidget& target, QEvent::Type type, QPoint at, Qt::MouseButton button,
                     Qt::MouseButtons held)
    {
        QMouseEvent event(type, QPointF(at), QPointF(target.mapToGlobal(at)), button, held, Qt::NoModifier);
        QApplication::sendEvent(&target, &event);
    }

    // The whole distance arrives as one move, not a series of small ones. A move has no causing
    // button, and the release no longer lists its button as held.
    static void Drag(QWidget& target, Qt::MouseButton button, QPoint from, QPoint to)
    {
        Send(target, QEvent::MouseButtonPress, from, button, button);
        Send(target, QEvent::MouseMove, to, Qt::NoButton, button);
        Send(target, QEvent::MouseButtonRelease, to, button, Qt::NoButton);
    }
};

TEST_F(MeshViewerTest, CountsTheMeshOrTheSphereThatStandsForAnUnknownOne)
{
    const auto entry = CrystalEntry();
    const auto mesh = m_engine->GetAssetManager()->GetMesh(entry.GetGuid("uuid"));
    ASSERT_NE(mesh, nullptr);
    MeshViewWindow viewer(nullptr, entry);
    // findChild matches object names exactly and returns null otherwise, so "vectexLabel" has to
    // stay spelled as the widget spells it.
    EXPECT_EQ(viewer.findChild<QLabel*>(QStringLiteral("vectexLabel"))->text(),
              QStringLiteral("Vertex Count: %1").arg(mesh->GetVertices().size()));
    // Three indices make a triangle: 36 indices would read as 12.
    EXPECT_EQ(viewer.findChild<QLabel*>(QStringLiteral("triangleLabel"))->text(),
              QStringLiteral("Triangle Count: %1").arg(mesh->GetIndices().size() / 3));

    // Only a uuid is given, one the project is expected not to have, which brings up the sphere
    // with its fixed counts.
    ZelvarEngine::SerializationStream unknown;
    unknown.SetString("uuid", "0b6c1a3e-0000-4000-8000-000000000002");
    MeshViewWindow sphere(nullptr, unknown);
    EXPECT_EQ(sphere.findChild<QLabel*>(QStringLiteral("vectexLabel"))->text(), "Vertex Count: 961");
    EXPECT_EQ(sphere.findChild<QLabel*>(QStringLiteral("triangleLabel"))->text(), "Triangle Count: 1800");
}

TEST_F(MeshViewerTest, ALeftDragOrbitsAboutTheMeshTheWheelZoomsARightDragTurnsAndKeysMove)
{
    MeshViewWindow viewer(nullptr, CrystalEntry());
    viewer.resize(900, 500);
    viewer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
    ASSERT_NE(viewer.Camera(), nullptr);
    // A reference to the live transform, so the lambdas below see the camera as it is after each
    // event.
    const auto& transform = *viewer.Camera()->GetTransform();
    // The viewport's centre has to be mapped into window coordinates because the events are sent
    // to the window.
    const QPoint centre = viewer.Viewport()->mapTo(&viewer, viewer.Viewport()->rect().center());
    // The mesh stands at the origin.
    const auto distance = [&] { return transform.GetPosition().Length(); };
    // How far ahead of the camera the origin lies along its view direction. With a unit forward
    // vector, a camera at (0, 0, -5) looking along +z gives 5; a negative result means the mesh is
    // behind.
    const auto depth = [&]
    { return (ZelvarEngine::Vector3() - transform.GetPosition()).Dot(transform.Forward()); };

    const float startDistance = distance();
    const float startDepth = depth();
    const ZelvarEngine::Vector3 start = transform.GetPosition();
    Drag(viewer, Qt::LeftButton, centre, centre + QPoint(80, 30));
    // Without this, a drag that was ignored would pass the next two checks, since both want values
    // that have not changed.
    EXPECT_GT((transform.GetPosition() - start).Length(), 0.5f) << "a left drag goes round the mesh";
    EXPECT_NEAR(distance(), startDistance, 1e-3f);
    // Equal distance alone would also hold for a camera that looks away from the mesh. Equal depth
    // shows that the camera turned along with its path.
    EXPECT_NEAR(depth(), startDepth, 1e-3f) << "the mesh keeps its place in the view";

    const auto wheel = [&](int notches)
    {
        for (int i = 0; i < notches; ++i)
        {
            // An angle delta of 120 is one notch of an ordinary wheel in Qt, which counts in
            // eighths of a degree.
            QWheelEvent event(centre, viewer.mapToGlobal(centre), QPoint(), QPoint(0, 120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(&viewer, &event);
        }
    };
    wheel(1);
    EXPECT_LT(depth(), startDepth) << "the wheel zooms toward the mesh";
    // Far more notches than the first step, so a zoom of fixed steps would be likely to overshoot
    // the origin and turn the depth negative.
    wheel(30);
    EXPECT_GT(depth(), 0.0f) << "and never past it";

    const float angle = transform.GetRotationAngle();
    Drag(viewer, Qt::RightButton, centre, centre + QPoint(80, 30));
    EXPECT_NE(transform.GetRotationAngle(), angle);

    // Copied by value, because `transform` follows the camera and would show the new position on
    // both sides.
    const ZelvarEngine::Vector3 before = transform.GetPosition();
    QTest::keyClick(&viewer, Qt::Key_W);
    const ZelvarEngine::Vector3 after = transform.GetPosition();
    // Passes when at least one coordinate differs, so the test does not depend on which way the
    // camera faces after the drags.
    EXPECT_NE(std::make_tuple(before.x, before.y, before.z), std::make_tuple(after.x, after.y, after.z));
}

TEST_F(MeshViewerTest, DrawsTheMeshAndADragChangesTheImage)
{
    MeshViewWindow viewer(nullptr, CrystalEntry());
    viewer.resize(900, 500);
    viewer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
    const auto context = viewer.Viewport()->GetGraphicContext();
    ASSERT_NE(context, nullptr) << "the preview has its hybrid context";
    const QWidget& surface = *viewer.Viewport()->GetSurface();
    // Waits for a frame with enough drawn in it. This image is also the baseline for the
    // comparison after the drag.
    const QImage first =
        ShownFrameOnce(surface, [](const QImage& frame) { return ShareOfDrawnPixels(frame) > 0.05; });
    // The condition is repeated on the returned frame, so the test fails here if the view stayed
    // empty.
    EXPECT_GT(ShareOfDrawnPixels(first), 0.05) << "the mesh and the floor cover part of the view";
    const QPoint centre = viewer.Viewport()->mapTo(&viewer, viewer.Viewport()->rect().center());
    Drag(viewer, Qt::RightButton, centre, centre + QPoint(120, 0));
    // Compared with `first` rather than with the background, since the mesh may still cover a
    // similar share after the turn.
    const QImage turned = ShownFrameOnce(
        surface, [&](const QImage& frame) { return ShareOfChangedPixels(first, frame) > 0.05; });
    EXPECT_GT(ShareOfChangedPixels(first, turned), 0.05) << "the camera turned";
}
TEST_F(MeshViewerTest, ATypedPositionMovesTheShownMesh)
{
    MeshViewWindow viewer(nullptr, CrystalEntry());
    viewer.resize(900, 500);
    viewer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
    ASSERT_NE(viewer.Viewport()->GetGraphicContext(), nullptr) << "the viewer has its hybrid context";
    const QWidget& surface = *viewer.Viewport()->GetSurface();
    const QImage first =
        ShownFrameOnce(surface, [](const QImage& frame) { return ShareOfDrawnPixels(frame) > 0.05; });

    // The axis fields each have a child named "inputText", so the search narrows to the position,
    // then to x, before it asks for the line.
    auto* input = viewer.findChild<QVector3Field*>(QStringLiteral("positionField"))
                      ->findChild<QFloatField*>(QStringLiteral("xField"))
                      ->findChild<QLineEdit*>(QStringLiteral("inputText"));
    // Cleared first, or the typed digit would join the text already there.
    input->clear();
    QTest::keyClicks(input, QStringLiteral("3"));

    // A smaller share than for the turned camera: only the mesh moves here, while the rest of the
    // view stays as it was.
    const QImage moved = ShownFrameOnce(
        surface, [&](const QImage& frame) { return ShareOfChangedPixels(first, frame) > 0.01; });
    EXPECT_GT(ShareOfChangedPixels(first, moved), 0.01) << "the mesh moved without a camera change";
}
}  // namespace
