#include "platform/widgets/ForeignWindow.h"

#include <QGuiApplication>
#include <cstdlib>
#include <xcb/xcb.h>

namespace kestrava {

bool bringForward(quint64 windowId) {
  if (windowId == 0 || windowId > 0xFFFFFFFFu) return false;
  auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
  if (!connection) return false;
  static const char kActive[] = "_NET_ACTIVE_WINDOW";
  xcb_intern_atom_reply_t* atom =
      xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof kActive - 1, kActive), nullptr);
  if (!atom) return false;
  xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  // The standard request of the window-manager hints, sent to the root window. Its source is a
  // pager's (2), not an application's (1): a window manager guards against programs that take
  // the keyboard from the user's window of their own accord, and rightly refuses a request
  // of the other kind, while this one acts on the user's click.
  xcb_client_message_event_t event{};
  event.response_type = XCB_CLIENT_MESSAGE;
  event.format = 32;
  event.window = xcb_window_t(windowId);
  event.type = atom->atom;
  event.data.data32[0] = 2;
  event.data.data32[1] = XCB_CURRENT_TIME;
  std::free(atom);
  xcb_send_event(connection, 0, screen->root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&event));
  xcb_flush(connection);
  return true;
}

}  // namespace kestrava
