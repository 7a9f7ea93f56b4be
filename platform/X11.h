#pragma once

#include <xcb/xcb.h>
#include <string_view>

namespace veltrac {

// The X server connection of Qt's X11 platform; null on any other platform.
xcb_connection_t* X11Connection();

// The atom named `name` (XCB_ATOM_NONE when the server gives none).
xcb_atom_t InternAtom(xcb_connection_t* connection, std::string_view name);

}  // namespace veltrac
