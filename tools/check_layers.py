#!/usr/bin/env python3
"""Checks that every include in src/ points only where the layer table allows.

A layer may include itself and the layers listed for it. SDL belongs to the
engine alone, and the heavy or platform headers stay out of every header file.
"""
import pathlib
import re
import sys

LAYERS = {
    "CoreLib": [],
    "TypeModel": ["CoreLib"],
    "SharedLib": ["CoreLib", "TypeModel"],
    "Platform": ["CoreLib"],
    "ClientLib": ["CoreLib", "TypeModel", "SharedLib", "Platform"],
    "Engine": ["CoreLib", "Platform"],
    "EngineLib": ["CoreLib", "TypeModel", "SharedLib", "Platform", "ClientLib", "Engine"],
    "ModelBinding": ["CoreLib", "TypeModel", "SharedLib", "Platform", "ClientLib", "Engine", "EngineLib"],
    "Scripts": ["CoreLib", "TypeModel", "SharedLib", "Platform", "ClientLib", "Engine", "EngineLib", "ModelBinding"],
    "Scenes": ["CoreLib", "TypeModel", "SharedLib", "Platform", "ClientLib", "Engine", "EngineLib", "ModelBinding",
               "Scripts"],
    "Authoring": ["CoreLib", "TypeModel", "SharedLib", "Platform"],
    "App": None,  # anything
}

# Headers that cost seconds per including file or tie a header to a platform library.
HEAVY = re.compile(r"^(nlohmann/|CLI/|httplib\.h|SDL|sqlite3\.h|curl/)")
SDL = re.compile(r"^SDL")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def main() -> int:
    src = pathlib.Path(__file__).resolve().parent.parent / "src"
    errors = []
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp") or not path.is_file():
            continue
        layer = path.relative_to(src).parts[0]
        if layer not in LAYERS:
            errors.append(f"{path.relative_to(src)}: folder {layer} is not a layer")
            continue
        allowed = LAYERS[layer]
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            kind, target = match.groups()
            where = f"src/{path.relative_to(src)}:{number}"
            first = target.split("/")[0]
            if kind == '"' and first in LAYERS and allowed is not None and first != layer and first not in allowed:
                errors.append(f"{where}: {layer} may not include {target}")
            if kind == "<" and SDL.match(target) and layer not in ("Engine", "App"):
                errors.append(f"{where}: only Engine includes SDL ({target})")
            if path.suffix == ".h" and kind == "<" and HEAVY.match(target):
                errors.append(f"{where}: keep {target} out of headers")
    for error in errors:
        print(error)
    if errors:
        print(f"layer check: {len(errors)} problem(s)")
        return 1
    print("layer check: ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
