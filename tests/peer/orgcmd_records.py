#!/usr/bin/env python3
"""The organisation views the test peer gives on request (Python 3, standard library only).

The client asks for its organisation's views with code 81 and a sub-code: 2 the officer
view, 3 the rules, 4 the members online (1, leaving the organisation, gets no view).
A script line stores the record that answers one sub-code; from then on every such
request is answered with it and noted as {"event": "org_view_request", "kind": k}.

Script line (peer.py):
  orgviewanswer <sub-code 2-4> <a record line of org_records.py>
    e.g. orgviewanswer 2 orgranking 1 1234567 3 Me:1:lead Ann:3:hint
"""

import org_records


def script_step(line):
    """("orgviewanswer", sub-code, code, payload) for a line of this module, else None."""
    words = line.split(None, 2)
    if len(words) < 3 or words[0] != "orgviewanswer":
        return None
    kind = int(words[1])
    if kind not in (2, 3, 4):
        raise ValueError("orgviewanswer answers sub-codes 2 to 4")
    step = org_records.script_step(words[2])
    if step is None:
        raise ValueError("orgviewanswer needs an organisation record line: " + words[2])
    _, code, payload = step
    return ("orgviewanswer", kind, code, payload)


def answers(table, code, body):
    """The records that answer one client record: (notes, [(code, payload)])."""
    if code != 81 or len(body) != 1 or body[0] not in table:
        return [], []
    kind = body[0]
    return [{"event": "org_view_request", "kind": kind}], [table[kind]]
