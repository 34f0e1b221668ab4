// An editor core whose open scene is saved (so nothing is unsaved yet) and that counts the
// render requests inspectors make, with helpers that type into and drag property fields.
#pragma once

#include "EditorCoreFixture.h"

#include <ZelvarEditor/CallbackSubscription.h>
#include <ZelvarEditor/EngineSceneManager.h>

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <fstream>
#include <iterator>
#include <string>

class SceneEditFixture : public EditorCoreFixture
{
protected:
    using EditorCoreFixture::EditorCoreFixture;

    void SetUp() override
    {
        EditorCoreFixture::SetUp();
        m_renderSubscription = {
            m_engine->GetSceneManager(),
            m_engine->GetSceneManager()->RegisterRequestRenderCallback([this] { ++m_renderRequests; }),
            &ZelvarEditor::Core::EngineSceneManager::UnregisterRequestRenderCallback};
    }

    void TearDown() override
    {
        m_renderSubscription.Reset();
        EditorCoreFixture::TearDown();
    }

    // Saves the open scene and starts counting afresh: the edits that follow are the test's.
    void StartEditing()
    {
        ASSERT_TRUE(m_engine->GetSceneManager()->SaveCurrentScene());
        m_renderRequests = 0;
    }

    // The open scene's file after saving the scene as it is now.
    std::string SavedScene()
    {
        const auto scenes = m_engine->GetSceneManager();
        EXPECT_TRUE(scenes->SaveCurrentScene());
        std::ifstream file(ProjectPath() / scenes->GetCurrentScenePath(), std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    // The text input of a number field.
    static QLineEdit* Input(QWidget* field)
    {
        return field->findChild<QLineEdit*>(QStringLiteral("inputText"));
    }

    // Types `text` into a number field in place of its value.
    static void Type(QWidget* field, const QString& text)
    {
        Input(field)->clear();
        QTest::keyClicks(Input(field), text);
    }

    // Drags the label of a number field `pixels` to the right: one press, a few moves, one release.
    static void DragLabel(QWidget* number, int pixels)
    {
        auto* label = number->findChild<QLabel*>(QStringLiteral("label"));
        QTest::mousePress(label, Qt::LeftButton, {}, QPoint(5, 5));
        for (int step = 1; step <= 3; ++step)
        {
            QTest::mouseMove(label, QPoint(5 + pixels * step / 3, 5));
        }
        QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(5 + pixels, 5));
    }

    // The field of type `Field` labelled `label` inside `parent`.
    template <class Field>
    static Field* FieldOf(QWidget* parent, const QString& label)
    {
        for (auto* field : parent->findChildren<Field*>())
        {
            if (field->labelText() == label)
            {
                return field;
            }
        }
        ADD_FAILURE() << "no field " << label.toStdString();
        return nullptr;
    }

    int m_renderRequests = 0;
    ZelvarEditor::Core::CallbackSubscription m_renderSubscription;
};
