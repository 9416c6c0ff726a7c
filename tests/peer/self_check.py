#!/usr/bin/env python3
"""Runs the self-checks of the peer's record modules: each decodes records of known layout
(and of wrong lengths) and fails with an assertion when a field is read wrong.
  self_check.py        prints one "<module> ok" line per module; exits 1 on a failure"""

import contextlib
import importlib
import io
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

MODULES = ["arcade_records", "card_market_records", "event_records", "feature_records", "news_records", "peer",
           "scene_records", "table_records", "transport_records"]


def main():
    failed = 0
    for name in MODULES:
        try:
            with contextlib.redirect_stdout(io.StringIO()):
                importlib.import_module(name)._self_check()
            print(name, "ok")
        except AssertionError as e:
            failed += 1
            print(name, "FAILED", e)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
