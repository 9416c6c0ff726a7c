"""What the peer's record tools share: the command line ("build <record> <args...>" prints a
"<code> <payload hex>" line for a send step; "decode <code> <payload hex>" prints the client
record as JSON) and the decoders of records several tools meet."""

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
