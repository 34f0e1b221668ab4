// Acting on modal windows (message boxes, dialogs) that a widget test opens.
#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

// Runs `act` on the next modal window of type T once it shows (polling until it does).
template <class T>
void WhenModal(std::function<void(T*)> act)
{
    auto* poll = new std::function<void()>();
    *poll = [act = std::move(act), poll]
    {
        if (auto* window = qobject_cast<T*>(QApplication::activeModalWidget()))
        {
            act(window);
            delete poll;
            return;
        }
        QTimer::singleShot(10, *poll);
    };
    QTimer::singleShot(0, *poll);
}
