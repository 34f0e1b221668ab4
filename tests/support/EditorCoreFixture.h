// A fresh editor application on a temporary project for each test, optionally with the renderer.
#pragma once

#include <ZelvarEditor/EngineApplication.h>

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

class EditorCoreFixture : public ::testing::Test
{
protected:
    // Without the renderer the application is pointed at a folder without the renderer library,
    // so GetGPUApplication is null. A project template is copied into the temporary project.
    explicit EditorCoreFixture(bool withRenderer = false, std::filesystem::path projectTemplate = {})
        : m_withRenderer(withRenderer), m_projectTemplate(std::move(projectTemplate))
    {
    }

    // The sample project the build places beside the test programs, as a project template.
    static std::filesystem::path SampleProjectTemplate();

    void SetUp() override;
    void TearDown() override;

    std::filesystem::path ProjectPath() const;
    // Writes an empty scene file "Assets/<name>.zscene" and returns its project-relative path.
    std::string CreateSceneFile(const std::string& name);
    // Records every selection string published from now on.
    const std::vector<std::string>& PublishedSelections() const { return m_selections; }

    ZelvarEditor::Core::EngineApplication* m_engine = nullptr;

private:
    bool m_withRenderer;
    std::filesystem::path m_projectTemplate;
    QTemporaryDir m_project;
    QTemporaryDir m_programFolder;
    std::vector<std::string> m_selections;
    uint64_t m_selectionCallbackId = 0;
};
