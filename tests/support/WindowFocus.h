// Making a test's window the active one, which keyboard shortcuts go to.
#pragma once

#include <QTest>
#include <QWidget>

// Tests running at the same time on the same X server may take the focus for a moment, so this
// asks again a few times; false when the window never became active.
inline bool ActivateWindow(QWidget& window)
{
    for (int attempt = 0; attempt < 5; ++attempt)
    {
        window.raise();
        window.activateWindow();
        if (QTest::qWaitForWindowActive(&window, 2000))
        {
            return true;
        }
    }
    return false;
}
