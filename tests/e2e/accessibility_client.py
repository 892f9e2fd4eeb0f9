"""An assistive client on the session bus, as a screen reader would be one.

  accessibility_client.py enable
      turns accessibility on for the session, as a screen reader does when it starts
  accessibility_client.py tree APPLICATION
      prints the accessible tree of the named application as JSON: role, name, states,
      actions, extents on the screen ([x, y, width, height]) and children of
      every object
  accessibility_client.py act APPLICATION ROLE NAME ACTION
      performs the named action of the first object with that role and name
  accessibility_client.py listen
      prints "listening" once it listens, then, a JSON line each, every change of a tick, of a
      name or of the focus that any application announces: [event type, the object's name, the
      new tick or focus]; an application started after that line knows at once that someone
      listens

Each command waits for the application to appear and exits non-zero when it cannot do its work.
"""

import json
import sys
import time
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, Gio, GLib  # noqa: E402

PATIENCE_SECONDS = 30

# libatspi marks its action calls deprecated both ways round; they work either way.
warnings.simplefilter("ignore", DeprecationWarning)


def enable():
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    bus.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
                  GLib.Variant("(ssv)", ("org.a11y.Status", "IsEnabled",
                                         GLib.Variant("b", True))),
                  None, Gio.DBusCallFlags.NONE, PATIENCE_SECONDS * 1000, None)


def application(name):
    deadline = time.monotonic() + PATIENCE_SECONDS
    while time.monotonic() < deadline:
        desktop = Atspi.get_desktop(0)
        for index in range(desktop.get_child_count()):
            candidate = desktop.get_child_at_index(index)
            if candidate is not None and candidate.get_name() == name \
                    and candidate.get_child_count() > 0:
                return candidate
        time.sleep(0.1)
    sys.exit(f"no application named {name} appeared")


def actions_of(accessible):
    action = accessible.get_action_iface()
    if action is None:
        return []
    return [action.get_action_name(index) for index in range(action.get_n_actions())]


def extents_of(accessible):
    component = accessible.get_component_iface()
    if component is None:
        return []
    box = component.get_extents(Atspi.CoordType.SCREEN)
    return [box.x, box.y, box.width, box.height]


def describe(accessible):
    states = accessible.get_state_set().get_states()
    return {
        "role": accessible.get_role_name(),
        "name": accessible.get_name(),
        "states": sorted(state.value_nick for state in states),
        "actions": actions_of(accessible),
        "extents": extents_of(accessible),
        # A window that closes while it is read (a box) leaves no child behind.
        "children": [describe(child) for child in (accessible.get_child_at_index(index)
                                                   for index in range(accessible.get_child_count()))
                     if child is not None],
    }


def find(accessible, role, name):
    if accessible.get_role_name() == role and accessible.get_name() == name:
        return accessible
    for index in range(accessible.get_child_count()):
        found = find(accessible.get_child_at_index(index), role, name)
        if found is not None:
            return found
    return None


def act(app_name, role, name, action_name):
    target = find(application(app_name), role, name)
    if target is None:
        sys.exit(f"no {role} named {name}")
    names = actions_of(target)
    if action_name not in names:
        sys.exit(f"the {role} {name} has no action {action_name}, only {names}")
    if not target.get_action_iface().do_action(names.index(action_name)):
        sys.exit(f"the {role} {name} refused {action_name}")


def listen():
    def report(event):
        print(json.dumps([event.type, event.source.get_name(), event.detail1],
                         ensure_ascii=False), flush=True)

    listener = Atspi.EventListener.new(report)
    for kind in ("object:state-changed:checked", "object:property-change:accessible-name",
                 "object:state-changed:focused"):
        listener.register(kind)
    print("listening", flush=True)
    Atspi.event_main()


def main(arguments):
    if arguments[:1] == ["enable"]:
        enable()
    elif arguments[:1] == ["tree"] and len(arguments) == 2:
        print(json.dumps(describe(application(arguments[1])), ensure_ascii=False))
    elif arguments[:1] == ["act"] and len(arguments) == 5:
        act(*arguments[1:])
    elif arguments == ["listen"]:
        listen()
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv[1:])
