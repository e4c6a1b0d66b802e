"""python3 -m tools.content [--out ROOT]: regenerates every generated file, in the repository or
below ROOT (ROOT/content/..., ROOT/src/...), printing what it writes."""

import argparse
import sys

from . import generate
from .output import REPO, Output


def main():
    parser = argparse.ArgumentParser(prog="python3 -m tools.content", description=__doc__.split(":", 1)[1].strip())
    parser.add_argument("--out", default=REPO, help="the root to write below (default: the repository)")
    args = parser.parse_args()
    generate(Output(args.out))
    return 0


if __name__ == "__main__":
    sys.exit(main())
