"""The content generators, run into a scratch folder, write exactly the files committed under
content/: a table changed without `make content`, or a generated file edited by hand, fails here
and is named."""

import filecmp
import os
import shutil
import sys
import tempfile
import unittest

REPO = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
sys.dont_write_bytecode = True  # nothing of the run lands in the source tree
sys.path.insert(0, REPO)

from tools.content import CONTENT_STEPS, generate  # noqa: E402
from tools.content.output import Output  # noqa: E402


def differences(out, committed_root):
    """What tells `out`'s content files from those below `committed_root`: a file that differs or is
    not committed, and a committed file left in a folder the run writes outright."""
    found = []
    for rel in out.written:
        theirs = os.path.join(committed_root, rel)
        if not os.path.exists(theirs):
            found.append("%s: generated, not committed" % rel)
        elif not filecmp.cmp(out.path(rel), theirs, shallow=False):
            found.append("%s: differs from what the generators write" % rel)
    for folder in out.owned:
        for name in sorted(os.listdir(os.path.join(committed_root, folder))):
            rel = os.path.join(folder, name)
            if name.endswith(".json") and rel not in out.written:
                found.append("%s: committed, but no generator writes it" % rel)
    return found


class RegeneratedContent(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.mkdtemp(prefix="jw-content-")
        cls.out = Output(os.path.join(cls.scratch, "out"))
        generate(cls.out, CONTENT_STEPS, log=None)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.scratch)

    def test_matches_the_committed_content(self):
        found = differences(self.out, REPO)
        self.assertEqual(found, [], "run `make content` and commit, or fix the generators:\n  " + "\n  ".join(found))

    def test_names_each_kind_of_difference(self):
        # A copy of what the run wrote, with one file edited, one missing and one left over.
        committed = os.path.join(self.scratch, "committed")
        shutil.copytree(self.out.path("content"), os.path.join(committed, "content"))
        self.assertEqual(differences(self.out, committed), [])
        with open(os.path.join(committed, "content", "scenes", "menu.json"), "a") as f:
            f.write(" ")
        os.remove(os.path.join(committed, "content", "templates", "levels", "tap", "07.json"))
        shutil.copy(os.path.join(committed, "content", "templates", "levels", "drop", "25.json"),
                    os.path.join(committed, "content", "templates", "levels", "drop", "26.json"))
        self.assertEqual(differences(self.out, committed), [
            "content/templates/levels/tap/07.json: generated, not committed",
            "content/scenes/menu.json: differs from what the generators write",
            "content/templates/levels/drop/26.json: committed, but no generator writes it",
        ])


if __name__ == "__main__":
    unittest.main(verbosity=2)
