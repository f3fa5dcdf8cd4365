"""Where things are on the 640x480 screen, as the program's own tables say
(src/shell/control_table.h, title_screen.cpp, file_dialog*.cpp,
help_screen.cpp, messages.cpp). Rectangles are inclusive hit areas
(x1, y1, x2, y2): a click anywhere inside acts."""

LAST_X, LAST_Y = 639, 479


def cell(column, row):
    return (120 * column, 300 + 30 * row, 120 * (column + 1), min(300 + 30 * (row + 1), LAST_Y))


def inside_frame(rect):
    x1, y1, x2, y2 = rect
    return (x1 + 1, y1 + 1, x2 if x2 == LAST_X else x2 - 1, y2 if y2 == LAST_Y else y2 - 1)


def arrow_squares(rect):
    """A control with its two squares at the right, one above the other."""
    x = rect[2] - 15
    middle = rect[1] + 15
    return ((x, rect[1], x + 15, middle), (x, middle, x + 15, rect[3]))


# name: (cell, squares or None); squares are (up, down) or (left, right).
PANEL = {}
for column, names in enumerate((
        ("Anzeige Alles", "Anzeige Ausschnitt", "Hall", "Echo", "Raumklang", "Hören"),
        ("Glätten", "Entfernen", "Lauter", "Leiser", "Einblenden", "Ausblenden"),
        ("Langsamer", "Schneller", "Rückwärts", "Rauschfilter", "Einlesen Puffer", "Hören Puffer"),
        ("File Packen", "???", "Speichern Puffer", "Einfügen Puffer", "Übersch. mit Puffer", "Anfügen Puffer"))):
    for row, name in enumerate(names):
        rect = cell(column, row)
        PANEL[name] = (rect, arrow_squares(rect) if row >= 2 else None)
PANEL["Marke 1"] = ((480, 300, 560, 330), ((480, 315, 495, 330), (545, 315, 560, 330)))
PANEL["Marke 2"] = ((560, 300, 639, 330), ((560, 315, 575, 330), (625, 315, 639, 330)))
PANEL["Datenlänge"] = ((480, 330, 639, 360), ((625, 330, 639, 345), (625, 345, 639, 360)))
for name, rect in (("Mix Puffer", (480, 360, 600, 390)), ("Sample Rate", (480, 390, 600, 420)),
                   ("File Laden", (480, 420, 600, 450)), ("Speichern", (480, 450, 600, 479))):
    PANEL[name] = (rect, arrow_squares(rect))
PANEL["HILFE"] = ((600, 360, 639, 420), None)
PANEL["ENDE"] = ((600, 420, 639, 479), None)


def command_area(name):
    rect, squares = PANEL[name]
    area = inside_frame(rect)
    if squares is not None and name not in ("Marke 1", "Marke 2", "Datenlänge"):
        area = (area[0], area[1], squares[0][0] - 1, area[3])
    return area


def square_area(name, which):
    return inside_frame(PANEL[name][1][which])


EFFECTS = ("Hall", "Echo", "Raumklang", "Glätten", "Entfernen", "Lauter", "Leiser", "Einblenden",
           "Ausblenden", "Langsamer", "Schneller", "Rückwärts", "Rauschfilter", "File Packen")
SCOPED = ("Hall", "Echo", "Raumklang", "Hören", "Lauter", "Leiser", "Einblenden", "Ausblenden",
          "Rückwärts", "Rauschfilter")
BUFFER_COMMANDS = ("Einlesen Puffer", "Einfügen Puffer", "Übersch. mit Puffer", "Anfügen Puffer",
                   "Mix Puffer", "Hören Puffer", "Speichern Puffer")
VIEWS = ("Anzeige Alles", "Anzeige Ausschnitt")

# The wave area: markers are set at rows 0..263; the strip below it up to
# the panel holds the section line, the progress line and the status line.
WAVE = (0, 0, 639, 263)
BELOW_WAVE = (0, 264, 639, 299)
# A right click here stops playback and does nothing else.
UNUSED_SPOT = (424, 345)

# Title screen: the port buttons' hit areas lie inside their frames.
PORTS = {"210": (120, 160), "220": (190, 230), "230": (260, 300),
         "240": (340, 380), "250": (410, 450), "260": (480, 520)}
PORT_ROWS = (351, 369)

# The file dialog.
DRIVE_A = (104, 72, 114, 82)
DRIVE_C = (104, 96, 114, 106)
FOLDERS_PER_PAGE = 12
FILES_PER_PAGE = 30


def folder_row(row):
    return (121, 78 + 10 * row, 238, 86 + 10 * row)


def file_row(row):
    return (256, 78 + 10 * row, 384, 86 + 10 * row)


FOLDERS_DOWN = (171, 212, 234, 225)
FOLDERS_UP = (106, 212, 169, 225)
FILES_UP = (255, 396, 319, 410)
FILES_DOWN = (320, 396, 384, 410)
LADEN = (320, 411, 384, 425)
ABBRUCH = (255, 411, 319, 425)

# The error box's WEITER, a question's two buttons (ENDE or JA, ZURÜCK or
# NEIN), and the help window's WEITER and ENDE.
BOX_WEITER = (290, 126, 350, 142)
QUESTION_BUTTONS = ((226, 126, 286, 142), (354, 126, 414, 142))
HELP_WEITER = (172, 317, 228, 331)
HELP_ENDE = (126, 318, 164, 331)


def contains(rect, x, y):
    return rect[0] <= x <= rect[2] and rect[1] <= y <= rect[3]


def main_screen_place(x, y):
    """What the main screen has at (x, y), for reports."""
    if y <= WAVE[3]:
        return "the wave area"
    for name, (_, squares) in PANEL.items():
        for which, arrow in enumerate(("upper/left", "lower/right") if squares else ()):
            if contains(square_area(name, which), x, y):
                return "%s, %s arrow" % (name, arrow)
        if contains(command_area(name), x, y):
            return name
    return "no control"
