// Lets a picker field take an asset file dragged from the asset browser.
#pragma once

#include <functional>
#include <string>

class QWidget;

// From now on `field` takes drags whose file `take` accepts: `take(path, false)` tells whether
// the field takes the file at `path`, and `take(path, true)` stores its asset as if it was chosen.
void AcceptAssetDrops(QWidget& field, std::function<bool(const std::string& path, bool drop)> take);
