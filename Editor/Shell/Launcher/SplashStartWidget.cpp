/*
 * Paints a picture behind a status line and a progress bar while start-up work holds the GUI
 * thread; ShowStage sets both and lets waiting events run, which is when paintEvent gets its turn.
 */
#include "SplashStartWidget.h"

#include "ui_SplashStartWidget.h"

#include "EditorLook.h"

#include <QCoreApplication>
#include <QGraphicsDropShadowEffect>
#include <QPainter>

namespace ZelvarEditor::GUI::QT
{
SplashStartWidget::SplashStartWidget(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint),
      m_ui(std::make_unique<Ui::SplashStartWidgetClass>())
{
    InitializeEditorResources();
    m_ui->setupUi(this);
    setAttribute(Qt::WA_TranslucentBackground);
    m_splash = QPixmap(QStringLiteral(":/ZelvarEditorWindow/splash.png"));

    auto* shadow = new QGraphicsDropShadowEffect(m_ui->engineLabel);
    shadow->setBlurRadius(20);
    shadow->setOffset(2, 2);
    shadow->setColor(Qt::darkRed);
    m_ui->engineLabel->setGraphicsEffect(shadow);
}

void SplashStartWidget::ShowStage(const QString& status, int progress)
{
    m_ui->progressBar->setValue(progress);
    m_ui->statusLabel->setText(status);
    // The core's stages block the GUI thread; let the splash repaint before each one.
    QCoreApplication::processEvents();
}

void SplashStartWidget::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    DrawCoveringPicture(painter, rect(), m_splash);
}
// Defined here, where the included form class is complete, as the unique_ptr's deleter needs; the
// header only declares that class.
SplashStartWidget::~SplashStartWidget() = default;
}  // namespace ZelvarEditor::GUI::QT
