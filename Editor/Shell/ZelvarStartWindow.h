// The launcher: picks the graphics API before the editor core starts.
#pragma once

#include <QDialog>
#include <QPixmap>

#include <cstdint>
#include <memory>

namespace Ui
{
class ZelvarStartWindowClass;
}

namespace ZelvarEditor::GUI::QT
{
class ZelvarStartWindow : public QDialog
{
    Q_OBJECT

public:
    explicit ZelvarStartWindow(QWidget* parent = nullptr);
    ~ZelvarStartWindow() override;

    // Core::GraphicApi code of the current "apiBox" item; read it after exec() accepted.
    int32_t SelectedApi() const { return m_selectedApi; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void SelectApiAtIndex(int index);

    std::unique_ptr<Ui::ZelvarStartWindowClass> m_ui;
    int32_t m_selectedApi = 0;
    QPixmap m_splash;
};
}  // namespace ZelvarEditor::GUI::QT
