#!/usr/bin/env python3
"""End-to-end tests against quote server processes: each case starts its own servers
(marketsim-server on free ports), names them in the fresh home folder's ServerInfo.xml and then
runs the program as e2e.py does, with e2e.py's steps and checks, plus:

    dblclick PLACE          a left double click: connection_icon (the status bar's), or at X Y
    expect served_cells     the network status window shows the cells of a serving server
                            in their colour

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


base_run_step = e2e.run_step


def run_step(s, verb, rest):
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
