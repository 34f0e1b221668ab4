/*
 * Sets up an editor application on a temporary project before each test and shuts it down
 * afterwards. SetUp fills the project folder before creating the engine on it, then loads a scene
 * and starts recording selections.
 */
#include "EditorCoreFixture.h"

#include <QCoreApplication>

std::filesystem::path EditorCoreFixture::SampleProjectTemplate()
{
    return (QCoreApplication::applicationDirPath() + "/SampleProject").toStdString();
}

void EditorCoreFixture::SetUp()
{
    ASSERT_TRUE(m_project.isValid());
    // Made even without a template, since CreateSceneFile places its scenes there.
    std::filesystem::create_directories(ProjectPath() / "Assets");
    if (!m_projectTemplate.empty())
    {
        // A failed assertion leaves SetUp with m_engine still null.
        ASSERT_TRUE(std::filesystem::is_directory(m_projectTemplate / "Assets")) << m_projectTemplate;
        std::filesystem::copy(
            m_projectTemplate, ProjectPath(),
            std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    }

    ZelvarEditor::Core::ApplicationConfig config;
    config.applicationDirectory =
        (m_withRenderer ? QCoreApplication::applicationDirPath() : m_programFolder.path()).toStdString();
    config.graphicApi = ZelvarEditor::Core::Vulkan;
    m_engine = ZelvarEditor::Core::CreateEngineApplication(config, ProjectPath().string());
    ASSERT_NE(m_engine, nullptr);
    m_engine->CompileShaders();
    m_engine->LoadAssets();
    m_engine->LoadScene(std::string());
    // Registered last, so selections published while loading are not recorded.
    m_selectionCallbackId = m_engine->GetSelectionManager()->RegisterSelectionChangedCallback(
        [this](const std::string& selection) { m_selections.push_back(selection); });
}

void EditorCoreFixture::TearDown()
{
    // GoogleTest runs TearDown even after a fatal failure in SetUp, when there may be no engine.
    if (m_engine != nullptr)
    {
        // The callback captures this fixture, so it must be removed before the fixture is
        // destroyed.
        m_engine->GetSelectionManager()->UnregisterSelectionChangedCallback(m_selectionCallbackId);
        m_engine->ShutDownApplication();
    }
}

std::filesystem::path EditorCoreFixture::ProjectPath() const
{
    return std::filesystem::path(m_project.path().toStdString());
}

std::string EditorCoreFixture::CreateSceneFile(const std::string& name)
{
    const std::string path = "Assets/" + name + ".zscene";
    EXPECT_TRUE(m_engine->GetSceneManager()->CreateScene(name, path, false)) << path;
    return path;
}
