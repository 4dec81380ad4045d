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
    scenery = os.path.join(root, "assets/library/find-scenery.json")
    with tempfile.TemporaryDirectory() as tmp:
        subprocess.run([sys.executable, "-B", "-m", "tools.scenes", "--art", tmp, "--library",
                        os.path.join(tmp, "find-scenes.json"), "--outlines", os.path.join(tmp, "outlines.json"),
                        "--scenery", os.path.join(tmp, "find-scenery.json")], cwd=root, check=True)
        differ = []
        written = set()
        for folder, _, names in os.walk(tmp):
            for name in sorted(names):
                rel = os.path.relpath(os.path.join(folder, name), tmp)
                written.add(rel)
                committed = {"find-scenes.json": library, "outlines.json": outlines,
                             "find-scenery.json": scenery}.get(rel, os.path.join(art, rel))
                if not os.path.exists(committed) or not filecmp.cmp(os.path.join(folder, name), committed, shallow=False):
                    differ.append(os.path.relpath(committed, root))
        for sub in ("", "scenery"):
            for name in sorted(os.listdir(os.path.join(art, sub))):
                rel = os.path.join(sub, name)
                if name.endswith(".svg") and rel not in written:
                    differ.append(os.path.relpath(os.path.join(art, rel), root) + " (not written by the generator)")
    for d in differ:
        print("differs from what tools/scenes writes: " + d)
    if differ:
        print("run: python3 -m tools.scenes")
    return 1 if differ else 0


if __name__ == "__main__":
    sys.exit(main())
