#pragma once

#include <QSize>

class QWidget;

namespace hal {

// Sizes a top-level window to wanted where the screen it opens on has room, and
// never larger than that screen (a 1366x768 laptop included), title bar and
// borders counted, so nothing at its bottom falls off the screen; centres it there.
void fitToScreen(QWidget *window, QSize wanted);

} // namespace hal
