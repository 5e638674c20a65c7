#!/usr/bin/env python3
"""End-to-end tests against quote server processes: each case starts its own servers
(marketsim-server on free ports), names them in the fresh home folder's ServerInfo.xml and then
runs the program as e2e.py does, with e2e.py's steps and checks, plus:

    dblclick PLACE          a left double click: connection_icon (the status bar's), or at X Y
    click_in TITLE X Y      a left click at X Y from the top-left corner of the program's window
                            titled TITLE (a dialog's control)
    expect served_cells     the network status window shows the cells of a serving server
                            in their colour
    expect served_column N  the network status window shows the N-th server serving (its
                            column's cells in their colour) and no other
    expect drawn TITLE      the window titled TITLE shows its body: text and lines on a
                            background that is not black
    expect rows_swapped SHOT
                            the manual server choice shows its first two servers in the other
                            order than in picture SHOT
    kill_servers            every quote server process dies at once (as in a crash)
    expect connection_icon live | lost
                            the status bar's connection icon shows the signal bars in green /
                            the red picture of a lost connection

The cases are server_paths.txt, in e2e.py's format.

    tests/e2e/server_e2e.py --program build/src/vexa --server build/libs/marketsim/marketsim-server
"""

import argparse
import os
import subprocess
import sys
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import e2e  # noqa: E402

SERVERS = 2
NETWORK_TITLE = "网络详情:"
SERVED = [(0, 40), (120, 200), (0, 40)]  # the served cells' green
HEADER_RED = [(200, 255), (0, 60), (0, 60)]  # the server names over the network status columns


class ServerSession(e2e.Session):
    """A session whose program logs in to quote server processes of its own."""

    def prepare_home(self):
        super().prepare_home()
        self.servers, ports = [], []
        for i in range(SERVERS):
            p = subprocess.Popen([self.args.server, "--port", "0", "--time", e2e.MARKET_TIME, "--name", "S%d" % i],
                                 stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, start_new_session=True)
            self.servers.append(p)
            line = p.stdout.readline().decode().strip()  # "listening on 127.0.0.1:PORT"
            if not line.startswith("listening on "):
                raise e2e.Failure("server %d did not start: %r" % (i, line))
            ports.append(int(line.rsplit(":", 1)[1]))
        rows = "".join('<Server ServerName="主站%d" ServerIp="127.0.0.1" ServerPort="%d" ServerNetType="%d"/>'
                       % (i + 1, port, i) for i, port in enumerate(ports))
        with open(os.path.join(self.home, "config", "ServerInfo.xml"), "w", encoding="utf-8") as f:
            f.write('<?xml version="1.0" encoding="utf-8"?>\n<XMLDATA version="1.0" app="plexar" '
                    'data="ServerInfo"><QuoteInfo>%s</QuoteInfo></XMLDATA>\n' % rows)
        self.note("servers on ports %s" % ports)

    def stop(self):
        try:
            super().stop()
        finally:
            for p in getattr(self, "servers", []):
                if p.poll() is None:
                    p.terminate()
                    try:
                        p.wait(timeout=5)
                    except subprocess.TimeoutExpired:
                        p.kill()
                        p.wait()


def connection_icon_point(s):
    """The status bar's connection icon: at the bar's right end."""
    x, y, w, h = s.main
    return x + w - 22, y + h - 38


def check_served_cells(s, p, args):
    """served_cells: the network status window shows coloured cells (a serving server)."""
    found = [w for w in s.windows() if w[1] == NETWORK_TITLE]
    if not found:
        return "no network status window"
    rows = p.mask(found[0][2], SERVED)
    n = e2e.pic.count(rows)
    return None if n >= 3000 else "the network status shows %d pixels of served cells" % n


def check_served_column(s, p, args):
    """served_column N: the N-th server's column of the network status holds the served cells,
    no other column does."""
    found = [w for w in s.windows() if w[1] == NETWORK_TITLE]
    if not found:
        return "no network status window"
    x, y, w, h = p.clip(found[0][2])
    # The red server names of the header row, one cluster a column, from the left.
    heads = e2e.pic.clusters(e2e.pic.columns(p.mask((x, y, w, min(h, 70)), HEADER_RED)), w, gap=24)
    cells = p.mask((x, y, w, h), SERVED)
    if e2e.pic.count(cells) < 3000:
        return "the network status shows no served cells"
    served = e2e.pic.clusters(e2e.pic.columns(cells), w, gap=2)
    serving = [i + 1 for i, (a, b) in enumerate(heads)
               if any(first <= (a + b) // 2 <= last for first, last in served)]
    want = int(args or 1)
    return None if serving == [want] else "the network status shows server(s) %s serving (of %d), not %d" % (
        serving, len(heads), want)


def check_drawn(s, p, args):
    """drawn TITLE: the window titled TITLE shows text and lines on a background that is not
    black (a window the screen shows as drawn, not an empty or black rectangle)."""
    title = args.strip()
    found = [w for w in s.windows() if w[1] == title]
    if not found:
        return "no window titled %s" % title
    x, y, w, h = p.clip(found[0][2])
    body = (x + 4, y + 34, w - 8, h - 38)  # below its title bar
    bg = p.dominant(body)
    if max(bg) < 60:
        return "the window %s shows a black body" % title
    ink = e2e.pic.count(p.ink(body))
    return None if ink >= 1500 else "the window %s shows %d pixels of text and lines" % (title, ink)


MANUAL_TITLE = "手动优选主站"
MANUAL_ROWS = (53, 22)  # the top of its list's first row below the window's top, the rows' height


def check_rows_swapped(s, p, args):
    """rows_swapped SHOT: the manual server choice's first list row shows (name and type) what
    its second row showed in picture SHOT, and the second what the first showed; the text is
    compared as ink, so a row's selection colours do not count."""
    found = [w for w in s.windows() if w[1] == MANUAL_TITLE]
    if not found:
        return "no window titled %s" % MANUAL_TITLE
    before = s.shots.get(args.strip())
    if before is None:
        raise e2e.Failure("no picture %s" % args.strip())
    x, y = found[0][2][0], found[0][2][1]

    def row(picture, n):
        return picture.ink((x + 4, y + MANUAL_ROWS[0] + MANUAL_ROWS[1] * (n - 1) + 3, 166, MANUAL_ROWS[1] - 6))

    def alike(a, b):
        both = sum((u & v).bit_count() for u, v in zip(a, b))
        either = sum((u | v).bit_count() for u, v in zip(a, b))
        return both / either if either else 0.0

    now1, now2, was1, was2 = row(p, 1), row(p, 2), row(before, 1), row(before, 2)
    if alike(was1, was2) > 0.8:
        return "the two rows of picture %s look alike" % args.strip()
    swapped = min(alike(now1, was2), alike(now2, was1))
    return None if swapped >= 0.8 else "the first two rows are not swapped (likeness %.2f)" % swapped


def check_connection_icon(s, p, args):
    """connection_icon live | lost: the status bar's connection icon shows the green signal bars
    / the red picture of a lost connection."""
    cx, cy = connection_icon_point(s)
    box = (cx - 12, cy - 12, 24, 24)
    red = e2e.pic.count(p.mask(box, [(150, 255), (0, 90), (0, 90)]))
    green = e2e.pic.count(p.mask(box, [(0, 110), (140, 255), (0, 140)]))
    live = green > 8 and red < 4
    if (args.strip() == "live") == live:
        return None
    return "the connection icon shows %d red and %d green pixels" % (red, green)


base_run_step = e2e.run_step


def run_step(s, verb, rest):
    if verb == "kill_servers":
        for p in s.servers:
            p.kill()
            p.wait()
        s.note("servers killed")
        return None
    if verb == "click_in":
        title, x, y = rest.split()
        found = [w for w in s.windows() if w[1] == title]
        if not found:
            raise e2e.Failure("no window titled %s to click in" % title)
        point = (found[0][2][0] + int(x), found[0][2][1] + int(y))
        s.note("click at %d,%d" % point)
        s.x("xdotool", "mousemove", str(point[0]), str(point[1]))
        time.sleep(0.15)
        s.x("xdotool", "click", "1")
        time.sleep(0.3 * s.slow)
        return None
    if verb != "dblclick":
        return base_run_step(s, verb, rest)
    what = rest.split()
    if what[0] == "connection_icon":
        point = connection_icon_point(s)
    elif what[0] == "at":
        point = (s.main[0] + int(what[1]), s.main[1] + int(what[2]))
    else:
        raise e2e.Failure("unknown place %s" % what[0])
    s.note("double click at %d,%d" % point)
    s.x("xdotool", "mousemove", str(point[0]), str(point[1]))
    time.sleep(0.15)
    s.x("xdotool", "click", "--repeat", "2", "--delay", "80", "1")
    time.sleep(0.5 * s.slow)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--program", required=True)
    ap.add_argument("--server", required=True, help="the quote server program (marketsim-server)")
    ap.add_argument("--out", default=os.path.join(os.getcwd(), "test-output", "e2e"))
    ap.add_argument("--case", action="append")
    ap.add_argument("--skin")
    ap.add_argument("--slow", action="store_true")
    ap.add_argument("--keep", action="store_true", help="keep each case's home folder")
    ap.add_argument("-v", "--verbose", action="store_true")
    args = ap.parse_args()
    args.program, args.server, args.out = (os.path.abspath(a) for a in (args.program, args.server, args.out))
    e2e.run_step = run_step
    e2e.CHECKS["served_cells"] = (check_served_cells, True)
    e2e.CHECKS["served_column"] = (check_served_column, True)
    e2e.CHECKS["drawn"] = (check_drawn, True)
    e2e.CHECKS["rows_swapped"] = (check_rows_swapped, True)
    e2e.CHECKS["connection_icon"] = (check_connection_icon, True)
    e2e.Session = ServerSession
    cases = e2e.read_paths(os.path.join(e2e.HERE, "server_paths.txt"))
    failed = 0
    for case in cases:
        if args.case and case.name not in args.case:
            continue
        for skin in ([args.skin] if args.skin else case.skins):
            error, s = e2e.run_case(args, case, skin)
            print("%s %s/%s (%.1f s; pictures in %s)%s" % ("FAILED" if error else "PASSED", case.name, skin,
                                                          s.elapsed, s.out, "\n    " + error if error else ""))
            failed += bool(error)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
