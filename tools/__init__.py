"""Makes tools/ a package, so `python3 -m tools.content` finds the content generators here ahead of
any installed package of the same name."""
