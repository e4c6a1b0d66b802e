"""The game's content generators: every generated file under content/, and the casing table the
game compiles in, designed in one place and written in one run (`make content`, which is
`python3 -m tools.content`). content/README.md lists which files are generated and which are made
by hand.

The steps run in this order, each reading what the ones before it wrote:
  letters       the letter templates' colours and labels (the levels copy the letters)
  drop          the drag-and-drop scene, its levels and the templates every scene shares
  throw         the slingshot, launcher and tap scenes (built on the drop scene) and their levels
  menu          the menu scene (it gathers the sounds of every scene in the build list)
  upper table   the casing table, from the fonts and perl's Unicode tables
"""

from . import drop, letters, menu, throw, upper_table

CONTENT_STEPS = (("letters", letters.write), ("drop", drop.write), ("throw", throw.write), ("menu", menu.write))
STEPS = CONTENT_STEPS + (("upper table", upper_table.write),)


def generate(out, steps=STEPS, log=print):
    """Runs the steps into `out` (an Output) in order; `log` gets a line per step and folder written."""
    for name, step in steps:
        start = len(out.written)
        step(out)
        if log:
            for line in out.summary(start):
                log("%s: %s" % (name, line))
    return out.written
