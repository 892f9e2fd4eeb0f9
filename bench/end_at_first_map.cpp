// Loaded (LD_PRELOAD) into a program whose start-up is counted in instructions: the program
// ends as it asks the X server to map a window, its first frame's request, so that what it
// does after, drawing and waiting in its event loop, is not counted.
#include <xcb/xcb.h>

#include <unistd.h>

extern "C" xcb_void_cookie_t xcb_map_window(xcb_connection_t* /*connection*/,
                                            xcb_window_t /*window*/) {
    _exit(0);
}
