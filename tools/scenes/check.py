"""Proves that the committed pictures and hit areas are what the generator writes from its seeds.

    python3 -m tools.scenes.check      (from the repository root; exit 1 naming every file that differs)
"""
import filecmp
import os
import subprocess
import sys
import tempfile


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    art = os.path.join(root, "assets/art/zoom/find")
    library = os.path.join(root, "assets/library/find-scenes.json")
    outlines = os.path.join(root, "tools/scenes/outlines.json")
    with tempfile.TemporaryDirectory() as tmp:
        subprocess.run([sys.executable, "-B", "-m", "tools.scenes", "--art", tmp, "--library",
                        os.path.join(tmp, "find-scenes.json"), "--outlines", os.path.join(tmp, "outlines.json")], cwd=root, check=True)
        differ = []
        for name in sorted(os.listdir(tmp)):
            committed = {"find-scenes.json": library, "outlines.json": outlines}.get(name, os.path.join(art, name))
            if not os.path.exists(committed) or not filecmp.cmp(os.path.join(tmp, name), committed, shallow=False):
                differ.append(os.path.relpath(committed, root))
        for name in sorted(os.listdir(art)):
            if name.endswith(".svg") and not os.path.exists(os.path.join(tmp, name)):
                differ.append(os.path.relpath(os.path.join(art, name), root) + " (not written by the generator)")
    for d in differ:
        print("differs from what tools/scenes writes: " + d)
    if differ:
        print("run: python3 -m tools.scenes")
    return 1 if differ else 0


if __name__ == "__main__":
    sys.exit(main())
