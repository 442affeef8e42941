#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Reads the running program as a screen reader does, through the desktop's accessibility bus
# (AT-SPI): lists every button, field, list and picture slot of each window with its name and
# fails on an anonymous one. It presses a picture slot through its accessible action, loads a
# picture through the open dialog that comes up, and opens the other windows through their
# buttons to read them too.
#   accessibility_tree.py PICTURE
import sys
import time

import pyatspi

# What a user works with; the rest (panels, labels, scroll bars) is only read.
CONTROLS = {
    "push button", "toggle button", "radio button", "check box", "text", "password text",
    "entry", "combo box", "list", "list box", "spin button", "slider", "page tab", "table",
    "tree", "tree table",
}
APP = "Tessaroo"
failures = []


def fail(text):
    failures.append(text)
    print("FAIL:", text, flush=True)


def wait_for(what, find, timeout=20.0):
    end = time.time() + timeout
    while time.time() < end:
        try:
            found = find()
        except Exception:  # the tree changes while it is read
            found = None
        if found:
            return found
        time.sleep(0.2)
    raise SystemExit("timed out waiting for " + what)


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def application():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == APP:
            return app
    return None


def windows(app, title):
    return [w for w in app if w is not None and w.name == title and showing(w)]


def window(title, timeout=20.0):
    return wait_for("the window \"%s\"" % title, lambda: (windows(application(), title) or [None])[0],
                    timeout)


def walk(node, depth=0):
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is None or not showing(child):
            continue
        yield depth, child
        yield from walk(child, depth + 1)


def name_of(node):
    """The name a screen reader announces. A drop-down list's own name is the entry it shows:
    the list is named by the labels it is labelled by."""
    if node.getRoleName() != "combo box":
        return node.name
    labels = []
    for relation in node.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            labels += [relation.getTarget(i).name for i in range(relation.getNTargets())]
    return " ".join(labels)


def controls(win):
    return [n for _, n in walk(win) if n.getRoleName() in CONTROLS]


def check(win, at_least):
    """Lists the window's controls; an anonymous one fails."""
    print("== %s (%s)" % (win.name, win.getRoleName()), flush=True)
    found = controls(win)
    for n in found:
        print("  %-12s %-45r %r" % (n.getRoleName(), name_of(n), n.description), flush=True)
        if not name_of(n).strip():
            fail("anonymous %s in \"%s\" (description %r)" % (n.getRoleName(), win.name,
                                                               n.description))
    if len(found) < at_least:
        fail("\"%s\" shows %d controls, fewer than %d" % (win.name, len(found), at_least))
    return found


def named(win, name, role="push button"):
    for n in controls(win):
        if name_of(n) == name and n.getRoleName() == role:
            return n
    return None


def press(win, name):
    node = wait_for("the button \"%s\" in \"%s\"" % (name, win.name), lambda: named(win, name))
    action = node.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    if "Press" not in names:
        fail("\"%s\" cannot be pressed (actions %r)" % (name, names))
        return
    action.doAction(names.index("Press"))


def main():
    picture = sys.argv[1]
    main_window = window("Tessaroo", 30)
    wait_for("the main window's controls", lambda: len(controls(main_window)) >= 30)
    found = check(main_window, 30)
    by_name = {name_of(n): n for n in found}
    expected = {
        "Open as ...": "push button", "Save as ...": "push button",
        "Resolution / DPI": "push button", "Print now": "push button",
        "Calibrate": "push button", "Converter : JPG to BMP ...": "push button",
        "Gradient ...": "push button", "Page preview ...": "push button",
        "Help": "push button", "Reduce": "push button", "Close": "push button",
        "Text Editor": "push button", "Picture 1": "push button", "Picture 2": "push button",
        "CD 1 - click here to load a picture !": "push button",
        "Picture 1 X in cm": "text", "Picture 2 Y in pixels": "text",
        "Printed width in pixels": "text", "Printed height in pixels": "text",
        "Label model": "combo box", "Printer": "combo box", "Paper": "combo box",
    }
    for name, role in expected.items():
        if name not in by_name:
            fail("no control named %r" % name)
        elif by_name[name].getRoleName() != role:
            fail("%r is a %s, not a %s" % (name, by_name[name].getRoleName(), role))
    # The hints stay as descriptions, with the keys.
    if "Open as ..." in by_name and by_name["Open as ..."].description != "Open as ... (Ctrl+O)":
        fail("\"Open as ...\" is described as %r" % by_name["Open as ..."].description)

    # The slot pressed as a screen reader presses it: the open dialog comes up; a picture
    # chosen there loads, and the slot is then named by the file.
    press(main_window, "CD 1 - click here to load a picture !")
    app = application()
    dialog = wait_for("the open dialog", lambda: [w for w in application() if w is not None
                                                   and showing(w) and w.getRoleName() in
                                                   ("dialog", "file chooser")][0])
    print("== open dialog: %r" % dialog.name, flush=True)
    entry = wait_for("the file name field", lambda: [n for n in controls(dialog)
                                                      if n.getRoleName() == "text" and
                                                      n.getState().contains(
                                                          pyatspi.STATE_EDITABLE) and
                                                      "name" in n.name.lower()][0])
    entry.queryEditableText().setTextContents(picture)
    press(dialog, "Open")
    loaded = picture.rsplit("/", 1)[-1]
    wait_for("the slot named %r" % loaded, lambda: named(main_window, loaded))
    print("slot loaded: %r" % loaded, flush=True)

    # The other windows, opened through their buttons and left through theirs.
    press(main_window, "Page preview ...")
    check(window("Page preview"), 4)
    for command, title, leave in (("Save as ...", "Save : CD", "Cancel"),
                                  ("Open as ...", "Open as ...", "Cancel"),
                                  ("Calibrate", "Calibrate", "No"),
                                  ("Gradient ...", "Vorivadad V1.1", "Close")):
        press(main_window, command)
        win = window(title)
        check(win, 2)
        press(win, leave)
        wait_for("\"%s\" to close" % title, lambda: not windows(application(), title))
    press(main_window, "Text Editor")
    editor = window("ZidoVAruviz")
    check(editor, 8)
    press(editor, "Click here to insert text")
    insert = window("Insert Text :")
    check(insert, 3)
    press(insert, "Quit")
    press(editor, "Cancel")
    wait_for("the editor to close", lambda: not windows(application(), "ZidoVAruviz"))

    if failures:
        print("%d failures" % len(failures))
        return 1
    print("every control is named")
    return 0


sys.exit(main())
