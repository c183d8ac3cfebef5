#!/usr/bin/python3
# A screen reader's queries on the editor's first word field, over AT-SPI as a screen
# reader makes them, each timed from the asking until the answer is back: the
# character count, the caret offset, the line at the caret, the last 100 characters
# and the place of the last character on the screen (the caret is put at the end
# first, where a reading would start after Ctrl+End). Run by
# bench/editor_screenreader.sh once the editing window is filled.
#
#   screenreader_probe.py [FIELD_NAME] [REPS]
import statistics
import sys
import time
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

warnings.simplefilter("ignore", DeprecationWarning)  # GetTextAtOffset is the call Qt answers

NAME = sys.argv[1] if len(sys.argv) > 1 else "Slova prvního jazyka"
REPS = int(sys.argv[2]) if len(sys.argv) > 2 else 7


def walk(node):
    yield node
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is not None:
            yield from walk(child)


def find_field():
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        for node in walk(app):
            if node.get_name() == NAME and node.get_role() == Atspi.Role.TEXT:
                return node
    return None


def timed(what, call):
    times, answer = [], None
    for _ in range(REPS):
        start = time.perf_counter()
        answer = call()
        times.append((time.perf_counter() - start) * 1000)
    print(f"  {what:<40} {statistics.median(times):9.2f} ms {max(times):9.2f} ms   {answer}")
    return answer


field = None
for _ in range(100):
    field = find_field()
    if field is not None:
        break
    time.sleep(0.1)
if field is None:
    print(f"screenreader_probe: no text field named {NAME!r}", file=sys.stderr)
    sys.exit(1)

count = Atspi.Text.get_character_count(field)
Atspi.Text.set_caret_offset(field, count)
print(f"  field {NAME!r}: {count:,} characters; {REPS} queries each, median and worst")
timed("character count", lambda: Atspi.Text.get_character_count(field))
caret = timed("caret offset", lambda: Atspi.Text.get_caret_offset(field))
line = timed(
    "the line at the caret",
    # GetTextAtOffset: Qt's bridge answers it (the newer GetStringAtOffset it does not).
    lambda: repr(Atspi.Text.get_text_at_offset(field, max(0, caret - 1), Atspi.TextBoundaryType.LINE_START).content),
)
timed("the last 100 characters", lambda: len(Atspi.Text.get_text(field, max(0, count - 100), count)))


def extents():
    r = Atspi.Text.get_character_extents(field, max(0, count - 1), Atspi.CoordType.SCREEN)
    return (r.x, r.y, r.width, r.height)


timed("the last character's place", extents)
