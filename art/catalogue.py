"""The 70 pictures: name, size, grey-level count and role."""

# (form, control, index or None, width, height, greys, role)
_ROWS = [
    ("mekurabe", "back", None, 422, 468, 16, "background"),
]
_KING = [(75, 49), (71, 63), (54, 73), (70, 62), (71, 65), (61, 72), (71, 60),
         (75, 49), (71, 63), (54, 73)]
for k, (w, h) in enumerate(_KING):
    _ROWS.append(("mekurabe", "king", 2 * k, w, h, 16, "figure"))
    _ROWS.append(("mekurabe", "king", 2 * k + 1, w, h, 2, "mask"))
_ROWS += [
    ("mekurabe", "eye1", 0, 24, 15, 13, "figure"),
    ("mekurabe", "eye1", 1, 24, 15, 2, "mask"),
    ("mekurabe", "eye2", 0, 164, 87, 15, "figure"),
    ("mekurabe", "eye2", 1, 164, 87, 2, "mask"),
    ("mekurabe", "logo", None, 50, 120, 17, "strip"),
    ("aoboze", "back", None, 450, 480, 16, "background"),
    ("aoboze", "body", 0, 147, 172, 16, "figure"),
    ("aoboze", "body", 1, 147, 172, 2, "mask"),
    ("aoboze", "face", 0, 58, 57, 16, "figure"),
    ("aoboze", "face", 1, 58, 57, 2, "mask"),
    ("aoboze", "face", 2, 52, 60, 16, "figure"),
    ("aoboze", "face", 3, 52, 60, 2, "mask"),
]
for k, (w, h) in enumerate([(124, 58), (130, 50), (122, 57), (122, 57)]):
    _ROWS.append(("aoboze", "hat", 2 * k, w, h, 16, "figure"))
    _ROWS.append(("aoboze", "hat", 2 * k + 1, w, h, 2, "mask"))
_ROWS += [
    ("aoboze", "logo", None, 50, 120, 17, "strip"),
    ("rokuroku", "back", None, 440, 480, 16, "background"),
    ("rokuroku", "neck", 0, 104, 380, 16, "figure"),
    ("rokuroku", "neck", 1, 104, 380, 2, "mask"),
    ("rokuroku", "head", 0, 68, 158, 18, "figure"),
    ("rokuroku", "head", 1, 68, 158, 2, "mask"),
    ("rokuroku", "head", 2, 163, 63, 17, "figure"),
    ("rokuroku", "head", 3, 163, 63, 2, "mask"),
    ("rokuroku", "head", 4, 138, 100, 18, "figure"),
    ("rokuroku", "head", 5, 138, 100, 2, "mask"),
    ("rokuroku", "head", 6, 68, 158, 18, "figure"),
    ("rokuroku", "head", 8, 163, 63, 18, "figure"),
    ("rokuroku", "head", 10, 138, 100, 18, "figure"),
    ("rokuroku", "head", 12, 138, 100, 18, "figure"),
    ("rokuroku", "head", 13, 138, 100, 2, "mask"),
    ("rokuroku", "head", 14, 68, 158, 18, "figure"),
    ("rokuroku", "head", 15, 68, 158, 2, "mask"),
    ("rokuroku", "logo", None, 50, 120, 17, "strip"),
]
for i in range(4):
    _ROWS.append(("logo", "logoa", i, 140, 160, 17 if i == 3 else 18, "tile"))
for i in range(4):
    _ROWS.append(("logo", "logob", i, 140, 160, 17 if i == 3 else 18, "tile"))
_ROWS += [
    ("logo", "url", None, 372, 18, 2, "caption"),
    ("logo", "brand", None, 362, 29, 2, "caption"),
    ("logo", "credit", None, 169, 29, 8, "caption"),
]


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


CATALOGUE = [Entry(*r) for r in _ROWS]
BY_NAME = {e.name: e for e in CATALOGUE}

# figure picture -> its mask (the shared masks of heads 6, 8, 10 included)
MASK_OF = {}
for e in CATALOGUE:
    if e.role == "figure":
        m = e.index + 1
        if e.form == "rokuroku" and e.control == "head" and e.index in (6, 8, 10):
            m = e.index - 5
        MASK_OF[e.name] = "%s.%s(%d)" % (e.form, e.control, m)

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
