#!/usr/bin/env python3
"""Packs a folder of game files (templates, pictures, sounds) into a content
bundle for the asset server, and writes its published checksum beside it.

    python3 scripts/pack_bundle.py FOLDER OUT/ui

writes OUT/ui (a zip archive of every file under FOLDER, by its path relative
to FOLDER) and OUT/ui.sha256 (the archive's SHA-256 and its name). The game
opens a bundle only when it matches that checksum, and refuses archives with
links or names that leave the archive, so neither is ever written here.
"""
import hashlib
import os
import sys
import zipfile


def pack(folder, out):
    folder = os.path.abspath(folder)
    os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
        for root, dirs, files in os.walk(folder):
            dirs.sort()
            for name in sorted(files):
                path = os.path.join(root, name)
                if os.path.islink(path):
                    raise SystemExit("pack_bundle: refusing the link " + path)
                z.write(path, os.path.relpath(path, folder).replace(os.sep, "/"))
    with open(out, "rb") as f:
        digest = hashlib.sha256(f.read()).hexdigest()
    with open(out + ".sha256", "w") as f:
        f.write(digest + "  " + os.path.basename(out) + "\n")
    return digest


def main():
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    print("pack_bundle:", sys.argv[2], pack(sys.argv[1], sys.argv[2]))


if __name__ == "__main__":
    main()
