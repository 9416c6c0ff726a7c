"""What the peer's record tools share: the command line ("build <record> <args...>" prints a
"<code> <payload hex>" line for a send step; "decode <code> <payload hex>" prints the client
record as JSON) and the decoders of records several tools meet."""

import argparse
import json
import sys


def window_open_notice(payload):
    """36/5: the client says a window opened; one option byte."""
    if len(payload) != 2 or payload[0] != 5:
        return {"error": "36/5 takes one option byte"}
    return {"name": "WindowOpenNotice", "option": payload[1]}


def run(argv, build, decode, usage):
    if len(argv) >= 3 and argv[1] == "build":
        print(build(argv[2:]))
        return 0
    if len(argv) == 4 and argv[1] == "decode":
        print(json.dumps(decode(int(argv[2]), bytes.fromhex(argv[3])), sort_keys=True))
        return 0
    print(usage, file=sys.stderr)
    return 2


def send_step(build, line):
    """A script line as a ("send", code, payload) step when `build` (which takes the line's
    words and gives (code, payload) or None) knows its word, else None."""
    words = line.split()
    if not words:
        return None
    built = build(words)
    if built is None:
        return None
    return ("send", built[0], built[1])


def print_payload(argv, build, usage):
    """The command line of a tool whose builder takes a script line's words: prints the
    payload as hex, or the usage and 2 when no record is named."""
    built = build(argv) if argv else None
    if built is None:
        sys.stderr.write(usage)
        return 2
    print(built[1].hex())
    return 0


def print_step(argv, script_step, doc):
    """The command line of a tool that reads whole script lines: prints "<code> <payload hex>"
    of the line's send step, or 2 when the line is not one of the tool's."""
    p = argparse.ArgumentParser(description=doc.splitlines()[0])
    p.add_argument("line", nargs="+", help="a script line of this module")
    a = p.parse_args(argv)
    step = script_step(" ".join(a.line))
    if step is None:
        return 2
    sys.stdout.write("%d %s\n" % (step[1], step[2].hex()))
    return 0
