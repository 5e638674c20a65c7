#!/usr/bin/env python3
"""Soak: the real program, started as the end-to-end cases start it (e2e.py: a fresh home, an Xvfb
of its own, guest, a trading afternoon), fed seeded random input inside its main window: digits,
letters, stock codes, F1..F12, Esc, Enter, arrows, Page Up/Down, Ctrl combinations (and now and
then Alt+F4, the way to the exit question but the caption's ×); left, right and double
clicks and drags on the caption's menu tabs, the tool bars, the page tabs, the page area, the
status bar and on whatever pop-up or dialog shows (never the caption's window buttons), at a
human-fast pace with pauses.

A program that exits with code 0 (its exit question answered 退出) is started again on a fresh
home. A signal or another exit code fails the run, and so does a check, every 30 s, that finds
the program dead, spinning (60 % of a core or more over 4 s, twice in a row; twice that with
--slow) or deaf: after
Escape and a click on the caption, typing a stock code and Enter neither shows the
keyboard spirit nor changes the page area, with two codes. A window that holds the keys (a
question without 取消, a modal dialog) is given 60 s of input to be answered before that fails.

On a failure it prints the seed, what failed, the program log's tail and the last 200 actions
since the program's start, and writes those actions to --out (failure-actions.txt). They are
steps of user_paths.txt (key, type, click at X Y, right_click at X Y, double_click at X Y, drag
X1 Y1 X2 Y2, places from the main window's top-left corner), each with the pause before it as a
comment (# +0.21): --replay FILE plays such a file again at that pace on a fresh start, then
makes the checks once; once the fault is mended the steps make a case of user_paths.txt.

    tests/e2e/soak.py --program build/src/vexa --minutes 60 --seed 7
    tests/e2e/soak.py --program build/src/vexa --seed 1,2,3 --minutes 2 --gdb
    tests/e2e/soak.py --program build/src/vexa --replay build/test-output/e2e/soak_seed7-black/failure-actions.txt

--gdb attaches gdb to the program once its main window shows (gdb -batch -p PID -ex continue
-ex bt): a crash prints the crashing thread's stack into the program's log (and so into the
failure's report). The program's log of each start is program-N.log in the run's folder."""

import argparse
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import e2e  # noqa: E402
from e2e import Failure  # noqa: E402

CHECK_EVERY = 30.0  # seconds between the checks
HELD_FOR = 60.0  # seconds (of input and checks) a window may hold the checks' keys before that fails
CPU_WINDOW = 4.0  # seconds the CPU use is measured over
# Of a core; with --slow times the same factor as the waits: the sanitized program spends
# about ten times the processor time on the same page (9 % of a core becomes 77 to 96 %), while
# a thread caught in a loop still adds a whole core to that.
SPINNING = 0.60
GDB_READY = "soak: gdb attached"
HISTORY = 200  # actions a failure reports
CODES = ("600000", "600036")  # stock codes the typing check types, the other one on a retry
MARKET_CODES = ["600000", "600036", "000001", "399001", "000858", "300750", "600519", "601318", "000016", "00700"]
# The caption's minimise, maximise and close buttons: 30 px wide each from 100 px left of the
# main window's right edge, on the caption's 42 px (1820..1915 of 1920 when maximised).
CAPTION_BUTTONS = (110, 44)  # width from the right edge, height from the top

KEYS_PLAIN = ["F%d" % n for n in range(1, 13)] + [
    "Escape", "Return", "Up", "Down", "Left", "Right", "Prior", "Next", "Home", "End", "Tab", "Delete",
    "BackSpace", "space", "KP_Add", "KP_Subtract", "minus", "plus", "period"]
CTRL_WITH = list("abcdefghijklmnopqrstuvwxyz0123456789") + [
    "Up", "Down", "Left", "Right", "Prior", "Next", "Home", "End", "Tab", "Return", "F4"]


def signal_name(code):
    try:
        return signal.Signals(-code).name
    except ValueError:
        return "signal %d" % -code


def ended_how(code):
    return "the program ended by %s" % signal_name(code) if code < 0 else \
        "the program ended with exit code %d" % code


class Exited(Exception):
    """The program ended with exit code 0: a legitimate exit."""


class SoakSession(e2e.Session):
    """A Session whose program is started again, on a fresh home, on the same X server."""

    def __init__(self, args, name):
        case = e2e.Case(name, [args.skin], 0)
        super().__init__(args, case, args.skin)
        self.t0 = time.time()
        self.box = None
        self.starts = 0
        self.gdb = None
        self.main_id = None  # the main window's X id

    def start_xvfb(self):
        if self.xvfb is None or self.xvfb.poll() is not None:
            super().start_xvfb()

    def begin(self):
        """Starts the program on a fresh home (the first time with the X server)."""
        if self.starts:
            self.end_program()
            shutil.rmtree(self.tmp, ignore_errors=True)
            self.tmp = tempfile.mkdtemp(prefix="vexa-soak-")
            self.home = os.path.join(self.tmp, "home")
        self.starts += 1
        self.log_path = os.path.join(self.out, "program-%d.log" % self.starts)
        self.start()
        self.main_id = next((w[0] for w in self.windows() if w[2] == self.main), None)
        if self.args.gdb:
            self.attach_gdb()

    def attach_gdb(self):
        env = dict(os.environ, DEBUGINFOD_URLS="")
        self.gdb = subprocess.Popen(
            ["gdb", "-nx", "-batch", "-iex", "set debuginfod enabled off", "-p", str(self.program.pid),
             "-ex", "set pagination off",
             "-ex", "handle SIGPIPE SIGTERM SIGHUP SIGUSR1 SIGUSR2 SIGCHLD SIGALRM SIGWINCH nostop noprint pass",
             "-ex", "echo %s\\n" % GDB_READY, "-ex", "continue", "-ex", "bt 40"],
            stdin=subprocess.DEVNULL, stdout=self.log, stderr=subprocess.STDOUT, env=env, start_new_session=True)
        # The program stands still while gdb reads its symbols: input waits for it to run on.
        deadline = time.time() + 120
        while time.time() < deadline:
            self.log.flush()
            with open(self.log_path, "rb") as f:
                if GDB_READY.encode() in f.read():
                    return
            if self.gdb.poll() is not None:
                break
            time.sleep(0.2)
        # gdb failing (reading a program the build replaces meanwhile) leaves the soak without stacks.
        print("    gdb did not attach to the program (see %s): this start runs without it" % self.log_path, flush=True)
        self.end_gdb()
        try:
            os.kill(self.program.pid, signal.SIGCONT)  # not left stopped by a tracer that died
        except ProcessLookupError:
            pass

    def ended(self):
        """The program's exit code once it ended, else None. A crash under gdb ends once gdb
        printed the stack and let go of it."""
        code = self.program.poll()
        if code is None and self.gdb and self.gdb.poll() is not None:
            try:
                code = self.program.wait(timeout=10)
            except subprocess.TimeoutExpired:
                pass
        if code is not None and self.gdb:
            try:
                self.gdb.wait(timeout=30)  # its stack printed
            except subprocess.TimeoutExpired:
                pass
        return code

    def end_gdb(self):
        if self.gdb and self.gdb.poll() is None:
            self.gdb.terminate()  # detaches
            try:
                self.gdb.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.gdb.kill()
                self.gdb.wait()
        self.gdb = None

    def end_program(self):
        self.end_gdb()
        if self.program:
            try:  # the program and whatever it started (its own process group)
                os.killpg(self.program.pid, signal.SIGTERM if self.program.poll() is None else signal.SIGKILL)
            except (ProcessLookupError, PermissionError):
                pass
            try:
                self.program.wait(timeout=3)
            except subprocess.TimeoutExpired:
                os.killpg(self.program.pid, signal.SIGKILL)
                self.program.wait()
        if getattr(self, "log", None):
            self.log.close()

    def stop(self):
        self.end_program()
        super().stop()

    def cpu_ticks(self):
        """The CPU time the whole process used so far (utime + stime), in clock ticks."""
        try:
            with open("/proc/%d/stat" % self.program.pid) as f:
                fields = f.read().rsplit(")", 1)[1].split()
            return int(fields[11]) + int(fields[12])
        except (OSError, IndexError, ValueError):
            return None

    def log_text(self, lines):
        if getattr(self, "log", None) and not self.log.closed:
            self.log.flush()
        try:
            with open(self.log_path, "rb") as f:
                text = f.read().decode(errors="replace").splitlines()
        except OSError:
            return ""
        # gdb's word of every thread coming and going says nothing of the fault.
        return "\n".join([l for l in text if not re.match(r"\[(New Thread|New LWP|Thread 0x.* exited)", l)][-lines:])


# ---- the actions ------------------------------------------------------------------------------

class Soak:
    def __init__(self, args, s, rng):
        self.args, self.s, self.rng = args, s, rng
        self.history = []  # (verb, rest, pause before it, note) since the program's latest start
        self.last_end = time.time()  # when the latest action ended (or the program started)
        self.count = 0
        self.since_start = 0
        self.shown = []  # the windows besides the main one when the check found no response
        self.queued = []  # the actions the latest random one brings with it
        self.held = False  # a window holds the checks' keys: the clicks go for its buttons

    def idle(self, seconds):
        time.sleep(seconds)

    def restarted(self):
        self.history, self.queued, self.last_end, self.since_start = [], [], time.time(), 0

    def act(self, verb, rest, note=None, gap=None):
        """Does a step GAP seconds after the latest one ended (as they came, by default); the
        pause before it is part of the history, so a replay keeps the pace."""
        if gap is not None:
            time.sleep(max(0.0, self.last_end + gap - time.time()))
        self.history.append((verb, rest, time.time() - self.last_end, note))
        del self.history[:-HISTORY]
        self.count += 1
        self.since_start += 1
        if self.args.verbose:
            print("    [%7.2f] %s %s" % (time.time() - self.s.t0, verb, rest), flush=True)
        try:
            perform(self.s, verb, rest)
        finally:
            self.last_end = time.time()

    # -- the random stream

    def popups(self):
        """The program's visible windows besides the main one (drop-downs, dialogs, the
        keyboard spirit), the main window found anew (a double click on the caption restores it)."""
        s = self.s
        shown = s.windows()
        mine = [w for w in shown if w[0] == s.main_id]
        if not mine:  # started again meanwhile: the biggest (a maximised pop-up is as big)
            mine = sorted((w for w in shown if w[2][2] >= 800 and w[2][3] >= 600), key=lambda w: -w[2][2] * w[2][3])[:1]
        if mine:
            s.main_id, s.main = mine[0][0], mine[0][2]
        return [w[2] for w in shown if w[0] != s.main_id and w[2][2] >= 8 and w[2][3] >= 8]

    def check_spot(self, popups):
        """Where the check clicks to give the main window the keys: its caption between the
        clock's (i) and the user's button, or, with the main window dragged partly off the
        screen or a tool window over that place, a free stretch of the caption right of the
        menu tabs that still shows, else a place of the page area that shows."""
        mx, my, mw, mh = self.s.main

        def free(x, y):
            sx, sy = mx + x, my + y
            return (0 <= sx < e2e.SCREEN[0] and 0 <= sy < e2e.SCREEN[1]
                    and not any(px <= sx < px + pw and py <= sy < py + ph for px, py, pw, ph in popups))

        for x in [mw - 250] + list(range(mw - 300, 900, -20)):
            if free(x, 20):
                return x, 20
        for y in range(mh // 2, 137, -40):
            for x in range(mw // 2, 8, -40):
                if free(x, y):
                    return x, y
        return mw - 250, 20

    def place(self, popups):
        """A place to click, from the main window's top-left corner: on a pop-up most of the
        time one shows (often in its lowest third, where a dialog's buttons are; nearly always
        while it holds the keys: the exit question takes neither Escape nor Enter), else in a
        part of the main window by weight."""
        r = self.rng
        mx, my, mw, mh = self.s.main
        for _ in range(50):
            if popups and r.random() < (0.9 if self.held else 0.6):
                x, y, w, h = r.choice(popups)
                low = r.random() < (0.9 if self.held else 0.4)  # a dialog's buttons: its lowest third
                # While it holds the keys, its bottom band, where a box's buttons are (the exit
                # question's take a third of its band of 60 px).
                band = min(60, h // 3) if self.held else h // 3
                px, py = x - mx + r.randrange(w), y - my + (h - 1 - r.randrange(max(1, band)) if low else r.randrange(h))
            else:
                part = r.choices(["menu", "caption", "tools", "tabs", "page", "sheets", "status"],
                                 [8, 2, 10, 8, 40, 5, 6])[0]
                px, ys = {"menu": (r.randrange(170, 900), (6, 38)),
                          "caption": (r.randrange(0, mw), (0, 42)),
                          "tools": (r.randrange(0, mw), (44, 92)),
                          "tabs": (r.randrange(0, mw), (98, 132)),
                          "page": (r.randrange(8, mw - 8), (137, mh - 54)),
                          "sheets": (r.randrange(0, mw), (mh - 74, mh - 54)),
                          "status": (r.randrange(0, mw), (mh - 54, mh))}[part]
                py = r.randrange(*ys)
            on_screen = 0 <= mx + px < e2e.SCREEN[0] and 0 <= my + py < e2e.SCREEN[1]  # a pop-up may jut out
            if on_screen and not (px >= mw - CAPTION_BUTTONS[0] and 0 <= py < CAPTION_BUTTONS[1]):
                return px, py
        # The main window mostly off the screen (dragged by its caption): the screen's middle.
        return e2e.SCREEN[0] // 2 - mx, e2e.SCREEN[1] // 2 - my

    def random_action(self):
        r = self.rng
        weights = [85, 3, 2, 2, 6, 2, 0] if self.held else [50, 12, 7, 5, 18, 7, 1]  # a held window: its buttons
        kind = r.choices(["mouse", "digits", "letters", "code", "key", "ctrl", "close"], weights)[0]
        if kind == "code":  # a merchandise the market has, picked in the keyboard spirit by Enter
            self.queued.append(("key", "Return"))
            return "type", r.choice(MARKET_CODES)
        if kind == "close":  # the way to the exit question without the caption's ×, and a dialog's close
            return "key", "alt+F4"
        if kind == "digits":
            return "type", "".join(r.choice("0123456789") for _ in range(r.choice([1, 1, 2, 3, 6])))
        if kind == "letters":
            return "type", "".join(r.choice("abcdefghijklmnopqrstuvwxyz") for _ in range(r.randint(1, 4)))
        if kind == "key":
            return "key", r.choice(KEYS_PLAIN)
        if kind == "ctrl":
            return "key", "ctrl+" + r.choice(CTRL_WITH)
        popups = self.popups()
        x, y = self.place(popups)
        how = r.choices(["click", "right_click", "double_click", "drag"], [55, 15, 15, 15])[0]
        if how == "drag":
            if r.random() < 0.6:  # nearby: a divider, a selection, a chart's scroll
                tx, ty = x + r.randint(-300, 300), y + r.randint(-200, 200)
                mw, mh = self.s.main[2], self.s.main[3]
                tx, ty = max(0, min(mw - 1, tx)), max(0, min(mh - 1, ty))
                if tx >= mw - CAPTION_BUTTONS[0] and ty < CAPTION_BUTTONS[1]:
                    ty = CAPTION_BUTTONS[1]
            else:
                tx, ty = self.place(popups)
            return "drag", "%d %d %d %d" % (x, y, tx, ty)
        return how, "at %d %d" % (x, y)

    def gap(self):
        """The pause before the next action: a human-fast rate with now and then a rest."""
        r = self.rng
        seconds = r.uniform(1.0, 3.0) if r.random() < 0.04 else r.uniform(0.01, 0.08)
        return seconds * self.s.slow

    # -- the checks

    def check(self, first=True):
        """Alive, not spinning, answering: typing a code (after Escape) shows the keyboard
        spirit or changes the page area, and Enter on it changes the page area. What it found,
        or None when a window the keys cannot pass (a question box without 取消, a modal
        dialog) held them: the soak goes on to get it answered, and checks again soon (not the
        CPU then, and with one code)."""
        s = self.s
        self.alive()
        busy = self.cpu() if first else None
        codes = CODES if self.count % 2 == 0 else CODES[::-1]
        for code in (codes if first else codes[:1]):
            for _ in range(3):
                self.act("key", "Escape", "check")
                self.idle(0.3 * s.slow)
            # A floating tool window (即时监察) keeps the keys and stays on Escape: the keys go
            # to the main window once its caption is clicked, between the clock's (i) and the
            # user's button, which keep their place from the right edge however wide it is.
            self.act("click", "at %d %d" % self.check_spot(self.popups()), "check")
            self.idle(0.5 * s.slow)
            before = s.screenshot()
            if self.args.verbose:
                s.save(before, "check")
            cells = self.uncovered_cells()
            self.idle(0.5)
            still = s.screenshot()
            noise = sum(still.differs(before, c) for c in cells)
            area = sum(c[2] * c[3] for c in cells)
            threshold = min(max(3000, 3 * noise), area // 5) if area else None
            self.act("type", code, "check")
            self.idle(0.6 * s.slow)
            spirit = any(w[1] == e2e.SPIRIT for w in s.windows())
            self.act("key", "Return", "check")
            deadline = time.time() + e2e.EXPECT_WAIT * s.slow
            while True:
                self.idle(0.3)
                self.alive()
                changed = sum(s.screenshot().differs(still, c) for c in cells)
                if threshold is not None and changed > threshold:
                    return "%s%d pixels of the page changed on typing %s" % (
                        "" if busy is None else "%.0f%% of a core; " % (100 * busy), changed, code)
                if time.time() > deadline:
                    break
            if spirit:  # the page hidden by a window, or showing that code already
                return "%sthe keyboard spirit showed on typing %s" % (
                    "" if busy is None else "%.0f%% of a core; " % (100 * busy), code)
        self.shown = [w for w in s.windows() if w[0] != s.main_id and w[1] != e2e.SPIRIT]
        s.save(s.screenshot(), "no-response")
        if self.shown:
            return None
        raise Failure(s.frozen_or("no response to typing: %s with Enter changed nothing" % " nor ".join(
            codes if first else codes[:1])))

    def cpu(self):
        """The program's CPU use over 4 s of no input, in cores; a page that just opened may
        still be loading: spinning is 60 % of a core or more twice in a row."""
        s = self.s
        t0, c0 = time.time(), s.cpu_ticks()
        for attempt in range(2):
            self.idle(CPU_WINDOW)
            c1, t1 = s.cpu_ticks(), time.time()
            self.alive()
            if c0 is None or c1 is None:
                return None
            busy = (c1 - c0) / os.sysconf("SC_CLK_TCK") / (t1 - t0)
            if busy < SPINNING * s.slow:
                return busy
            t0, c0 = t1, c1
        raise Failure("spinning: the program used %.0f%% of a core over %.0f s, twice in a row" % (
            100 * busy, CPU_WINDOW))

    def uncovered_cells(self):
        """The parts of the page area no other window of the program covers (a grid of 8 x 6)."""
        vx, vy, vw, vh = e2e.view_rect(self.s)
        others = [w[2] for w in self.s.windows() if w[0] != self.s.main_id]
        cells = []
        for r in range(6):
            for c in range(8):
                cell = (vx + c * vw // 8, vy + r * vh // 6, vw // 8, vh // 6)
                if not any(cell[0] < x + w and x < cell[0] + cell[2] and cell[1] < y + h and y < cell[1] + cell[3]
                           for x, y, w, h in others):
                    cells.append(cell)
        return cells

    def shown_text(self):
        return ", ".join("%s %s" % (w[1] or "a window", w[2]) for w in self.shown) or "no other window"

    def alive(self):
        code = self.s.ended()
        if code == 0:
            raise Exited()
        if code is not None:
            raise Failure(ended_how(code))

    # -- the report

    def steps_text(self, title):
        lines = ["# " + line for line in title.splitlines()]
        lines.append("[%s]" % self.s.case.name)
        for verb, rest, gap, note in self.history:
            lines.append("%-36s # +%.2f%s" % ("%s %s" % (verb, rest), gap, " " + note if note else ""))
        return "\n".join(lines) + "\n"


def perform(s, verb, rest):
    """Does one step: the soak's own at a human-fast pace, any other step of user_paths.txt as
    e2e.py does it."""
    words = rest.split()

    def screen_point(x, y):  # from the main window's corner; the pointer stays on the screen
        return (str(max(0, min(e2e.SCREEN[0] - 1, s.main[0] + int(x)))),
                str(max(0, min(e2e.SCREEN[1] - 1, s.main[1] + int(y)))))

    if verb == "key":
        s.x("xdotool", "key", "--delay", "30", *words)
    elif verb == "type":
        s.x("xdotool", "type", "--delay", "40", rest)
    elif verb in ("click", "right_click", "double_click") and words and words[0] == "at":
        s.x("xdotool", "mousemove", *screen_point(words[1], words[2]))
        time.sleep(0.05)
        if verb == "double_click":
            s.x("xdotool", "click", "--repeat", "2", "--delay", "80", "1")
        else:
            s.x("xdotool", "click", "3" if verb == "right_click" else "1")
    elif verb == "drag":
        x1, y1, x2, y2 = (int(v) for v in words)
        s.x("xdotool", "mousemove", *screen_point(x1, y1))
        time.sleep(0.05)
        s.x("xdotool", "mousedown", "1")
        time.sleep(0.08)
        for k in range(1, 5):
            s.x("xdotool", "mousemove", *screen_point(x1 + (x2 - x1) * k // 4, y1 + (y2 - y1) * k // 4))
            time.sleep(0.03)
        time.sleep(0.05)
        s.x("xdotool", "mouseup", "1")
    else:
        e2e.run_step(s, verb, rest)


# ---- a run ------------------------------------------------------------------------------------

def report(args, soak, s, what, seed_text):
    title = "soak %s: %s after %.0f s (start %d of the program, %d actions)" % (
        seed_text, what.splitlines()[0], time.time() - s.t0, s.starts, soak.count)
    path = os.path.join(s.out, "failure-actions.txt")
    text = soak.steps_text(title)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    print("FAILED %s\n    %s" % (seed_text, what.replace("\n", "\n    ")))
    print("--- the program's log ends (%s):" % s.log_path)
    print(s.log_text(60))
    print("--- the last %d actions since the program's start (also in %s; replay with --replay):" % (
        len(soak.history), path))
    print(text, end="", flush=True)


def soak_seed(args, seed):
    seed_text = "seed %d" % seed
    s = SoakSession(args, "soak_seed%d" % seed)
    soak = Soak(args, s, random.Random(seed))
    end = s.t0 + 60 * args.minutes
    checks = 0
    print("soak %s, %s minutes, %s skin ..." % (seed_text, args.minutes, args.skin), flush=True)
    try:
        s.begin()
        soak.restarted()
        next_check = time.time() + CHECK_EVERY
        held = None  # since when the checks' keys were held by a window that stays
        while True:
            try:
                if time.time() >= next_check or (time.time() >= end and held is None):
                    detail = soak.check(first=held is None)
                    if args.verbose:
                        print("    [%7.2f] check: %s" % (time.time() - s.t0, detail or "deferred: %s holds the keys"
                                                         % soak.shown_text()), flush=True)
                    soak.held = detail is None
                    if detail is None:
                        held = held or time.time()
                        if time.time() - held > HELD_FOR:
                            raise Failure("no response to typing for %.0f s of input and checks while %s shows" % (
                                time.time() - held, soak.shown_text()))
                        next_check = time.time() + 10
                        continue
                    held = None
                    checks += 1
                    next_check = time.time() + CHECK_EVERY
                    if time.time() >= end:
                        break
                soak.idle(soak.gap())
                soak.alive()
                verb, rest = soak.queued.pop(0) if soak.queued else soak.random_action()
                soak.act(verb, rest)
                soak.alive()
            except (Exited, Failure) as e:
                # An X client failing as the program died: the death is the news.
                code = 0 if isinstance(e, Exited) else s.ended()
                if code is None:
                    raise
                if code != 0:
                    raise Failure(ended_how(code))
                print("    [%7.2f] the program exited (code 0) after %d actions: started again on a fresh home" % (
                    time.time() - s.t0, soak.since_start), flush=True)
                s.begin()
                soak.restarted()
                held, soak.held = None, False
                next_check = time.time() + CHECK_EVERY
    except Failure as e:
        report(args, soak, s, str(e), seed_text)
        return 1
    finally:
        s.stop()
    print("PASSED %s: %d actions, %d checks, %d start(s) of the program in %.0f s (logs in %s)" % (
        seed_text, soak.count, checks, s.starts, time.time() - s.t0, s.out), flush=True)
    return 0


def read_actions(path):
    """The steps of a failure's file (or of a case of user_paths.txt): (verb, rest, pause)."""
    steps = []
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            step, _, comment = raw.partition(" #")
            step = step.strip()
            if not step or step.startswith("#") or re.match(r"^\[.*\]$", step):
                continue
            verb, _, rest = step.partition(" ")
            if verb in ("home", "home_scrambled", "start_command", "start_page", "start_keys", "program", "home_page"):
                raise SystemExit("%s:%d: --replay plays steps, not a case's preparation (%s)" % (path, number, verb))
            pause = re.match(r"\s*\+([0-9.]+)", comment)
            steps.append((verb, rest.strip(), float(pause.group(1)) if pause else 0.25))
    return steps


def replay(args):
    steps = read_actions(args.replay)
    label = "replay of %s" % args.replay
    s = SoakSession(args, "soak_replay")
    soak = Soak(args, s, random.Random(0))
    print("soak %s (%d steps) ..." % (label, len(steps)), flush=True)
    try:
        s.begin()
        soak.restarted()
        for i, (verb, rest, pause) in enumerate(steps, 1):
            try:
                soak.alive()
                if verb in ("click", "right_click", "double_click", "drag"):
                    soak.popups()  # the main window found anew, as the soak does before a mouse action
                soak.act(verb, rest, gap=pause)
                soak.alive()
            except Exited:
                print("PASSED %s: the program exited (code 0) at step %d" % (label, i))
                return 0
            except Failure as e:
                code = s.ended()
                if code == 0:
                    print("PASSED %s: the program exited (code 0) at step %d" % (label, i))
                    return 0
                raise Failure("%s (at step %d of %d)" % (ended_how(code) if code is not None else e, i, len(steps)))
        soak.idle(2.0 * s.slow)  # a crash a moment after the last step
        try:
            detail = soak.check()
            if detail is None:
                raise Failure("no response to typing while %s shows" % soak.shown_text())
        except Exited:
            print("PASSED %s: the program exited (code 0) after the steps" % label)
            return 0
    except Failure as e:
        report(args, soak, s, str(e), label)
        return 1
    finally:
        s.stop()
    print("PASSED %s: the checks pass after the steps (%s)" % (label, detail), flush=True)
    return 0


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--program", required=True, help="the program to run (build/src/vexa)")
    ap.add_argument("--seed", action="append",
                    help="a seed (repeatable, or a list: 1,2,3); one from the clock by default")
    ap.add_argument("--minutes", type=float, default=2.0, help="how long each seed runs (2)")
    ap.add_argument("--skin", choices=sorted(e2e.SKINS), default="black")
    ap.add_argument("--slow", action="store_true", help="a slow program (sanitizers): longer waits and pauses")
    ap.add_argument("--out", default=os.path.join(os.getcwd(), "test-output", "e2e"),
                    help="folder for the logs, pictures and failing actions (a folder soak_seedN-SKIN a seed)")
    ap.add_argument("--replay", metavar="FILE", help="plays the steps of FILE (a failure's actions) and checks once")
    ap.add_argument("--gdb", action="store_true",
                    help="attach gdb to the program: a crash prints its stack into the program's log")
    ap.add_argument("--keep", action="store_true", help="keep the home folders")
    ap.add_argument("-v", "--verbose", action="store_true", help="print each action")
    args = ap.parse_args()
    args.program = os.path.abspath(args.program)
    args.out = os.path.abspath(args.out)
    if args.gdb and not shutil.which("gdb"):
        ap.error("--gdb needs gdb")
    if args.replay:
        return replay(args)
    seeds = [int(v) for item in (args.seed or [str(int(time.time()) % 100000)]) for v in item.split(",") if v]
    bad = 0
    for seed in seeds:
        bad += soak_seed(args, seed)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
