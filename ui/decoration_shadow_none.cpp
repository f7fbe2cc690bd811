#include "decoration_shadow.h"

namespace placement
{

// Built without Qt's Wayland client interface: Qt 6.4's own decoration draws no shadow, and
// elsewhere the window system's frame is what a person sees.
QMargins DecorationShadow(const QWindow & /*window*/)
{
    return {};
}

} // namespace placement
