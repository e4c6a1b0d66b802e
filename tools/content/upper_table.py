"""The casing table the game compiles in (output.UPPER_CASE_TABLE), written by
tools/textcase/make_upper_table.pl: its mapping comes from perl's Unicode tables and the characters
the game's fonts draw (fc-query), which Python's standard library has no match for."""

import os
import subprocess

from .output import REPO, UPPER_CASE_TABLE

SCRIPT = os.path.join(REPO, "tools", "textcase", "make_upper_table.pl")


def write(out):
    path = out.path(UPPER_CASE_TABLE)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    subprocess.run(["perl", SCRIPT, path], check=True, stdout=subprocess.DEVNULL)
    out.wrote(UPPER_CASE_TABLE)
