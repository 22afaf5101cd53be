"""The README's python blocks run, in order, in one namespace."""

import os
import re

import pytest

README = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "README.md")


def test_every_python_block_of_the_readme_runs():
    for module in ("matplotlib", "pandas", "sklearn", "shapely", "distributed"):
        pytest.importorskip(module)
    with open(README, encoding="utf-8") as text:
        blocks = re.findall(r"```python\n(.*?)```", text.read(), re.DOTALL)
    assert len(blocks) >= 6
    namespace = {}
    for block in blocks:
        exec(compile(block, README, "exec"), namespace)
