// Acting on modal windows (message boxes, dialogs) that a widget test opens.
#pragma once

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

// Runs `act` on the next modal window of type T once it shows, polling until it does. The poll
// is the returned timer: delete it when the window may no longer come, so that `act` never runs
// after what it refers to is gone. It ends by itself once it acted, and with the application.
template <class T>
QPointer<QTimer> WhenModal(std::function<void(T*)> act)
{
    auto* poll = new QTimer(qApp);
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, poll,
                     [poll, act = std::move(act)]
                     {
                         if (auto* window = qobject_cast<T*>(QApplication::activeModalWidget()))
                         {
                             poll->stop();
                             poll->deleteLater();
                             act(window);
                         }
                     });
    poll->start();
    return poll;
}
