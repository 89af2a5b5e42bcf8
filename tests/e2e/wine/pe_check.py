#!/usr/bin/python3
"""Checks both Windows builds of the saver as files: PE type, GUI subsystem, the DLLs they import,
the resources the system reads (screen-saver title, version record, icon) and the 70 pictures.

usage: pe_check.py SOURCE_DIR
Exits 77 (skipped) when the Windows builds are absent.
"""
import os
import re
import struct
import sys
import unittest

import pefile

SOURCE_DIR = sys.argv[1] if len(sys.argv) > 1 else os.getcwd()
NAME = "妖怪1.SCR"
BUILDS = {  # build dir: (machine, optional-header magic, what `file` calls it)
    "build-win32": (0x14C, 0x10B, "PE32 i686"),
    "build-win64": (0x8664, 0x20B, "PE32+ x86-64"),
}
RT_STRING, RT_RCDATA, RT_ICON, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST = 6, 10, 3, 14, 16, 24

# The system's own DLLs; a MinGW runtime DLL (libstdc++-6, libgcc_s_*, libwinpthread-1) here means the
# runtime was not linked in and the file would not start on a bare system.
SYSTEM_DLLS = {"kernel32.dll", "user32.dll", "gdi32.dll", "msvcrt.dll"}
UCRT_DLL = re.compile(r"^api-ms-win-crt-[a-z]+-l1-1-0\.dll$")

# The drawing and pointer calls must come from the system, not from a library of our own.
REQUIRED_IMPORTS = {
    "gdi32.dll": {"CreateDCA", "CreateCompatibleDC", "CreateCompatibleBitmap", "SelectObject",
                  "CreateSolidBrush", "Rectangle", "DeleteObject", "BitBlt", "DeleteDC", "SetDIBits"},
    "user32.dll": {"ShowCursor", "SetTimer", "DialogBoxIndirectParamW"},
    "kernel32.dll": {"CreateMutexW", "GetCommandLineW", "ExitProcess", "FindResourceW"},
}

VERSION_STRINGS = {
    "ProductName": "妖怪絵巻スクリーンセーバ1.1",
    "FileVersion": "1.01",
    "ProductVersion": "1.01",
    "InternalName": "妖怪1",
    "OriginalFilename": "妖怪1.SCR",
    "CompanyName": "yokai1 project",
}


def picture_list():
    """The stored files in slot order, from the one picture table."""
    sys.path.insert(0, os.path.join(SOURCE_DIR, "art"))
    import catalogue
    return [e.path for e in catalogue.CATALOGUE]


def assets_dir(build):
    return cache_value(os.path.join(SOURCE_DIR, build), "YOKAI_ASSETS_DIR")


def cache_value(build_dir, name):
    with open(os.path.join(build_dir, "CMakeCache.txt"), encoding="utf-8") as f:
        cache = f.read()
    return re.search(rf"^{name}:PATH=(.*)$", cache, re.M).group(1)


def resource(pe, type_id, res_id):
    for t in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        if t.id != type_id:
            continue
        for r in t.directory.entries:
            if r.id == res_id:
                d = r.directory.entries[0].data.struct
                return pe.get_data(d.OffsetToData, d.Size)
    return None


def resource_ids(pe, type_id):
    for t in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        if t.id == type_id:
            return sorted(r.id for r in t.directory.entries)
    return []


def string_resource(pe, string_id):
    block = resource(pe, RT_STRING, string_id // 16 + 1)
    if block is None:
        return None
    i = 0
    for k in range(16):
        n = struct.unpack_from("<H", block, i)[0]
        i += 2
        if k == string_id % 16:
            return block[i:i + 2 * n].decode("utf-16-le")
        i += 2 * n
    return None


class SaverFile:
    def _check_file(self, build):
        path = os.path.join(SOURCE_DIR, build, NAME)
        machine, magic, label = BUILDS[build]
        pe = pefile.PE(path)
        with self.subTest(build=build, what="type " + label):
            self.assertEqual(pe.FILE_HEADER.Machine, machine)
            self.assertEqual(pe.OPTIONAL_HEADER.Magic, magic)
            self.assertTrue(pe.is_exe())
        with self.subTest(build=build, what="GUI subsystem"):
            self.assertEqual(pe.OPTIONAL_HEADER.Subsystem, pefile.SUBSYSTEM_TYPE["IMAGE_SUBSYSTEM_WINDOWS_GUI"])

        imports = {e.dll.decode().lower(): {i.name.decode() for i in e.imports if i.name}
                   for e in pe.DIRECTORY_ENTRY_IMPORT}
        with self.subTest(build=build, what="system DLLs only"):
            foreign = {d for d in imports if d not in SYSTEM_DLLS and not UCRT_DLL.match(d)}
            self.assertEqual(foreign, set())
            self.assertFalse(hasattr(pe, "DIRECTORY_ENTRY_DELAY_IMPORT"), "delay-loaded DLLs")
        with self.subTest(build=build, what="GDI, USER and process calls"):
            for dll, names in REQUIRED_IMPORTS.items():
                self.assertLessEqual(names, imports.get(dll, set()), dll)

        with self.subTest(build=build, what="no manifest: no DPI awareness declared"):
            self.assertEqual(resource_ids(pe, RT_MANIFEST), [])

        with self.subTest(build=build, what="string 1"):
            self.assertEqual(string_resource(pe, 1), "SCRNSAVE:妖怪1")

        with self.subTest(build=build, what="version record"):
            fixed = pe.VS_FIXEDFILEINFO[0]
            self.assertEqual((fixed.FileVersionMS, fixed.FileVersionLS), (0x00010001, 0))
            self.assertEqual((fixed.ProductVersionMS, fixed.ProductVersionLS), (0x00010001, 0))
            tables, translations = {}, []
            for info in pe.FileInfo[0]:
                for st in getattr(info, "StringTable", []):
                    tables[st.LangID.decode()] = {k.decode(): v.decode() for k, v in st.entries.items()}
                for var in getattr(info, "Var", []):
                    translations.append(var.entry.get(b"Translation"))
            self.assertEqual(list(tables), ["041104B0"])
            fields = tables["041104B0"]
            for key, value in VERSION_STRINGS.items():
                self.assertEqual(fields.get(key), value, key)
            self.assertTrue(fields.get("LegalCopyright", "").strip(), "LegalCopyright")
            self.assertEqual(translations, ["0x0411 0x04b0"])

        with self.subTest(build=build, what="icon 32x32 16 colours"):
            groups = resource_ids(pe, RT_GROUP_ICON)
            self.assertEqual(len(groups), 1)
            group = resource(pe, RT_GROUP_ICON, groups[0])
            _, kind, count = struct.unpack_from("<HHH", group, 0)
            self.assertEqual((kind, count), (1, 1))
            w, h, colours, _, planes, bits, size, icon_id = struct.unpack_from("<BBBBHHIH", group, 6)
            self.assertEqual((w, h, colours), (32, 32, 16))
            image = resource(pe, RT_ICON, icon_id)
            self.assertEqual(len(image), size)
            hsize, iw, ih, _, bitcount = struct.unpack_from("<IiiHH", image, 0)
            self.assertEqual((hsize, iw, ih, bitcount), (40, 32, 64, 4))  # height counts XOR and AND masks

        with self.subTest(build=build, what="70 pictures in slot order"):
            self.assertEqual(resource_ids(pe, RT_RCDATA), list(range(100, 170)))
            base = assets_dir(build)
            for slot, rel in enumerate(picture_list()):
                with open(os.path.join(base, rel), "rb") as f:
                    self.assertEqual(resource(pe, RT_RCDATA, 100 + slot), f.read(), rel)


class PeFiles(SaverFile, unittest.TestCase):
    def test_win32(self):
        self._check_file("build-win32")

    def test_win64(self):
        self._check_file("build-win64")


if __name__ == "__main__":
    missing = [b for b in BUILDS if not os.path.isfile(os.path.join(SOURCE_DIR, b, NAME))]
    if missing:
        print("SKIPPED: no Windows build at " + ", ".join(os.path.join(SOURCE_DIR, b, NAME) for b in missing)
              + " (run 'make windows')")
        sys.exit(77)
    result = unittest.main(argv=[sys.argv[0], "-v"], exit=False).result
    sys.exit(0 if result.wasSuccessful() else 1)
