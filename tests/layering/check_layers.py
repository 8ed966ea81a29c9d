#!/usr/bin/python3
"""Checks the #include lines of a source tree against its module layering.

    check_layers.py [--direct] [SRC]     (default: the src/ folder of this tree)

A module is a folder of SRC whose CMakeLists.txt defines a target (src/kit and
src/kit/headless are two modules). The checker fails, listing every offending
line, when a file

  internal   includes "<module>/internal/..." of a module other than its own;
  deps       includes a header of a module its target does not depend on. The
             dependencies are those of the CMakeLists.txt (DEPS and PRIVATE_DEPS
             of ventas_module, target_link_libraries) followed transitively:
             DEPS are public, so a module sees the headers of its
             dependencies' dependencies, and declaring them again would add
             nothing. What is refused is an include against the direction of
             the layers, or across modules that do not know each other.
             --direct asks for every included module to be declared directly
             (a report for clean-ups; the suite uses the transitive rule);
  qt         includes a Qt header outside src/kit/qt;
  client     includes the database client library outside src/db.

Lines whose include ends in "// layering: allow" are skipped (none today).
"""

import re
import sys
from pathlib import Path

QT_FOLDER = "kit/qt"
CLIENT_FOLDER = "db"

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"](.*)$')
QT_HEADER = re.compile(r"^(Qt[A-Za-z]*(/.*)?|Q[A-Z]\w*(\.h)?)$")
CLIENT_HEADER = re.compile(
    r"^(mysql\.h|mysql/.*|mariadb/.*|mariadb_\w+\.h|ma_\w+\.h|errmsg\.h|mysqld_error\.h)$")
SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc"}

VENTAS_MODULE = re.compile(r"\bventas_module\s*\(([^)]*)\)", re.S)
TARGET_DEFINITION = re.compile(r"\badd_(?:library|executable)\s*\(\s*([\w.-]+)")
LINK_LIBRARIES = re.compile(r"\btarget_link_libraries\s*\(([^)]*)\)", re.S)
LINK_KEYWORDS = {"PUBLIC", "PRIVATE", "INTERFACE", "DEPS", "PRIVATE_DEPS"}


def strip_comments(cmake_text):
    return "\n".join(line.split("#", 1)[0] for line in cmake_text.splitlines())


def read_modules(src):
    """Module folder (relative, '/'-separated) -> set of target names it links to;
    and target name -> module folder."""
    deps, folder_of = {}, {}
    for cmake in sorted(src.rglob("CMakeLists.txt")):
        folder = cmake.parent.relative_to(src).as_posix()
        if folder == ".":
            continue
        text = strip_comments(cmake.read_text(encoding="utf-8"))
        targets, links = [], []
        for match in VENTAS_MODULE.finditer(text):
            words = match.group(1).split()
            targets.append(words[0])
            links += [w for w in words[1:] if w not in LINK_KEYWORDS]
        targets += TARGET_DEFINITION.findall(text)
        for match in LINK_LIBRARIES.finditer(text):
            links += [w for w in match.group(1).split()[1:] if w not in LINK_KEYWORDS]
        if not targets:
            continue
        for target in targets:
            folder_of[target] = folder
        deps.setdefault(folder, set()).update(links)
    return deps, folder_of


def reachable_modules(deps, folder_of, transitive=True):
    """Module folder -> the module folders it may include, itself included."""
    direct = {folder: {folder_of[t] for t in links if t in folder_of} - {folder}
              for folder, links in deps.items()}
    if not transitive:
        return {folder: targets | {folder} for folder, targets in direct.items()}
    reach = {}
    for start in direct:
        seen, todo = {start}, [start]
        while todo:
            for nxt in direct.get(todo.pop(), ()):
                if nxt not in seen:
                    seen.add(nxt)
                    todo.append(nxt)
        reach[start] = seen
    return reach


def module_of(path, modules):
    """The innermost module folder holding `path` ('/'-separated), or None."""
    best = None
    for folder in modules:
        if path == folder or path.startswith(folder + "/"):
            if best is None or len(folder) > len(best):
                best = folder
    return best


def inside(path, folder):
    return path == folder or path.startswith(folder + "/")


def check(src, transitive=True):
    src = Path(src)
    deps, folder_of = read_modules(src)
    reach = reachable_modules(deps, folder_of, transitive)
    violations = []
    for file in sorted(src.rglob("*")):
        if file.suffix not in SOURCE_SUFFIXES or not file.is_file():
            continue
        rel = file.relative_to(src).as_posix()
        own = module_of(rel, deps)
        for number, line in enumerate(file.read_text(encoding="utf-8").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match or "layering: allow" in match.group(3):
                continue
            quote, header = match.group(1), match.group(2)
            where = f"{rel}:{number}: "

            def report(rule, why):
                violations.append(f"{where}[{rule}] #include {quote}{header}"
                                  f"{'>' if quote == '<' else chr(34)}: {why}")

            if QT_HEADER.match(header) and not inside(rel, QT_FOLDER):
                report("qt", f"Qt headers belong to src/{QT_FOLDER} only")
            if CLIENT_HEADER.match(header) and not inside(rel, CLIENT_FOLDER):
                report("client", f"the database client library belongs to src/{CLIENT_FOLDER} only")
            target = module_of(header, deps) if quote == '"' else None
            if target is None or own is None or target == own:
                continue
            if "/internal/" in "/" + header[len(target):] + "/":
                report("internal", f"internals of module {target}")
            if target not in reach.get(own, {own}):
                report("deps", f"module {own} does not depend on module {target}")
    return violations


def main(argv):
    args = argv[1:]
    transitive = "--direct" not in args
    args = [a for a in args if a != "--direct"]
    src = Path(args[0]) if args else Path(__file__).resolve().parents[2] / "src"
    if not src.is_dir():
        print(f"check_layers: no such folder {src}", file=sys.stderr)
        return 2
    violations = check(src, transitive)
    for violation in violations:
        print(violation)
    if violations:
        print(f"check_layers: {len(violations)} layering violation(s) in {src}", file=sys.stderr)
        return 1
    print(f"check_layers: {src} keeps its layers")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
