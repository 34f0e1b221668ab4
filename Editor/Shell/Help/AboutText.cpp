/*
 * Builds the About text line by line and shows it in a modal box whose text can be selected with
 * the mouse. The renderer line reflects whether a GPU device exists at the time of the call.
 */
#include "AboutText.h"

#include <ZelvarEditor/EngineApplication.h>

#include <QMessageBox>
#include <QStringList>
#include <QtGlobal>

namespace ZelvarEditor::GUI::QT
{
QString AboutText()
{
    QStringList lines{QStringLiteral("Zelvar %1").arg(QStringLiteral(ZELVAR_VERSION))};
    const auto* device = Core::GetGPUApplication();
    lines << (device != nullptr
                  ? QStringLiteral("Renderer: Vulkan on %1")
                        .arg(QString::fromStdString(device->GetDeviceDescription()))
                  : QStringLiteral("Renderer: none (the Vulkan renderer did not start; see the console)"));
    // qVersion() names the Qt library loaded at run time, not the one compiled against.
    lines << QStringLiteral("Qt %1").arg(QString::fromLatin1(qVersion()));
    return lines.join(QLatin1Char('\n'));
}

void ShowAboutBox(QWidget* parent)
{
    QMessageBox box(QMessageBox::Information, QStringLiteral("About Zelvar"), AboutText(), QMessageBox::Ok,
                    parent);
    box.setObjectName(QStringLiteral("aboutBox"));
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    box.exec();
}
}  // namespace ZelvarEditor::GUI::QT
