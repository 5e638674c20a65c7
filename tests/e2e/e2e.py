#!/usr/bin/env python3
"""End-to-end tests: the real program on an X display of its own (Xvfb, no window manager),
driven as a user through the X server (xdotool: keys and mouse), with pictures of the screen
(xwd) on which each case asserts what the user then sees.

The user paths are data: user_paths.txt, one case per [name skin...] header. Cases known to fail
today are listed with the reason they fail for in known_failures.txt.

    tests/e2e/e2e.py --program build/src/vexa                  every case, in its skins
    tests/e2e/e2e.py --program build/src/vexa --case search_box --skin white
    tests/e2e/e2e.py --list

Pictures (PNG) and the program's log go to --out (build/test-output/e2e/<case>-<skin>/)."""

import argparse
import csv
import functools
import io
import http.server
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import figures  # noqa: E402
import picture as pic  # noqa: E402
from picture import Picture  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))


def asan_options():
    """The sanitizers' options for the program: the run's own (the web engine's sized deletes let
    pass, say) followed by ours, which win. The unit tests check for leaks; here the sanitizers
    only stop the program at a fault."""
    inherited = os.environ.get("ASAN_OPTIONS", "")
    return (inherited + ":" if inherited else "") + "detect_leaks=0:intercept_tls_get_addr=0"


SKINS = {"black": 0, "white": 1}
MARKET_TIME = "2026-12-17 14:40"  # a trading afternoon in Shanghai: the market moves, results repeat
SCREEN = (1920, 1080)
SPIRIT = "键盘精灵"  # the keyboard spirit's window title
EXPECT_WAIT = 4.0  # seconds a step waits for the screen to show what it expects (x2 when slow)


class Failure(Exception):
    pass


# ---- the user paths ---------------------------------------------------------------------------

class Case:
    def __init__(self, name, skins, line):
        self.name, self.skins, self.line = name, skins, line
        self.home_files = []  # (relative path, text) written into the fresh home before start
        self.home_page = None  # the address the home page shows (tools/run --home)
        self.home_served = None  # or a page of the source tree served over http by the case
        self.start_commands = []  # done once the main window shows: "command ID" (no menu holds it), "keys TEXT"
        self.steps = []  # (line number, verb, arguments)
        self.program = None  # another program of the build (krvnmain) in place of --program's
        self.login_first = False  # started without an unattended user: its login window first
        self.market_time = MARKET_TIME  # where the embedded market's clock starts


def scrambled(text):
    """TEXT as the program's scrambled configuration files hold it with its default key: the
    scrambled check phrase that begins each of them (taken from a shipped one), then the text's
    bytes each XORed with the key."""
    key = b"38271946"
    with open(os.path.join(HERE, "..", "..", "resources", "config", "toolbar_new.xml"), "rb") as f:
        header = f.read(32)
    return header + bytes(b ^ key[i % len(key)] for i, b in enumerate(text.encode("utf-8")))


def read_paths(path):
    cases, case = [], None
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            line = raw.split(" #", 1)[0].rstrip() if not raw.startswith("#") else ""
            if not line.strip():
                continue
            header = re.match(r"^\[([a-z0-9_]+)((?:\s+[a-z]+)*)\]$", line.strip())
            if header:
                skins = header.group(2).split() or ["black"]
                for s in skins:
                    if s not in SKINS:
                        raise SystemExit("%s:%d: unknown skin %s" % (path, number, s))
                case = Case(header.group(1), skins, number)
                cases.append(case)
                continue
            if case is None:
                raise SystemExit("%s:%d: a step before the first [case]" % (path, number))
            verb, _, rest = line.strip().partition(" ")
            if verb == "home":
                rel, _, text = rest.strip().partition(" ")
                case.home_files.append((rel, text.replace("\\n", "\n")))  # \n: a line break
            elif verb == "home_folder":  # a folder (holding one file) where a file belongs
                case.home_files.append((rest.strip(), None))
            elif verb == "home_scrambled":  # a configuration file the program reads scrambled
                rel, _, text = rest.strip().partition(" ")
                case.home_files.append((rel, scrambled(text.replace("\\n", "\n"))))
            elif verb == "start_command":  # a frame command, as its menu item would send it
                if not rest.strip().isdigit():
                    raise SystemExit("%s:%d: start_command takes a command id" % (path, number))
                case.start_commands.append("command " + rest.strip())
            elif verb == "start_page":  # a page opened by its name once the main window shows
                if not rest.strip():
                    raise SystemExit("%s:%d: start_page takes a page name" % (path, number))
                case.start_commands.append("page " + rest.strip())
            elif verb == "start_keys":  # typed before the start commands that follow, with Enter
                if not rest.strip():
                    raise SystemExit("%s:%d: start_keys takes the text to type" % (path, number))
                case.start_commands.append("keys " + rest.strip())  # the program adds the Enter
            elif verb == "program":  # NAME [login]: that program of the build, its login window first
                words = rest.split()
                if not words or words[1:] not in ([], ["login"]):
                    raise SystemExit("%s:%d: program takes a program name and optionally login" % (path, number))
                case.program, case.login_first = words[0], words[1:] == ["login"]
            elif verb == "market_time":  # YYYY-MM-DD HH:MM, Shanghai time
                if not re.match(r"^\d{4}-\d\d-\d\d \d\d:\d\d$", rest.strip()):
                    raise SystemExit("%s:%d: market_time takes YYYY-MM-DD HH:MM" % (path, number))
                case.market_time = rest.strip()
            elif verb == "home_page":  # a page of the source tree or an http(s) address
                page = rest.strip()
                if page.startswith("served:"):  # the page's folder served on a local port
                    case.home_served = os.path.normpath(os.path.join(HERE, "..", "..", page[len("served:"):]))
                else:
                    case.home_page = page if "://" in page else "file://" + os.path.normpath(os.path.join(HERE, "..", "..", page))
            else:
                case.steps.append((number, verb, rest.strip()))
    return cases


def read_known_failures(path):
    known = {}
    if not os.path.exists(path):
        return known
    with open(path, encoding="utf-8") as f:
        for raw in f:
            line = raw.split("#", 1)[0].strip()
            if line:
                name, _, reason = line.partition(" ")
                known[name] = reason.strip()
    return known


# ---- the display and the program --------------------------------------------------------------

class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


class Session:
    """One run of the program: a fresh home folder, its own Xvfb, the program, the pictures."""

    def __init__(self, args, case, skin):
        self.args, self.case, self.skin = args, case, skin
        self.slow = 2.0 if args.slow else 1.0
        self.out = os.path.join(args.out, "%s-%s" % (case.name, skin))
        shutil.rmtree(self.out, ignore_errors=True)
        os.makedirs(self.out)
        self.tmp = tempfile.mkdtemp(prefix="vexa-e2e-%s-" % case.name)
        self.home = os.path.join(self.tmp, "home")
        self.xvfb = self.program = None
        self.display = None
        self.shots = {}
        self.count = 0
        self.main = None  # the main window's rectangle (x, y, w, h)
        self.login = None  # the login window's rectangle, while it is the one shown
        self.last = None  # the latest picture
        self.log_path = os.path.join(self.out, "program.log")

    # -- start and end

    def start(self):
        self.prepare_home()
        self.start_xvfb()
        env = dict(os.environ)
        for k in ("VEXA_SCREENSHOT", "VEXA_SHOW_ACTIONS", "VEXA_START_ACTIONS", "QT_QPA_PLATFORM", "WAYLAND_DISPLAY"):
            env.pop(k, None)
        xdg = {k: os.path.join(self.tmp, k.lower()) for k in
               ("XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR")}
        for k, v in xdg.items():
            os.makedirs(v, mode=0o700, exist_ok=True)
        env.update(xdg)
        env.update(DISPLAY=self.display, QT_QPA_PLATFORM="xcb", VEXA_HOME=self.home,
                   VEXA_LOGIN_USER="guest", VEXA_MARKET_TIME=self.case.market_time)
        if self.case.start_commands:  # done by the program once its main window has shown
            env["VEXA_START_ACTIONS"] = "\n".join(self.case.start_commands)
        if self.case.home_page:
            env["VEXA_HOME_PAGE"] = self.case.home_page
        if self.case.home_served:
            env["VEXA_HOME_PAGE"] = self.serve_page(self.case.home_served)
        env["ASAN_OPTIONS"] = asan_options()
        self.log = open(self.log_path, "wb")
        exe = self.args.program
        if self.case.program:  # a sibling of --program in the build
            exe = os.path.join(os.path.dirname(os.path.abspath(self.args.program)), self.case.program)
        if self.case.login_first:
            env.pop("VEXA_LOGIN_USER", None)
        self.program = subprocess.Popen([exe], cwd=self.tmp, env=env, stdin=subprocess.DEVNULL,
                                        stdout=self.log, stderr=subprocess.STDOUT, start_new_session=True)
        self.note("program %d started" % self.program.pid)
        deadline = time.time() + 40 * self.slow
        if self.case.login_first:
            # The steps begin at the login window; they log in themselves.
            while True:
                self.check_alive()
                self.login = self.find_login_window()
                if self.login:
                    self.note("login window %s" % (self.login,))
                    self.main = self.login  # places are given from its corner until the login
                    return
                if self.find_main():
                    raise Failure("start: the program logged in by itself: no login window")
                if time.time() > deadline:
                    raise Failure("start: no login window within %.0f s" % (40 * self.slow))
                time.sleep(0.2)
        while True:
            self.check_alive()
            main = self.find_main()
            if main:
                self.main = main
                break
            if time.time() > deadline:
                raise Failure("start: no main window within %.0f s" % (40 * self.slow))
            time.sleep(0.2)
        self.note("main window %s" % (self.main,))
        shown_at = time.time()
        if not self.clock_ticks(10 * self.slow):
            raise Failure("start: " + self.frozen_or("the caption clock did not start"))
        # The program's start actions take their time (1.5 s before each, 0.4 s a key typed):
        # the steps begin once they are through, so an expectation's wait is its own.
        busy = sum(1.5 + (0.4 * len(a.partition(" ")[2]) if a.startswith("keys ") else 0)
                   for a in self.case.start_commands)
        time.sleep(max(0.0, shown_at + busy - time.time()))

    def serve_page(self, path):
        """Serves the page's folder over http on a free local port; the page's address."""
        handler = functools.partial(QuietHandler, directory=os.path.dirname(path))
        self.page_server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        threading.Thread(target=self.page_server.serve_forever, daemon=True).start()
        return "http://127.0.0.1:%d/%s" % (self.page_server.server_address[1], os.path.basename(path))

    def prepare_home(self):
        os.makedirs(os.path.join(self.home, "config"))
        # The skin the program starts in: the user's choice as the program saves it.
        with open(os.path.join(self.home, "config", "SkinType.xml"), "w", encoding="utf-8") as f:
            f.write('<?xml version="1.0" encoding="utf-8"?>\n<XMLDATA version="1.0" app="plexar" '
                    'data="SkinType" last="guest"><Skin user="guest" type="%d"/></XMLDATA>\n' % SKINS[self.skin])
        for rel, text in self.case.home_files:
            path = os.path.join(self.home, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            if text is None:  # a folder in the file's place
                os.makedirs(path, exist_ok=True)
                with open(os.path.join(path, "kept.txt"), "w", encoding="utf-8") as f:
                    f.write("kept")
                continue
            if isinstance(text, bytes):  # scrambled
                with open(path, "wb") as f:
                    f.write(text)
                continue
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)

    def start_xvfb(self):
        # A free display number chosen at run time (Xvfb's -displayfd), so parallel runs never
        # collide; VEXA_E2E_DISPLAYS=80-89 keeps a run to the given numbers instead.
        xargs = ["-screen", "0", "%dx%dx24" % SCREEN, "-nolisten", "tcp", "-noreset"]
        err = open(os.path.join(self.out, "xvfb.log"), "wb")
        wanted = os.environ.get("VEXA_E2E_DISPLAYS")
        if wanted:
            lo, _, hi = wanted.partition("-")
            for n in range(int(lo), int(hi or lo) + 1):
                if os.path.exists("/tmp/.X%d-lock" % n):
                    continue
                self.xvfb = subprocess.Popen(["Xvfb", ":%d" % n] + xargs, stdout=err, stderr=err,
                                             start_new_session=True)
                if self.wait_x(":%d" % n):
                    self.display = ":%d" % n
                    return
                self.stop_xvfb()
            raise Failure("start: no free display in %s" % wanted)
        r, w = os.pipe()
        self.xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(w)] + xargs, stdout=err, stderr=err,
                                     pass_fds=(w,), start_new_session=True)
        os.close(w)
        number = b""
        deadline = time.time() + 20
        while not number.endswith(b"\n") and time.time() < deadline:
            chunk = os.read(r, 16)
            if not chunk:
                break
            number += chunk
        os.close(r)
        if not number.strip():
            raise Failure("start: Xvfb did not start (see xvfb.log)")
        self.display = ":" + number.decode().strip()

    def wait_x(self, display):
        deadline = time.time() + 10
        while time.time() < deadline:
            if self.xvfb.poll() is not None:
                return False
            r = subprocess.run(["xdotool", "getmouselocation"], env=dict(os.environ, DISPLAY=display),
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=10)
            if r.returncode == 0:
                return True
            time.sleep(0.1)
        return False

    def stop(self):
        if self.program and self.program.poll() is None:
            # Ends the program's own process group (the program and any helper it started).
            try:
                os.killpg(self.program.pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
            try:
                self.program.wait(timeout=2)
            except subprocess.TimeoutExpired:  # frozen
                os.killpg(self.program.pid, signal.SIGKILL)
                self.program.wait()
        self.stop_xvfb()
        if getattr(self, "page_server", None):
            self.page_server.shutdown()
            self.page_server.server_close()
        if getattr(self, "log", None):
            self.log.close()
        if not self.args.keep:
            shutil.rmtree(self.tmp, ignore_errors=True)

    def stop_xvfb(self):
        if self.xvfb and self.xvfb.poll() is None:
            self.xvfb.terminate()
            try:
                self.xvfb.wait(timeout=5)
            except subprocess.TimeoutExpired:
                self.xvfb.kill()
                self.xvfb.wait()
        self.xvfb = None

    # -- the X server

    def x(self, *argv, check=True):
        """Runs an X client (xdotool, xwd) on this display; a hung server fails the case."""
        try:
            r = subprocess.run(list(argv), env=dict(os.environ, DISPLAY=self.display), stdout=subprocess.PIPE,
                               stderr=subprocess.PIPE, timeout=15)
        except subprocess.TimeoutExpired:
            raise Failure("%s did not answer within 15 s" % argv[0])
        if check and r.returncode != 0:
            raise Failure("%s failed: %s" % (" ".join(argv), r.stderr.decode(errors="replace").strip()))
        return r

    def windows(self):
        """The program's visible top-level windows: (id, name, (x, y, w, h))."""
        r = self.x("xdotool", "search", "--onlyvisible", "--pid", str(self.program.pid), check=False)
        out = []
        for wid in r.stdout.decode().split():
            g = self.x("xdotool", "getwindowgeometry", "--shell", wid, check=False).stdout.decode()
            v = dict(line.split("=", 1) for line in g.split() if "=" in line)
            if not all(k in v for k in ("X", "Y", "WIDTH", "HEIGHT")):
                continue  # gone meanwhile
            name = self.x("xdotool", "getwindowname", wid, check=False).stdout.decode(errors="replace").strip()
            out.append((wid, name, (int(v["X"]), int(v["Y"]), int(v["WIDTH"]), int(v["HEIGHT"]))))
        return out

    def find_login_window(self):
        """krvnmain's skinned login window: 800 wide, under 600 high."""
        shown = [w for w in self.windows() if 780 <= w[2][2] <= 820 and 380 <= w[2][3] < 600]
        return shown[0][2] if shown else None

    def find_main(self):
        big = [w for w in self.windows() if w[2][2] >= 800 and w[2][3] >= 600]
        return max(big, key=lambda w: w[2][2] * w[2][3])[2] if big else None

    def find_box(self):
        """A message box: the smallest visible window of the program besides the main window
        (its shadow windows, where it has them, are larger)."""
        boxes = [w for w in self.windows()
                 if w[2] != self.main and w[1] != SPIRIT and w[2][2] >= 200 and w[2][3] >= 100]
        return min(boxes, key=lambda w: w[2][2] * w[2][3]) if boxes else None

    def screenshot(self):
        self.check_alive()
        # xwd walks the window tree for its colormaps: a window the program destroys meanwhile
        # (a closing pop-up) fails it with BadWindow. The next try sees the tree as it is then.
        for attempt in range(5):
            r = self.x("xwd", "-root", "-silent", check=False)
            if r.returncode == 0:
                break
            if b"BadWindow" not in r.stderr or attempt == 4:
                raise Failure("xwd -root -silent failed: %s" % r.stderr.decode(errors="replace").strip())
            time.sleep(0.1)
        self.last = Picture.from_xwd(r.stdout)
        return self.last

    def save(self, picture, name):
        self.count += 1
        path = os.path.join(self.out, "%02d-%s.png" % (self.count, name))
        with open(path, "wb") as f:
            f.write(picture.png())
        return path

    # -- the program's state

    def check_alive(self):
        if self.program.poll() is not None:
            raise Failure("the program ended (exit code %s)%s" % (self.program.returncode, self.log_tail()))

    def log_tail(self, lines=8):
        self.log.flush()
        try:
            with open(self.log_path, "rb") as f:
                tail = f.read().decode(errors="replace").splitlines()[-lines:]
        except OSError:
            return ""
        return "; its log ends:\n    " + "\n    ".join(tail) if tail else ""

    def clock_rect(self):
        x, y, w, h = self.main
        return (x + w - 420, y + 6, 120, 30)

    def clock_ticks(self, seconds):
        """The caption clock (seconds shown) changes within the given time."""
        first = self.screenshot()
        deadline = time.time() + seconds
        while time.time() < deadline:
            time.sleep(0.4)
            if self.screenshot().differs(first, self.clock_rect()) > 4:
                return True
        return False

    def ui_thread_ticks(self):
        """The CPU time the program's UI (main) thread used so far, in clock ticks."""
        try:
            with open("/proc/%d/task/%d/stat" % (self.program.pid, self.program.pid)) as f:
                fields = f.read().rsplit(")", 1)[1].split()
            return int(fields[11]) + int(fields[12])
        except (OSError, IndexError, ValueError):
            return None

    def frozen_or(self, detail):
        """The reason a step failed: the program froze or ended, else the detail given."""
        self.check_alive()
        if self.login and self.main == self.login:
            return detail  # the login window has no clock to watch
        t0, c0 = time.time(), self.ui_thread_ticks()
        wait = 3 * self.slow
        if not self.clock_ticks(wait):
            c1 = self.ui_thread_ticks()
            busy = ""
            if c0 is not None and c1 is not None:
                busy = " (its UI thread busy at %.0f%% of a core)" % (
                    100.0 * (c1 - c0) / os.sysconf("SC_CLK_TCK") / (time.time() - t0))
            return "the program froze: the caption clock stood still for %.0f s%s" % (wait, busy)
        return detail

    def note(self, text):
        if self.args.verbose:
            print("    [%6.2f] %s" % (time.time() - self.t0, text), flush=True)


# ---- where things are -------------------------------------------------------------------------
# The main window's layout as the program draws it maximised, from the window's edges: the
# caption (42 px) with the clock, the tool bars, the page tabs, the page's views, the status bar
# with the search box.

def view_rect(s):
    x, y, w, h = s.main
    return (x + 8, y + 137, w - 16, h - 137 - 54)


def page_tabs_rect(s):
    x, y, w, h = s.main
    return (x, y + 100, w, 30)


def chart_rect(s):
    vx, vy, vw, vh = view_rect(s)
    return (vx, vy + 30, int(vw * 0.70), int(vh * 0.50))


def search_rect(s):
    """The status bar's search box, inside its border."""
    x, y, w, h = s.main
    return (x + w - 337, y + h - 48, 220, 21)


def caption_close_point(s):
    x, y, w, h = s.main
    return (x + w - 25, y + 24)


def search_box_point(s):
    r = search_rect(s)
    return (r[0] + r[2] // 2, r[1] + r[3] // 2)


RED = [(170, 255), (0, 110), (0, 110)]
CYAN = [(0, 110), (150, 255), (150, 255)]
GREEN = [(0, 110), (110, 255), (0, 110)]


def active_tab_close_point(s, p):
    """The × of the active page tab: the tab is the red line over it; the × is the rightmost
    mark in it."""
    band = page_tabs_rect(s)
    red = p.mask(band, [(180, 255), (0, 90), (0, 90)])
    lines = [i for i, r in enumerate(red) if r.bit_count() >= 30]
    if not lines:
        raise Failure("no active page tab (no red line over a tab)")
    top = band[1] + lines[-1]
    tab = max(pic.clusters(red[lines[-1]], band[2]), key=lambda c: c[1] - c[0])
    inner = (band[0] + tab[0] + 2, top + 3, tab[1] - tab[0] - 3, 20)
    ink = p.ink(inner, threshold=60)
    marks = [c for c in pic.clusters(pic.columns(ink), inner[2]) if c[1] - c[0] >= 3]
    if not marks:
        raise Failure("the active page tab shows no ×")
    first, last = marks[-1]
    span = pic.span(inner[2], first, last)
    rows = [i for i, r in enumerate(ink) if r & span]
    return (inner[0] + (first + last) // 2, inner[1] + (rows[0] + rows[-1]) // 2 if rows else inner[1] + 10)


def box_button_point(s, p, box, which):
    """A message box's button: the red one is "确定"; "取消" stands 73 px left of it, as the
    box's layout puts them (63 px buttons 8 px apart). A box that shows nothing is clicked where
    its layout puts them (from its bottom-right corner)."""
    bx, by, bw, bh = box
    strip = (bx, by + bh - 64, bw, 60)
    red = p.mask(strip, RED)
    rows = [i for i, r in enumerate(red) if r.bit_count() >= 20]
    if rows:
        cols = pic.clusters(pic.columns(red), strip[2], gap=2)
        first, last = max(cols, key=lambda c: c[1] - c[0])
        ok = (strip[0] + (first + last) // 2, strip[1] + (rows[0] + rows[-1]) // 2)
    else:
        ok = (bx + bw - 50 - 33, by + bh - 24 - 15)
    return ok if which == "ok" else (ok[0] - 73, ok[1])


# ---- what the screen shows --------------------------------------------------------------------
# Each check returns None when the screen shows it, else what the screen shows instead.

def check_list(s, p, args):
    view = view_rect(s)
    bands = pic.text_rows(p.ink(view), view[2])
    header = [b for b in bands if b[0] < 45]
    if len(bands) >= 20 and header:
        return None
    return "no quote list: the page shows %d rows of text%s (a list shows a header and 20 or more)" % (
        len(bands), "" if header else " and no header")


def warzone_result_rect(s):
    """The war-zone view's sector-stock grid: below the condition bar (30), the line strip (21)
    and the status band (a third of the rest), under its 25-pixel strip."""
    vx, vy, vw, vh = view_rect(s)
    band = (vh - 51) // 3
    return (vx + 30, vy + 51 + band + 25, vw - 42, band - 37)


def check_warzone_rows(s, p, args):
    """warzone_rows N: the war-zone page's sector-stock grid (its red header band) showing a
    header and N or more rows. The service answers once the
    embedded market has walked to the start time, so this waits up to 40 s (x2 when slow)."""
    want = int((args or "5").split()[0])
    deadline = time.time() + 40 * s.slow
    while True:
        pic_now = s.screenshot()
        rect = warzone_result_rect(s)
        # The grid's header band is red across the grid.
        head = pic_now.mask((rect[0], rect[1], rect[2], 20), ((220, 255), (0, 60), (0, 60)))
        if not any(bin(m).count("1") >= rect[2] // 2 for m in head):
            detail = "no war-zone page: no red header band over the stock grid"
        else:
            bands = pic.text_rows(pic_now.ink(rect), rect[2])
            if len(bands) >= want + 1:
                return None
            detail = "the war zone's stock grid shows %d rows of text, not a header and %d or more" % (len(bands), want)
        if time.time() > deadline:
            return detail
        time.sleep(1)


WARZONE_SORT = "DuiDlg"  # the war zone's compound-sort dialog's window title
# Its 确定 and 取消 buttons and the 恢复默认 button: (x, y) of their centres in the dialog.
WARZONE_SORT_BUTTONS = {"ok": (215, 224), "cancel": (285, 224), "default": (420, 46)}


def warzone_sort_rect(s):
    shown = [w for w in s.windows() if w[1] == WARZONE_SORT and w[2][2] >= 480 and w[2][3] >= 230]
    return shown[0][2] if shown else None


def check_warzone_sort(s, p, args):
    """warzone_sort: the war zone's compound-sort dialog (复合排序) shows its caption, three rows
    of a field box and an order box drawn as the skin's combo boxes (grey frame, text, drop
    arrow) and its 确定 / 取消 buttons drawn as the skin's light grey buttons."""
    rect = warzone_sort_rect(s)
    if not rect:
        return "no window titled %s" % WARZONE_SORT
    x, y, w, h = rect
    problems = []
    if pic.count(p.ink((x + 4, y + 2, 200, 20))) < 40:
        problems.append("no caption text")
    for row in range(3):
        top = y + 80 + 26 * row
        for left, width in ((110, 130), (260, 60)):
            box = (x + left, top, width, 20)
            frame = pic.count(p.mask((x + left, top, 1, 20), [(185, 215)] * 3))
            text = pic.count(p.mask((x + left + 4, top + 3, width - 26, 14), [(0, 110)] * 3))
            arrow = pic.count(p.mask((x + left + width - 18, top + 4, 14, 12), [(80, 120)] * 3))
            if frame < 14 or text < 20 or arrow < 8:
                problems.append("row %d's box at %d shows frame %d, text %d, arrow %d" % (row, left, frame, text, arrow))
    for name in ("ok", "cancel"):
        bx, by = WARZONE_SORT_BUTTONS[name]
        face = pic.count(p.mask((x + bx - 22, by + y - 8, 44, 16), [(236, 246)] * 3))
        if face < 200:
            problems.append("the %s button has no light grey face (%d)" % (name, face))
    if problems:
        return "the sort dialog shows %s (at %d,%d)" % (", ".join(problems), x, y)


def check_hourglass(s, p, args):
    """The market-profile hourglass: below its search box and settings strip, the three header
    rows of its grid and rows of letters by price, 12 or more rows of text in all."""
    view = view_rect(s)
    bands = pic.text_rows(p.ink(view), view[2])
    if len(bands) >= 12:
        return None
    return "no hourglass: the page shows %d rows of text (the hourglass shows 12 or more)" % len(bands)


def serial_masks(p, view):
    """The row numbers' column of a list, as ink per line against that line's own background
    (the selected row has another)."""
    x, y, w, h = view[0], view[1] + 32, 40, view[3] - 72
    out = []
    for yy in range(y, y + h):
        line = (x, yy, w, 1)
        out.append(p.ink(line, p.dominant(line, step=1))[0])
    return out


def check_rows_changed(s, p, args):
    gone = check_list(s, p, "")
    if gone:
        return gone
    before = s.shots[args]
    view = view_rect(s)
    a, b = serial_masks(before, view), serial_masks(p, view)
    total = max(pic.count(a), pic.count(b))
    diff = sum((u ^ v).bit_count() for u, v in zip(a, b))
    if total > 50 and diff > 0.3 * total:
        return None
    return "the rows did not change: the row numbers show as in picture '%s' (%d of %d text pixels differ)" % (
        args, diff, total)


def candles(p, rect):
    """Columns of the chart holding a rising (red) or a falling (cyan in the black skin, green in
    the white) bar of 12 pixels or more: taller than any glyph of a list's text."""
    up = pic.vertical_runs(p.mask(rect, RED), 12).bit_count()
    cyan, green = p.mask(rect, CYAN), p.mask(rect, GREEN)
    down = pic.vertical_runs([c | g for c, g in zip(cyan, green)], 12).bit_count()
    return up, down


def check_kline(s, p, args):
    """kline [hours]: a K-line chart; hours: of a minute cycle, its time axis naming days of the
    month (12/04: 30 pixels or so) where a daily one names months (07: 13 pixels). Such a chart
    may hold fewer bars than the page is wide, so its price axis's labels stand apart as rows of
    text: the text is counted left of that axis then."""
    hours = args.strip() == "hours"
    up, down = candles(p, chart_rect(s))
    view = view_rect(s)
    counted = (view[0], view[1], int(view[2] * 0.70), view[3]) if hours else view
    rows = len(pic.text_rows(p.ink(counted), counted[2]))
    if up < 20 or down < 20 or rows >= 12:
        return "no K-line chart: %d columns of rising and %d of falling bars in the chart area, %d rows of text" % (
            up, down, rows)
    if hours:
        axis = (view[0], view[1] + view[3] - 15, int(view[2] * 0.70), 14)  # the time axis's labels
        ink = 0
        for r in p.ink(axis):
            ink |= r
        widths = [b - a + 1 for a, b in pic.clusters(ink, axis[2], gap=6)][1:]  # the first names the view's start
        days = sum(1 for w in widths if 24 <= w <= 44)
        if days < 3 or days < len(widths) - 1:
            return "the time axis names no days of a month: labels %s pixels wide" % widths
    return None


# The intraday price line: white in the black skin, blue in the white one.
PRICE_LINE = ([(200, 255), (200, 255), (200, 255)], [(0, 90), (60, 170), (170, 255)])
# The tick chart's line: white in the black skin, black in the white one.
TICK_LINE = ([(200, 255), (200, 255), (200, 255)], [(0, 60), (0, 60), (0, 60)])


def price_region(s):
    vx, vy, vw, vh = view_rect(s)
    return (vx, vy + 30, int(vw * 0.70), int(vh * 0.72))  # the price region, above the volume


def check_trend(s, p, args):
    """An intraday chart: its price line, in the skin's colour, runs through most columns of the
    chart area as a thin line (a K-line chart's candles, a list's text and the tick chart's dense
    strokes do not; an intraday chart still waiting for its data has no line). trend black |
    white: in that skin's colour (after a skin switch)."""
    rect = price_region(s)
    rows = p.mask(rect, PRICE_LINE[SKINS[args.strip() or s.skin]])
    cols = pic.columns(rows).bit_count()
    thickness = pic.count(rows) / max(cols, 1)
    up, down = candles(p, rect)
    if cols >= 0.5 * rect[2] and thickness <= 15 and up + down < 20:  # at 14:40 the line has crossed 4/5 of the day
        return None
    return "no intraday chart: the price line passes %d of %d columns, %.1f pixels a column, %d columns of candles" % (
        cols, rect[2], thickness, up + down)


# The spread page's colours: leg 1 red, leg 2 green, the spread blue.
FI_LEG1 = [(225, 255), (40, 100), (40, 100)]
FI_LEG2 = [(15, 70), (175, 230), (40, 100)]
FI_SPREAD = [(45, 90), (85, 130), (225, 255)]


def check_fi_spread(s, p, args):
    """fi_spread DAYS: the index-futures spread page (期指套利): leg 1's red line and leg 2's green
    line run across the upper part, the blue spread across the part below; DAYS days are parted
    by DAYS - 1 solid lines down the legs' chart (one day has only dotted ones)."""
    days = int(args.strip() or "1")
    x, y, w, h = view_rect(s)
    inner_x, inner_w = x + int(w * 0.06), int(w * 0.88)
    upper = (inner_x, y + 30, inner_w, int(h * 0.55))
    lower = (inner_x, y + int(h * 0.70), inner_w, int(h * 0.26))
    red = pic.columns(p.mask(upper, FI_LEG1)).bit_count()
    green = pic.columns(p.mask(upper, FI_LEG2)).bit_count()
    blue = pic.columns(p.mask(lower, FI_SPREAD)).bit_count()
    if min(red, green) < 0.5 * inner_w or blue < 0.5 * inner_w:
        return "no spread page: leg lines over %d and %d of %d columns, the spread over %d" % (red, green, inner_w, blue)
    lines = pic.clusters(pic.vertical_runs(p.ink(upper, threshold=20), int(upper[3] * 0.9)), upper[2], gap=2)
    if len(lines) != days - 1:
        return "%d solid lines part the days, %d days want %d" % (len(lines), days, days - 1)
    return None


def check_arb_kline(s, p, args):
    """The arbitrage K-line chart: the spread's line (white in the black skin, black in the
    white) runs thin across most of the chart, above a MACD sub chart whose bars rise in red and
    fall in cyan (black skin) or green (white) at the bottom of the page."""
    vx, vy, vw, vh = view_rect(s)
    upper = (vx + 10, vy + 30, int(vw * 0.90), int(vh * 0.70))
    line = p.mask(upper, TICK_LINE[SKINS[s.skin]])
    cols = pic.columns(line).bit_count()
    thickness = pic.count(line) / max(cols, 1)
    lower = (vx + 10, vy + int(vh * 0.86), int(vw * 0.90), int(vh * 0.12))
    up = pic.columns(p.mask(lower, RED)).bit_count()
    cyan, green = p.mask(lower, CYAN), p.mask(lower, GREEN)
    down = pic.columns([c | g for c, g in zip(cyan, green)]).bit_count()
    if cols < 0.6 * upper[2] or thickness > 15:
        return "no spread line: it passes %d of %d columns, %.1f pixels a column" % (cols, upper[2], thickness)
    if up < 15 or down < 15:
        return "no MACD below the spread: %d columns of rising and %d of falling bars" % (up, down)
    return None


def check_tick(s, p, args):
    """The tick chart with its data: one stroke a deal, so most of the day's columns hold tall
    vertical strokes in the skin's line colour (an empty chart or an intraday line has none)."""
    rect = price_region(s)
    tall = pic.vertical_runs(p.mask(rect, TICK_LINE[SKINS[s.skin]]), 40).bit_count()
    up, down = candles(p, rect)
    if tall >= 0.1 * rect[2] and up + down < 20:
        return None
    return "no tick chart: %d of %d columns hold a tall stroke, %d columns of candles" % (tall, rect[2], up + down)


def check_page_title_changed(s, p, args):
    """page_title_changed SHOT: the band at the top of the page area (a view's title) differs
    from that in picture SHOT."""
    x, y, w, h = view_rect(s)
    n = p.differs(s.shots[args], (x, y, w, 30))
    return None if n > 60 else "the page's title band looks as in picture '%s' (%d pixels differ)" % (args, n)


def check_chart_title_changed(s, p, args):
    """chart_title_changed SHOT: the title line of a page's chart (the merchandise's name and
    code, the cycle, the indicators' values), under the chart's button strip, reads otherwise
    than in picture SHOT."""
    x, y, w, h = view_rect(s)
    n = p.differs(s.shots[args], (x, y + 30, 700, 20))
    return None if n > 60 else "the chart's title line looks as in picture '%s' (%d pixels differ)" % (args, n)


def check_panel_changed(s, p, args):
    """panel_changed SHOT: the lowest third of the page area, where the frame's bottom bar shows
    its panel (the diary, the information mines), differs from that in picture SHOT."""
    x, y, w, h = view_rect(s)
    n = p.differs(s.shots[args.strip()], (x, y + h * 2 // 3, w, h // 3))
    return None if n > 600 else "the bottom panel looks as in picture '%s' (%d pixels differ)" % (args.strip(), n)


def check_page_part_changed(s, p, args):
    """page_part_changed left|right SHOT: the left pane of a page split 40:60 (its first 35%) or
    the leading columns of the right pane (numbers, codes and names, which price ticks leave
    alone) differ from that part in picture SHOT."""
    side, _, shot = args.strip().partition(" ")
    x, y, w, h = view_rect(s)
    part = (x, y, int(w * 0.35), h) if side == "left" else (x + int(w * 0.41), y, int(w * 0.13), h)
    n = p.differs(s.shots[shot.strip()], part)
    return None if n > 200 else "the page's %s part looks as in picture '%s' (%d pixels differ)" % (side, shot, n)


def check_tabs_changed(s, p, args):
    n = p.differs(s.shots[args], page_tabs_rect(s))
    return None if n > 60 else "the page tabs look as in picture '%s' (%d pixels differ)" % (args, n)


def cross_lines(p, rect):
    """Lines across the chart in one plain colour that stands out from the background: the
    cross cursor's horizontal line."""
    bg = p.dominant(rect)
    ink = p.ink(rect, bg, threshold=60)
    found = []
    for i, r in enumerate(ink):
        if r.bit_count() < 0.7 * rect[2]:
            continue
        c = p.dominant((rect[0], rect[1] + i, rect[2], 1), step=1)
        if max(c) - min(c) <= 40 and abs(sum(c) - sum(bg)) >= 240:
            found.append(rect[1] + i)
    return found


def check_cross(s, p, args):
    lines = cross_lines(p, chart_rect(s))
    return None if lines else "no cross cursor: no line across the chart"


def check_no_cross(s, p, args):
    lines = cross_lines(p, chart_rect(s))
    return None if not lines else "the cross cursor is still shown (a line across the chart at y=%d)" % lines[0]


def check_cross_at(s, p, args):
    """cross_at left|right: the cross cursor's vertical line (in the colour of its horizontal
    one, down most of the chart) stands within the first or the last tenth of the chart."""
    rect = chart_rect(s)
    lines = cross_lines(p, rect)
    if not lines:
        return "no cross cursor: no line across the chart"
    c = p.dominant((rect[0], lines[0], rect[2], 1), step=1)
    cols = pic.vertical_runs(p.mask(rect, [(v - 24, v + 24) for v in c]), int(rect[3] * 0.6))
    xs = [i for i, v in enumerate(cols.to_bytes(rect[2], "big")) if v]
    tenth = rect[2] // 10
    want = [x for x in xs if (x < tenth if args.strip() == "left" else x >= rect[2] - 2 * tenth)]
    if want:
        return None
    return "the cross's vertical line stands at %s, not at the chart's %s" % (
        ", ".join(str(rect[0] + x) for x in xs) or "no column", args.strip())


def check_cross_column(s, p, args):
    """cross_column: the cross cursor's vertical line (in the colour of its horizontal one) runs
    down most of the chart."""
    rect = chart_rect(s)
    lines = cross_lines(p, rect)
    if not lines:
        return "no cross cursor: no line across the chart"
    c = p.dominant((rect[0], lines[0], rect[2], 1), step=1)
    cols = pic.vertical_runs(p.mask(rect, [(v - 24, v + 24) for v in c]), int(rect[3] * 0.6))
    return None if cols else "the cross shows its horizontal line only: no vertical line down the chart"


def check_blank_page(s, p, args):
    view = view_rect(s)
    n = pic.count(p.ink(view))
    return None if n <= 0.002 * view[2] * view[3] else "the page is not empty (%d pixels stand out)" % n


def check_box(s, p, args):
    found = s.find_box()
    if not found:
        return "no message box on the screen"
    s.box = bx, by, bw, bh = found[2]
    inner = (bx + 4, by + 4, bw - 8, bh - 8)
    bg = p.dominant(inner)
    black = pic.count(p.mask(inner, [(0, 8)] * 3))
    if black >= 0.9 * inner[2] * inner[3]:
        return "the message box is a black rectangle (at %d,%d, %dx%d)" % (bx, by, bw, bh)
    title = pic.count(p.ink((bx + 2, by + 2, bw - 60, 34), threshold=60))
    text = pic.count(p.ink((bx + 10, by + 42, bw - 20, bh - 42 - 62), bg, threshold=90))
    button = pic.count(p.mask((bx, by + bh - 64, bw, 60), RED))
    problems = []
    if title < 40:
        problems.append("no title (%d pixels)" % title)
    if text < 150:
        problems.append("no readable text (%d pixels stand out from its background %s)" % (text, bg))
    if button < 400:
        problems.append("no 确定 button")
    if problems:
        return "the message box shows %s (at %d,%d, %dx%d)" % (", ".join(problems), bx, by, bw, bh)
    return None


def check_no_box(s, p, args):
    found = s.find_box()
    return None if not found else "the message box is still on the screen at %s" % (found[2],)


def check_search_text(s, p, args):
    x, y, w, h = search_rect(s)
    rect = (x + 28, y + 1, w - 30, h - 2)  # after the magnifier
    ink = p.ink(rect, threshold=90)
    cols = pic.clusters(pic.columns(ink), rect[2], gap=4)
    n = pic.count(ink)
    if n >= 40 and cols and cols[-1][1] - cols[0][0] <= 90:
        return None
    if n < 40:
        return "the search box shows no typed text (%d pixels stand out)" % n
    return "the search box shows something else than the typed code (marks %d px wide)" % (cols[-1][1] - cols[0][0])


def check_suggestions(s, p, args):
    """The search box offers its suggestions in the keyboard spirit's list, which opens right
    above the box (so the box and its text stay visible) and lists the matches."""
    sx, sy, sw, sh = search_rect(s)
    spirits = [w for w in s.windows() if w[1] == SPIRIT]
    if not spirits:
        return "no suggestions: no list opened above the search box"
    x, y, w, h = spirits[0][2]
    if not (sy - 12 <= y + h <= sy + 2 and x < sx + sw and x + w > sx):
        return "no suggestions: the list is not above the search box (at %s)" % (spirits[0][2],)
    body = (x + 2, y + 30, w - 4, h - 32)  # below its title row
    lines = pic.text_rows(p.ink(body), body[2])
    if len(lines) >= 2:  # its entry with the typed code, and at least one match
        return None
    return "no suggestions: the list above the search box shows %d rows of text" % len(lines)


def check_exited(s, p, args):
    deadline = time.time() + 10 * s.slow
    while time.time() < deadline:
        code = s.program.poll()
        if code is not None:
            return None if code == 0 else "the program ended with exit code %d%s" % (code, s.log_tail())
        time.sleep(0.2)
    return "the program did not end"


def check_ticking(s, p, args):
    """The program lives: its caption clock ticks, and its UI thread idles meanwhile (a busy
    loop that still lets the clock tick shows as a core spent)."""
    t0, c0 = time.time(), s.ui_thread_ticks()
    if not s.clock_ticks(3 * s.slow):
        return s.frozen_or("the caption clock stood still")
    time.sleep(max(0.0, 2.0 - (time.time() - t0)))
    c1 = s.ui_thread_ticks()
    if c0 is not None and c1 is not None:
        cpu = (c1 - c0) / os.sysconf("SC_CLK_TCK") / (time.time() - t0)
        if cpu > 0.9:
            return "the program spins: its UI thread is busy at %.0f%% of a core while the clock ticks" % (100 * cpu)
    return None


def check_file_set_aside(s, p, args):
    folder, name = os.path.split(os.path.join(s.home, args))
    copies = [f for f in os.listdir(folder) if f.startswith(name + ".damaged-")]
    return None if copies else "%s was not moved aside" % args


def right_of_chart_rect(s):
    """The upper right fifth of the page area: the K-line page's quote panel, which a zoomed
    chart covers."""
    vx, vy, vw, vh = view_rect(s)
    return (vx + int(vw * 0.78), vy + 30, int(vw * 0.2), int(vh * 0.5))


def check_zoomed(s, p, args):
    """The chart fills the page: its candles reach over the quote panel's place."""
    up, down = candles(p, right_of_chart_rect(s))
    if up >= 20 and down >= 20:
        return None
    return "the chart is not zoomed: %d columns of rising and %d of falling bars where the panel stands" % (up, down)


def check_not_zoomed(s, p, args):
    """The page shows its panes again: the quote panel's rows of text, no candles there."""
    rect = right_of_chart_rect(s)
    up, down = candles(p, rect)
    rows = len(pic.text_rows(p.ink(rect), rect[2]))
    if up + down < 20 and rows >= 5:
        return None
    return "the chart still covers the panel: %d columns of bars and %d rows of text there" % (up + down, rows)


def check_split_page(s, p, args):
    """split_page panes | chart: a page split side by side, a quote list on the left and a K-line
    chart on the right / the chart alone fills the page, its candles over the list's place."""
    vx, vy, vw, vh = view_rect(s)
    left = (vx + 20, vy + 40, int(vw * 0.3), int(vh * 0.5))
    right = (vx + int(vw * 0.6), vy + 40, int(vw * 0.3), int(vh * 0.5))
    up_l, down_l = candles(p, left)
    up_r, down_r = candles(p, right)
    rows = len(pic.text_rows(p.ink(left), left[2]))
    chart_left = up_l >= 20 and down_l >= 20 and rows < 10  # a list's coloured figures are short
    if args.strip() == "chart":
        if chart_left:
            return None
        return "the chart does not fill the page: %d columns of rising and %d of falling bars, %d rows of text " \
               "on the left" % (up_l, down_l, rows)
    if rows >= 10 and not chart_left and up_r >= 20 and down_r >= 20:
        return None
    return "no split page: %d rows of text and %d columns of bars on the left, %d columns of bars on the right" % (
        rows, up_l + down_l, up_r + down_r)


def check_dropdown(s, p, args):
    """A caption tab's drop-down hangs right below the title bar: a window of the program of its
    own, its top at the caption's bottom, listing at least N (default 2) entries of text; with
    "none", no drop-down hangs there."""
    mx, my, mw, mh = s.main
    lists = [w for w in s.windows() if w[2] != s.main and w[1] != SPIRIT and 28 <= w[2][1] - my <= 50
             and w[2][3] >= 40 and w[2][2] >= 60]
    if args == "none":  # the drop-down closed
        return None if not lists else "a drop-down still hangs below the title bar at %s" % (lists[0][2],)
    want = int(args) if args else 2
    if not lists:
        return "no drop-down below the title bar"
    x, y, w, h = lists[0][2]
    body = (x + 8, y + 2, w - 30, h - 4)  # the entries' texts, inside the marks at both ends
    rows = pic.text_rows(p.ink(body, threshold=40), body[2])  # disabled entries' faint text too
    if len(rows) >= want:
        return None
    return "the drop-down below the title bar lists %d entries of text (at %d,%d, %dx%d)" % (len(rows), x, y, w, h)


def dropdown_rect(s):
    """The caption tab's drop-down hanging right below the title bar (one entry or more); None
    when none."""
    mx, my, mw, mh = s.main
    lists = [w for w in s.windows() if w[2] != s.main and w[1] != SPIRIT and 28 <= w[2][1] - my <= 50
             and w[2][3] >= 20 and w[2][2] >= 60]
    return lists[0][2] if lists else None


def check_dropdown_faint(s, p, args):
    """dropdown_faint N: the drop-down below the title bar lists N or more entries, all drawn
    faint (disabled): their text stands out from the list's background, but little of it by
    much (an enabled entry's text does)."""
    rect = dropdown_rect(s)
    if not rect:
        return "no drop-down below the title bar"
    x, y, w, h = rect
    body = (x + 8, y + 2, w - 30, h - 4)
    faint = p.ink(body, threshold=40)
    rows = pic.text_rows(faint, body[2])
    # An enabled entry's text has a core of a third (white skin) or a quarter (black) of its
    # pixels far from the background; a disabled one a tenth, or none.
    strong = pic.count(p.ink(body, threshold=130 if s.skin == "white" else 110))
    if len(rows) < int(args or 2):
        return "the drop-down lists %d entries of text" % len(rows)
    if strong * 6 > pic.count(faint):
        return "the drop-down's entries are not faint: %d of %d text pixels stand out strongly" % (
            strong, pic.count(faint))
    return None


def check_dropdown_entry(s, p, args):
    """dropdown_entry N faint|plain: the drop-down's entry N (from 0, counting its rows of
    text) is drawn faint (disabled: little of its text stands out by much) / plainly (enabled)."""
    rect = dropdown_rect(s)
    if not rect:
        return "no drop-down below the title bar"
    index, look = args.split()
    index = int(index)
    x, y, w, h = rect
    body = (x + 8, y + 2, w - 30, h - 4)
    faint = p.ink(body, threshold=40)
    rows = pic.text_rows(faint, body[2])
    if index >= len(rows):
        return "the drop-down lists %d entries of text, none at %d" % (len(rows), index)
    top, bottom = rows[index]
    strong_rows = p.ink(body, threshold=130 if s.skin == "white" else 110)
    strong = pic.count(strong_rows[top:bottom])
    all_ink = pic.count(faint[top:bottom])
    is_faint = strong * 6 <= all_ink
    if (look == "faint") == is_faint:
        return None
    return "entry %d of the drop-down is drawn %s: %d of %d text pixels stand out strongly" % (
        index, "plainly" if look == "faint" else "faint", strong, all_ink)


def check_toolbar_list(s, p, args):
    """toolbar_list N | none: a list the tool bar drops under one of its buttons hangs below the
    tool bar (a window of the program of its own), listing N or more entries of text; none: no
    such list hangs there."""
    mx, my, mw, mh = s.main
    lists = [w for w in s.windows() if w[2] != s.main and w[1] != SPIRIT and 60 <= w[2][1] - my <= 140
             and w[2][3] >= 40 and w[2][2] >= 60]
    if args == "none":
        return None if not lists else "a list still hangs below the tool bar at %s" % (lists[0][2],)
    if not lists:
        return "no list below the tool bar"
    x, y, w, h = lists[0][2]
    body = (x + 4, y + 2, w - 8, h - 4)
    rows = pic.text_rows(p.ink(body, threshold=70), body[2])
    if len(rows) >= int(args or 1):
        return None
    return "the list below the tool bar shows %d entries of text (at %d,%d, %dx%d)" % (len(rows), x, y, w, h)


def check_strip_button(s, p, args):
    """strip_button X Y checked|plain: the tool bar's text button at that place (from the main
    window's top-left corner) is drawn checked (its box in another colour than the bar's free
    end on the same row) / plainly (in the bar's colour)."""
    x, y, want = args.split()
    mx, my, mw, mh = s.main
    box = p.dominant((mx + int(x) - 20, my + int(y) - 6, 40, 12), step=1)
    bar = p.dominant((mx + mw - 400, my + int(y) - 6, 40, 12), step=1)
    checked = sum(abs(a - b) for a, b in zip(box, bar)) >= 40
    if checked == (want == "checked"):
        return None
    return "the tool bar's button at %s %s is drawn %s (%s, the bar %s)" % (
        x, y, "checked" if checked else "plainly", box, bar)


def check_cross_now(s, p, args):
    """The cross cursor is on the screen right after the key that showed it: one picture, no
    waiting for a later repaint of the chart."""
    p = s.screenshot()
    if cross_lines(p, chart_rect(s)):
        return None
    s.save(p, "failed-cross_now")
    return "no cross cursor right after the key: no line across the chart"


def check_restarted(s, p, args):
    """The program ended with exit code 0 and, started again in the same home folder on the same
    display, shows its main window with the clock ticking."""
    detail = check_exited(s, p, args)
    if detail:
        return detail
    env = dict(os.environ)
    for k in ("VEXA_SCREENSHOT", "VEXA_SHOW_ACTIONS", "QT_QPA_PLATFORM", "WAYLAND_DISPLAY"):
        env.pop(k, None)
    env.update({k: os.path.join(s.tmp, k.lower()) for k in
                ("XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR")})
    env.update(DISPLAY=s.display, QT_QPA_PLATFORM="xcb", VEXA_HOME=s.home, VEXA_LOGIN_USER="guest",
               VEXA_MARKET_TIME=s.case.market_time, ASAN_OPTIONS=asan_options())
    s.program = subprocess.Popen([s.args.program], cwd=s.tmp, env=env, stdin=subprocess.DEVNULL, stdout=s.log,
                                 stderr=subprocess.STDOUT, start_new_session=True)
    s.note("program %d started again" % s.program.pid)
    deadline = time.time() + 40 * s.slow
    while True:
        if s.program.poll() is not None:
            return "the program started again ended at once (exit code %d)%s" % (s.program.returncode, s.log_tail())
        main = s.find_main()
        if main:
            s.main = main
            break
        if time.time() > deadline:
            return "the program started again showed no main window"
        time.sleep(0.2)
    return None if s.clock_ticks(10 * s.slow) else "the program started again: its clock did not start"


def check_same_tabs(s, p, args):
    n = p.differs(s.shots[args], page_tabs_rect(s))
    return None if n <= 60 else "the page tabs differ from those in picture '%s' (%d pixels)" % (args, n)


def chart_layout(p, rect):
    """The rows of the lines that part a K-line chart's regions (a line of one colour across most
    of the chart, apart from the background) and the picture of its time axis (the chart's last
    text row)."""
    bg = p.dominant(rect)
    ink = p.ink(rect, bg, threshold=40)
    borders = [i for i, r in enumerate(ink) if r.bit_count() >= 0.9 * rect[2]]
    return borders


def check_same_chart(s, p, args):
    """The K-line chart has its regions where picture SHOT has them (an added indicator keeps its
    region) and the same time axis (the cycle is kept: a day's axis differs from a week's)."""
    vx, vy, vw, vh = view_rect(s)
    rect = (vx, vy + 30, int(vw * 0.70), vh - 30)
    before, now = chart_layout(s.shots[args], rect), chart_layout(p, rect)
    if before != now:
        return "the chart's region borders lie at rows %s, in picture '%s' at %s" % (now, args, before)
    axis = (rect[0], rect[1] + rect[3] - 16, rect[2] - 60, 14)
    n = p.differs(s.shots[args], axis)
    if n > 0.05 * axis[2] * axis[3]:
        return "the chart's time axis differs from that in picture '%s' (%d pixels)" % (args, n)


EXIT_BAND = [(34, 54), (42, 62), (52, 72)]  # the exit question's dark caption band, RGB(44, 52, 62)
EXIT_BUTTON_BG = [(235, 250), (235, 250), (235, 250)]  # its buttons' face, #F5F5F5


def exit_button_point(box, which):
    """The exit question's buttons: 92 x 32, 20 px apart, centred in its bottom band of 60 px
    inside a one-pixel frame, in the order 重新登录, 退出, 取消."""
    bx, by, bw, bh = box
    index = {"relogin": 0, "exit": 1, "cancel": 2}[which]
    left = bx + 1 + (bw - 2 - (3 * 92 + 2 * 20)) // 2 + index * (92 + 20)
    return (left + 46, by + bh - 1 - 60 + 30)


def check_exit_box(s, p, args):
    """The exit question: its dark caption band with the white title, a picture below it and
    three light buttons with their texts in the white bottom band."""
    found = s.find_box()
    if not found:
        return "no exit question on the screen"
    s.box = bx, by, bw, bh = found[2]
    band = (bx + 1, by + 1, bw - 2, 32)
    if pic.count(p.mask(band, EXIT_BAND)) < 0.6 * band[2] * band[3]:
        return "no dark caption band (at %d,%d, %dx%d, the band is %s)" % (bx, by, bw, bh, p.dominant(band))
    title = pic.count(p.mask(band, [(200, 255)] * 3))
    problems = []
    if title < 40:
        problems.append("no title (%d pixels)" % title)
    for which in ("relogin", "exit", "cancel"):
        x, y = exit_button_point(found[2], which)
        face = (x - 40, y - 12, 80, 24)
        if pic.count(p.mask(face, EXIT_BUTTON_BG)) < 0.4 * face[2] * face[3]:
            problems.append("no %s button" % which)
        elif pic.count(p.ink(face, threshold=60)) < 30:
            problems.append("the %s button has no text" % which)
    picture = (bx + 1, by + 33, bw - 2, bh - 33 - 62)
    if pic.count(p.ink(picture, threshold=40)) < 0.05 * picture[2] * picture[3]:
        problems.append("no picture")
    if problems:
        return "the exit question shows %s (at %d,%d, %dx%d)" % (", ".join(problems), bx, by, bw, bh)


def check_data_window(s, p, args):
    """The chart's floating data window in a top corner of the chart (left, or right when it
    stepped out of the cross's or the pointer's way): a table of 7 rows or more, its rows ruled
    by lines 19 px apart that end where the table ends, lying on the chart's own background (the
    skin's); with "none", no such table is shown."""
    vx, vy, vw, vh = view_rect(s)
    bg = p.dominant(chart_rect(s))
    right = vx + int(vw * 0.78)
    best = []
    for rect in ((vx, vy + 30, 300, 340), (right - 360, vy + 30, 360, 340)):
        chain = data_window_rules(p, rect, bg)
        best = max(best, chain, key=len)
    found = len(best) >= 6  # 5 rows and more
    if args == "none":
        return None if not found else "a data window is still shown (%d rows at y=%d)" % (len(best) - 1, best[0][0])
    if not found:
        return "no data window in the chart's corners (rows ruled %d times at most)" % len(best)
    inner = (best[0][1] + 1, best[0][0] + 1, best[0][2] - best[0][1] - 1, best[-1][0] - best[0][0] - 1)
    back = p.dominant(inner, step=1)
    if sum(abs(a - b) for a, b in zip(back, bg)) > 24:
        return "the data window lies on %s, not on the chart's background %s" % (back, bg)
    return None


def data_window_cells(s, p):
    """The value cells of the chart's floating data window, by row from the top (row 0 the
    time), as rectangles; None when no data window shows. Its rows are ruled 19 px apart, the
    captions take its first 50 pixels."""
    vx, vy, vw, vh = view_rect(s)
    bg = p.dominant(chart_rect(s))
    right = vx + int(vw * 0.78)
    best = []
    for rect in ((vx, vy + 30, 300, 340), (right - 360, vy + 30, 360, 340)):
        best = max(best, data_window_rules(p, rect, bg), key=len)
    if len(best) < 6:
        return None
    x0, x1 = best[0][1] + 50, best[0][2]
    tops = [best[0][0] - 19] + [y for y, _, _ in best]
    return [(x0, top + 1, x1 - x0, 18) for top in tops[:-1]]


# The K-line page's quote panel beside the chart (a maximised main window): its latest price,
# and the value cells of its grid by caption, as (row, column) of 20-pixel rows from y 216.
PANEL_PRICE = (1464, 186, 72, 26)
PANEL_COLUMNS = {1: (1515, 90), 3: (1656, 94), 5: (1801, 110)}
PANEL_CELLS = {"最高价": (0, 1), "最低价": (1, 1), "开盘价": (0, 3), "成交额": (4, 3), "成交量": (5, 3)}
DATA_WINDOW_ROWS = {"开盘价": 2, "最高价": 3, "最低价": 4, "收盘价": 5, "成交量": 6, "成交额": 7}


def panel_cell(s, name):
    row, col = PANEL_CELLS[name]
    x, w = PANEL_COLUMNS[col]
    return (s.main[0] + x, s.main[1] + 216 + 20 * row + 1, w, 19)


def check_data_window_panel(s, p, args):
    """data_window_panel: on the newest bar the chart's data window reads as the quote panel
    beside the chart: its 收盘价 the panel's latest price, its 开盘价, 最高价, 最低价, 成交量 and
    成交额 the panel's (the numbers read from the screen)."""
    cells = data_window_cells(s, p)
    if not cells:
        return "no data window in the chart's corners"
    pairs = [("收盘价", cells[DATA_WINDOW_ROWS["收盘价"]], PANEL_PRICE)]
    pairs += [(name, cells[DATA_WINDOW_ROWS[name]], panel_cell(s, name))
              for name in ("开盘价", "最高价", "最低价", "成交量", "成交额")]
    wrong = []
    try:
        for name, ours, theirs in pairs:
            a, b = figures.numbers(p, ours), figures.numbers(p, theirs)
            if not set(a) & set(b):
                wrong.append("%s %s, the panel %s" % (name, "/".join(a) or "-", "/".join(b) or "-"))
    except figures.Unreadable as e:
        return str(e)
    return None if not wrong else "the data window reads " + "; ".join(wrong)


def data_window_time_row(s, p):
    """The data window's time row as read, and a complaint in place of it where it can't be."""
    cells = data_window_cells(s, p)
    if not cells:
        return None, "no data window in the chart's corners"
    try:
        return figures.read(p, cells[0]), None
    except figures.Unreadable as e:
        return None, str(e)


def check_data_window_time(s, p, args):
    """data_window_time HH:MM: the data window's time row ends in that time of day."""
    text, wrong = data_window_time_row(s, p)
    if wrong:
        return wrong
    return None if figures.clock(text) == args.strip() else "the data window's time reads %s" % (text or "nothing")


def check_data_window_date(s, p, args):
    """data_window_date YYYY/MM/DD: the data window's time row reads that date (a day cycle's
    bar)."""
    text, wrong = data_window_time_row(s, p)
    if wrong:
        return wrong
    m = re.search(r"\d{4}/\d\d/\d\d", text)
    return None if m and m.group(0) == args.strip() else "the data window's time reads %s" % (text or "nothing")


def check_reads(s, p, args):
    """reads X Y W H TEXT: the rectangle holds the figure TEXT, as Tesseract reads it (a number
    with its sign, a '%' after it, or a caption's letters and the figure: MA5:49.14)."""
    x, y, w, h, want = args.split(None, 4)
    found = []
    try:
        for psm in ("7", "13"):
            chars = figures.DIGITS + "".join(sorted(set(c for c in want if c.isalpha())))
            text = figures.read(p, (int(x), int(y), int(w), int(h)), chars, psm=psm).replace(" ", "")
            # The figure whole: no sign, digit or point of a neighbour glued to it.
            if re.search(r"(?<![-+\d.])" + re.escape(want.strip()) + r"(?![\d.])", text):
                return None
            found.append(text or "nothing")
    except figures.Unreadable as e:
        return str(e)
    return "the figure at %s %s reads %s" % (x, y, " / ".join(found))

# The chip profile's long-term layers: from red (225, 0, 0) to orange (255, 192, 0).
CHIP_LAYERS = [(200, 255), (0, 200), (0, 60)]


def chip_pane_rect(s):
    """The K-line page's right pane above its tabs, where the chip profile lies beside the
    chart's price region."""
    vx, vy, vw, vh = view_rect(s)
    left = vx + int(vw * 0.765)
    return (left, vy + 30, vx + vw - left, int(vh * 0.55))


def check_chip_profile(s, p, args):
    """The chip profile in the right pane: its layers fill 60 rows or more from the pane's left
    edge on (thousands of pixels, not a panel's coloured digits); "none": no such profile;
    "moved SHOT": the profile differs from the one in picture SHOT."""
    rect = chip_pane_rect(s)
    if args.startswith("moved "):
        n = p.differs(s.shots[args[6:].strip()], rect)
        return None if n > 300 else "the chip profile looks as in picture '%s' (%d pixels differ)" % (args[6:], n)
    layers = p.mask(rect, CHIP_LAYERS)
    rows = sum(1 for r in layers if r.bit_count() >= 10)
    found = rows >= 60 and pic.count(layers) >= 4000
    if args == "none":
        return None if not found else "a chip profile is shown (%d rows of layers)" % rows
    if found:
        return None
    return "no chip profile in the right pane: %d rows of layers, %d pixels" % (rows, pic.count(layers))


def data_window_rules(p, rect, bg):
    """The longest chain of a table's rules in rect: (y, first x, last x) of each, 19 px apart."""
    rules = []  # (y, first x, last x) of the runs of one colour, 100 px or longer, that end in the rect
    for yy in range(rect[1], rect[1] + rect[3]):
        line = p.row(rect, yy)
        run, start, colour = 0, 0, None
        for i in range(rect[2] + 1):
            c = tuple(line[i * p.bpp + at] for at in p.rgb_at) if i < rect[2] else None
            if c is not None and colour is not None and max(abs(a - b) for a, b in zip(c, colour)) <= 8:
                run += 1
                continue
            if run >= 100 and start + run < rect[2] - 20 and sum(abs(a - b) for a, b in zip(colour, bg)) >= 24:
                rules.append((yy, rect[0] + start, rect[0] + start + run - 1))
            run, start, colour = 1, i, c
    best = []
    for r in rules:
        chain = [r]
        for q in rules:
            y, first, last = chain[-1]
            if 18 <= q[0] - y <= 20 and abs(q[1] - first) <= 3 and abs(q[2] - last) <= 3:
                chain.append(q)
        best = max(best, chain, key=len)
    return best



def check_toast(s, p, args):
    """toast: a passing note of the program (its window titled Toast) is shown. A note lasts
    two seconds or so: only the windows' names are asked each turn (no geometry), and the wait
    is longer for the work (a ranking, a run) that ends in it."""
    deadline = time.time() + 2 * EXPECT_WAIT * s.slow
    while True:
        r = s.x("xdotool", "search", "--onlyvisible", "--pid", str(s.program.pid), check=False)
        for wid in r.stdout.decode().split():
            name = s.x("xdotool", "getwindowname", wid, check=False).stdout.decode(errors="replace").strip()
            if name == "Toast":
                return None
        if time.time() > deadline:
            return "no passing note (toast) is shown"
        time.sleep(0.05)


def check_window(s, p, args):
    """window TITLE: a window of the program titled TITLE is shown (200 x 100 or larger);
    window gone TITLE: none is shown."""
    gone = args.startswith("gone ")
    title = args[5:].strip() if gone else args.strip()
    deadline = time.time() + EXPECT_WAIT * s.slow
    while True:
        shown = [w for w in s.windows() if w[1] == title and w[2][2] >= 200 and w[2][3] >= 100]
        if bool(shown) != gone:
            return None
        if time.time() > deadline:
            return "a window titled %s is %s" % (title, "still shown" if gone else "not shown")
        time.sleep(0.25)


def stacking(s):
    """The root window's children, the topmost first (xwininfo lists them so)."""
    out = s.x("xwininfo", "-root", "-children", "-int", check=False).stdout.decode(errors="replace")
    ids = []
    for line in out.splitlines():
        m = re.match(r"\s+(\d+) ", line)
        if m:
            ids.append(int(m.group(1)))
    return ids


def check_window_on_top(s, p, args):
    """window_on_top TITLE: the window titled TITLE is shown, and no other window of the program
    that overlaps it lies above it."""
    title = args.strip()
    deadline = time.time() + EXPECT_WAIT * s.slow
    while True:
        shown = s.windows()
        mine = [w for w in shown if w[1] == title and w[2][2] >= 200 and w[2][3] >= 100]
        problem = "a window titled %s is not shown" % title
        if mine:
            order = stacking(s)
            wid, _, (x, y, w, h) = mine[0]
            at = order.index(int(wid)) if int(wid) in order else -1
            above = []
            for ow, oname, (ox, oy, oww, ohh) in shown:
                if ow == wid or oww < 50 or ohh < 50 or int(ow) not in order:
                    continue
                overlaps = ox < x + w and x < ox + oww and oy < y + h and y < oy + ohh
                if overlaps and order.index(int(ow)) < at:
                    above.append(oname or ow)
            if at >= 0 and not above:
                return None
            problem = "the window %s lies under %s" % (title, ", ".join(above) if above else "windows not listed")
        if time.time() > deadline:
            return problem
        time.sleep(0.25)


def check_window_changed(s, p, args):
    """window_changed TITLE SHOT: the window titled TITLE shows otherwise than its place in
    picture SHOT (its figures or its size changed)."""
    title, _, shot = args.strip().rpartition(" ")
    shown = [w for w in s.windows() if w[1] == title.strip()]
    if not shown:
        return "no window titled %s is shown" % title
    n = p.differs(s.shots[shot], shown[0][2])
    return None if n > 100 else "the window %s looks as in picture '%s' (%d pixels differ)" % (title, shot, n)


TRADE_SETTINGS = "交易设置"  # the trade settings' window title
# The card slots of the trade settings' set-up page, below its 60-pixel title band.
TRADE_SLOTS = [(8, 20), (194, 20), (380, 20), (6, 156), (192, 156), (378, 156)]


def trade_settings_rect(s):
    shown = [w for w in s.windows() if w[1] == TRADE_SETTINGS and w[2][2] >= 500]
    return shown[0][2] if shown else None


def check_trade_settings(s, p, args):
    """trade_settings N: the window 交易设置 shows its blue title band with the white title, N
    program cards with their broker names in dark ink, then the add card with its blue plus."""
    rect = trade_settings_rect(s)
    if not rect:
        return "no window titled %s" % TRADE_SETTINGS
    x, y, w, h = rect
    n = int(args.split()[0]) if args.strip() else 0
    problems = []
    band = (x, y, w, 60)
    if pic.count(p.mask(band, [(0, 90), (60, 180), (200, 255)])) < 0.5 * w * 60:
        problems.append("no blue title band (%s)" % (p.dominant(band),))
    if pic.count(p.mask((x + w // 2 - 80, y + 8, 160, 44), [(235, 255)] * 3)) < 80:
        problems.append("no title in the band")
    for i in range(n):
        sx, sy = TRADE_SLOTS[i]
        name = (x + sx + 60, y + 60 + sy + 8, 110, 44)
        if pic.count(p.mask(name, [(0, 70)] * 3)) < 30:
            problems.append("card %d shows no broker name" % (i + 1))
    if n < len(TRADE_SLOTS):
        ax, ay = TRADE_SLOTS[n]
        plus = (x + ax + 60, y + 60 + ay + 15, 60, 50)
        if pic.count(p.mask(plus, [(0, 60), (70, 150), (200, 255)])) < 40:
            problems.append("no add card after the %d cards" % n)
    if problems:
        return "the trade settings show %s (at %d,%d)" % (", ".join(problems), x, y)


def check_trade_download(s, p, args):
    """trade_download: the trade settings show the download page: a grey line of text where the
    broker page goes (no trade service is configured) and the blue 我的交易 button."""
    rect = trade_settings_rect(s)
    if not rect:
        return "no window titled %s" % TRADE_SETTINGS
    x, y, w, h = rect
    problems = []
    if pic.count(p.mask((x + 60, y + 60 + 120, 450, 60), [(60, 150)] * 3)) < 150:
        problems.append("no text where the broker page goes")
    button = (x + w - 140, y + h - 50, 110, 40)
    if pic.count(p.mask(button, [(0, 60), (70, 150), (200, 255)])) < 800:
        problems.append("no 我的交易 button")
    if problems:
        return "the download page shows %s (at %d,%d)" % (", ".join(problems), x, y)


DRAW_BAR = "画线工具"  # the drawing bar's window title


def draw_bar(s):
    """The drawing bar's window: (x, y, w, h), or None when it is not shown."""
    shown = [w for w in s.windows() if w[1] == DRAW_BAR]
    return shown[0][2] if shown else None


def draw_bar_button_point(s, row, col):
    """The centre of the drawing bar's button at a row and column: 22-pixel buttons from 10, 17
    of its client area (below a 24-pixel caption, inside a 1-pixel border), 9 pixels apart, rows
    12 pixels apart."""
    bar = draw_bar(s)
    if not bar:
        raise Failure("no drawing bar to click")
    return (bar[0] + 1 + 10 + col * 31 + 11, bar[1] + 24 + 17 + row * 34 + 11)


def draw_bar_close_point(s):
    """The centre of the × at the right end of the drawing bar's 24-pixel title (a 28-pixel
    button inside the 1-pixel border)."""
    bar = draw_bar(s)
    if not bar:
        raise Failure("no drawing bar to click")
    return (bar[0] + bar[2] - 1 - 14, bar[1] + 12)


def check_drawbar(s, p, args):
    """drawbar [list | none]: the drawing bar (画线工具) floats at the top-right corner of the
    K-line page's chart (list: of the page's quote list), its buttons drawn in nine rows;
    none: no drawing bar is shown."""
    bar = draw_bar(s)
    if args.strip() == "none":
        return "the drawing bar is still shown at %s" % (bar,) if bar else None
    if not bar:
        return "no window titled %s" % DRAW_BAR
    x, y, w, h = bar
    vx, vy, vw, vh = view_rect(s)
    # The chart beside the quote panel; the list fills the page.
    chart_right = vx + (vw if args.strip() == "list" else int(vw * 0.76))
    if not (100 <= w <= 200 and h >= 300 and abs(x + w - chart_right) < 60 and vy <= y <= vy + 80):
        return "the drawing bar stands at %s, not at the chart's top-right corner (about x %d, y %d)" % (
            bar, chart_right, vy + 25)
    rows = pic.text_rows(p.ink((x + 6, y + 30, w - 12, h - 40)), w - 12, min_height=8)
    if len(rows) < 9:
        return "the drawing bar shows %d rows of buttons, not 9" % len(rows)
    return None


# A user-drawn line in its default colour: yellow.
DRAWN_LINE = [(210, 255), (225, 255), (0, 90)]


def drawn_line_places(s, picture, x1, y1, x2, y2):
    """Of 41 places evenly along the way from one point to the other (from the main window's
    top-left corner), those where the drawn lines' colour lies within two pixels."""
    hits = 0
    for k in range(41):
        px = s.main[0] + x1 + (x2 - x1) * k // 40
        py = s.main[1] + y1 + (y2 - y1) * k // 40
        rows = picture.mask((px - 2, py - 2, 5, 5), DRAWN_LINE)
        hits += 1 if any(rows) else 0
    return hits


def check_drawn_line(s, p, args):
    """drawn_line X1 Y1 X2 Y2 SHOT: a line in the drawn lines' colour runs from one place to the
    other (from the main window's top-left corner), where picture SHOT showed none."""
    what = args.split()
    if len(what) != 5 or what[4] not in s.shots:
        return "drawn_line takes: X1 Y1 X2 Y2 SHOT (a picture kept before)"
    x1, y1, x2, y2 = (int(v) for v in what[:4])
    now, then = drawn_line_places(s, p, x1, y1, x2, y2), drawn_line_places(s, s.shots[what[4]], x1, y1, x2, y2)
    if now >= 34 and then <= 12:
        return None
    return "the drawn line's colour lies at %d of 41 places along the drag (%d before it)" % (now, then)


def check_no_drawn_line(s, p, args):
    """no_drawn_line: no line in the drawn lines' colour anywhere in the chart's upper half (a
    line of another merchandise would lie elsewhere, at its own prices)."""
    n = pic.count(p.mask(chart_rect(s), DRAWN_LINE))
    return None if n < 40 else "%d pixels of the drawn lines' colour in the chart" % n


def check_chart_background(s, p, args):
    """chart_background R G B: the chart area's most frequent colour is RGB (within 24)."""
    want = tuple(int(v) for v in args.split()[:3])
    got = p.dominant(chart_rect(s))
    if all(abs(a - b) <= 24 for a, b in zip(got, want)):
        return None
    return "the chart's background is %s, not %s" % (got, want)


def check_page_prices(s, p, args):
    """page_prices N: the page area shows N rows of prices in the rise and fall colours (N+: N or
    more)."""
    view = view_rect(s)
    rows = [r | g for r, g in zip(p.mask(view, RED), p.mask(view, GREEN))]
    bands = [b for b in pic.text_rows(rows, view[2]) if sum(rows[y].bit_count() for y in range(*b)) >= 80]
    arg = (args or "3").strip()
    want = int(arg.rstrip("+"))
    ok = len(bands) >= want if arg.endswith("+") else len(bands) == want
    return None if ok else "the page shows %d rows of prices, not %s" % (len(bands), arg)


def check_turnover_chart(s, p, args):
    """turnover_chart: the turnover statistics' chart: six or more rows of the page area cross
    five or more bars (runs of 25 or more rise or fall pixels side by side)."""
    view = view_rect(s)
    rows = [r | g for r, g in zip(p.mask(view, RED), p.mask(view, GREEN))]
    crossing = 0
    for m in rows:
        line = m.to_bytes(view[2], "big") if m > 0 else b""  # one byte a pixel
        runs = [len(run) for run in line.split(b"\x00") if len(run) >= 25]
        if len(runs) >= 5:
            crossing += 1
    return None if crossing >= 6 else "the page shows no bars of a chart (%d rows cross five)" % crossing


def check_home_file(s, p, args):
    """home_file PATH TEXT: the home folder's file PATH exists and holds TEXT (UTF-8, or
    UTF-16LE after its byte-order mark, as the text exports write, or UTF-16LE anywhere in it,
    as the binary files hold their strings)."""
    path, _, text = args.partition(" ")
    full = os.path.join(s.home, path)
    deadline = time.time() + EXPECT_WAIT * s.slow
    while True:
        try:
            with open(full, "rb") as f:
                data = f.read()
            decoded = data[2:].decode("utf-16-le", errors="replace") if data.startswith(b"\xff\xfe") \
                else data.decode("utf-8", errors="replace")
            if text.strip() in decoded or text.strip().encode("utf-16-le") in data:  # also inside a binary file
                return None
        except OSError:
            pass
        if time.time() > deadline:
            return "%s does not hold %s" % (path, text.strip())
        time.sleep(0.25)


def read_text_export(path):
    """The rows of one of the program's text exports: UTF-16LE after its byte-order mark (or
    UTF-8), TAB-separated quoted fields, a code enclosed in TABs inside its quotes."""
    with open(path, "rb") as f:
        data = f.read()
    text = data[2:].decode("utf-16-le") if data.startswith(b"\xff\xfe") else data.decode("utf-8-sig")
    return [[field.strip() for field in row] for row in csv.reader(io.StringIO(text, newline=""), delimiter="\t")]


def same_cell(a, b):
    if a == b:
        return True
    try:
        return abs(float(a) - float(b)) <= 1e-9 * max(1.0, abs(float(a)))
    except ValueError:
        return False


def workbook_rows(s, book):
    """The rows of a workbook's first sheet as a headless LibreOffice converts it to text; a
    text saying why when it cannot."""
    office = shutil.which("soffice") or shutil.which("libreoffice")
    if not office:
        return "LibreOffice is not installed (tools/setup installs it)"
    out = os.path.join(s.tmp, "converted")
    os.makedirs(out, exist_ok=True)
    try:
        subprocess.run([office, "--headless", "-env:UserInstallation=file://" + os.path.join(s.tmp, "office-profile"),
                        "--convert-to", "csv:Text - txt - csv (StarCalc):44,34,76", "--outdir", out, book],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120)
    except subprocess.TimeoutExpired:
        return "LibreOffice did not convert the workbook within 120 s"
    converted = os.path.join(out, os.path.splitext(os.path.basename(book))[0] + ".csv")
    if not os.path.exists(converted):
        return "LibreOffice could not load %s" % os.path.basename(book)
    with open(converted, encoding="utf-8") as f:
        rows = [[c.strip() for c in row] for row in csv.reader(f)]
    os.remove(converted)
    return rows


def check_workbook_reads(s, p, args):
    """workbook_reads XLSX TEXT: the home folder's workbook XLSX, converted to text by a headless
    LibreOffice, holds the same rows and cells as the text export TEXT (numbers equal as
    numbers: the workbook's 8.2 is the text's "8.20")."""
    names = args.split()
    if len(names) != 2:
        return "workbook_reads takes: XLSX TEXT"
    book, text = (os.path.join(s.home, n) for n in names)
    for path in (book, text):
        if not os.path.exists(path):
            return "%s was not written" % os.path.relpath(path, s.home)
    from_book = workbook_rows(s, book)
    if isinstance(from_book, str):
        return from_book
    from_text = [r for r in read_text_export(text) if any(r)]
    from_book = [r for r in from_book if any(r)]
    if len(from_book) != len(from_text):
        return "the workbook holds %d rows, the text file %d" % (len(from_book), len(from_text))
    for i, (a, b) in enumerate(zip(from_book, from_text)):
        while a and not a[-1]:
            a = a[:-1]
        while b and not b[-1]:
            b = b[:-1]
        if len(a) != len(b) or not all(same_cell(x, y) for x, y in zip(a, b)):
            return "row %d reads %s in the workbook, %s in the text file" % (i + 1, a, b)
    s.note("%s: %d rows as in %s" % (names[0], len(from_book), names[1]))
    return None


def check_workbook_cell(s, p, args):
    """workbook_cell PATH TEXT: the home folder's workbook PATH (waited for a few seconds) holds
    a cell TEXT in its first sheet, as a headless LibreOffice reads it."""
    rel, _, text = args.strip().partition(" ")
    book = os.path.join(s.home, rel)
    deadline = time.time() + EXPECT_WAIT * s.slow
    while not os.path.exists(book):
        if time.time() > deadline:
            return "%s was not written" % rel
        time.sleep(0.25)
    rows = workbook_rows(s, book)
    if isinstance(rows, str):
        return rows
    return None if any(text.strip() in row for row in rows) else "%s holds no cell %s" % (rel, text.strip())


def check_no_zombie(s, p, args):
    """no_zombie: no process the program started has ended unreaped (a defunct child)."""
    zombies = []
    for pid in os.listdir("/proc"):
        if not pid.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % pid) as f:
                head, _, rest = f.read().rpartition(")")
            fields = rest.split()
            if fields[0] == "Z" and int(fields[1]) == s.program.pid:
                zombies.append("%s %s" % (pid, head.partition("(")[2]))
        except (OSError, IndexError, ValueError):
            continue
    return None if not zombies else "defunct children of the program: %s" % ", ".join(zombies)


def step_right_click(s, rest):
    """right_click at X Y: a right click at a place given from the main window's top-left
    corner (a view's context menu)."""
    what = rest.split()
    if len(what) != 3 or what[0] != "at":
        raise Failure("right_click takes: at X Y")
    point = (s.main[0] + int(what[1]), s.main[1] + int(what[2]))
    s.note("right click at %d,%d" % point)
    s.x("xdotool", "mousemove", str(point[0]), str(point[1]))
    time.sleep(0.15)
    s.x("xdotool", "click", "3")
    time.sleep(0.3 * s.slow)


def check_login_dialog(s, p, args):
    """login_dialog: the program ended with exit code 0 and, started again in the same home
    folder without an unattended user (as tools/run starts it), shows its login dialog;
    login_dialog gone: the login dialog closed and the main window shows, its clock ticking."""
    title = "用户登录"
    if args.strip() == "gone":
        deadline = time.time() + 30 * s.slow
        while True:
            s.check_alive()
            main = s.find_main()
            if main and not [w for w in s.windows() if w[1] == title]:
                s.main = main
                return None if s.clock_ticks(10 * s.slow) else "the main window showed, its clock did not start"
            if time.time() > deadline:
                return "the login dialog stayed open" if [w for w in s.windows() if w[1] == title] else \
                    "no main window after the login"
            time.sleep(0.25)
    detail = check_exited(s, p, args)
    if detail:
        return detail
    env = dict(os.environ)
    for k in ("VEXA_SCREENSHOT", "VEXA_SHOW_ACTIONS", "QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "VEXA_LOGIN_USER",
              "VEXA_LOGIN_PASSWORD"):
        env.pop(k, None)
    env.update({k: os.path.join(s.tmp, k.lower()) for k in
                ("XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR")})
    env.update(DISPLAY=s.display, QT_QPA_PLATFORM="xcb", VEXA_HOME=s.home, VEXA_MARKET_TIME=MARKET_TIME,
               ASAN_OPTIONS=asan_options())
    s.program = subprocess.Popen([s.args.program], cwd=s.tmp, env=env, stdin=subprocess.DEVNULL, stdout=s.log,
                                 stderr=subprocess.STDOUT, start_new_session=True)
    s.note("program %d started without a user" % s.program.pid)
    deadline = time.time() + 40 * s.slow
    while True:
        if s.program.poll() is not None:
            return "the program started again ended at once (exit code %d)%s" % (s.program.returncode, s.log_tail())
        shown = [w for w in s.windows() if w[1] == title and w[2][2] >= 700 and w[2][3] >= 350]
        if shown:
            s.login = shown[0][2]
            break
        if s.find_main():
            return "the program logged in by itself: no login dialog"
        if time.time() > deadline:
            return "the program started again showed no login dialog"
        time.sleep(0.2)
    return None


def check_login_window(s, p, args):
    """login_window: krvnmain's skinned login window shows its banner and its pages' side;
    login_window gone: it closed and the main window shows, its clock ticking."""
    if args.strip() == "gone":
        deadline = time.time() + 30 * s.slow
        while True:
            s.check_alive()
            main = s.find_main()
            if main and not s.find_login_window():
                s.main = main
                return None if s.clock_ticks(10 * s.slow) else "the main window showed, its clock did not start"
            if time.time() > deadline:
                return "the login window stayed open" if s.find_login_window() else "no main window after the login"
            time.sleep(0.25)
    s.login = s.find_login_window()
    if not s.login:
        return "no login window"
    s.main = s.login  # places are given from where it shows now
    x, y, w, h = s.login
    banner = p.pixel(x + 200, y + 200)
    if abs(banner[0] - 251) > 12 or abs(banner[1] - 99) > 12 or abs(banner[2] - 103) > 12:
        return "the login window's banner is %s, not the brand red" % (banner,)
    # The account page: its heading and its two fields carry text or cues.
    ink = sum(bin(m).count("1") for m in p.ink((x + 470, y + 50, 290, 120)))
    return None if ink >= 200 else "the login window's account page is empty (%d pixels of text)" % ink


def check_login_status(s, p, args):
    """login_status: the login dialog's status line (under its login button) shows a text."""
    x, y = s.login[0], s.login[1]
    rect = (x + 498, y + 393, 270, 20)
    ink = sum(bin(m).count("1") for m in p.ink(rect, background=(255, 255, 255)))
    return None if ink >= 40 else "the login dialog's status line is empty (%d pixels of text)" % ink


DOWNLOAD_TITLE = "盘后数据下载"  # the offline download dialog's title
DOWNLOAD_BAR = [(0, 60), (200, 255), (0, 60)]  # its progress bar's fill, RGB(0, 255, 0)


def check_download_done(s, p, args):
    """download_done: the offline download dialog shows a finished download: its progress bar
    filled to the end and the download's line in the user's download record (waits up to a
    minute, the download's time)."""
    record = os.path.join(s.home, "users", "guest", "config", "LoadRecord.xml")
    deadline = time.time() + 60 * s.slow
    picture, detail = None, "no window titled %s" % DOWNLOAD_TITLE
    while True:
        shown = [w for w in s.windows() if w[1] == DOWNLOAD_TITLE]
        if shown:
            x, y, w, h = shown[0][2]
            picture = s.screenshot()
            rows = picture.mask((x, y, w, h), DOWNLOAD_BAR)
            longest = max((c[1] - c[0] + 1 for r in rows for c in pic.clusters(r, picture.clip((x, y, w, h))[2])),
                          default=0)
            text = open(record, encoding="utf-8", errors="replace").read() if os.path.exists(record) else ""
            if longest >= 0.85 * w and "下载周期" in text:
                return None
            detail = "the progress bar is filled over %d of %d pixels; the record %s" % (
                longest, w, "holds the download" if "下载周期" in text else "holds no download")
        if time.time() > deadline:
            if picture:
                s.save(picture, "failed-download_done")
            return detail
        time.sleep(0.5)


def check_screening_store(s, p, args):
    """screening_store N: the download kept, for at least N merchandise, both the day bars and the
    finance file that screening reads from the user's local store."""
    need = int(args[0]) if args else 1
    base = os.path.join(s.home, "users", "guest", "kline")
    day = {f[:-4] for f in os.listdir(os.path.join(base, "day")) if f.endswith(".csv")} \
        if os.path.isdir(os.path.join(base, "day")) else set()
    fin = {f[:-4] for f in os.listdir(os.path.join(base, "finance")) if f.endswith(".fin")} \
        if os.path.isdir(os.path.join(base, "finance")) else set()
    both = day & fin
    return None if len(both) >= need else "%d merchandise with day bars and a finance file (%d day files, %d finance files)" % (
        len(both), len(day), len(fin))


VOLUME_YELLOW = [(165, 215), (165, 215), (0, 70)]  # the price-volume table's volumes, RGB(191, 191, 0)


def ink_bands(rows, min_ink=2, min_height=6, max_height=28):
    """Runs of lines holding at least min_ink pixels, as tall as a line of text."""
    bands, start = [], None
    for y, r in enumerate(rows + [0]):
        if r.bit_count() >= min_ink:
            if start is None:
                start = y
        elif start is not None:
            if min_height <= y - start <= max_height:
                bands.append((start, y))
            start = None
    return bands


def check_price_volume(s, p, args):
    """price_volume N: a window titled 量价图... shows N or more rows of the price-volume table:
    volumes in their yellow beside prices in the rise or fall colours."""
    shown = [w for w in s.windows() if w[1].startswith("量价图") and w[2][2] >= 400 and w[2][3] >= 200]
    if not shown:
        return "no window titled 量价图 is shown"
    rect = shown[0][2]
    want = int(args or 10)
    volumes = ink_bands(p.mask(rect, VOLUME_YELLOW))
    prices = ink_bands([r | g for r, g in zip(p.mask(rect, RED), p.mask(rect, GREEN))])
    if len(volumes) < want:
        return "the price-volume window shows %d rows of volumes, not %d or more" % (len(volumes), want)
    if len(prices) < want:
        return "the price-volume window shows %d rows of prices, not %d or more" % (len(prices), want)
    return None


def check_rank_window(s, p, args):
    """rank_window N: the window 综合排名 shows its rankings: N or more rows of prices in the
    rise and fall colours down each of its three columns of rankings."""
    shown = [w for w in s.windows() if w[1] == "综合排名" and w[2][2] >= 600 and w[2][3] >= 400]
    if not shown:
        return "no window titled 综合排名 is shown"
    x, y, w, h = shown[0][2]
    want = int(args or 12)
    for c in range(3):
        rect = (x + c * w // 3, y + 30, w // 3, h - 30)
        rows = ink_bands([r | g for r, g in zip(p.mask(rect, RED), p.mask(rect, GREEN))])
        if len(rows) < want:
            return "column %d of the composite ranking shows %d rows of prices, not %d or more" % (c, len(rows), want)
    return None


def check_vcm_rows(s, p, args):
    """vcm_rows N: the window 今日vcm关注 lists N or more cooling-off periods running now (red rows)
    under its header."""
    shown = [w for w in s.windows() if w[1] in ("今日vcm关注", "今日vcm關注") and w[2][2] >= 200 and w[2][3] >= 200]
    if not shown:
        return "no window titled 今日vcm关注 is shown"
    x, y, w, h = shown[0][2]
    want = int(args or 1)
    rect = (x, y + 100, w, h - 100)
    rows = ink_bands(p.mask(rect, RED))
    if len(rows) < want:
        return "the VCM watch lists %d running periods, not %d or more" % (len(rows), want)
    return None


FUNDS_TITLE = "在以下基金的最新十大持股中出现"
# The pie's first pieces: red, orange, dark olive, green (the funds' legend colours).
FUNDS_PIECES = [[(215, 245), (5, 35), (5, 35)], [(215, 245), (160, 190), (5, 35)],
                [(30, 56), (48, 74), (0, 20)], [(40, 68), (190, 216), (26, 52)]]


def check_funds_pie(s, p, args):
    """funds_pie N: the window of the funds holding a stock ([code-name] 在以下基金...) lists
    funds and shows N or more pieces of its pie (the first legend colours) under the list."""
    shown = [w for w in s.windows() if w[1].endswith(FUNDS_TITLE) and w[2][2] >= 400 and w[2][3] >= 400]
    if not shown:
        return "no window titled ...%s is shown" % FUNDS_TITLE
    x, y, w, h = shown[0][2]
    want = int(args or 2)
    pie = (x, y + h // 2, w, h // 2)
    pieces = sum(1 for colour in FUNDS_PIECES[:want] if sum(r.bit_count() for r in p.mask(pie, colour)) >= 200)
    if pieces < want:
        return "the funds' pie shows %d of its first %d pieces" % (pieces, want)
    rows = pic.text_rows(p.ink((x + 10, y + 60, w - 20, h // 2 - 80)), w - 20)
    if len(rows) < want:
        return "the funds' list shows %d rows, not %d or more" % (len(rows), want)
    return None


def check_formula_list(s, p, args):
    """formula_list N: the formula manager (公式管理) shows N or more rows of formulas in the
    list at its left, dark text on the light list."""
    shown = [w for w in s.windows() if w[1] == "公式管理" and w[2][2] >= 300 and w[2][3] >= 300]
    if not shown:
        return "no window titled 公式管理 is shown"
    x, y, w, h = shown[0][2]
    # The list: below the pane buttons and the column header, left of the command buttons.
    rect = (x + 20, y + 100, int(w * 0.7), h - 120)
    rows = pic.text_rows(p.ink(rect), rect[2])
    want = int(args or 15)
    if len(rows) < want:
        return "the formula manager's list shows %d rows, not %d or more" % (len(rows), want)
    return None


# The smart picker's accuracy under 50, RGB(224, 128, 224): its text blends darker on the black
# skin's grid, lighter on the white one.
PICK_PINK_DARK = [(150, 255), (60, 140), (150, 255)]
PICK_PINK_LIGHT = [(200, 255), (110, 195), (200, 255)]  # no grey: G stays below R


def check_smartpick_rows(s, p, args):
    """smartpick_rows N: the smart stock picker (智能选股器) lists N or more ranked merchandise in
    its result grid: accuracies in red or pink, returns in the rise or fall colours. A run over a
    block takes a while (a pause between the requests of its merchandise): this waits up to 90 s."""
    want = int(args or 1)
    deadline = time.time() + 90 * s.slow
    while True:
        p = s.screenshot()
        shown = [w for w in s.windows() if w[1] == "智能选股器" and w[2][2] >= 300 and w[2][3] >= 400]
        if not shown:
            return "no window titled 智能选股器 is shown"
        x, y, w, h = shown[0][2]
        # The grid fills the lower part, below its header row; the names' column at its left.
        rect = (x + int(w * 0.4), y + int(h * 0.64), int(w * 0.55), int(h * 0.34))
        accuracy = ink_bands([r | k | l for r, k, l in
                              zip(p.mask(rect, RED), p.mask(rect, PICK_PINK_DARK), p.mask(rect, PICK_PINK_LIGHT))])
        returns = ink_bands([r | g for r, g in zip(p.mask(rect, RED), p.mask(rect, GREEN))])
        if len(accuracy) >= want and len(returns) >= want:
            return None
        if time.time() > deadline:
            s.save(p, "failed-smartpick_rows")
            return "the smart picker lists %d rows of accuracies and %d of returns, not %d or more" % (
                len(accuracy), len(returns), want)
        time.sleep(1.0)


def check_formula_colours(s, p, args):
    """formula_colours TITLE: the formula editor titled TITLE shows its formula coloured by kind
    on the white box: function names in blue, output lines in red, numbers in green."""
    title = args.strip()
    shown = [w for w in s.windows() if w[1] == title and w[2][2] >= 300 and w[2][3] >= 300]
    if not shown:
        return "no window titled %s is shown" % title
    x, y, w, h = shown[0][2]
    rect = (x + 2, y + 30, w - 4, h - 32)  # below the caption band
    blue = pic.count(p.mask(rect, [(0, 60), (0, 60), (200, 255)]))
    red = pic.count(p.mask(rect, [(200, 255), (0, 60), (0, 60)]))
    green = pic.count(p.mask(rect, [(0, 60), (120, 180), (0, 60)]))
    if blue < 30 or red < 15 or green < 5:
        return "the formula shows %d blue, %d red and %d green pixels, not a coloured formula" % (blue, red, green)
    return None


MP_ROWS_BACK = [(188, 208), (213, 233), (245, 255)]  # the market profile's rows, RGB(198, 223, 255)
MP_BAR = [(138, 158), (197, 217), (245, 255)]        # its volume bars, RGB(148, 207, 255)


def check_market_profile(s, p, args):
    """market_profile N: the page shows the market profile from ticks: its rows' light blue
    background over most of the view and N or more rows with a volume bar."""
    rect = view_rect(s)
    back = p.mask(rect, MP_ROWS_BACK)
    if sum(m.bit_count() for m in back) < 0.3 * rect[2] * rect[3]:
        return "the page shows no market profile's rows (their light blue background is missing)"
    bars = ink_bands(p.mask(rect, MP_BAR))
    want = int(args or 5)
    if len(bars) < want:
        return "the market profile shows %d rows with a volume bar, not %d or more" % (len(bars), want)
    return None


HOLD_CHANGE = [(200, 255), (100, 215), (0, 50)]  # the hold changes' colour: (214, 110, 0) white, (255, 204, 0) black


def check_time_sale(s, p, args):
    """time_sale N [futures]: a window titled 分笔成交... shows N or more rows of deals: prices and
    volumes in the rise and fall colours; futures: also N rows of hold changes in their colour
    (the natures' columns beside them)."""
    shown = [w for w in s.windows() if w[1].startswith("分笔成交") and w[2][2] >= 400 and w[2][3] >= 200]
    if not shown:
        return "no window titled 分笔成交 is shown"
    x, y, w, h = shown[0][2]
    rect = (x, y + 30, w, h - 30)  # below the caption
    what = args.split()
    want = int(what[0]) if what else 10
    deals = ink_bands([r | g for r, g in zip(p.mask(rect, RED), p.mask(rect, GREEN))])
    if len(deals) < want:
        return "the deals window shows %d rows of coloured deals, not %d or more" % (len(deals), want)
    if "futures" in what:
        holds = ink_bands(p.mask(rect, HOLD_CHANGE))
        if len(holds) < want:
            return "the deals window shows %d rows of hold changes, not %d or more" % (len(holds), want)
    return None


def check_radar_rows(s, p, args):
    """radar_rows N: the window 市场雷达 - [正在运行] lists N or more hits, their prices or
    conditions in the rise and fall colours. The radar asks for its first batch 5 s after it
    starts and the answers come one by one, so this waits up to 40 s (x2 when slow)."""
    want = int((args or "3").split()[0])
    deadline = time.time() + 40 * s.slow
    while True:
        shown = [w for w in s.windows() if w[1] == "市场雷达 - [正在运行]" and w[2][2] >= 200 and w[2][3] >= 100]
        if shown:
            x, y, w, h = shown[0][2]
            rect = (x, y + 30, w, h - 60)  # below the caption, above the buttons
            pic_now = s.screenshot()
            rows = ink_bands([r | g for r, g in zip(pic_now.mask(rect, RED), pic_now.mask(rect, GREEN))])
            if len(rows) >= want:
                return None
            detail = "the radar lists %d coloured rows, not %d or more" % (len(rows), want)
        else:
            detail = "no window titled 市场雷达 - [正在运行] is shown"
        if time.time() > deadline:
            return detail
        time.sleep(1)


def check_big_order_page(s, p, args):
    """big_order_page: the big-order page with the market's answers: the statistics grid over the
    top (a header and rows of members with figures in the rise and fall colours), the ranking
    tables at the bottom left (two rows of titles and headers, each table with its ten rows) and
    the main-force deals at the bottom right (rows in the rise and fall colours). The market
    answers the page's rankings and deals one after the other, so this waits up to 40 s (x2 when
    slow)."""
    vx, vy, vw, vh = view_rect(s)
    top = (vx, vy, vw, int(vh * 0.42))
    low_y = vy + int(vh * 0.47)
    ranks = (vx, low_y, int(vw * 0.70), vy + vh - low_y)
    deals = (vx + int(vw * 0.74), low_y, int(vw * 0.26), vy + vh - low_y)
    deadline = time.time() + 40 * s.slow
    while True:
        p = s.screenshot()
        stat_rows = pic.text_rows(p.ink(top), top[2])
        figures = [r | g for r, g in zip(p.mask(top, RED), p.mask(top, GREEN))]
        figure_rows = [b for b in pic.text_rows(figures, top[2]) if sum(figures[y].bit_count() for y in range(*b)) >= 40]
        rank_rows = pic.text_rows(p.ink(ranks), ranks[2])
        coloured = [r | g for r, g in zip(p.mask(deals, RED), p.mask(deals, GREEN))]
        deal_rows = [b for b in pic.text_rows(coloured, deals[2]) if sum(coloured[y].bit_count() for y in range(*b)) >= 40]
        if len(stat_rows) < 8:
            detail = "no statistics grid: its area shows %d rows of text" % len(stat_rows)
        elif len(figure_rows) < 8:
            detail = "no statistics: %d rows of figures in the rise and fall colours" % len(figure_rows)
        elif len(rank_rows) < 4:
            detail = "no ranking tables: their area shows %d rows of text" % len(rank_rows)
        elif len(rank_rows) < 20:
            detail = "the ranking tables hold no rankings: their area shows %d rows of text" % len(rank_rows)
        elif len(deal_rows) < 8:
            detail = "no main-force deals: %d coloured rows at the bottom right" % len(deal_rows)
        else:
            return None
        if time.time() > deadline:
            s.save(p, "failed-big_order_page")
            return detail
        time.sleep(0.5)


def hk_rects(s):
    """The Hong Kong K-line page: the K-line at the left (a third of the page), the extended
    panel beside it, the compact panel at the right."""
    vx, vy, vw, vh = view_rect(s)
    kline = (vx, vy + 30, int(vw * 0.33), int(vh * 0.50))
    panel = (vx + int(vw * 0.37), vy, int(vw * 0.45), vh)
    return kline, panel


def coloured_rows(p, rect):
    red = pic.text_rows(p.mask(rect, RED), rect[2])
    green = pic.text_rows(p.mask(rect, GREEN), rect[2])
    return red, green


def check_hk_panel(s, p, args):
    """hk_panel: the Hong Kong K-line page: K-line bars at the left and, beside them, the
    extended panel's page: 18 or more rows of text, 8 or more of them with red (bid, rise) and
    green (ask, fall) figures (the order book and the broker queues)."""
    kline, panel = hk_rects(s)
    up, down = candles(p, kline)
    rows = pic.text_rows(p.ink(panel), panel[2])
    red, green = coloured_rows(p, panel)
    if up < 10 or down < 10:
        return "no K-line beside the panel: %d columns of rising and %d of falling bars" % (up, down)
    if len(rows) < 18:
        return "no extended panel: its area shows %d rows of text" % len(rows)
    if len(red) < 8 or len(green) < 8:
        return "the panel shows %d rows of red and %d of green figures, not 8 or more" % (len(red), len(green))
    return None


def big_lucky_rect(s):
    """The page 大势: the panel 大利市 in the left part of the page, above its tabs."""
    vx, vy, vw, vh = view_rect(s)
    return (vx, vy - 30, int(vw * 0.45), vh)


def check_big_lucky(s, p, args):
    """big_lucky [SHOT]: the page 大势 shows the Hong Kong panel: 18 or more rows of text, 8 or
    more of them with red (bid) and green (ask) figures (levels and broker queues, or in broker
    mode the broker's positions); with a picture's name, the panel's text differs from it."""
    panel = big_lucky_rect(s)
    rows = pic.text_rows(p.ink(panel), panel[2])
    red, green = coloured_rows(p, panel)
    if len(rows) < 18:
        return "no Hong Kong panel: its area shows %d rows of text" % len(rows)
    if len(red) < 8 or len(green) < 8:
        return "the panel shows %d rows of red and %d of green figures, not 8 or more" % (len(red), len(green))
    if args:
        before = s.shots[args]
        a, b = before.ink(panel), p.ink(panel)
        total = max(sum(r.bit_count() for r in a), sum(r.bit_count() for r in b))
        diff = sum((u ^ v).bit_count() for u, v in zip(a, b))
        if total <= 50 or diff <= 0.2 * total:
            return "the panel shows as in picture '%s' (%d of %d text pixels differ)" % (args, diff, total)
    return None


def check_big_lucky_broker(s, p, args):
    """big_lucky_broker: the panel 大利市 in broker mode: the broker's buy positions (red codes)
    in the left half of the page and its sell positions (green codes) in the right half."""
    vx, vy, vw, vh = view_rect(s)
    left, right = (vx, vy, vw // 2, vh), (vx + vw // 2, vy, vw - vw // 2, vh)
    red = pic.text_rows(p.mask(left, RED), left[2])
    green = pic.text_rows(p.mask(right, GREEN), right[2])
    if len(red) < 2 or len(green) < 2 or len(red) + len(green) < 8:
        return "no broker positions: %d rows of red codes at the left, %d of green at the right" % (
            len(red), len(green))
    return None


def check_hk_broker_view(s, p, args):
    """hk_broker_view: the extended panel shows a broker's view: a caption line at its top,
    then what the broker buys (red codes) in the left half and sells (green codes) in the right
    half, and none of the page's mixed rows."""
    _, panel = hk_rects(s)
    x, y, w, h = panel
    # The panel's own width: its page ends where the compact panel begins.
    caption = (x, y, w, 40)
    below = (x, y + 45, w, h - 45)
    left = (x, below[1], w // 2 - 10, below[3])
    right = (x + w // 2 + 10, below[1], w // 2 - 10, below[3])
    if not pic.text_rows(p.ink(caption), caption[2]):
        return "no broker caption at the top of the panel"
    red_left, green_left = coloured_rows(p, left)
    red_right, green_right = coloured_rows(p, right)
    if len(red_left) < 3 or green_left:
        return "the buy half shows %d rows of red and %d of green codes" % (len(red_left), len(green_left))
    if red_right:
        return "the sell half shows %d rows of red codes" % len(red_right)
    return None


def check_broker_board(s, p, args):
    """broker_board [broker]: the window 买卖经纪 shows the broker board: a caption line at its
    top, then the bid queue in red at the left and the ask queue in green at the right (eight or
    more rows each); broker: one broker's positions, red codes at the left and none at the right
    in red."""
    shown = [w for w in s.windows() if w[1] == "买卖经纪" and w[2][2] >= 400 and w[2][3] >= 200]
    if not shown:
        return "no window titled 买卖经纪"
    x, y, w, h = shown[0][2]
    # Below the window's own caption band.
    caption = (x, y + 30, w, 35)
    left = (x + 4, y + 70, w // 2 - 14, h - 80)
    right = (x + w // 2 + 10, y + 70, w // 2 - 14, h - 80)
    if not pic.text_rows(p.ink(caption), caption[2]):
        return "no caption line at the top of the board"
    red_left, green_left = coloured_rows(p, left)
    red_right, green_right = coloured_rows(p, right)
    if args.strip() == "broker":
        if len(red_left) < 3 or red_right:
            return "the positions show %d rows of red codes at the left and %d at the right" % (
                len(red_left), len(red_right))
        return None
    if len(red_left) < 8 or len(green_right) < 8 or green_left or red_right:
        return "the queues show %d red / %d green rows at the left, %d red / %d green at the right" % (
            len(red_left), len(green_left), len(red_right), len(green_right))
    return None


FOLLOWED = [(44, 64), (85, 105), (169, 189)]  # RGB(54, 95, 179), the panels' followed brokers


def check_hk_followed(s, p, args):
    """hk_followed: a broker cell of the extended panel shows the followed brokers' colour."""
    _, panel = hk_rects(s)
    n = pic.count(p.mask(panel, FOLLOWED))
    if n >= 300:
        return None
    return "no followed broker in the panel: %d pixels of its colour" % n


def step_double_click(s, rest):
    """double_click at X Y: a double click at a place given from the main window's top-left
    corner."""
    what = rest.split()
    if len(what) != 3 or what[0] != "at":
        raise Failure("double_click takes: at X Y")
    point = (s.main[0] + int(what[1]), s.main[1] + int(what[2]))
    s.note("double click at %d,%d" % point)
    s.x("xdotool", "mousemove", str(point[0]), str(point[1]))
    time.sleep(0.15)
    s.x("xdotool", "click", "--repeat", "2", "--delay", "80", "1")
    time.sleep(0.3 * s.slow)


def status_alarm_point(s):
    """The status bar's alarm icon: right of the recently-viewed icon, left of the connection's."""
    x, y, w, h = s.main
    return (x + w - 56, y + h - 37)


def check_alarm_list(s, p, args):
    """alarm_list: the condition alarm list (a window titled 条件预警) shows its list's header
    row, seven readable headers side by side."""
    shown = [w for w in s.windows() if w[1] == "条件预警" and w[2][2] >= 400 and w[2][3] >= 300]
    if not shown:
        return "no window titled 条件预警 is shown"
    wx, wy, ww, wh = shown[0][2]
    # Inside the list's margin (the dialog's own colour around it).
    inner = (wx + 14, wy + 34, ww - 28, wh - 80)
    ink = p.ink(inner)
    best = 0
    for top, bottom in pic.text_rows(ink, inner[2]):
        words = [c for c in pic.clusters(pic.columns(ink[top:bottom]), inner[2], gap=8) if c[1] - c[0] >= 10]
        best = max(best, len(words))
    if best >= 7:
        return None
    return "the alarm list shows no header row of seven texts (at most %d side by side)" % best


def check_floating_deals(s, p, args):
    """floating_deals N: the main-force deals' floating window (titled 主力监控) shows N or more
    rows of deals in the rise and fall colours."""
    shown = [w for w in s.windows() if w[1] == "主力监控" and w[2][2] >= 200 and w[2][3] >= 100]
    if not shown:
        return "no window titled 主力监控 is shown"
    rect = shown[0][2]
    want = int(args or 8)
    coloured = [r | g for r, g in zip(p.mask(rect, RED), p.mask(rect, GREEN))]
    rows = [b for b in pic.text_rows(coloured, rect[2]) if sum(coloured[y].bit_count() for y in range(*b)) >= 40]
    if len(rows) < want:
        return "the floating main-force window shows %d rows of deals, not %d or more" % (len(rows), want)
    return None


def check_monitor_hits(s, p, args):
    """monitor_hits N: the real-time monitoring window (titled 即时监察) lists N or more rows of
    hits in the rise and fall colours (the changes and the direction letters)."""
    shown = [w for w in s.windows() if w[1] == "即时监察" and w[2][2] >= 300 and w[2][3] >= 200]
    if not shown:
        return "no window titled 即时监察 is shown"
    x, y, w, h = shown[0][2]
    rect = (x, y + 110, w, h - 110)  # below the settings and the grid header
    want = int(args or 3)
    coloured = [r | g for r, g in zip(p.mask(rect, RED), p.mask(rect, GREEN))]
    rows = [b for b in pic.text_rows(coloured, rect[2]) if sum(coloured[y].bit_count() for y in range(*b)) >= 40]
    if len(rows) < want:
        return "the monitoring window lists %d rows of hits, not %d or more" % (len(rows), want)
    return None


def check_cycle_name_changed(s, p, args):
    """cycle_name_changed SHOT: the signal statistics page (the chart on the left 70 %, the panel
    on the right): the selected cycle's name in the panel's first row reads otherwise than in
    picture SHOT, in the selection's colour (not white, not the background)."""
    vx, vy, vw, vh = view_rect(s)
    rect = (vx + int(vw * 0.70), vy, int(vw * 0.10), 28)
    before, now = s.shots[args].ink(rect), p.ink(rect)
    total = max(pic.count(before), pic.count(now))
    diff = sum((u ^ v).bit_count() for u, v in zip(before, now))
    if total > 30 and diff > 0.3 * total:
        return None
    return "the first cycle's name did not change: %d of %d text pixels differ from picture '%s'" % (diff, total, args)


# The index panels' colours: their pictures' red, green, orange and blue, the money columns.
SIGNAL_COLOURS = [RED, GREEN, [(200, 255), (120, 200), (0, 90)], [(0, 90), (120, 200), (190, 255)]]


def check_index_panels(s, p, args):
    """index_panels: the page's four quarters (graph host, trend picture, suggested position,
    long/short money, as the saved page lays them out) each show their coloured figures: a
    picture or the money columns. The market answers the panels one after the other, so this
    waits up to 30 s (x2 when slow)."""
    vx, vy, vw, vh = view_rect(s)
    quarters = [(vx + i * vw // 2, vy + j * vh // 2, vw // 2, vh // 2) for j in (0, 1) for i in (0, 1)]
    names = ["graph host", "trend picture", "suggested position", "long/short money"]
    deadline = time.time() + 30 * s.slow
    while True:
        p = s.screenshot()
        missing = []
        for name, rect in zip(names, quarters):
            rows = [0] * rect[3]
            for ranges in SIGNAL_COLOURS:
                rows = [a | b for a, b in zip(rows, p.mask(rect, ranges))]
            if pic.count(rows) < 400:
                missing.append("%s (%d coloured pixels)" % (name, pic.count(rows)))
        if not missing:
            return None
        if time.time() > deadline:
            s.save(p, "failed-index_panels")
            return "no figures drawn in: " + ", ".join(missing)
        time.sleep(0.5)
def check_finance_sheet(s, p, args):
    """finance_sheet [changed SHOT]: the page area below the search box holds the sheet's 20 or
    more rows of text (header included); changed: the sheet's name row and figures differ from
    picture SHOT. The finance file comes after the quote, so this waits up to 15 s."""
    vx, vy, vw, vh = view_rect(s)
    rect = (vx, vy + 40, vw, min(vh - 40, 560))
    parts = args.split()
    deadline = time.time() + 15 * s.slow
    while True:
        p = s.screenshot()
        rows = pic.text_rows(p.ink(rect), rect[2])
        problem = None
        if len(rows) < 20:
            problem = "the finance sheet shows %d rows of text" % len(rows)
        elif parts and parts[0] == "changed":
            n = p.differs(s.shots[parts[1]], rect)
            if n <= 300:
                problem = "the sheet looks as in picture '%s' (%d pixels differ)" % (parts[1], n)
        if not problem:
            return None
        if time.time() > deadline:
            s.save(p, "failed-finance_sheet")
            return problem
        time.sleep(0.5)


def board_bands(s, p):
    """The ranking board's lines of text over its scroll bar and tab strip (the page area's
    bottom 40 pixels); the first is its header."""
    vx, vy, vw, vh = view_rect(s)
    rect = (vx, vy, vw, vh - 40)
    return rect, pic.text_rows(p.ink(rect), rect[2])


def check_board_rows(s, p, args):
    """board_rows N: the ranking board shows its header and N rows."""
    want = int(args)
    rect, bands = board_bands(s, p)
    if len(bands) == want + 1:
        return None
    return "the board shows %d lines of text (its header and %d rows expected)" % (len(bands), want)


def check_top_row(s, p, args):
    """top_row rise | fall: the board's first row is written mostly in the rise (red) or the
    fall (green) colour: the biggest riser or faller leads."""
    rect, bands = board_bands(s, p)
    if len(bands) < 2:
        return "the board shows no rows"
    top, bottom = bands[1]
    row = (rect[0], rect[1] + top, rect[2], bottom - top)
    red, green = pic.count(p.mask(row, RED)), pic.count(p.mask(row, GREEN))
    rise = red > 2 * green and red > 100
    fall = green > 2 * red and green > 100
    if (args == "rise" and rise) or (args == "fall" and fall):
        return None
    return "the first row shows %d red and %d green pixels (a %s leading expected)" % (
        red, green, "riser" if args == "rise" else "faller")


def check_rank_page(s, p, args):
    """rank_page: the ranking page 排行表: the ranking board over the left of the page (its
    header and ten rows or more), the top-ten table at the top right (its caption, header and ten rows with prices in
    the rise and fall colours) and the watch-list manager and the selection pair below it (their
    headers). The market answers the top ten after the page opens, so this waits up to 30 s."""
    vx, vy, vw, vh = view_rect(s)
    board = (vx, vy, int(vw * 0.60), int(vh * 0.58))
    right_x = vx + int(vw * 0.63)
    tiny = (right_x, vy, vx + vw - right_x, int(vh * 0.34))
    below = (right_x, vy + int(vh * 0.38), vx + vw - right_x, vh - int(vh * 0.38))
    deadline = time.time() + 30 * s.slow
    while True:
        p = s.screenshot()
        board_rows = pic.text_rows(p.ink(board), board[2])
        coloured = [r | g for r, g in zip(p.mask(tiny, RED), p.mask(tiny, GREEN))]
        top_rows = [b for b in ink_bands(coloured) if sum(coloured[y].bit_count() for y in range(*b)) >= 20]
        below_rows = pic.text_rows(p.ink(below), below[2])
        if len(board_rows) < 11:
            detail = "no ranking board: its area shows %d lines of text" % len(board_rows)
        elif len(top_rows) < 10:
            detail = "no top ten: %d coloured rows at the top right" % len(top_rows)
        elif len(below_rows) < 2:
            detail = "no watch-list manager and selection pair: %d rows of text below the top ten" % len(below_rows)
        else:
            return None
        if time.time() > deadline:
            s.save(p, "failed-rank_page")
            return detail
        time.sleep(0.5)


def check_hk_futures(s, p, args):
    """hk_futures N: the Hong Kong futures page: the futures report over the top of the page
    lists N contracts (rows of prices in the rise and fall colours) and the composite board
    below it shows its rankings (15 or more coloured rows). The board's answers come after the
    page opens, so this waits up to 30 s."""
    vx, vy, vw, vh = view_rect(s)
    top = (vx, vy, vw, int(vh * 0.40))
    board = (vx, vy + int(vh * 0.44), vw, vh - int(vh * 0.44))
    want = int((args or "5").strip())
    deadline = time.time() + 30 * s.slow
    while True:
        p = s.screenshot()
        bands = []
        for area, least in ((top, 80), (board, 40)):
            rows = [r | g for r, g in zip(p.mask(area, RED), p.mask(area, GREEN))]
            bands.append([b for b in pic.text_rows(rows, area[2]) if sum(rows[y].bit_count() for y in range(*b)) >= least])
        if len(bands[0]) != want:
            detail = "the futures report shows %d rows of prices, not %d" % (len(bands[0]), want)
        elif len(bands[1]) < 15:
            detail = "no composite board: %d coloured rows below the report" % len(bands[1])
        else:
            return None
        if time.time() > deadline:
            s.save(p, "failed-hk_futures")
            return detail
        time.sleep(0.5)


OPTION_ASK = [(40, 120), (120, 190), (200, 255)]


def check_tquote(s, p, args):
    """tquote N: the options T-quote: N or more rows of the page area read, left to right, a red
    bid and a blue ask figure (the call side), then again a red bid and a blue ask (the put side
    beyond the strikes). The prices come after the page opens, so this waits up to 30 s."""
    area = view_rect(s)
    want = int((args or "10").strip())
    deadline = time.time() + 30 * s.slow
    while True:
        p = s.screenshot()
        red, blue = p.mask(area, RED), p.mask(area, OPTION_ASK)
        w = p.clip(area)[2]
        n = 0
        for top, bottom in pic.text_rows([r | b for r, b in zip(red, blue)], w):
            r = b = 0
            for y in range(top, bottom):
                r |= red[y]
                b |= blue[y]
            # The colours across the row, one letter per run of columns.
            runs, last = "", ""
            rb, bb = r.to_bytes(w, "big"), b.to_bytes(w, "big")  # a byte per pixel
            for x in range(w):
                c = "r" if rb[x] else ("b" if bb[x] else "")
                if c and c != last:
                    runs += c
                if c:
                    last = c
            if "rbrb" in runs:
                n += 1
        if n >= want:
            return None
        if time.time() > deadline:
            s.save(p, "failed-tquote")
            return "the T-quote shows %d rows with bids and asks on both sides, not %d" % (n, want)
        time.sleep(0.5)


def tquote_grid_rect(s):
    """The T-quote's grid below its underlying rows: the page area less its top 110 pixels."""
    x, y, w, h = view_rect(s)
    return (x, y + 110, w, h - 110)


def check_tquote_analysis(s, p, args):
    """tquote_analysis SHOT: the T-quote in its analysis mode: the grid's two header rows read
    otherwise than in picture SHOT (the standard mode), and on 10 or more rows the calls' red bid
    and blue ask stand right of the page's middle (delta to the time value come first), where the
    standard mode has its strikes."""
    x, y, w, h = tquote_grid_rect(s)
    n = p.differs(s.shots[args.strip()], (x, y, w, 40))
    if n <= 200:
        return "the T-quote's header rows look as in picture '%s' (%d pixels differ)" % (args.strip(), n)
    area = (x, y + 40, w, h - 40)
    red, blue = p.mask(area, RED), p.mask(area, OPTION_ASK)
    rows = 0
    for top, bottom in pic.text_rows([r | b for r, b in zip(red, blue)], w):
        r = b = 0
        for yy in range(top, bottom):
            r |= red[yy]
            b |= blue[yy]
        rb, bb = r.to_bytes(w, "big"), b.to_bytes(w, "big")  # a byte per pixel
        # The largest open interest and volume are red too, far left: the bid is the first red
        # right of them (a quarter of the page in the standard mode).
        bid = next((i for i in range(int(w * 0.15), w) if rb[i]), w)
        if w * 0.45 < bid < w and any(bb[i] for i in range(bid, w)):
            rows += 1
    return None if rows >= 10 else "%d rows show the calls' bid and ask right of the middle, not 10" % rows


def check_tquote_strikes_changed(s, p, args):
    """tquote_strikes_changed SHOT: the strike column in the middle of the T-quote reads otherwise
    than in picture SHOT (another chain)."""
    x, y, w, h = tquote_grid_rect(s)
    part = (x + int(w * 0.46), y + 40, int(w * 0.08), h - 40)
    n = p.differs(s.shots[args.strip()], part)
    return None if n > 200 else "the T-quote's strikes look as in picture '%s' (%d pixels differ)" % (args.strip(), n)


def starry_stars(p, area):
    """The stars of a scatter chart in an area: small round blobs (3 to 14 pixels across) of the
    rise or fall colour, counted by the rows of pixels they cover."""
    rows = [r | g for r, g in zip(p.mask(area, RED), p.mask(area, GREEN))]
    n = 0
    for m in rows:
        line = m.to_bytes(area[2], "big") if m > 0 else b""
        n += len([run for run in line.split(b"\x00") if 3 <= len(run) <= 14])
    return n // 6  # a star of radius 5 crosses about six rows with such runs


def check_stars(s, p, args):
    """stars N: the page's chart area (the page area but its right-hand 170 pixels) shows N or
    more stars of a scatter chart in the rise and fall colours."""
    x, y, w, h = view_rect(s)
    want = int((args or "50").strip().rstrip("+"))
    n = starry_stars(p, (x, y, w - 170, h - 40))
    return None if n >= want else "the page shows %d stars, not %d or more" % (n, want)


def check_side_prices(s, p, args):
    """side_prices N: the right-hand 160 pixels of the page area show N or more rows of prices in
    the rise and fall colours (a scatter chart's list of selected stars)."""
    x, y, w, h = view_rect(s)
    area = (x + w - 160, y, 160, h)
    rows = [r | g for r, g in zip(p.mask(area, RED), p.mask(area, GREEN))]
    # The grid's small figures are thin: a band is a run of lines with any coloured ink, ended
    # by three blank lines.
    bands, start, blank = [], None, 0
    for yy, r in enumerate(rows + [0, 0, 0]):
        if r:
            start = yy if start is None else start
            blank = 0
        elif start is not None:
            blank += 1
            if blank == 3:
                if 6 <= yy - 2 - start <= 28 and sum(rows[k].bit_count() for k in range(start, yy - 2)) >= 10:
                    bands.append((start, yy - 2))
                start = None
    want = int((args or "3").strip().rstrip("+"))
    return None if len(bands) >= want else "the side panel shows %d rows of prices, not %d or more" % (len(bands), want)


def step_drag(s, rest):
    """drag X1 Y1 X2 Y2: the left button pressed at one place and released at another, both
    given from the main window's top-left corner."""
    what = [int(v) for v in rest.split()]
    if len(what) != 4:
        raise Failure("drag takes: X1 Y1 X2 Y2")
    a = (s.main[0] + what[0], s.main[1] + what[1])
    b = (s.main[0] + what[2], s.main[1] + what[3])
    s.note("drag %d,%d -> %d,%d" % (a + b))
    s.x("xdotool", "mousemove", str(a[0]), str(a[1]))
    time.sleep(0.15)
    s.x("xdotool", "mousedown", "1")
    time.sleep(0.1 * s.slow)  # held a moment first, as a hand does: a busy program sees the press before the moves
    for k in range(1, 6):
        s.x("xdotool", "mousemove", str(a[0] + (b[0] - a[0]) * k // 5), str(a[1] + (b[1] - a[1]) * k // 5))
        time.sleep(0.05)
    time.sleep(0.1 * s.slow)
    s.x("xdotool", "mouseup", "1")
    time.sleep(0.3 * s.slow)


def step_hover(s, rest):
    """hover at X Y: the pointer moves to a place given from the main window's top-left corner
    and rests there (a drop-down's nested list opens under it)."""
    what = rest.split()
    if len(what) != 3 or what[0] != "at":
        raise Failure("hover takes: at X Y")
    point = (s.main[0] + int(what[1]), s.main[1] + int(what[2]))
    s.note("hover at %d,%d" % point)
    s.x("xdotool", "mousemove", str(point[0]), str(point[1]))
    time.sleep(0.5 * s.slow)


def step_wheel(s, rest):
    """wheel up|down at X Y: one turn of the mouse wheel with the pointer at a place given from
    the main window's top-left corner."""
    what = rest.split()
    if len(what) != 4 or what[0] not in ("up", "down") or what[1] != "at":
        raise Failure("wheel takes: up|down at X Y")
    point = (s.main[0] + int(what[2]), s.main[1] + int(what[3]))
    s.note("wheel %s at %d,%d" % (what[0], point[0], point[1]))
    s.x("xdotool", "mousemove", str(point[0]), str(point[1]))
    time.sleep(0.15)
    s.x("xdotool", "click", "4" if what[0] == "up" else "5")
    time.sleep(0.6 * s.slow)


def cycle_grid_cells(s):
    """The four charts of a 2 x 2 multi-cycle page: the quarters of the page area."""
    x, y, w, h = view_rect(s)
    return [(x + c * (w // 2), y + r * (h // 2), w // 2, h // 2) for r in (0, 1) for c in (0, 1)]


def check_cycle_grid(s, p, args):
    """cycle_grid: each quarter of the page area holds a K-line chart: 30 or more columns of
    rising or falling bars in its upper part (the price region, above the volume); a
    merchandise that fell all along has few rising ones."""
    found = []
    for (x, y, w, h) in cycle_grid_cells(s):
        up, down = candles(p, (x, y + 40, int(w * 0.85), int(h * 0.42)))
        found.append((up, down))
    if all(up + down >= 30 for up, down in found):
        return None
    return "not four K-line charts: rising and falling bar columns by quarter %s" % found


def check_gauge_needle_up(s, p, args):
    """gauge_needle_up: the dial of the right pane of a page split 65:35 points its needle
    straight up (a position level of 30): a tall run of the needle's red in a narrow strip over
    the dial's hub (at 0, before any value, the needle points to the lower left)."""
    x, y, w, h = view_rect(s)
    left = x + int(w * 0.66)
    pane_w = x + w - left
    strip = (left + pane_w // 2 - 6, y + 20, 12, h // 2 - 40)
    run = pic.vertical_runs(p.mask(strip, RED), 60).bit_count()
    return None if run >= 3 else "the needle does not point up: %d columns of a tall red run over the hub" % run


def check_chart_titles_changed(s, p, args):
    """chart_titles_changed SHOT: the title line of every chart of a 2 x 2 multi-cycle page (the
    merchandise's name and code under the cycle bar) reads otherwise than in picture SHOT."""
    for i, (x, y, w, h) in enumerate(cycle_grid_cells(s)):
        band = (x + 4, y + 28, int(w * 0.25), 20)
        n = p.differs(s.shots[args], band)
        if n <= 40:
            return "the title of chart %d looks as in picture '%s' (%d pixels differ)" % (i + 1, args, n)
    return None


CHECKS = {
    "fi_spread": (check_fi_spread, True),
    "arb_kline": (check_arb_kline, True),
    "stars": (check_stars, True), "side_prices": (check_side_prices, True),
    "list": (check_list, True), "radar_rows": (check_radar_rows, False), "hourglass": (check_hourglass, True), "rows_changed": (check_rows_changed, True), "kline": (check_kline, True),
    "tabs_changed": (check_tabs_changed, True), "cross": (check_cross, True),
    "no_cross": (check_no_cross, True), "blank_page": (check_blank_page, True), "box": (check_box, True),
    "no_box": (check_no_box, True), "search_text": (check_search_text, True),
    "suggestions": (check_suggestions, True), "trend": (check_trend, True), "tick": (check_tick, True), "exited": (check_exited, False),
    "ticking": (check_ticking, False), "file_set_aside": (check_file_set_aside, False),
    "zoomed": (check_zoomed, True), "not_zoomed": (check_not_zoomed, True),
    "split_page": (check_split_page, True),
    "dropdown": (check_dropdown, True),
    "dropdown_faint": (check_dropdown_faint, True),
    "dropdown_entry": (check_dropdown_entry, True),
    "toolbar_list": (check_toolbar_list, True),
    "cross_now": (check_cross_now, False),
    "cross_at": (check_cross_at, True),
    "cross_column": (check_cross_column, True),
    "strip_button": (check_strip_button, True),
    "restarted": (check_restarted, False), "same_tabs": (check_same_tabs, True),
    "same_chart": (check_same_chart, True),
    "exit_box": (check_exit_box, True),
    "data_window": (check_data_window, True),
    "data_window_panel": (check_data_window_panel, True),
    "data_window_time": (check_data_window_time, True),
    "data_window_date": (check_data_window_date, True),
    "reads": (check_reads, True),
    "chip_profile": (check_chip_profile, True),
    "window": (check_window, False),
    "toast": (check_toast, False),
    "window_on_top": (check_window_on_top, False),
    "window_changed": (check_window_changed, True),
    "trade_settings": (check_trade_settings, True), "trade_download": (check_trade_download, True),
    "drawbar": (check_drawbar, True),
    "drawn_line": (check_drawn_line, True),
    "no_drawn_line": (check_no_drawn_line, True),
    "chart_background": (check_chart_background, True),
    "page_prices": (check_page_prices, True),
    "turnover_chart": (check_turnover_chart, True),
    "home_file": (check_home_file, False),
    "workbook_reads": (check_workbook_reads, False),
    "workbook_cell": (check_workbook_cell, False),
    "no_zombie": (check_no_zombie, False),
    "login_dialog": (check_login_dialog, False),
    "login_status": (check_login_status, True),
    "login_window": (check_login_window, True),
    "download_done": (check_download_done, False),
    "screening_store": (check_screening_store, False),
    "price_volume": (check_price_volume, True),
    "market_profile": (check_market_profile, True),
    "time_sale": (check_time_sale, True),
    "big_order_page": (check_big_order_page, False),
    "hk_panel": (check_hk_panel, True),
    "hk_broker_view": (check_hk_broker_view, True),
    "hk_followed": (check_hk_followed, True),
    "broker_board": (check_broker_board, True),
    "big_lucky": (check_big_lucky, True),
    "big_lucky_broker": (check_big_lucky_broker, True),
    "floating_deals": (check_floating_deals, True),
    "monitor_hits": (check_monitor_hits, True),
    "alarm_list": (check_alarm_list, True),
    "cycle_name_changed": (check_cycle_name_changed, True),
    "index_panels": (check_index_panels, False),
    "finance_sheet": (check_finance_sheet, False),
    "board_rows": (check_board_rows, True),
    "top_row": (check_top_row, True),
    "page_title_changed": (check_page_title_changed, True),
    "chart_title_changed": (check_chart_title_changed, True),
    "panel_changed": (check_panel_changed, True),
    "rank_page": (check_rank_page, False),
    "hk_futures": (check_hk_futures, False),
    "tquote": (check_tquote, False),
    "tquote_analysis": (check_tquote_analysis, True),
    "tquote_strikes_changed": (check_tquote_strikes_changed, True),
    "page_part_changed": (check_page_part_changed, True),
    "cycle_grid": (check_cycle_grid, True),
    "chart_titles_changed": (check_chart_titles_changed, True),
    "gauge_needle_up": (check_gauge_needle_up, True),
    "formula_list": (check_formula_list, True),
    "formula_colours": (check_formula_colours, True),
    "smartpick_rows": (check_smartpick_rows, False),
    "rank_window": (check_rank_window, True),
    "funds_pie": (check_funds_pie, True),
    "vcm_rows": (check_vcm_rows, True),
    "warzone_rows": (check_warzone_rows, False),
    "warzone_sort": (check_warzone_sort, True),
}


# ---- the steps --------------------------------------------------------------------------------

def run_steps(s):
    after = "the start"
    for number, verb, rest in s.case.steps:
        s.note("line %d: %s %s" % (number, verb, rest))
        step = "%s %s" % (verb, rest)
        try:
            run_step(s, verb, rest)
        except Failure as e:
            raise Failure("after '%s', %s: %s [line %d]" % (after, step, e, number))
        if verb not in ("expect", "shot"):
            after = step
    # Every case that leaves the program running leaves it alive: its clock still ticks.
    if s.program.poll() is None:
        detail = check_ticking(s, None, "")
        if detail:
            raise Failure("after '%s', at the end: %s" % (after, detail))


def run_step(s, verb, rest):
    if verb == "key":
        s.x("xdotool", "key", "--delay", "80", *rest.split())
        time.sleep(0.3 * s.slow)
    elif verb == "type":
        # {home} stands for the case's fresh home folder (a file the program is to write there).
        s.x("xdotool", "type", "--delay", "60", rest.replace("{home}", s.home))
        time.sleep(0.3 * s.slow)
    elif verb == "spirit":
        # The first key opens the keyboard spirit; the rest goes to it once it shows.
        s.x("xdotool", "type", rest[0])
        wait_for(s, lambda: [w for w in s.windows() if w[1] == SPIRIT], "no keyboard spirit opened")
        s.x("xdotool", "type", "--delay", "60", rest[1:])
        time.sleep(0.4 * s.slow)
        s.x("xdotool", "key", "Return")
        wait_for(s, lambda: not [w for w in s.windows() if w[1] == SPIRIT], "the keyboard spirit stayed open")
    elif verb in ("click", "double_click"):
        what = rest.split()
        if what[0] == "caption_close":
            point = caption_close_point(s)
        elif what[0] == "search_box":
            point = search_box_point(s)
        elif what[0] == "status_alarm":
            point = status_alarm_point(s)
        elif what[0] == "page_tab_close":
            point = active_tab_close_point(s, s.screenshot())
        elif what[0] == "drawbar":  # the drawing bar's button at a row and column
            point = draw_bar_button_point(s, int(what[1]), int(what[2]))
        elif what[0] == "drawbar_close":  # the × of the drawing bar's title
            point = draw_bar_close_point(s)
        elif what[0] == "at":  # a place given from the main window's top-left corner
            point = (s.main[0] + int(what[1]), s.main[1] + int(what[2]))
        elif what[0] == "exit_button":  # 重新登录 / 退出 / 取消 of the exit question: relogin | exit | cancel
            found = s.find_box()
            if not found:
                raise Failure("no exit question to click")
            point = exit_button_point(found[2], what[1])
        elif what[0] == "sort_button":  # the war zone's sort dialog's ok | cancel | default
            rect = warzone_sort_rect(s)
            if not rect:
                raise Failure("no sort dialog to click")
            bx, by = WARZONE_SORT_BUTTONS[what[1]]
            point = (rect[0] + bx, rect[1] + by)
        elif what[0] == "box_button":
            found = s.find_box()
            if not found:
                raise Failure("no message box to click")
            point = box_button_point(s, s.screenshot(), found[2], what[1])
        else:
            raise Failure("unknown place %s" % what[0])
        s.note("click at %d,%d" % point)
        s.x("xdotool", "mousemove", str(point[0]), str(point[1]))
        time.sleep(0.15)
        if verb == "double_click":
            s.x("xdotool", "click", "--repeat", "2", "--delay", "80", "1")
        else:
            s.x("xdotool", "click", "1")
        time.sleep(0.3 * s.slow)
    elif verb == "right_click":
        step_right_click(s, rest)
    elif verb == "hover":
        step_hover(s, rest)
    elif verb == "wheel":
        step_wheel(s, rest)
    elif verb == "drag":
        step_drag(s, rest)
    elif verb == "double_click":
        step_double_click(s, rest)
    elif verb == "wait":  # the market moves on meanwhile
        time.sleep(float(rest) * s.slow)
    elif verb == "shot":
        p = s.screenshot()
        s.shots[rest] = p
        s.save(p, rest)
    elif verb == "expect":
        name, _, args = rest.partition(" ")
        if name not in CHECKS:
            raise Failure("unknown check %s" % name)
        check, needs_picture = CHECKS[name]
        deadline = time.time() + EXPECT_WAIT * s.slow
        while True:
            p = s.screenshot() if needs_picture else None
            detail = check(s, p, args)
            if detail is None:
                return
            if not needs_picture:  # these wait by themselves
                raise Failure(detail)
            if time.time() > deadline:
                s.save(p, "failed-" + name)
                raise Failure(s.frozen_or(detail))
            time.sleep(0.25)
    else:
        raise Failure("unknown step")


def wait_for(s, condition, detail):
    deadline = time.time() + EXPECT_WAIT * s.slow
    while not condition():
        if time.time() > deadline:
            s.save(s.screenshot(), "failed")
            raise Failure(s.frozen_or(detail))
        time.sleep(0.1)


# ---- running cases ----------------------------------------------------------------------------

def run_case(args, case, skin):
    s = Session(args, case, skin)
    s.t0 = time.time()
    s.box = None
    try:
        s.start()
        run_steps(s)
        return None, s
    except Failure as e:
        return str(e), s
    finally:
        s.stop()
        s.elapsed = time.time() - s.t0


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--program", help="the program to run (build/src/vexa)")
    ap.add_argument("--out", default=os.path.join(os.getcwd(), "test-output", "e2e"),
                    help="folder for the pictures and logs")
    ap.add_argument("--case", action="append", help="a case to run (repeatable); all by default")
    ap.add_argument("--skin", help="black, white or both: overrides the skins a case names")
    ap.add_argument("--slow", action="store_true", help="a slow program (sanitizers): longer waits")
    ap.add_argument("--paths", default=os.path.join(HERE, "user_paths.txt"))
    ap.add_argument("--known", default=os.path.join(HERE, "known_failures.txt"))
    ap.add_argument("--keep", action="store_true", help="keep the run's home folder")
    ap.add_argument("--list", action="store_true", help="print the cases and their skins")
    ap.add_argument("-v", "--verbose", action="store_true")
    args = ap.parse_args()

    cases = read_paths(args.paths)
    if args.list:
        for c in cases:
            print(c.name, " ".join(c.skins))
        return 0
    if not args.program:
        ap.error("--program is required")
    args.program = os.path.abspath(args.program)
    args.out = os.path.abspath(args.out)
    known = read_known_failures(args.known)
    names = {c.name for c in cases}
    for k in known:
        if k.split("/")[0] not in names:
            print("known_failures.txt names no case %s" % k)
            return 2
    chosen = [c for c in cases if not args.case or c.name in args.case]
    if args.case and len(chosen) != len(set(args.case)):
        ap.error("unknown case in %s" % args.case)

    bad = 0
    for case in chosen:
        skins = case.skins if not args.skin else (list(SKINS) if args.skin == "both" else [args.skin])
        for skin in skins:
            label = "%s/%s" % (case.name, skin)
            reason = known.get(label, known.get(case.name))
            print("e2e %s ..." % label, flush=True)
            failure, s = run_case(args, case, skin)
            where = "(%.1f s; pictures in %s)" % (s.elapsed, s.out)
            if failure is None and reason is None:
                print("PASSED %s %s" % (label, where))
            elif failure is None:
                bad += 1
                print("UNEXPECTEDLY PASSED %s %s\n    it is listed in known_failures.txt as failing (%s): "
                      "take it out of the list" % (label, where, reason))
            elif reason is not None and reason in failure:
                print("EXPECTED FAILURE %s %s\n    %s" % (label, where, failure))
            else:
                bad += 1
                extra = ("\n    (listed as failing for another reason: %s)" % reason) if reason else ""
                print("FAILED %s %s\n    %s%s" % (label, where, failure, extra))
            sys.stdout.flush()
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
