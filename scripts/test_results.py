#!/usr/bin/env python3
"""Reads CTest's JUnit file (ctest --output-junit FILE) for scripts/test.sh.

Usage: test_results.py failures FILE   the output of each failed test, its end
       test_results.py summary FILE    tests passed, skipped with the reason
                                       each gave, failed
"""
import sys
import xml.etree.ElementTree as tree


def results(path):
    passed, skipped, failed = [], [], []
    for case in tree.parse(path).getroot().iter("testcase"):
        name, output = case.get("name"), case.findtext("system-out") or ""
        if case.get("status") == "run":
            passed.append(name)
        elif case.get("status") == "notrun" or case.find("skipped") is not None:
            # GoogleTest prints "FILE:LINE: Skipped", then the reason given.
            lines = output.splitlines()
            reason = next((lines[k + 1].strip() for k, line in enumerate(lines[:-1])
                           if line.endswith(": Skipped")), "")
            skipped.append((name, reason or "no reason given"))
        else:
            failed.append((name, output))
    return passed, skipped, failed


def main():
    mode, path = sys.argv[1], sys.argv[2]
    passed, skipped, failed = results(path)
    if mode == "failures":
        for name, output in failed:
            print(f"== FAILED {name}")
            print("\n".join(output.splitlines()[-40:]))
        return
    total = len(passed) + len(skipped) + len(failed)
    print(f"tests: {len(passed)} passed, {len(skipped)} skipped, {len(failed)} failed, "
          f"of {total}")
    for name, reason in skipped:
        print(f"  skipped {name}: {reason}")
    for name, _ in failed:
        print(f"  FAILED {name}")


if __name__ == "__main__":
    main()
