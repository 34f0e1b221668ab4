// Making a test's window the active one, which keyboard shortcuts go to.
#pragma once

#include <QWidget>

// Tests running at the same time on the same X server take the focus when they show their
// windows. Without a window manager Qt asks for the focus with the time of the last event it
// saw, which the server ignores once another program has taken the focus later; this asks with
// the server's current time as well, a few times. False when the window never became active.
bool ActivateWindow(QWidget& window);
