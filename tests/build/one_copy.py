#!/usr/bin/env python3
"""Every global of the program exists once in a process.

The program's code lives in the shared libraries of build/lib; an executable that also held a
static copy of some of it (a module linked as objects) would run with two copies of its globals
and singletons, each half of the program seeing its own. This checks, over a build folder:
- no symbol is defined strongly by two of the shared libraries (the browser-engine module too);
- no executable that loads them defines strongly a symbol that one of them defines.
Weak definitions (inline functions, templates) are merged by the dynamic linker and pass, and so
does data an executable holds through a copy relocation (the libraries then use that copy).
"""
import os
import subprocess
import sys

# What the linker and the C runtime put into every executable.
RUNTIME = {"main", "_start", "_init", "_fini", "_edata", "_end", "__bss_start", "__data_start",
           "data_start", "_IO_stdin_used", "__dso_handle", "__libc_csu_init", "__libc_csu_fini",
           "__TMC_END__", "_DYNAMIC", "_GLOBAL_OFFSET_TABLE_", "__GNU_EH_FRAME_HDR"}
STRONG = set("TDBRG")


def defined(path, dynamic):
    """symbol -> nm type letter of the definitions in path."""
    args = ["nm", "--defined-only", "-g", "-P"] + (["-D"] if dynamic else []) + [path]
    out = subprocess.run(args, capture_output=True, text=True, check=True).stdout
    syms = {}
    for line in out.splitlines():
        parts = line.split()
        if len(parts) >= 2 and parts[0] not in RUNTIME:
            syms[parts[0]] = parts[1]
    return syms


def copied(path):
    """Data the executable holds in place of a library through copy relocations: the library
    then uses the executable's copy, so it is still one."""
    out = subprocess.run(["readelf", "-rW", path], capture_output=True, text=True).stdout
    return {line.split()[4].split("@")[0] for line in out.splitlines()
            if "R_X86_64_COPY" in line and len(line.split()) > 4}


def needed(path):
    out = subprocess.run(["readelf", "-d", path], capture_output=True, text=True).stdout
    return [line.split("[", 1)[1].rstrip("]") for line in out.splitlines() if "(NEEDED)" in line]


def is_elf_executable(path):
    try:
        with open(path, "rb") as f:
            head = f.read(18)
    except OSError:
        return False
    return head[:4] == b"\x7fELF" and head[16] in (2, 3) and os.access(path, os.X_OK)


def main(build):
    libdir = os.path.join(build, "lib")
    libs = {n: os.path.join(libdir, n) for n in sorted(os.listdir(libdir)) if n.endswith(".so")}
    if not libs:
        print(f"no shared library in {libdir}")
        return 1
    modules = [os.path.join(build, "src", n) for n in os.listdir(os.path.join(build, "src"))
               if n.endswith(".so") and n not in libs]
    faults = []

    lib_syms = {n: defined(p, True) for n, p in libs.items()}
    owner = {}
    for name, path in list(libs.items()) + [(os.path.basename(m), m) for m in modules]:
        syms = lib_syms.get(name) or defined(path, True)
        for sym, kind in syms.items():
            if kind not in STRONG:
                continue
            if sym in owner:
                faults.append(f"{sym} is defined in {owner[sym]} and in {name}")
            else:
                owner[sym] = name

    def loaded(path, seen):
        for n in needed(path):
            if n in libs and n not in seen:
                seen.add(n)
                loaded(libs[n], seen)
        return seen

    checked = 0
    for root, dirs, files in os.walk(build):
        dirs[:] = [d for d in dirs if d not in ("CMakeFiles", "lib", "test-output")]
        for f in files:
            path = os.path.join(root, f)
            if f.endswith(".so") or not is_elf_executable(path):
                continue
            used = loaded(path, set())
            if not used:
                continue
            checked += 1
            own = defined(path, False)
            copies = copied(path)
            for sym, kind in own.items():
                if kind not in STRONG or sym in copies:
                    continue
                for n in used:
                    if sym in lib_syms[n]:
                        faults.append(f"{os.path.relpath(path, build)} defines {sym}, which {n} holds")
    for fault in faults[:50]:
        print(fault)
    print(f"{len(libs)} shared libraries, {checked} executables: {len(faults)} symbols defined twice")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else "build"))
