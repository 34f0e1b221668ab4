// Acting on modal windows (message boxes, dialogs) that a widget test opens.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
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

// Runs `action` once a visible top-level window of the given class exists, polling until it does.
template <typename Window>
void WhenShown(std::function<void(Window&)> action)
{
    auto* poll = new QTimer(qApp);
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, poll,
                     [poll, action]
                     {
                         for (QWidget* widget : QApplication::topLevelWidgets())
                         {
                             if (auto* window = qobject_cast<Window*>(widget); window && window->isVisible())
                             {
                                 poll->stop();
                                 poll->deleteLater();
                                 action(*window);
                                 return;
                             }
                         }
                     });
    poll->start();
}

// Runs `act`, answering the message boxes it opens with `answers` in turn; returns their texts.
inline QStringList AnsweringMessageBoxes(const QList<QMessageBox::StandardButton>& answers,
                                         const std::function<void()>& act)
{
    QStringList texts;
    std::function<void(int)> answer = [&](int index)
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr)
        {
            QTimer::singleShot(10, [&answer, index] { answer(index); });
            return;
        }
        texts << box->text();
        if (index + 1 < answers.size())
        {
            QTimer::singleShot(0, [&answer, index] { answer(index + 1); });
        }
        box->button(answers[index])->click();
    };
    if (!answers.isEmpty())
    {
        QTimer::singleShot(0, [&answer] { answer(0); });
    }
    act();
    return texts;
}
