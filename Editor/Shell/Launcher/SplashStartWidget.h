// The frameless splash shown while the editor core compiles shaders and loads assets and the scene.
#pragma once

#include <QPixmap>
#include <QWidget>
#include <memory>

namespace Ui
{
class SplashStartWidgetClass;
}

namespace ZelvarEditor::GUI::QT
{
class SplashStartWidget : public QWidget
{
    Q_OBJECT

public:
    explicit SplashStartWidget(QWidget* parent = nullptr);
    ~SplashStartWidget() override;

    // Shows one start-up stage: the status text and the progress (0-100), repainted at once.
    void ShowStage(const QString& status, int progress);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::unique_ptr<Ui::SplashStartWidgetClass> m_ui;
    QPixmap m_splash;
};
}  // namespace ZelvarEditor::GUI::QT
