"""The file dialog as the script writer sees it: what each folder of the
fixture lists in each format, and random use of the dialog that never leaves
the run's own folders (above the start folder's parent lie other sessions,
whose listing would differ between the two runs)."""
from . import fixtures, screen

HOME_FILES = {
    0: ["BAD.VOC", "BIG.VOC", "EINSEH~1.VOC", "MID.VOC", "MULTI.VOC", "SHORT.VOC", "TINY.VOC", "V16.VOC"],
    1: ["DRUM.SAM"],
    2: ["BROKEN.WAV", "W16.WAV", "W8.WAV"],
    3: ["NOISE.RAW"],
}
SUB_FILES = {0: ["V%02d.VOC" % n for n in range(1, fixtures.FILES_IN_SUB + 1)], 1: ["PAGE.SAM"], 2: [], 3: []}
MANY_FOLDERS = ["D%02d" % n for n in range(1, fixtures.FOLDERS_IN_MANY + 1)]
# What each File Laden state lists of the files a session saved.
EXTENSIONS = ((".VOC",), (".SAM",), (".WAV", ".IFF"), (".RAW",))


def folders_in(folder):
    if folder == ("..",):
        return [".", "..", "HOME"]
    if folder == ():
        return [".", "..", "MANY", "SUB"]
    return [".", ".."] + (MANY_FOLDERS if folder == ("MANY",) else [])


def files_in(script, folder, format_number):
    known = {(): HOME_FILES, ("SUB",): SUB_FILES}.get(folder, {}).get(format_number, [])
    extensions = EXTENSIONS[format_number]
    saved = [name for place, name in script.saved if place == folder and name.endswith(extensions)]
    return sorted(set(known) | set(saved))


def parent(folder):
    return ("..",) if folder == () else folder[:-1]


def child(folder, name):
    return () if folder == ("..",) else folder + (name,)


class Dialog:
    def __init__(self, script, format_number):
        self.script = script
        self.format = format_number
        self.folder = script.dialog_folder
        self.read_folder()

    def read_folder(self):
        self.files = files_in(self.script, self.folder, self.format)
        self.folders = folders_in(self.folder)
        self.file_page = self.folder_page = self.selected = 0

    def selected_name(self):
        return self.files[self.selected] if self.selected < len(self.files) else None

    # The dialog's controls, each with what it does to the belief.
    def click_file_row(self):
        row = self.script.random.randrange(screen.FILES_PER_PAGE)
        self.script.click(screen.file_row(row), self.script.buttons(0.9, 0.1), hold=0)
        entry = screen.FILES_PER_PAGE * self.file_page + row
        if entry < len(self.files) and self.script.lines[-1].startswith("click"):
            self.selected = entry

    def page_files(self, step):
        offered = self.file_page > 0 if step < 0 else screen.FILES_PER_PAGE * (self.file_page + 1) < len(self.files)
        if self.script.chance(0.5):
            self.script.key("pageup" if step < 0 else "pagedown")
        else:
            self.script.click(screen.FILES_UP if step < 0 else screen.FILES_DOWN, hold=0)
        if offered:
            self.file_page += step
            self.selected = screen.FILES_PER_PAGE * self.file_page

    def move_selection(self, step):
        self.script.key("up" if step < 0 else "down")
        entry = self.selected + step
        if 0 <= entry < len(self.files):
            self.selected = entry
            self.file_page = entry // screen.FILES_PER_PAGE

    def page_folders(self, step):
        self.script.click(screen.FOLDERS_UP if step < 0 else screen.FOLDERS_DOWN, hold=0)
        more = screen.FOLDERS_PER_PAGE * (self.folder_page + 1) < len(self.folders)
        if (step < 0 and self.folder_page > 0) or (step > 0 and more):
            self.folder_page += step

    def click_folder_row(self, row):
        self.script.click(screen.folder_row(row), hold=0)
        entry = screen.FOLDERS_PER_PAGE * self.folder_page + row
        if self.folder_page == 0 and row == 0:
            entry = 1  # "." goes up as ".." does
        if entry < len(self.folders):
            name = self.folders[entry]
            self.folder = parent(self.folder) if name == ".." else child(self.folder, name)
        self.read_folder()

    def change_folder(self):
        """Into a listed folder or up, never above the start folder's parent."""
        rows = range(2, min(len(self.folders), screen.FOLDERS_PER_PAGE))
        if self.folder_page > 0:
            rows = range(0, len(self.folders) - screen.FOLDERS_PER_PAGE * self.folder_page)
        elif self.folder != ("..",):
            rows = list(rows) + [0, 1]
        self.click_folder_row(self.script.random.choice(list(rows)))

    def step_format(self):
        """File Laden's arrows on the panel, or Right and Left: the list shows
        the new format's files from page 0, row 1; at either end nothing."""
        up = self.script.chance(0.6)
        if self.script.chance(0.5):
            self.script.key("right" if up else "left")
        else:
            self.script.click(screen.square_area("File Laden", 0 if up else 1), hold=0)
        wanted = max(0, min(2, self.format + (1 if up else -1)))
        if wanted != self.format:
            self.format = self.script.format_load = wanted
            self.files = files_in(self.script, self.folder, self.format)
            self.file_page = self.selected = 0

    def click_drive(self):
        self.script.click(self.script.random.choice((screen.DRIVE_A, screen.DRIVE_C)), hold=0)
        self.read_folder()

    def idle_click(self):
        """Right clicks and clicks beside the controls do nothing."""
        if self.script.chance(0.5):
            self.script.click(screen.file_row(self.script.random.randrange(30)), 2, hold=0)
        else:
            self.script.click((395, 60, 630, 260), self.script.buttons(), hold=0)

    def wander(self, steps):
        actions = {self.click_file_row: 5, lambda: self.page_files(-1): 1, lambda: self.page_files(1): 2,
                   lambda: self.move_selection(-1): 2, lambda: self.move_selection(1): 3,
                   lambda: self.page_folders(-1): 1, lambda: self.page_folders(1): 1,
                   self.change_folder: 3, self.click_drive: 1, self.idle_click: 1, self.step_format: 2}
        for _ in range(steps):
            self.script.pick(actions)()
            if self.script.chance(0.25):
                self.script.snap()

    def go_where_files_are(self):
        while not self.files:
            self.click_folder_row(2 if self.folder == ("..",) else 1)

    def choose_loadable(self):
        """Most users pick a file that loads: a row of this page that holds one."""
        page = range(screen.FILES_PER_PAGE * self.file_page,
                     min(len(self.files), screen.FILES_PER_PAGE * (self.file_page + 1)))
        rows = [entry for entry in page if self.files[entry] not in fixtures.REFUSED]
        if self.selected_name() in fixtures.REFUSED and rows:
            entry = self.script.random.choice(rows)
            self.script.click(screen.file_row(entry % screen.FILES_PER_PAGE), hold=0)
            self.selected = entry

    def finish(self, load):
        """LADEN or Return, else ABBRUCH or Esc; the name loaded, if any."""
        if load:
            self.script.key("return") if self.script.chance(0.3) else self.script.click(screen.LADEN, hold=0)
        else:
            self.script.key("escape") if self.script.chance(0.5) else self.script.click(screen.ABBRUCH, hold=0)
        self.script.dialog_folder = self.folder
        return self.selected_name() if load else None


def use_dialog(script, format_number, load):
    """A dialog from its opening to its end; the DOS name it loads, if any."""
    dialog = Dialog(script, format_number)
    dialog.wander(script.random.choice((0, 0, 1, 2, 3, 5, 8)))
    if load:
        dialog.go_where_files_are()
        if script.chance(0.8):
            dialog.choose_loadable()
    name = dialog.finish(load)
    if name is not None and name not in fixtures.REFUSED:
        script.loaded = (dialog.folder, name)
    return name
