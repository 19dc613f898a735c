#!/usr/bin/env python3
"""Stores a packed skin in the skin component of both programs' main windows.

    python3 tools/store_skin.py [skin/Folhavida.skn]

Writes the "SkinStream" value of SkinData1 in app/forms/TForm1.desc and
updater/forms/Tform_MainWindow.desc: the skin's length as an Int32 (little-endian), then its bytes,
in hex, 32 bytes a line as the description writer lays binary values out. The component is added
before the main window's hint component (or at the end of the window) when a description has none.
Only Active is stored besides the skin: every other setting of the component is at its default.
"""
import pathlib
import re
import struct
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
FORMS = ["app/forms/TForm1.desc", "updater/forms/Tform_MainWindow.desc"]
INDENT = "  "  # a child of the root object


def component(skin: bytes) -> str:
    value = struct.pack("<i", len(skin)) + skin
    inner = INDENT + "    "
    lines = [value[i:i + 32].hex().upper() for i in range(0, len(value), 32)]
    return (f"{INDENT}object SkinData1: TSkinData\n"
            f"{INDENT}  Active = True\n"
            f"{INDENT}  SkinStream = {{\n" + "\n".join(inner + line for line in lines) + "}\n"
            f"{INDENT}end\n")


def store(text: str, skin: bytes) -> str:
    block = component(skin)
    existing = re.compile(r"^  object SkinData1: TSkinData\n.*?^  end\n", re.M | re.S)
    if existing.search(text):
        return existing.sub(lambda _: block, text, count=1)
    hint = re.search(r"^  object HintDesign1: ", text, re.M)
    if hint:
        return text[:hint.start()] + block + text[hint.start():]
    if not text.endswith("end\n"):
        raise SystemExit("the description does not end with its root's 'end'")
    return text[:-len("end\n")] + block + "end\n"


def main() -> None:
    skin_path = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else ROOT / "skin/Folhavida.skn"
    skin = skin_path.read_bytes()
    if len(skin) < 4:
        raise SystemExit(f"{skin_path}: not a packed skin")
    for form in FORMS:
        path = ROOT / form
        text = path.read_text(encoding="utf-8")
        path.write_text(store(text, skin), encoding="utf-8", newline="\n")
        print(f"{form}: SkinStream of {len(skin) + 4} bytes")


if __name__ == "__main__":
    main()
