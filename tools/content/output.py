"""Where a run of the generators reads and writes.

A run writes below an output root: the repository itself (the default) or any other folder, such as
the scratch folder the content test compares with the committed files. It reads a file from where
this run wrote it, and any file it has not written (the hand-made letter shapes, the build list, the
showcase scene) from the repository, so a run into an empty folder makes the same files as one in
place."""

import json
import os

REPO = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
CONTENT = "content"
# The casing table the game compiles in, from the repository's root: the one place that names it.
UPPER_CASE_TABLE = os.path.join("src", "game", "levels", "UpperCaseTable.inc")


class Output:
    def __init__(self, root=REPO, source=REPO):
        self.root = os.path.abspath(root)
        self.source = os.path.abspath(source)
        self.written = []  # paths from the root, in the order written
        self.owned = []  # content folders the run writes outright (see `clear`)

    def path(self, rel):
        """Where a file goes, from its path below the root."""
        return os.path.join(self.root, rel)

    def read_json(self, rel):
        """A content file (`rel` below content/): as this run wrote it, else the repository's."""
        rel = os.path.join(CONTENT, rel)
        base = self.root if rel in self.written else self.source
        with open(os.path.join(base, rel)) as f:
            return json.load(f)

    def exists(self, rel):
        rel = os.path.join(CONTENT, rel)
        return rel in self.written or os.path.exists(os.path.join(self.source, rel))

    def source_names(self, folder):
        """The files of a content folder in the repository, sorted."""
        return sorted(os.listdir(os.path.join(self.source, CONTENT, folder)))

    def write_json(self, rel, data, indent=1):
        """Writes a content file (`rel` below content/) the way every generated file is kept: the
        given indent, ASCII only, a newline at the end."""
        rel = os.path.join(CONTENT, rel)
        path = self.path(rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            json.dump(data, f, indent=indent)
            f.write("\n")
        self.wrote(rel)

    def clear(self, folder):
        """Removes the JSON files of a content folder the run owns outright (a mechanic's levels),
        so a level taken out of a table leaves no file behind."""
        self.owned.append(os.path.join(CONTENT, folder))
        path = self.path(os.path.join(CONTENT, folder))
        if os.path.isdir(path):
            for name in os.listdir(path):
                if name.endswith(".json"):
                    os.remove(os.path.join(path, name))

    def wrote(self, rel):
        if rel not in self.written:
            self.written.append(rel)

    def summary(self, start=0):
        """One line per folder written (from the `start`th file on), in the order first written:
        the folder and its files."""
        folders = {}
        for rel in self.written[start:]:
            folders.setdefault(os.path.dirname(rel), []).append(os.path.basename(rel))
        return ["wrote %s/: %s" % (folder, " ".join(names)) for folder, names in folders.items()]
