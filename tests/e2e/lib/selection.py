"""A selection owner of the test's own on the test's X server: it holds a text as the
clipboard (CLIPBOARD) or as the selected text (PRIMARY), so that the program can paste it
with its keys or the middle button, as it would paste from another program."""

import threading

from Xlib import X, Xatom
from Xlib import display as xdisplay
from Xlib.protocol import event


class SelectionOwner:
    def __init__(self, selection, text):
        self.display = xdisplay.Display()
        self.window = self.display.screen().root.create_window(0, 0, 1, 1, 0,
                                                               X.CopyFromParent)
        self.selection = self.display.intern_atom(selection)
        self.targets = self.display.intern_atom("TARGETS")
        self.formats = {
            self.display.intern_atom("UTF8_STRING"): text.encode("utf-8"),
            self.display.intern_atom("text/plain;charset=utf-8"): text.encode("utf-8"),
            Xatom.STRING: text.encode("latin-1", "replace"),
        }
        self.window.set_selection_owner(self.selection, X.CurrentTime)
        self.display.sync()
        if self.display.get_selection_owner(self.selection) != self.window:
            raise RuntimeError(f"could not own the selection {selection}")
        # Serves requests until another program takes the selection; it dies with the test.
        threading.Thread(target=self._serve, daemon=True).start()

    def _serve(self):
        while True:
            request = self.display.next_event()
            if request.type == X.SelectionClear:
                return
            if request.type != X.SelectionRequest:
                continue
            answer = request.property if request.property != X.NONE else request.target
            if request.target == self.targets:
                request.requestor.change_property(answer, Xatom.ATOM, 32,
                                                  [self.targets, *self.formats])
            elif request.target in self.formats:
                request.requestor.change_property(answer, request.target, 8,
                                                  self.formats[request.target])
            else:
                answer = X.NONE
            notify = event.SelectionNotify(time=request.time, requestor=request.requestor,
                                           selection=request.selection, target=request.target,
                                           property=answer)
            request.requestor.send_event(notify)
            self.display.flush()
