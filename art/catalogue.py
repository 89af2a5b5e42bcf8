"""The 70 pictures: name, size, grey-level count and role, as pictures/catalogue.txt lists them."""

import os

TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "pictures", "catalogue.txt")
_ROLES = {"nameStrip": "strip", "titleTile": "tile"}  # the table's role names, shortened here


def _rows():
    """(form, control, index or None, width, height, greys, role, mask index or None), in slot order."""
    with open(TABLE, encoding="utf-8") as f:
        for line in f:
            if not line.strip() or line.startswith("#"):
                continue
            form, control, index, w, h, role, greys, mask = line.split()
            yield (form, control, None if index == "-" else int(index), int(w), int(h), int(greys),
                   _ROLES.get(role, role), None if mask == "-" else int(mask))


_ROWS = list(_rows())


class Entry:
    def __init__(self, form, control, index, w, h, greys, role):
        self.form, self.control, self.index = form, control, index
        self.w, self.h, self.greys, self.role = w, h, greys, role

    @property
    def key(self):
        """Name inside its form: 'king(3)' or 'logo'."""
        return self.control if self.index is None else "%s(%d)" % (self.control, self.index)

    @property
    def name(self):
        return "%s.%s" % (self.form, self.key)

    @property
    def path(self):
        f = self.control if self.index is None else "%s-%d" % (self.control, self.index)
        return "%s/%s.bmp" % (self.form, f)


CATALOGUE = [Entry(*r[:7]) for r in _ROWS]
BY_NAME = {e.name: e for e in CATALOGUE}

# figure picture -> its mask (the shared masks of heads 6, 8, 10 included)
MASK_OF = {"%s.%s(%d)" % (form, control, index): "%s.%s(%d)" % (form, control, mask)
           for form, control, index, _, _, _, _, mask in _ROWS if mask is not None}

MIRRORS = {  # picture -> the picture it mirrors left to right
    "mekurabe.king(14)": "mekurabe.king(0)", "mekurabe.king(15)": "mekurabe.king(1)",
    "mekurabe.king(16)": "mekurabe.king(2)", "mekurabe.king(17)": "mekurabe.king(3)",
    "mekurabe.king(18)": "mekurabe.king(4)", "mekurabe.king(19)": "mekurabe.king(5)",
    "aoboze.hat(6)": "aoboze.hat(4)", "aoboze.hat(7)": "aoboze.hat(5)",
}
SHADED = {"rokuroku.head(6)": "rokuroku.head(0)", "rokuroku.head(8)": "rokuroku.head(2)",
          "rokuroku.head(10)": "rokuroku.head(4)"}

# background -> (fading columns, side)
FADES = {"mekurabe.back": (44, "left"), "aoboze.back": (54, "right"), "rokuroku.back": (65, "right")}
# background -> area under its name strip that must stay light: x0, x1, y0, y1 inclusive
LIGHT = {"mekurabe.back": (69, 118, 0, 119), "aoboze.back": (320, 369, 0, 129),
         "rokuroku.back": (50, 99, 0, 139)}

assert len(CATALOGUE) == 70 and len(MASK_OF) == 28
