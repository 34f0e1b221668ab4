// Finding what a user would see cut off in a panel: texts narrower than they need, controls
// squeezed below their least size, and controls reaching past a panel's edge.
#pragma once

#include <QStringList>
#include <QWidget>

// One line per cut-off control shown inside `root` ("QLabel 'Movement Speed': 96 px for 120 px of
// text"). Inside a scroll area a control may lie below the visible part (the user scrolls to it),
// never beside it.
QStringList ClippedParts(const QWidget& root);
