#!/usr/bin/env python3
"""Turns the mutable extern globals of the qclient tree into single instances owned by the
context's state store (base/single_state.h), reached through accessors of the same name.

    convert_globals.py [TREE]        (default: the current directory)

For each `extern T Name;` in a header under src/ (not const, not a function type, not in
ALLOW):
  * the header's declaration becomes `T& Name();`
  * the definition `T Name = init;` in its .cpp moves into a struct of that unit
    (`<Unit>Instances`), placed where the unit's last definition was, followed by the
    accessor `T& Name() { return Instance<<Unit>Instances>().Name; }`
  * every reference in src/ tests/ bench/ fuzz/ tools/ becomes `Name()`, outside comments
    and literals, not after `.`, `->` or a `::` other than `qc::`, not in a declaration of
    something else with that name, not in a TEST(...) head, and not in files of SKIP.

Idempotent: a converted accessor is recognised by its definition, and references of it
that are not yet calls are still rewritten (a tree that gained new references).
"""
import os
import re
import sys

TREE = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else ".")

# Globals that stay process-wide externs, and why.
ALLOW = {
}

# Per-file names that are not the global there (a member, local or parameter of the same
# name used bare). Path relative to the tree.
SKIP = {
    # LaunchArguments::Parse fills its own members of these names.
    "src/app/qo_loginform.cpp": {"GatewayAddress", "GatewayPort"},
    # TRud_objArray's own NPC table and count.
    "src/scene/rud_objects.cpp": {"NpcTable", "NpcCount"},
}

SCAN_DIRS = ["src", "tests", "bench", "fuzz", "tools"]
CPP_EXT = (".h", ".hpp", ".cpp", ".cc", ".cxx", ".inc")

KEYWORDS = {
    "return", "delete", "new", "case", "throw", "sizeof", "else", "do", "co_return", "co_yield",
    "typeid", "not", "and", "or", "goto", "alignof", "noexcept", "decltype", "static_assert",
    "if", "while", "for", "switch",
}


def rel(p):
    return os.path.relpath(p, TREE)


_cache = {}


def read(p):
    if p not in _cache:
        with open(p, encoding="utf-8") as f:
            _cache[p] = f.read()
    return _cache[p]


def write(p, s):
    _cache[p] = s
    with open(p, "w", encoding="utf-8") as f:
        f.write(s)


def files(dirs, exts):
    out = []
    for d in dirs:
        base = os.path.join(TREE, d)
        for root, _, names in os.walk(base):
            if "/build" in root:
                continue
            for n in sorted(names):
                if n.endswith(exts):
                    out.append(os.path.join(root, n))
    return sorted(out)


def norm(t):
    return re.sub(r"\s+", "", t).replace("qc::", "")


# ---------------------------------------------------------------- code mask
def code_mask(s):
    """True for each character that is code (not a comment, string/char literal, or an
    #include line)."""
    n = len(s)
    mask = bytearray(b"\x01") * n
    i = 0
    line_start = True
    while i < n:
        c = s[i]
        if line_start:
            j = i
            while j < n and s[j] in " \t":
                j += 1
            if s.startswith("#include", j) or s.startswith("#pragma", j):
                k = s.find("\n", j)
                k = n if k < 0 else k
                for x in range(i, k):
                    mask[x] = 0
                i = k
                continue
        line_start = False
        if c == "\n":
            line_start = True
            i += 1
        elif s.startswith("//", i):
            k = s.find("\n", i)
            k = n if k < 0 else k
            for x in range(i, k):
                mask[x] = 0
            i = k
        elif s.startswith("/*", i):
            k = s.find("*/", i + 2)
            k = n if k < 0 else k + 2
            for x in range(i, k):
                mask[x] = 0
            i = k
        elif c == 'R' and i + 1 < n and s[i + 1] == '"' and (i == 0 or not (s[i - 1].isalnum() or s[i - 1] == "_") or s[i - 1] in "u8LU"):
            m = re.match(r'R"([^(\s]*)\(', s[i:])
            if not m:
                i += 1
                continue
            end = ")" + m.group(1) + '"'
            k = s.find(end, i + m.end())
            k = n if k < 0 else k + len(end)
            for x in range(i, k):
                mask[x] = 0
            i = k
        elif c == '"' or (c == "'" and not (i > 0 and (s[i - 1].isalnum()) and s[i - 1] not in "uUL8")):
            q = c
            k = i + 1
            while k < n and s[k] != q and s[k] != "\n":
                if s[k] == "\\":
                    k += 1
                k += 1
            k = min(n, k + 1)
            for x in range(i, k):
                mask[x] = 0
            i = k
        else:
            i += 1
    return mask


# ---------------------------------------------------------------- discovery
EXTERN_RE = re.compile(r"^extern\s+(?P<type>[^;\"(]+?)\s*\b(?P<name>[A-Za-z_]\w*)\s*;(?P<tail>.*)$")
ACCESSOR_DEF_RE = re.compile(
    r"^(?P<type>[^;(]+?)&\s*(?P<name>[A-Za-z_]\w*)\(\)\s*\{\s*return\s+Instance<(?P<st>\w+)>\(\)\.(?P=name);\s*\}\s*$")


def find_externs():
    found = {}  # name -> (header, type)
    for h in files(["src"], (".h",)):
        for line in read(h).split("\n"):
            m = EXTERN_RE.match(line)
            if not m or "const " in m.group("type") or m.group("type").startswith("const"):
                continue
            name = m.group("name")
            if name in ALLOW:
                continue
            found[name] = (h, m.group("type").strip())
    return found


def find_accessors():
    names = {}
    for p in files(["src"], (".cpp",)):
        for line in read(p).split("\n"):
            m = ACCESSOR_DEF_RE.match(line)
            if m:
                names[m.group("name")] = m.group("type").strip()
    return names


def callable_types():
    """Names of type aliases that are function pointers or std::function."""
    out = set()
    for h in files(["src"], (".h",)):
        for m in re.finditer(r"\busing\s+(\w+)\s*=\s*([^;]+);", read(h)):
            if "(*)" in m.group(2) or "std::function" in m.group(2):
                out.add(m.group(1))
    return out


def is_callable(t, ctypes):
    return "std::function" in t or "(*)" in t or norm(t) in ctypes


# ---------------------------------------------------------------- definitions
def find_definition(lines, name, type_):
    """Index range [a, b) of the namespace-scope definition of name, or None."""
    pat = re.compile(r"^(?P<type>[A-Za-z_:][^;=(){}]*?)\s*\b(?:qc::)?" + re.escape(name) + r"\s*(?P<rest>(=|\{|;|\().*)$")
    for i, line in enumerate(lines):
        if line.startswith(("extern", "static", "//", "#", " ", "\t", "return", "using")):
            continue
        m = pat.match(line)
        if not m or norm(m.group("type")) != norm(type_):
            continue
        # gather a multi-line initializer
        depth = 0
        j = i
        while True:
            code = lines[j].split("//")[0]
            depth += code.count("{") + code.count("(") - code.count("}") - code.count(")")
            if depth <= 0 and code.rstrip().endswith(";"):
                break
            j += 1
            if j >= len(lines):
                return None
        return (i, j + 1)
    return None


def unit_struct_name(path):
    r = rel(path)
    parts = re.split(r"[/_.\-]", os.path.splitext(r)[0])
    parts = [p for p in parts if p and p != "src"]
    return "".join(p[:1].upper() + p[1:] for p in parts) + "Instances"


def convert_definitions(externs):
    """Moves definitions into per-unit structs. Returns the names converted."""
    by_file = {}
    for name, (h, t) in externs.items():
        hit = None
        for p in files(["src"], (".cpp",)):
            lines = read(p).split("\n")
            rng = find_definition(lines, name, t)
            if rng:
                hit = (p, rng)
                break
        if not hit:
            print("no definition found, left as it is:", name, file=sys.stderr)
            continue
        by_file.setdefault(hit[0], []).append((name, t))
    done = set()
    for p, items in by_file.items():
        lines = read(p).split("\n")
        blocks = []  # (start, end, text lines, name, type)
        for name, t in items:
            a, b = find_definition(lines, name, t)
            c = a
            while c > 0 and lines[c - 1].startswith("//"):
                c -= 1
            blocks.append((c, a, b, name, t))
        blocks.sort()
        members = []
        for c, a, b, name, t in blocks:
            body = lines[c:b]
            first = body[a - c]
            first = re.sub(r"\bqc::" + re.escape(name) + r"\b", name, first, count=1)
            # a member takes no parenthesised initializer: T Name(args); -> T Name = T(args);
            first = re.sub(r"\b" + re.escape(name) + r"\s*\(", name + " = " + t + "(", first, count=1)
            body[a - c] = first
            members += ["    " + x if x else x for x in body]
        st = unit_struct_name(p)
        new = ["// The single instances of this unit, owned by the state store of the context in use.",
               "struct %s {" % st] + members + ["};", ""]
        for c, a, b, name, t in blocks:
            new.append("%s& %s() { return Instance<%s>().%s; }" % (t, name, st, name))
            done.add(name)
        last = blocks[-1]
        out = []
        i = 0
        cut = {(c, b) for c, a, b, _, _ in blocks}
        starts = {c: b for c, b in cut}
        while i < len(lines):
            if i in starts:
                end = starts[i]
                if i == last[0]:
                    out += new
                i = end
                continue
            out.append(lines[i])
            i += 1
        text = "\n".join(out)
        text = re.sub(r"\n{3,}", "\n\n", text)
        text = add_include(text, "base/single_state.h")
        write(p, text)
    return done


def add_include(text, header):
    if '#include "%s"' % header in text:
        return text
    lines = text.split("\n")
    incs = [i for i, l in enumerate(lines) if l.startswith('#include "')]
    if not incs:
        return '#include "%s"\n' % header + text
    pos = None
    for i in incs[1:]:
        if lines[i][10:] > header:
            pos = i
            break
    if pos is None:
        pos = incs[-1] + 1
    lines.insert(pos, '#include "%s"' % header)
    return "\n".join(lines)


def convert_extern_lines(names):
    """extern T Name; -> T& Name();  (headers and any .cpp that declares it itself)"""
    for p in files(SCAN_DIRS, CPP_EXT):
        s = read(p)
        out = []
        changed = False
        for line in s.split("\n"):
            m = EXTERN_RE.match(line.lstrip())
            if m and m.group("name") in names:
                ind = line[: len(line) - len(line.lstrip())]
                line = "%s%s& %s();%s" % (ind, m.group("type").strip(), m.group("name"), m.group("tail"))
                changed = True
            out.append(line)
        if changed:
            write(p, "\n".join(out))


# ---------------------------------------------------------------- references
TEST_HEAD_RE = re.compile(r"\b(TEST|TEST_F|TEST_P|TYPED_TEST|TYPED_TEST_P|INSTANTIATE_TEST_SUITE_P)\s*\([^)]*$")


_mask = None


def prev_token(s, i):
    """Index of the last code character before i (skipping blanks, comments, #include)."""
    j = i - 1
    while j >= 0 and (s[j] in " \t\n" or (_mask is not None and not _mask[j])):
        j -= 1
    return j


def is_declaration(s, start):
    """Whether the name at `start` is being declared (a member, local or parameter)."""
    j = prev_token(s, start)
    if j < 0:
        return False
    c = s[j]
    if c in "*&":
        # Type* name / Type& name (house style keeps the sign on the type)
        k = j
        while k >= 0 and s[k] in "*&":
            k -= 1
        signs = s[k + 1 : j + 1]
        if signs == "&&" or k < 0:
            return False
        if not (s[k].isalnum() or s[k] in "_>"):
            return False
        c = s[k]
        j = k
        if c == ">":
            return template_close(s, j)
        m = re.search(r"[A-Za-z_]\w*$", s[max(0, j - 80) : j + 1])
        return bool(m) and m.group(0) not in KEYWORDS
    if c == ">":
        return template_close(s, j)
    if c.isalnum() or c == "_":
        m = re.search(r"[A-Za-z_]\w*$", s[max(0, j - 80) : j + 1])
        if not m:
            return False
        return m.group(0) not in KEYWORDS
    return False


def template_close(s, j):
    depth = 0
    k = j
    line_start = s.rfind("\n", 0, j) + 1
    while k >= line_start:
        if s[k] == ">":
            depth += 1
        elif s[k] == "<":
            depth -= 1
            if depth == 0:
                return k > 0 and (s[k - 1].isalnum() or s[k - 1] == "_")
        k -= 1
    return False


def own_members(path, names):
    """Names that the unit's own header declares as members (indented declarations): in
    the unit's code a bare use of them is the member."""
    h = os.path.splitext(path)[0] + ".h"
    if not path.endswith(".cpp") or not os.path.exists(h):
        return set()
    out = set()
    for m in re.finditer(r"^[ \t]+(?!return\b|delete\b|using\b)[A-Za-z_][\w:<>, \t]*?[\w>*&][ \t]+[*&]?(\w+)[ \t]*(=|;|\{|\[)",
                         read(h), re.M):
        if m.group(1) in names:
            out.add(m.group(1))
    return out


def rewrite_references(names, calls_now):
    """names: the accessor names; calls_now: callable names converted in this run (their
    existing calls `Name(...)` become `Name()(...)`)."""
    if not names:
        return
    word = re.compile(r"\b(" + "|".join(sorted(map(re.escape, names), key=len, reverse=True)) + r")\b")
    for p in files(SCAN_DIRS, CPP_EXT):
        s = read(p)
        if not word.search(s):
            continue
        global _mask
        mask = _mask = code_mask(s)
        skip = SKIP.get(rel(p), set()) | own_members(p, names)
        out = []
        last = 0
        for m in word.finditer(s):
            name, a, b = m.group(1), m.start(), m.end()
            if not mask[a] or name in skip:
                continue
            j = prev_token(s, a)
            if j >= 0 and s[j] == ".":
                continue
            if j >= 1 and s[j - 1 : j + 1] == "->":
                continue
            if j >= 0 and s[j] == "#":
                continue
            if j >= 1 and s[j - 1 : j + 1] == "::":
                q = re.search(r"(\w*)::\s*$", s[max(0, j - 40) : j + 1])
                if not q or q.group(1) != "qc":
                    continue
            k = b
            while k < len(s) and s[k] in " \t":
                k += 1
            nxt = s[k] if k < len(s) else ""
            if s.startswith("::", k):
                continue
            if nxt == "(" and name not in calls_now:
                continue
            line_start = s.rfind("\n", 0, a) + 1
            line = s[line_start:a]
            if line.lstrip().startswith(("using ", "namespace ", "friend ")):
                continue
            if TEST_HEAD_RE.search(line):
                continue
            if is_declaration(s, a):
                continue
            out.append(s[last:b])
            out.append("()")
            last = b
        if out:
            out.append(s[last:])
            write(p, "".join(out))


def main():
    externs = find_externs()
    ctypes = callable_types()
    converted = convert_definitions(externs)
    convert_extern_lines(converted)
    accessors = find_accessors()
    calls_now = {n for n in converted if is_callable(externs[n][1], ctypes)}
    rewrite_references(set(accessors), calls_now)
    print("converted now: %d; accessors in the tree: %d" % (len(converted), len(accessors)))


if __name__ == "__main__":
    main()
